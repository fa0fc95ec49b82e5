"""The line test's distance against a model in exact rationals (Python's fractions) on
100,000 random lines and points, zero-length lines and lines across the whole 16-bit range
among them: the minor-axis error with the ratio rounded to 16.16, the product held at the
largest 16.16 value, and a zero-length line measured from its point. Where nothing is held,
the result also lies within 1 of the exact rational distance rounded."""
import random
import subprocess
import sys
from fractions import Fraction
from math import floor

LARGEST = 0x7FFFFFFF


def half_up(x):
    return floor(x + Fraction(1, 2))


def scaled(q, minor, major):
    ratio = half_up(Fraction(minor * 65536, major))
    product = min(q * ratio, LARGEST)
    return floor(Fraction(product + 0x8000, 65536)), product == LARGEST


def model(s, e, q):
    dh, dv = abs(e[0] - s[0]), abs(e[1] - s[1])
    qh, qv = abs(q[0] - s[0]), abs(q[1] - s[1])
    if dh == 0 and dv == 0:
        return max(qh, qv), None
    if dh > dv:
        part, held = scaled(qh, dv, dh)
        return qv - part, (None if held else qv - half_up(Fraction(qh * dv, dh)))
    part, held = scaled(qv, dh, dv)
    return qh - part, (None if held else qh - half_up(Fraction(qv * dh, dv)))


def cases(rng, n):
    out = []
    for i in range(n):
        kind = i % 10
        if kind == 0:  # zero-length
            s = (rng.randint(-8000, 8000), rng.randint(-8000, 8000))
            e = s
        elif kind == 1:  # the whole 16-bit range
            s = (rng.randint(-32768, 32767), rng.randint(-32768, 32767))
            e = (rng.randint(-32768, 32767), rng.randint(-32768, 32767))
        elif kind == 2:  # horizontal, vertical or diagonal
            s = (rng.randint(0, 8000), rng.randint(0, 8000))
            d = rng.randint(-500, 500)
            e = rng.choice([(s[0] + d, s[1]), (s[0], s[1] + d), (s[0] + d, s[1] + d)])
        else:  # layout-sized
            s = (rng.randint(0, 8000), rng.randint(0, 8000))
            e = (s[0] + rng.randint(-600, 600), s[1] + rng.randint(-600, 600))
        e = (max(-32768, min(32767, e[0])), max(-32768, min(32767, e[1])))
        if kind == 1:
            q = (rng.randint(-32768, 32767), rng.randint(-32768, 32767))
        else:
            q = (max(-32768, min(32767, s[0] + rng.randint(-700, 700))),
                 max(-32768, min(32767, s[1] + rng.randint(-700, 700))))
        out.append((s, e, q))
    return out


def main():
    exe = sys.argv[1]
    rng = random.Random(20261227)
    all_cases = cases(rng, 100000)
    text = "".join("%d %d %d %d %d %d\n" % (s + e + q) for s, e, q in all_cases)
    got = subprocess.run([exe], input=text, capture_output=True, text=True, check=True).stdout.split()
    if len(got) != len(all_cases):
        sys.exit("%d answers for %d cases" % (len(got), len(all_cases)))
    wrong = 0
    far = 0
    held = 0
    for (s, e, q), answer in zip(all_cases, got):
        expected, exact = model(s, e, q)
        if int(answer) != expected:
            wrong += 1
            if wrong <= 10:
                print("line %s-%s point %s: %s, the model says %d" % (s, e, q, answer, expected))
        if exact is None and s != e:
            held += 1
        elif exact is not None and abs(expected - exact) > 1:
            far += 1
    if wrong or far:
        sys.exit("%d answers differ from the model, %d lie more than 1 from the exact distance" % (wrong, far))
    print("100000 lines and points agree with the model (%d with the product held)" % held)


if __name__ == "__main__":
    main()
