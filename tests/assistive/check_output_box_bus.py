#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
# SPDX-License-Identifier: MIT

"""Tries to change the output box over the accessibility bus, as any client
of the bus can (a dictation tool, a script, a confused screen reader), idle
and in the middle of a run, and checks that only the run writes it.

Runs the program on the X server of DISPLAY, inside a private D-Bus session
with its own accessibility bus (tools/with-a11y-bus). The calls in the middle
of a run go to the tests' window probe, whose run lasts until it is stopped,
so that every call lands inside it on any machine; the installed program's
own test, which has no probe, leaves them out.
Usage: check_output_box_bus.py PROGRAM [PROBE]
"""
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # the checks leave the source tree as they found it
from a11y_bus import Bus, application, controls, fail, finish, probe, started, stop_button, wait_for


def tamper(bus, ui, expected, moment):
    """Every way of changing a text over the bus; none may change it."""
    bus.call(ui.box, "EditableText", "CopyText", "ii", 0, 3)  # copying is reading
    attempts = [
        ("SetTextContents", "s", "not a result"),
        ("InsertText", "isi", 0, "X", 1),
        ("InsertText", "isi", len(expected), "0", 1),
        ("DeleteText", "ii", 0, 5),
        ("CutText", "ii", 0, 5),
        ("PasteText", "i", 0),
        ("SetTextContents", "s", ""),
    ]
    for method, signature, *arguments in attempts:
        bus.call(ui.box, "EditableText", method, signature, *arguments)
        shown = bus.text(ui.box)
        if shown != expected:
            fail(f"{moment}, EditableText.{method}{tuple(arguments)} left {shown!r} instead of {expected!r}")


def start(bus, ui, number):
    bus.call(ui.entry, "EditableText", "SetTextContents", "s", number)
    # The press action queues the click and answers at once; the run starts
    # in the window's next pass of events, so the call's answer is not
    # awaited either.
    bus.call_later(ui.compute, "Action", "DoAction", "i", 0)


FACTORS = "Factors of 12:\n1\n2\n3\n4\n6\n"


def check_program(program):
    ui = controls(application(program))
    bus = Bus()

    # Idle, after a Factor run.
    start(bus, ui, "12")
    wait_for("the Factor run's result", lambda: bus.text(ui.box) == FACTORS and bus.name(ui.status) == "Ready")
    tamper(bus, ui, FACTORS, "idle")

    # A Prime run on the largest nine-digit prime gives its verdict alone.
    bus.call(ui.prime, "Action", "DoAction", "i", 0)
    start(bus, ui, "999999937")
    wait_for("the Prime run's verdict", lambda: bus.text(ui.box) == "999999937 is prime.")

    # The same run from the keyboard: the time from Return to the verdict
    # in the box, for the record (a figure, not a check). A Factor run
    # first, so that the box no longer holds the verdict.
    start(bus, ui, "12")
    wait_for("the second Factor run's result", lambda: bus.text(ui.box) == FACTORS and bus.name(ui.status) == "Ready")
    bus.call(ui.prime, "Action", "DoAction", "i", 0)
    bus.call(ui.entry, "EditableText", "SetTextContents", "s", "999999937")
    bus.call(ui.entry, "Component", "GrabFocus")
    # Found by its class: the title now names the mode.
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(program.pid),
                    "--class", "^Factor Trelvane$", "windowfocus", "--sync"], check=True, stdout=subprocess.DEVNULL)
    started_at = time.monotonic()
    subprocess.run(["xdotool", "key", "Return"], check=True)
    wait_for("the verdict after Return", lambda: bus.text(ui.box) == "999999937 is prime.")
    print(f"check_output_box_bus: prime_999999937_from_return_seconds={time.monotonic() - started_at:.3f}")


def check_during_a_run(program):
    """In the middle of a Prime run, whose box stays empty until its end,
    then stopped: the box holds exactly what the run wrote."""
    ui = controls(application(program))
    bus = Bus()
    bus.call(ui.prime, "Action", "DoAction", "i", 0)
    start(bus, ui, "999999937")
    wait_for("the Prime run's start", lambda: bus.name(ui.status).endswith("% done"))
    tamper(bus, ui, "", "during a Prime run")
    if not bus.name(ui.status).endswith("% done"):
        fail("the Prime run ended before the calls did: nothing was tried during it")
    bus.call_later(stop_button(ui), "Action", "DoAction", "i", 0)
    wait_for("the stopped run's end", lambda: bus.name(ui.status) == "Ready")
    shown = bus.text(ui.box)
    if shown != "Aborted!":
        fail(f"the stopped Prime run ended with {shown!r} in the box")


if __name__ == "__main__":
    with started([sys.argv[1]]) as program:
        check_program(program)
    if len(sys.argv) > 2:
        with started(probe(sys.argv[2])) as program:
            check_during_a_run(program)
    else:
        print("check_output_box_bus: no window probe given; no calls were made in the middle of a run")
    finish("no call over the bus changed the output box")
