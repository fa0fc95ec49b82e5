"""Writes a stored spelling-dictionaries record packed with Python's struct ('>' formats), as
one line of hex: the head (rectangle top, left, bottom, right; check-as-you-type; placement;
a byte; the context-pane flag; two zero words), then for the main and the user dictionary a
256-byte Str255 name and a 520-byte zero-terminated path.

The values are those of the test: rectangle left 10, top 20, right 300, bottom 400; setting 7;
placement 10; byte 0; pane shown; "usenglsh.msp" at "C:\\Dict\\usenglsh.msp" and
"user.usp" at "C:\\Dict\\Users\\user.usp".
"""
import os
import struct
import sys


def pstr(text, room):
    data = text.encode("cp1252")
    return struct.pack("B", len(data)) + data + b"\0" * (room - 1 - len(data))


def path(text, room):
    data = text.encode("cp1252")
    return data + b"\0" * (room - len(data))


def record():
    left, top, right, bottom = 10, 20, 300, 400
    head = struct.pack(">4h2h2B2h", top, left, bottom, right, 7, 10, 0, 1, 0, 0)
    main = pstr("usenglsh.msp", 256) + path("C:\\Dict\\usenglsh.msp", 520)
    user = pstr("user.usp", 256) + path("C:\\Dict\\Users\\user.usp", 520)
    out = head + main + user
    assert len(out) == 1570
    return out


if __name__ == "__main__":
    os.makedirs(os.path.dirname(sys.argv[1]), exist_ok=True)
    with open(sys.argv[1], "w") as f:
        f.write(record().hex() + "\n")
