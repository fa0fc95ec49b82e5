#!/usr/bin/python3
"""Writes cases of advancing the number inside a serial text, worked out with Python's own
integers (no width limit): the last run of decimal digits plus the increment, written back
with the run's width kept by leading zeros and the text growing when the number does.
Output: one C++ initializer per case: {"text", increment, "advanced"}."""
import random
import sys


def advance(text, increment):
    end = len(text)
    while end > 0 and not text[end - 1].isdigit():
        end -= 1
    if end == 0:
        return text
    start = end
    while start > 0 and text[start - 1].isdigit():
        start -= 1
    run = text[start:end]
    value = int(run) + increment
    digits = str(abs(value)).rjust(len(run), '0')
    if value < 0:
        digits = '-' + digits
    result = text[:start] + digits + text[end:]
    return result if len(result) <= 255 else text


def cases():
    fixed = [("INV-0099", 1), ("A9", 1), ("007", 1), ("99", 1), ("ABC", 1), ("", 1),
             ("12-34", 1), ("0", 0), ("X-999-Y", 1), ("5", 10), ("0010", -1), ("5", -7),
             ("9" * 30, 1), ("0" * 29 + "1", 99999), ("B" + "9" * 30 + "C", 2147483647),
             ("1" + "0" * 29, -1), ("9" * 255, 1), ("A" + "9" * 253, 1)]
    rng = random.Random(42)
    for _ in range(40):
        width = rng.randint(20, 40)
        run = ''.join(rng.choice('0123456789') for _ in range(width))
        prefix = ''.join(rng.choice('ABC-/') for _ in range(rng.randint(0, 5)))
        suffix = ''.join(rng.choice('xyz.') for _ in range(rng.randint(0, 3)))
        increment = rng.choice([1, 7, 1000, 2147483647, -1, -2147483648, rng.randint(-10**9, 10**9)])
        fixed.append((prefix + run + suffix, increment))
    return fixed


def main():
    out = []
    for text, increment in cases():
        out.append('{"%s", %dLL, "%s"},' % (text, increment, advance(text, increment)))
    with open(sys.argv[1], 'w') as f:
        f.write('\n'.join(out) + '\n')


main()
