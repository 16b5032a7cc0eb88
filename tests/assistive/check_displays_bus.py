#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
# SPDX-License-Identifier: MIT

"""Reads the run's three progress displays over the accessibility bus in the
middle of a Prime run on an eight-digit prime, two ways:

- as raw properties, which is what the program answers at that moment: each
  read must agree with the others and with what the screen shows, and the
  displays must move on between reads;
- through libatspi's cache, as a screen reader reads them: a client that
  runs libatspi's main loop, as Orca does, keeps a label's name until it
  hears that it changed. What it reads must never be more than 1.5 s behind
  the raw property, and once the run is over it must read exactly "Ready"
  and the empty position.

It also counts how often the bus is told of the displays' changes: at most
once a second each, and for the labels more than their first and last. The
program is the tests' window probe, whose run lasts until it is stopped, so
the reads happen in the middle of it on any machine; they are made for as
long as it takes to have enough of them, within a minute. The percentage of
a run kept going moves every few tenths of a second on this prime, so the
reads see it change several times.

Runs the probe on the X server of DISPLAY, inside a private D-Bus session
with its own accessibility bus (tools/with-a11y-bus).
Usage: check_displays_bus.py PROBE
"""
import sys
import time

sys.dont_write_bytecode = True  # the checks leave the source tree as they found it
from a11y_bus import (Atspi, Bus, GLib, Gio, application, controls, fail, finish, probe, started,
                      stop_button)

N = 59999999
READS = 8  # raw reads wanted that fall within one frame
CACHED_READS = 30  # reads through the cache, 0.1 s apart
PERCENTAGES = 4  # percentages wanted among the raw reads
BUDGET = 60  # seconds to have them in
CACHE_LAG = 1.5  # seconds a read through the cache may be behind
EVENTS = ("object:property-change:accessible-name", "object:property-change:accessible-value",
          "object:value-changed")


def in_main_loop(steps):
    """Runs the generator `steps` inside libatspi's main loop, as a screen
    reader runs: each value it yields is the seconds until its next step."""
    raised = []

    def advance():
        try:
            GLib.timeout_add(int(next(steps) * 1000), advance)
        except StopIteration:
            Atspi.event_quit()
        except BaseException as error:  # raised again outside the loop
            raised.append(error)
            Atspi.event_quit()
        return False

    GLib.idle_add(advance)
    Atspi.event_main()
    if raised:
        raise raised[0]


def until(what, condition, seconds=30):
    """Steps of a generator that wait until `condition` holds."""
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            sys.exit(f"check_displays_bus: gave up waiting for {what}")
        yield 0.01


def number(text, idle, suffix=""):
    """The whole number a display shows before `suffix`; -1 for what it
    shows while the window is idle, which comes before them all; None for
    anything else."""
    if text == idle:
        return -1
    digits = text.removesuffix(suffix) if text.endswith(suffix) else ""
    return int(digits) if digits.isdigit() else None


def lag(cached, raw_reads, now):
    """How long ago the raw property had already moved past the value read
    through the cache: the displays only move on during a run."""
    for at, value in raw_reads:
        if value > cached:
            return now - at
    return 0.0


def checks(program):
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

    bus.call(ui.prime, "Action", "DoAction", "i", 0)
    bus.call(ui.entry, "EditableText", "SetTextContents", "s", str(N))
    yield 0.1
    told.clear()
    bus.call_later(ui.compute, "Action", "DoAction", "i", 0)
    started_at = time.monotonic()
    yield from until("the Prime run's start", lambda: bus.name(ui.status).endswith("% done"))

    reads, cached_reads, last = 0, 0, 0
    raw_positions, raw_percentages = [], []  # (when, value), as read raw
    deadline = time.monotonic() + BUDGET
    percentages = set()
    while reads < READS or cached_reads < CACHED_READS or len(percentages) < PERCENTAGES:
        if time.monotonic() > deadline:
            fail(f"only {reads} raw reads within one frame, {cached_reads} through the cache and "
                 f"{len(percentages)} percentages in {BUDGET} s")
            break
        # Each display is one call, and a frame may come between two: the
        # position read on either side tells whether one did.
        before = bus.name(ui.position)
        shown = bus.name(ui.status)
        share = value("CurrentValue") / maximum
        after = bus.name(ui.position)
        now = time.monotonic()
        if shown == "Ready":
            fail("the run ended before it was stopped")
            break
        raw_positions.append((now, int(after)))
        raw_percentages.append((now, number(shown, "Ready", "% done")))
        percentages.add(shown)
        # Until the first frame, the run's start shows position 0.
        if before == after and before != "0":
            p = int(before)
            reads += 1
            expected = f"{round(p * 100 / N)}% done"
            if shown != expected or abs(share - round(p * 1000 / N) / 1000) > 1e-9:
                fail(f"read {shown!r} and a bar at {share:.4f} beside position {p} ({expected})")
            if p <= last:
                fail(f"position {p} read 0.1 s after {last}")
            last = p

        # The cache may still hold the idle window's displays, until the
        # run's first are heard of.
        cached_position = number(ui.position.get_name(), "")
        cached_percentage = number(ui.status.get_name(), "Ready", "% done")
        if cached_position is None or cached_percentage is None:
            fail(f"read {ui.status.get_name()!r} and {ui.position.get_name()!r} through the cache mid-run")
        else:
            cached_reads += 1
            for name, cached, raw in (("position", cached_position, raw_positions),
                                      ("status", cached_percentage, raw_percentages)):
                behind = lag(cached, raw, now)
                if behind > CACHE_LAG:
                    fail(f"the {name} read through the cache was {cached}, {behind:.2f} s behind the screen")
        yield 0.1

    bus.call_later(stop_button(ui), "Action", "DoAction", "i", 0)
    yield from until("the stopped run's end", lambda: bus.name(ui.status) == "Ready")
    lasted = time.monotonic() - started_at
    # What a client that caches reads of the idle window is exact, once it
    # has heard of the change.
    settled = time.monotonic() + 10
    while (ui.status.get_name(), ui.position.get_name()) != ("Ready", "") and time.monotonic() < settled:
        yield 0.05
    if (ui.status.get_name(), ui.position.get_name()) != ("Ready", ""):
        fail(f"read {ui.status.get_name()!r} and {ui.position.get_name()!r} through the cache after the run")
    yield 0.2

    # The run's first display and the return to the idle window are told
    # besides those within it.
    counts = {name: sum(1 for source, _ in told if source == path) for path, name in watched.items()}
    for name, count in counts.items():
        if count > int(lasted) + 3:
            fail(f"the {name} was told of {count} changes in a run of {lasted:.2f} s")
        # The labels' first display and their return to the idle window are
        # told, and so is a change at least once a second in between.
        if name != "bar" and count < 3:
            fail(f"the {name} was told of {count} changes in a run of {lasted:.2f} s")
    print(f"check_displays_bus: the run lasted {lasted:.2f} s, with {reads} raw reads within a frame, "
          f"{cached_reads} through the cache and {len(percentages)} percentages; changes told: {counts}")


if __name__ == "__main__":
    with started(probe(sys.argv[1])) as program:
        in_main_loop(checks(program))
    finish("the displays read as shown, through the cache at most 1.5 s late, and were told of at most once a second")
