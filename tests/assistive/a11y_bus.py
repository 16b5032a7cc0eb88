# SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
# SPDX-License-Identifier: MIT

"""A client of the accessibility bus for the checks of the program over it:
plain method calls, and finding the program and its controls.

The checks run inside a private D-Bus session with its own accessibility bus
(tools/with-a11y-bus).
"""
import contextlib
import os
import signal
import subprocess
import sys
import time
from types import SimpleNamespace

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, Gio, GLib
except (ImportError, ValueError) as missing:
    print(f"{os.path.basename(sys.argv[0])}: {missing} (Debian: python3-gi, gir1.2-atspi-2.0); skipped")
    sys.exit(77)

failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message, flush=True)


def pump():
    """Lets the bus's signals (the program's events) reach their listeners."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(what, condition, seconds=30):
    """Asks `condition` until it holds; gives up after a generous time."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        pump()
        value = condition()
        if value:
            return value
        time.sleep(0.01)
    sys.exit(f"{os.path.basename(sys.argv[0])}: gave up waiting for {what}")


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
    sys.exit(f"{os.path.basename(sys.argv[0])}: no {role.value_nick} named {name!r}")


def controls(app):
    """The window's controls that the checks use, found as the idle window
    shows them."""
    return SimpleNamespace(
        app=app,
        entry=find(app, Atspi.Role.TEXT, "Enter number:"),
        box=find(app, Atspi.Role.TEXT, "Output:"),
        compute=find(app, Atspi.Role.PUSH_BUTTON, "Factor"),
        prime=find(app, Atspi.Role.RADIO_BUTTON, "Prime"),
        status=find(app, Atspi.Role.LABEL, "Ready"),
        position=find(app, Atspi.Role.LABEL, ""),
        bar=find(app, Atspi.Role.PROGRESS_BAR, "Progress"),
    )


def stop_button(ui):
    """Stop, found while a run shows it."""
    return find(ui.app, Atspi.Role.PUSH_BUTTON, "Stop")


@contextlib.contextmanager
def started(command):
    """The program of `command` (a list) on the X server of DISPLAY, with its
    accessibility on; ended when the block is left, however it is left."""
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LC_ALL="C.UTF-8")
    program = subprocess.Popen(command, env=environment, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
    try:
        yield program
    finally:
        program.kill()
        program.wait()


def probe(path):
    """The tests' window probe, whose runs last until something stops them."""
    return [path, "--keep-runs-going"]


def finish(passed):
    """Exits 1 if a check failed, or prints `passed`."""
    if failures:
        sys.exit(1)
    print(f"{os.path.basename(sys.argv[0])}: {passed}")


# Ended by a signal, the check still ends what it started.
signal.signal(signal.SIGTERM, lambda *_: sys.exit(f"{os.path.basename(sys.argv[0])}: terminated"))


def application(program):
    """The program's application object on the bus, once it is there."""
    def found():
        desktop = Atspi.get_desktop(0)
        for index in range(desktop.get_child_count()):
            child = desktop.get_child_at_index(index)
            if child is not None and child.get_process_id() == program.pid:
                return child
        return None

    return wait_for("the program on the accessibility bus", found)
