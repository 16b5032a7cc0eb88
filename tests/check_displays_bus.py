#!/usr/bin/python3
"""Reads the run's three progress displays over the accessibility bus, as a
screen reader's review does, in the middle of runs on the largest nine-digit
prime: each read must agree with the others and with what the screen shows,
and the displays must move on between reads. It also counts how often the
bus is told of their changes: at most once a second each.

Runs the program on the X server of DISPLAY, inside a private D-Bus session
with its own accessibility bus (tools/with-a11y-bus).
Usage: check_displays_bus.py PROGRAM
"""
import sys
import time

sys.dont_write_bytecode = True  # the checks leave the source tree as they found it
from a11y_bus import Atspi, Bus, GLib, Gio, application, check_program, controls, fail, pump, wait_for

N = 999999937
READS = 8  # consistent reads wanted, over as many runs as that takes
EVENTS = ("object:property-change:accessible-name", "object:property-change:accessible-value",
          "object:value-changed")


def run_checks(program):
    ui = controls(application(program))
    bus = Bus()

    def value(name):
        return bus.connection.call_sync(ui.bar.app.bus_name, ui.bar.path, "org.freedesktop.DBus.Properties", "Get",
                                        GLib.Variant("(ss)", ("org.a11y.atspi.Value", name)),
                                        GLib.VariantType("(v)"), Gio.DBusCallFlags.NONE, 30000).unpack()[0]

    told = []  # (source's path, event), as they come
    listener = Atspi.EventListener.new(lambda event: told.append((event.source.path, event.type)))
    for event in EVENTS:
        listener.register(event)
    watched = {ui.status.path: "status", ui.position.path: "position", ui.bar.path: "bar"}

    maximum = value("MaximumValue")
    reads, runs = 0, 0
    while reads < READS and runs < 10:
        runs += 1
        bus.call(ui.prime, "Action", "DoAction", "i", 0)
        bus.call(ui.entry, "EditableText", "SetTextContents", "s", str(N))
        pump()
        told.clear()
        bus.call_later(ui.compute, "Action", "DoAction", "i", 0)
        started = time.monotonic()
        wait_for("the Prime run's start", lambda: bus.name(ui.status).endswith("% done"))
        last = 0
        while True:
            # Each display is one call, and a frame may come between two:
            # the position read on either side tells whether one did.
            before = bus.name(ui.position)
            shown = bus.name(ui.status)
            share = value("CurrentValue") / maximum
            after = bus.name(ui.position)
            if shown == "Ready":
                break
            # Until the first frame, the run's start shows position 0.
            if before == after and before not in ("", "0"):
                p = int(before)
                reads += 1
                expected = f"{round(p * 100 / N)}% done"
                if shown != expected or abs(share - round(p * 1000 / N) / 1000) > 1e-9:
                    fail(f"read {shown!r} and a bar at {share:.4f} beside position {p} ({expected})")
                if p <= last:
                    fail(f"position {p} read 0.1 s after {last}")
                last = p
            time.sleep(0.1)
            pump()
        lasted = time.monotonic() - started
        wait_for("the Prime run's end", lambda: bus.name(ui.status) == "Ready")
        time.sleep(0.2)
        pump()
        # The run's first display and the return to the idle window are
        # told besides those within it.
        for path, name in watched.items():
            count = sum(1 for source, _ in told if source == path)
            if count > int(lasted) + 3:
                fail(f"the {name} was told of {count} changes in a run of {lasted:.2f} s")
            # The labels' first display is told, so the count is heard at all.
            if name != "bar" and count == 0:
                fail(f"no change of the {name} was told")
        print(f"check_displays_bus: run {runs} lasted {lasted:.2f} s, {reads} reads so far; changes told:",
              {name: sum(1 for source, _ in told if source == path) for path, name in watched.items()})
    if reads < READS:
        fail(f"only {reads} reads fell within one frame in {runs} runs")


if __name__ == "__main__":
    check_program(sys.argv[1], run_checks, "the displays read as shown, and were told of at most once a second")
