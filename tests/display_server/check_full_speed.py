#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
# SPDX-License-Identifier: MIT

"""The run a user gets: the program as built, its event gate on and nothing
kept queued, so that a run goes at full speed, with input that comes from
the display server as a desktop's does: keys and clicks from the X server
(xdotool) or through the Wayland compositor (a virtual keyboard and
pointer, wayland_input.py beside this check), the window manager's or compositor's
request to close the window, and a screen reader's call of Stop's press
action over the accessibility bus.

A run on the largest nine-digit prime lasts a few tenths of a second here,
and less on a faster machine, so each stop goes out with the Return that
starts its run: keys and clicks in the same call of the driver, the press
action and the close as soon as the run has started. Esc, Alt+S, a click
on Stop and Stop's press action must each end the run with "Aborted!", and
a close must end the program before the run's end.

A round in which the run ended within MARGIN of the moment the stop was
sent, with its result, proves nothing, since the stop may have come after
it, and is tried again in a new window. A round fails where the stop had
been sent for longer than that, or had pressed Stop, before the run went
on to its result. Each way must land LANDED times within ROUNDS rounds;
one that does not fails, and says that it gave up.

The window is the tests' window probe, which tells on stdout when a run
starts and ends and when Stop is pressed, and changes nothing in how the
run goes; it also tells whether the event gate is on, which it must be.

Usage: check_full_speed.py x|wayland PROBE [X_CLOSE_WINDOW]
Runs under tools/with-xvfb (x) or tools/with-sway (wayland), inside
tools/with-a11y-bus --or-without: where that says the bus is missing, every
way but the press action is still tried, and the check says that it left
the press action out.
"""
import os
import queue
import subprocess
import sys
import threading
import time

sys.dont_write_bytecode = True  # the checks leave the source tree as they found it
# Stop's press action is called as the checks of assistive technology call it.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assistive"))
from a11y_bus import Bus, application, controls, fail, finish, stop_button  # noqa: E402
from wayland_input import WaylandInput, placed_window  # noqa: E402

N = 999999937
MARGIN = 0.1  # seconds a stop may take to reach the program, at most
LANDED = 3
ROUNDS = 20
WAIT = 30  # seconds to wait for the probe or a tool, which only a hung one takes

platform, probe_path = sys.argv[1], sys.argv[2]
x_close_window = sys.argv[3] if len(sys.argv) > 3 else None
bus_missing = os.environ.get("WITH_A11Y_BUS_MISSING")


def run(*command):
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, timeout=WAIT)


class Probe:
    """The window probe in a process of its own, its stdout read as it comes."""

    def __init__(self, accessible=False):
        environment = dict(os.environ, QT_QPA_PLATFORM="xcb" if platform == "x" else "wayland",
                           LC_ALL="C.UTF-8")
        if accessible:
            environment["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        self.process = subprocess.Popen([probe_path], env=environment, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)
        self.lines = queue.Queue()
        threading.Thread(target=self.read, daemon=True).start()
        self.told = []  # lines passed over on the way to those waited for
        self.started = False
        self.gate = self.line("gate ")
        self.prime_option = self.position("prime-option ")
        self.buttons = self.position("buttons ")

    def read(self):
        for line in self.process.stdout:
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)  # the end of the output

    def line(self, prefix):
        """The next line that starts with `prefix`; None if the probe ended
        first."""
        deadline = time.monotonic() + WAIT
        while True:
            try:
                line = self.lines.get(timeout=max(0, deadline - time.monotonic()))
            except queue.Empty:
                sys.exit(f"check_full_speed: gave up waiting for {prefix!r} from the probe, which told {self.told}")
            if line is None or line.startswith(prefix):
                return line
            self.told.append(line)

    def position(self, prefix):
        line = self.line(prefix)
        if line is None:
            sys.exit(f"check_full_speed: the probe ended before telling {prefix!r}")
        return tuple(int(v) for v in line.split()[1:3])

    def expect(self, prefix, value):
        """Waits until the probe tells `prefix` followed by `value`, which
        input sent earlier brings."""
        while (line := self.line(prefix)) != prefix + value:
            if line is None:
                sys.exit(f"check_full_speed: the probe ended before telling {prefix}{value}: {self.told}")

    def type(self, drive, digits):
        """Types the digits into the entry box, and waits until it holds them."""
        drive.type(digits)
        self.expect("entry ", digits)

    def run_started(self):
        """Waits for the run to start, once."""
        if not self.started and self.line("running") is None:
            sys.exit(f"check_full_speed: the probe ended before a run started: {self.told}")
        self.started = True

    def a_run(self):
        """What the probe told of the run: when it started and ended, when
        Stop was pressed and clicked and in which pass of the event loop,
        and its output; None where the probe ended before the run did."""
        self.run_started()
        ran = self.line("ran ")
        if ran is None:
            return None
        start, end = (float(v) for v in ran.split()[1:])
        output = self.line("finished ").removeprefix("finished ")
        stop = {kind: [(float(at), int(passes)) for _, at, passes in
                       (line.split() for line in self.told if line.startswith(f"stop-{kind} "))]
                for kind in ("pressed", "clicked")}
        return start, end, stop, output

    def end(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()


class XDriver:
    """Keys and clicks from the X server, by xdotool."""

    def __init__(self, probe, _):
        self.probe = probe
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Factor Trelvane$"],
                               check=True, capture_output=True, text=True, timeout=WAIT).stdout.split()
        if len(found) != 1:
            sys.exit(f"check_full_speed: windows named Factor Trelvane: {found}")
        self.window = found[0]
        run("xdotool", "windowfocus", "--sync", self.window)

    def type(self, digits):
        run("xdotool", "type", "--delay", "20", digits)

    def click_prime(self):
        run("xdotool", "mousemove", *map(str, self.probe.prime_option), "click", "1")

    def start(self, way=None):
        """Presses Return, which starts a run, and sends the keys or the
        click that stop it, if any, in the same call."""
        keys = {None: [], "Esc": ["Escape"], "Alt+S": ["alt+s"], "a click on Stop": ["mousedown", "1", "mouseup", "1"]}
        run("xdotool", "mousemove", *map(str, self.probe.buttons), "key", "--delay", "0", "Return", *keys.get(way, []))

    def close(self):
        run(x_close_window, self.window)


class WaylandDriver:
    """Keys and clicks through the compositor, from a virtual keyboard and
    pointer made before the window, and sway's own command to close it."""

    def __init__(self, probe, devices):
        self.devices = devices
        placed = placed_window(probe.process.pid, WAIT)
        if placed is None:
            sys.exit("check_full_speed: sway never gave the probe's window the keyboard and a place")
        (x, y), self.layout = placed
        self.prime_option = (x + probe.prime_option[0], y + probe.prime_option[1])
        self.buttons = (x + probe.buttons[0], y + probe.buttons[1])

    def type(self, digits):
        self.devices.type(digits)
        self.devices.send()

    def click_prime(self):
        self.devices.click(*self.prime_option, *self.layout)
        self.devices.send()

    def start(self, way=None):
        self.devices.key("Return")
        if way == "Esc":
            self.devices.key("Escape")
        elif way == "Alt+S":
            self.devices.key("s", alt=True)
        elif way == "a click on Stop":
            self.devices.click(*self.buttons, *self.layout)
        self.devices.send()

    @staticmethod
    def close():
        run("swaymsg", "kill")  # the window with the focus


def a_round(way, prime, devices, bus):
    """One run on N in a new window, stopped by `way`: the moment the stop
    was sent, what the probe told of the run, and the lines it told besides."""
    probe = Probe(accessible=bus is not None)
    try:
        if probe.gate != "gate on":
            sys.exit(f"check_full_speed: the probe says {probe.gate!r}: its runs are not the ones a user gets")
        stop = stop_button(controls(application(probe.process))) if bus is not None else None
        drive = (XDriver if platform == "x" else WaylandDriver)(probe, devices)
        probe.type(drive, str(N))
        if prime:
            drive.click_prime()
            probe.expect("title ", "Prime Trelvane")
        drive.start(way)
        # A screen reader presses Stop once it is there, and a window is
        # closed once it shows a run: a call sent at once could overtake
        # the Return.
        if way in ("Stop's press action", "the close"):
            probe.run_started()
            if stop is not None:
                bus.call_later(stop, "Action", "DoAction", "i", 0)
                bus.connection.flush_sync(None)
            else:
                drive.close()
        sent = time.monotonic()
        outcome = probe.a_run()
        if way == "the close":
            status = probe.process.wait(timeout=WAIT)
            if outcome is None and status != 0:
                sys.exit(f"check_full_speed: the close mid-run ended the program with status {status}")
        return sent, outcome, probe.told
    finally:
        probe.end()


def stops(way, prime, devices, bus):
    aborted = "Aborted!" if prime else f"Factors of {N}:|1|Aborted!"
    result = f"{N} is prime." if prime else f"Factors of {N}:|1|"
    landed = rounds = 0
    while landed < LANDED:
        if rounds == ROUNDS:
            fail(f"{way}: gave up: {landed} of {LANDED} stops landed in a run in {ROUNDS} rounds")
            return
        rounds += 1
        sent, outcome, told = a_round(way, prime, devices, bus)
        if outcome is None:
            if way != "the close":
                fail(f"{way}: the probe ended in the middle of a run")
                return
            if not any(line.startswith("closed-mid-run ") for line in told):
                fail(f"{way}: the program ended in the middle of a run, but not at a close the window had: {told}")
                return
            if "went-on-after-close" in told:
                fail(f"{way}: the program went on with the run after the close, and ended only later")
                return
            landed += 1  # the program ended in the middle of the run
            continue
        start, end, stop, output = outcome
        # A key or the press action clicks Stop as it presses it, which a
        # click does only as the button is released.
        single = way != "a click on Stop"
        if single and any(clicked[1] != pressed[1] for pressed, clicked in zip(stop["pressed"], stop["clicked"])):
            fail(f"{way}: Stop was clicked in a later pass of the event loop than the one that pressed it")
            return
        if output == aborted and way != "the close":
            landed += 1
        elif output != result:
            fail(f"{way}: the run ended with {output!r}")
            return
        elif single and any(start <= at <= end for at, _ in stop["pressed"]):
            fail(f"{way}: Stop was pressed during the run, which still went on to {output!r}")
            return
        elif end > sent + MARGIN:
            fail(f"{way}: sent {end - sent:.3f} s before the run ended, which still went on to {output!r}")
            return
    print(f"check_full_speed: {way} ended {landed} runs in {rounds} rounds")


def main():
    devices = WaylandInput() if platform == "wayland" else None

    # A run that nothing stops gives its whole result.
    probe = Probe()
    try:
        drive = (XDriver if platform == "x" else WaylandDriver)(probe, devices)
        probe.type(drive, "12")
        drive.start()
        outcome = probe.a_run()
        if outcome is None or outcome[3] != "Factors of 12:|1|2|3|4|6|":
            fail(f"a run on 12 gave {outcome}")
    finally:
        probe.end()

    bus = Bus() if bus_missing is None else None
    for way, prime, accessible in (("Esc", True, False), ("Alt+S", False, False), ("a click on Stop", True, False),
                                   ("Stop's press action", False, True), ("the close", False, False)):
        if accessible and bus is None:
            print(f"check_full_speed: {way} left out, not tried: {bus_missing}", flush=True)
            continue
        stops(way, prime, devices, bus if accessible else None)
    every = "every way to stop" if bus is not None else "every way to stop but Stop's press action"
    finish(f"{every} ended a full-speed run, and a close ended the program in the middle of one")


if __name__ == "__main__":
    main()
