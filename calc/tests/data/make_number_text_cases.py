#!/usr/bin/env python3
"""Writes number-text cases: the bits of a double (16 hex digits) and the text that the rule
gives (decimal separator "."), the 15 significant digits taken from Python's own correctly
rounded '%.14e' conversion.

The rule: '?' for NaN and infinities; '0' for zero or an exponent (of the 15-digit integer
significand) below -25; '?' above 200 in magnitude; p = exponent + 16; below 1 only the first
min(14, p + 14) digits are kept, trailing nines carried; then the digits are placed around
the separator and leading and trailing zeros (and a final separator) are dropped.
"""
import math
import random
import struct
import sys


def rule(x):
    if math.isnan(x) or math.isinf(x):
        return "?"
    if x == 0:
        return "0"
    mantissa, exp10 = ("%.14e" % abs(x)).split("e")
    digits = mantissa.replace(".", "")
    exponent = int(exp10) - 14  # value = digits * 10^exponent
    if exponent < -25:
        return "0"
    if abs(exponent) > 200:
        return "?"
    p = exponent + 16
    if p <= 1:
        keep = min(14, p + 14)
        digits = digits[:max(keep, 0)]
        stripped = digits.rstrip("9")
        if len(stripped) < len(digits):
            if stripped:
                digits = stripped[:-1] + chr(ord(stripped[-1]) + 1) + "0" * (len(digits) - len(stripped))
            else:
                digits = "1" + "0" * 14
                p += 1
    if p > 15:
        text = digits + "0" * exponent + "."
    elif p < 1:
        text = "." + "0" * (-p + 1) + digits
    else:
        text = digits[:p - 1] + "." + digits[p - 1:]
    text = text.lstrip("0").rstrip("0")
    if text.endswith("."):
        text = text[:-1]
    if not text:
        text = "0"
    return ("-" if x < 0 and text != "0" else "") + text


def main(out_path):
    rng = random.Random(20261221)
    values = [0.0, -0.25, 0.5, 100.0, 1e15, 123.45, 2.0 / 3.0, 1e-12, 1e-11, 1e300,
              0.299999999999999, 0.999999999999999, 1234567890123456789.0, 1e-26, 9.99999999999999e-12,
              0.1, 0.7, 1.0 / 3.0, 123456789012345.0, 1234567890123456.0, 99999999999999.99,
              0.0999999999999999, 5e-324, 1.7976931348623157e308, 1e200, 1e201, 1e-200]
    for _ in range(3000):
        kind = rng.randrange(4)
        if kind == 0:
            v = struct.unpack(">d", rng.getrandbits(64).to_bytes(8, "big"))[0]
        elif kind == 1:
            v = rng.uniform(-1e6, 1e6)
        elif kind == 2:
            v = rng.uniform(-1, 1) * 10.0 ** rng.randint(-30, 30)
        else:
            v = round(rng.uniform(-1e4, 1e4), rng.randint(0, 6))
        values.append(v)
    with open(out_path, "w") as f:
        for v in values:
            f.write("%s %s\n" % (struct.pack(">d", v).hex(), rule(v)))


if __name__ == "__main__":
    main(sys.argv[1])
