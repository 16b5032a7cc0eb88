# SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
# SPDX-License-Identifier: MIT

"""Keys and clicks sent through a Wayland compositor, as a keyboard and a
mouse send them: a virtual keyboard (zwp_virtual_keyboard_v1) and a virtual
pointer (zwlr_virtual_pointer_v1), which wlroots compositors such as sway
offer. The compositor delivers what they send to the window with the focus,
or under the pointer, as it delivers a real device's input.

It speaks the Wayland wire protocol itself, on the socket of WAYLAND_DISPLAY
in XDG_RUNTIME_DIR. Both devices last as long as the connection: a seat that
gains a device only when input comes would tell the window of it too late,
and the first key would be lost.
"""
import array
import ctypes
import json
import os
import socket
import struct
import subprocess
import time

# Linux input event codes (linux/input-event-codes.h), which the virtual
# devices send.
KEYS = {"Escape": 1, "BackSpace": 14, "Return": 28, "f": 33, "p": 25, "s": 31,
        **{str(digit): 2 + (digit + 9) % 10 for digit in range(10)}}
BUTTON_LEFT = 0x110
RELEASED, PRESSED = 0, 1


def keymap_text():
    """The default XKB keymap, as libxkbcommon makes it, and the mask of its
    Alt modifier (Mod1)."""
    xkb = ctypes.CDLL("libxkbcommon.so.0")
    xkb.xkb_context_new.restype = ctypes.c_void_p
    xkb.xkb_keymap_new_from_names.restype = ctypes.c_void_p
    xkb.xkb_keymap_new_from_names.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int]
    xkb.xkb_keymap_get_as_string.restype = ctypes.c_void_p
    xkb.xkb_keymap_get_as_string.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xkb.xkb_keymap_mod_get_index.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    libc = ctypes.CDLL(None)
    libc.free.argtypes = [ctypes.c_void_p]
    context = xkb.xkb_context_new(0)
    keymap = xkb.xkb_keymap_new_from_names(context, None, 0)
    if not keymap:
        raise RuntimeError("libxkbcommon made no default keymap")
    text_pointer = xkb.xkb_keymap_get_as_string(keymap, 1)  # XKB_KEYMAP_FORMAT_TEXT_V1
    text = ctypes.string_at(text_pointer)
    libc.free(text_pointer)
    return text, 1 << xkb.xkb_keymap_mod_get_index(keymap, b"Mod1")


def milliseconds():
    return int(time.monotonic() * 1000) & 0xFFFFFFFF


class WaylandInput:
    def __init__(self):
        path = os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ.get("WAYLAND_DISPLAY", "wayland-0"))
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.connect(path)
        self.next_id = 2  # 1 is the display
        self.pending = bytearray()
        self.pending_fds = []
        self.received = b""
        self.globals = {}  # interface: (name, version)

        registry = self.new_id()
        self.request(1, 1, "n", registry)  # wl_display.get_registry
        self.registry = registry
        self.roundtrip()
        seat = self.bind("wl_seat", 1)
        keyboards = self.bind("zwp_virtual_keyboard_manager_v1", 1)
        pointers = self.bind("zwlr_virtual_pointer_manager_v1", 1)

        self.keyboard = self.new_id()
        self.request(keyboards, 0, "on", seat, self.keyboard)  # create_virtual_keyboard
        text, self.alt = keymap_text()
        keymap = os.memfd_create("keymap", os.MFD_CLOEXEC)
        os.write(keymap, text + b"\0")
        self.request(self.keyboard, 0, "uhu", 1, keymap, len(text) + 1)  # keymap, xkb_v1
        self.pointer = self.new_id()
        self.request(pointers, 0, "on", seat, self.pointer)  # create_virtual_pointer
        self.send()
        os.close(keymap)
        self.roundtrip()

    def close(self):
        self.socket.close()

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def request(self, target, opcode, signature, *arguments):
        """Queues a request; `signature` gives each argument's kind: u an
        unsigned number, o an object, n a new object, s a string, h a file
        descriptor (which travels beside the message)."""
        body = bytearray()
        for kind, value in zip(signature, arguments):
            if kind in "uon":
                body += struct.pack("=I", value)
            elif kind == "s":
                encoded = value.encode() + b"\0"
                body += struct.pack("=I", len(encoded)) + encoded + b"\0" * (-len(encoded) % 4)
            elif kind == "h":
                self.pending_fds.append(value)
        self.pending += struct.pack("=II", target, (8 + len(body)) << 16 | opcode) + body

    def send(self):
        """Sends what is queued at once, in one write, and returns the
        monotonic time just before it left."""
        ancillary = []
        if self.pending_fds:
            ancillary = [(socket.SOL_SOCKET, socket.SCM_RIGHTS, array.array("i", self.pending_fds))]
        sent_at = time.monotonic()
        self.socket.sendmsg([bytes(self.pending)], ancillary)
        self.pending.clear()
        self.pending_fds.clear()
        return sent_at

    def events(self):
        """Reads one batch of events: (object, opcode, body) each."""
        data = self.socket.recv(65536)
        if not data:
            raise RuntimeError("the compositor closed the connection")
        self.received += data
        while len(self.received) >= 8:
            target, size_opcode = struct.unpack_from("=II", self.received)
            size = size_opcode >> 16
            if len(self.received) < size:
                break
            yield target, size_opcode & 0xFFFF, self.received[8:size]
            self.received = self.received[size:]

    def roundtrip(self):
        """Waits until the compositor has handled every request sent so far,
        noting the globals it announces; fails on a protocol error."""
        callback = self.new_id()
        self.request(1, 0, "n", callback)  # wl_display.sync
        self.send()
        while True:
            for target, opcode, body in self.events():
                if target == 1 and opcode == 0:  # wl_display.error
                    message = body[12:].split(b"\0")[0].decode()
                    raise RuntimeError(f"Wayland protocol error: {message}")
                if target == self.registry and opcode == 0:  # wl_registry.global
                    name, length = struct.unpack_from("=II", body)
                    interface = body[8:8 + length - 1].decode()
                    version, = struct.unpack_from("=I", body, 8 + length + (-length % 4))
                    self.globals[interface] = (name, version)
                if target == callback:  # wl_callback.done
                    return

    def bind(self, interface, version):
        if interface not in self.globals:
            raise RuntimeError(f"the compositor offers no {interface}")
        bound = self.new_id()
        self.request(self.registry, 0, "usun", self.globals[interface][0], interface, version, bound)
        return bound

    def key(self, name, alt=False):
        """Queues a key's press and release, with Alt held if asked."""
        if alt:
            self.request(self.keyboard, 2, "uuuu", self.alt, 0, 0, 0)  # modifiers
        for state in (PRESSED, RELEASED):
            self.request(self.keyboard, 1, "uuu", milliseconds(), KEYS[name], state)
        if alt:
            self.request(self.keyboard, 2, "uuuu", 0, 0, 0, 0)

    def type(self, digits):
        for digit in digits:
            self.key(digit)

    def click(self, x, y, width, height):
        """Queues a left click at (x, y) of an output of that size."""
        self.request(self.pointer, 1, "uuuuu", milliseconds(), x, y, width, height)  # motion_absolute
        self.request(self.pointer, 4, "")  # frame
        for state in (PRESSED, RELEASED):
            self.request(self.pointer, 2, "uuu", milliseconds(), BUTTON_LEFT, state)  # button
            self.request(self.pointer, 4, "")


def sway(*arguments):
    """What swaymsg says, as JSON."""
    return json.loads(subprocess.run(["swaymsg", "--raw", *arguments], check=True, capture_output=True, text=True,
                                     timeout=30).stdout)


def placed_window(pid, seconds=30):
    """Where sway shows the contents of the window of process `pid`, in its
    layout, once the window has the keyboard and stays where it was put;
    and the layout's size, over which the pointer moves. None if that never
    happens within `seconds`."""
    def origin():
        nodes = [sway("-t", "get_tree")]
        while nodes:
            node = nodes.pop()
            if node.get("pid") == pid and node.get("focused"):
                return node["rect"]["x"] + node["window_rect"]["x"], node["rect"]["y"] + node["window_rect"]["y"]
            nodes += node.get("nodes", []) + node.get("floating_nodes", [])
        return None

    deadline = time.monotonic() + seconds
    placed = None
    while (where := origin()) is None or where != placed:
        if time.monotonic() > deadline:
            return None
        placed = where
        time.sleep(0.05)
    layout = sway("-t", "get_tree")["rect"]
    return where, (layout["width"], layout["height"])
