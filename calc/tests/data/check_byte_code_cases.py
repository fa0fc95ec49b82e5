#!/usr/bin/env python3
"""Checks the hand-written byte-code fixtures: every instruction has the length its opcode
gives, the program ends on an instruction boundary, and each number constant is the
big-endian IEEE double (Python's struct) of the value listed beside it."""
import struct
import sys


def main(path):
    failures = 0
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        line = line.rstrip("\n")
        if not line or line.startswith("#"):
            continue
        formula, code, numbers = [part.strip() for part in line.rsplit("|", 2)]
        data = bytes.fromhex(code)
        values = [float(v) for v in numbers.split()]
        constants = []
        p = 0
        while p < len(data):
            op = data[p]
            if op == 6:
                size = 9
                constants.append(data[p + 1:p + 9])
            elif op == 9:
                size = 2
            elif op in (5, 7, 8):
                size = 2 + data[p + 1]
            else:
                size = 1
            p += size
        expected = [struct.pack(">d", v) for v in values]
        if p != len(data) or constants != expected:
            print("line %d (%s): walk ends at %d of %d, constants %s, expected %s"
                  % (number, formula, p, len(data), [c.hex() for c in constants],
                     [e.hex() for e in expected]))
            failures += 1
    print("byte-code fixtures: %d failures" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
