#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
# SPDX-License-Identifier: MIT

"""How long a key sent through the display server takes to be handled in a
run at full speed: Esc, sent from outside the program in the middle of a
run on the largest nine-digit prime, until the window has pressed Stop.
The run is a Factor run, the mode the window opens in and returns to after
every run; on a prime it examines one candidate more than a Prime run
would. The run goes as a user's does, with the event gate deciding when it
processes events, so the figure is the gate's wake-up by the platform's
reader thread: were that broken, the key would wait for the next display
frame, up to 16 ms. So each key goes out at a moment of its own between
frames, once the passes of events that the start of the run brings are
over: a key sent at once is handled in them, whatever the gate does.

On X the key goes through XTEST, on Wayland through the compositor's
virtual keyboard (tests/display_server/wayland_input.py); in each case the moment it is
sent is the one just before it leaves for the server, and the window probe
tells the moment it pressed Stop, on the same monotonic clock.

Prints key_to_stop_ms_PLATFORM[SUFFIX], the median of SAMPLES runs, and
key_to_stop_max_ms_PLATFORM[SUFFIX], the slowest of them.
Usage: bench_key_latency.py PROBE x|wayland [SUFFIX]
Runs under tools/with-xvfb (x) or tools/with-sway (wayland).
"""
import ctypes
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "display_server"))
sys.dont_write_bytecode = True  # the benchmark leaves the source tree as it found it
from wayland_input import WaylandInput, placed_window  # noqa: E402

N = 999999937
SAMPLES = 15
ATTEMPTS = 60


class XKeys:
    """Keys sent through XTEST, as xdotool sends them, from this process."""

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            sys.exit("bench_key_latency: no X display")

    def send(self, *names):
        """Presses and releases each key in turn; the moment they left."""
        for name in names:
            code = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(name.encode()))
            self.xtst.XTestFakeKeyEvent(self.display, code, True, 0)
            self.xtst.XTestFakeKeyEvent(self.display, code, False, 0)
        sent_at = time.monotonic()
        self.x11.XFlush(self.display)
        return sent_at


class WaylandKeys:
    def __init__(self):
        self.devices = WaylandInput()

    def send(self, *names):
        for name in names:
            self.devices.key(name)
        return self.devices.send()


def main():
    probe_path, platform = sys.argv[1], sys.argv[2]
    suffix = sys.argv[3] if len(sys.argv) > 3 else ""
    keys = XKeys() if platform == "x" else WaylandKeys()
    runtime = tempfile.TemporaryDirectory()  # a desktop session's runtime directory, where none is given
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb" if platform == "x" else "wayland", LC_ALL="C.UTF-8")
    environment.setdefault("XDG_RUNTIME_DIR", runtime.name)
    probe = subprocess.Popen([probe_path], env=environment, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def line(prefix):
        for told in probe.stdout:
            if told.startswith(prefix):
                return told.split()
        sys.exit(f"bench_key_latency: the probe ended before telling {prefix!r}")

    try:
        line("buttons ")
        # The window has the keyboard before the first key.
        if platform == "x":
            subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Factor Trelvane$",
                            "windowfocus", "--sync"], check=True, stdout=subprocess.DEVNULL, timeout=30)
        elif placed_window(probe.pid) is None:
            sys.exit("bench_key_latency: sway never gave the window the keyboard")
        keys.send(*str(N))
        samples = []
        for _ in range(ATTEMPTS):
            keys.send("Return")
            line("running")
            time.sleep(random.uniform(0.01, 0.05))
            sent = keys.send("Escape")
            pressed = None
            for told in probe.stdout:
                if told.startswith("stop-pressed "):
                    pressed = float(told.split()[1])
                if told.startswith("finished "):
                    break
            # A key that came after the run's end pressed nothing.
            if pressed is not None and told.rstrip("\n").endswith("Aborted!"):
                samples.append((pressed - sent) * 1000)
            if len(samples) == SAMPLES:
                break
    finally:
        probe.kill()
        probe.wait()
        runtime.cleanup()
    if len(samples) < SAMPLES:
        sys.exit(f"bench_key_latency: only {len(samples)} of {ATTEMPTS} keys came in the middle of a run")
    name = "xcb" if platform == "x" else "wayland"
    print(f"key_to_stop_ms_{name}{suffix}={statistics.median(samples):.3f}", flush=True)
    print(f"key_to_stop_max_ms_{name}{suffix}={max(samples):.3f}", flush=True)


if __name__ == "__main__":
    main()
