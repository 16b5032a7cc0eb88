#!/usr/bin/python3
"""Tries to change the output box over the accessibility bus, as any client
of the bus can (a dictation tool, a script, a confused screen reader), idle
and in the middle of a run, and checks that only the run writes it.

Runs the program on the X server of DISPLAY, inside a private D-Bus session
with its own accessibility bus (tools/with-a11y-bus).
Usage: check_output_box_bus.py PROGRAM
"""
import os
import subprocess
import sys
import time

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, Gio, GLib
except (ImportError, ValueError) as missing:
    print(f"check_output_box_bus: {missing} (Debian: python3-gi, gir1.2-atspi-2.0); skipped")
    sys.exit(77)

failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message, flush=True)


def wait_for(what, condition, seconds=30):
    """Asks `condition` until it holds; gives up after a generous time."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.01)
    sys.exit(f"check_output_box_bus: gave up waiting for {what}")


class Bus:
    """Plain method calls on the accessibility bus, sent whether or not the
    object says it has the interface, as a hostile client would."""

    def __init__(self):
        session = Gio.bus_get_sync(Gio.BusType.SESSION)
        address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                    GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, -1).unpack()[0]
        flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
        self.connection = Gio.DBusConnection.new_for_address_sync(address, flags)

    def call(self, accessible, interface, method, signature=None, *arguments):
        parameters = GLib.Variant(f"({signature})", arguments) if signature else None
        reply = self.connection.call_sync(accessible.app.bus_name, accessible.path, "org.a11y.atspi." + interface,
                                          method, parameters, None, Gio.DBusCallFlags.NONE, 30000)
        return reply.unpack() if reply else None

    def call_later(self, accessible, interface, method, signature, *arguments):
        """Sends a call and returns at once; its answer is not awaited."""
        self.connection.call(accessible.app.bus_name, accessible.path, "org.a11y.atspi." + interface, method,
                             GLib.Variant(f"({signature})", arguments), None, Gio.DBusCallFlags.NONE, 60000)

    def name(self, accessible):
        return self.connection.call_sync(accessible.app.bus_name, accessible.path, "org.freedesktop.DBus.Properties",
                                         "Get", GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "Name")),
                                         GLib.VariantType("(v)"), Gio.DBusCallFlags.NONE, 30000).unpack()[0]

    def text(self, accessible):
        return self.call(accessible, "Text", "GetText", "ii", 0, -1)[0]


def descendants(accessible):
    for index in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(index)
        if child is not None:
            yield child
            yield from descendants(child)


def find(window, role, name):
    """The descendant with that role (by number: the roles' names vary
    between releases) and that name."""
    for accessible in descendants(window):
        if accessible.get_role() == role and accessible.get_name() == name:
            return accessible
    sys.exit(f"check_output_box_bus: no {role.value_nick} named {name!r}")


def main():
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LC_ALL="C.UTF-8")
    program = subprocess.Popen([sys.argv[1]], env=environment)
    try:
        run_checks(program)
    finally:
        program.kill()
        program.wait()
    if failures:
        sys.exit(1)
    print("check_output_box_bus: no call over the bus changed the output box")


def run_checks(program):
    def application():
        desktop = Atspi.get_desktop(0)
        for index in range(desktop.get_child_count()):
            child = desktop.get_child_at_index(index)
            if child is not None and child.get_process_id() == program.pid:
                return child
        return None

    app = wait_for("the program on the accessibility bus", application)
    entry = find(app, Atspi.Role.TEXT, "Enter number:")
    box = find(app, Atspi.Role.TEXT, "Output:")
    compute = find(app, Atspi.Role.PUSH_BUTTON, "Factor")
    prime = find(app, Atspi.Role.RADIO_BUTTON, "Prime")
    status = find(app, Atspi.Role.LABEL, "Ready")
    bus = Bus()

    def tamper(expected, moment):
        """Every way of changing a text over the bus; none may change it."""
        bus.call(box, "EditableText", "CopyText", "ii", 0, 3)  # copying is reading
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
            bus.call(box, "EditableText", method, signature, *arguments)
            shown = bus.text(box)
            if shown != expected:
                fail(f"{moment}, EditableText.{method}{tuple(arguments)} left {shown!r} instead of {expected!r}")

    def start(number):
        bus.call(entry, "EditableText", "SetTextContents", "s", number)
        # The run happens inside the press, whose answer comes at its end.
        bus.call_later(compute, "Action", "DoAction", "i", 0)

    # Idle, after a Factor run.
    start("12")
    factors = "Factors of 12:\n1\n2\n3\n4\n6\n"
    wait_for("the Factor run's result", lambda: bus.text(box) == factors and bus.name(status) == "Ready")
    tamper(factors, "idle")

    # In the middle of a Prime run on the largest nine-digit prime, which
    # takes the better part of a second; the box stays empty until its end.
    bus.call(prime, "Action", "DoAction", "i", 0)
    start("999999937")
    wait_for("the Prime run's start", lambda: bus.name(status).endswith("% done"))
    tamper("", "during a Prime run")
    if not bus.name(status).endswith("% done"):
        fail("the Prime run ended before the calls did: nothing was tried during it")
    wait_for("the Prime run's end", lambda: bus.name(status) == "Ready")
    shown = bus.text(box)
    if shown != "999999937 is prime.":
        fail(f"the Prime run ended with {shown!r} in the box")

    # The same run from the keyboard, left alone: the time from Return to
    # the verdict in the box, for the record (a figure, not a check). A
    # Factor run first, so that the box no longer holds the verdict.
    start("12")
    wait_for("the second Factor run's result", lambda: bus.text(box) == factors and bus.name(status) == "Ready")
    bus.call(prime, "Action", "DoAction", "i", 0)
    bus.call(entry, "EditableText", "SetTextContents", "s", "999999937")
    bus.call(entry, "Component", "GrabFocus")
    # Found by its class: the title now names the mode.
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(program.pid),
                    "--class", "^Factor Trelvane$", "windowfocus", "--sync"], check=True, stdout=subprocess.DEVNULL)
    started = time.monotonic()
    subprocess.run(["xdotool", "key", "Return"], check=True)
    wait_for("the verdict after Return", lambda: bus.text(box) == "999999937 is prime.")
    print(f"check_output_box_bus: prime_999999937_from_return_seconds={time.monotonic() - started:.3f}")


if __name__ == "__main__":
    main()
