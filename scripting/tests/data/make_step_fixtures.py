"""Writes stored script steps packed with Python's struct from the stored layout (length
byte, step code, 32-bit big-endian option bits, then the first area of 16 bytes and the
second of 6 as far as the length byte counts), one step a line:

    <name> <stored key in hex> <stored value in hex>

bare: Beep (93), no options, in 6 bytes.
set_field: Set Field (76) with a target field (bit 0) and a calculation (bit 14): the field
reference key in the first area, the calculation's data key in the second; long form.
if_step: If (68) with its jump key (bit 16) and calculation (bit 14): the jump key first.
calc_spec: a stored calculation (result type Number, a reserved zero byte, text length and
offset, byte-code length and offset, all big-endian), the text first and the byte code right
behind it; calc_spec_moved: the same parts with the byte code first and the text after it.
Their keys are unused (00).
"""
import struct
import sys
from pathlib import Path


def area(content, size):
    return (bytes([len(content)]) + content).ljust(size, b"\0")


def step(code, options, first=None, second=None):
    body = struct.pack(">BI", code, options)
    # Only the bytes the length byte counts are stored: the first area whole when a
    # second follows it, else up to its own length; the second up to its length.
    if first is not None:
        body += area(first, 16 if second is not None else 0)
    if second is not None:
        body += area(second, 0)
    return bytes([len(body)]) + body


def key(number):
    return struct.pack(">BBH", 3, 2, number)


STEPS = {
    "bare": (key(0), step(93, 0)),
    # An area is itself the key it holds. The field reference key {2, 1, 7}; the data key
    # {2, 1, 1}.
    "set_field": (key(1), step(76, (1 << 0) | (1 << 14), b"\x01\x07", b"\x01\x01")),
    # the jump key {3, 2, 0, 5} of step 5; the data key {2, 1, 2}
    "if_step": (key(2), step(68, (1 << 16) | (1 << 14), key(5)[1:], b"\x01\x02")),
}

FORMULA, CODE = b"Amount + 1", b"\x07\x03\x01\x02\x02"
CALC_SPECS = {
    "calc_spec": (b"\0", struct.pack(">BBIIII", 2, 0, len(FORMULA), 0, len(CODE), len(FORMULA))
                  + FORMULA + CODE),
    "calc_spec_moved": (b"\0", struct.pack(">BBIIII", 2, 0, len(FORMULA), len(CODE), len(CODE), 0)
                        + CODE + FORMULA),
}
STEPS.update(CALC_SPECS)

out = Path(sys.argv[1])
out.mkdir(parents=True, exist_ok=True)
with open(out / "step_fixtures.txt", "w") as f:
    for name, (k, v) in STEPS.items():
        f.write(f"{name} {k.hex()} {v.hex()}\n")
