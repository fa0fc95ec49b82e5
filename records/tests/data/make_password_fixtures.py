#!/usr/bin/python3
"""Writes stored password records packed with Python's struct, from their parts: the
password, its privilege word, the file's key and the seed of the run-time random generator
(the minimal standard generator) that gives the filler and the salt. The scramble is worked
out here on its own: output byte i = previous output byte (0x5A before the first) XOR input
byte i XOR the low byte of (key >> (i mod 32)).
Output: one C++ initializer per case: {"password", word, key, seed, "stored bytes in hex"}.
The stored form is the L + 1 significant bytes, the word big-endian."""
import struct
import sys

SCRAMBLE_START = 0x5A


class MinimalStandard:
    def __init__(self, seed):
        seed %= 2147483647
        self.state = seed or 1

    def next(self, bound):
        self.state = self.state * 16807 % 2147483647
        return self.state % bound


def scramble(data, key):
    out = bytearray()
    running = SCRAMBLE_START
    for i, byte in enumerate(data, start=1):
        running ^= byte ^ ((key >> (i % 32)) & 0xFF)
        out.append(running)
    return bytes(out)


def stored_record(password, word, key, seed):
    text = password.encode('ascii')[:31]
    n = len(text)
    rng = MinimalStandard(seed)
    filler = bytes(rng.next(256) for _ in range(36 + n))  # bytes 1 .. 36 + n
    salt = rng.next(256)
    length = 36 + n
    upper_key = (key + 2 * length + salt) & 0xFFFFFFFF
    return struct.pack('>BBHB%ds%dsB%ds' % (n, 31 - n, n),
                       length, filler[0], word, n, scramble(text, key),
                       filler[4 + n:35], salt, scramble(text.upper(), upper_key))


CASES = [
    ("", 0x07FF, 0x12345678, 1),
    ("secret", 0x0001, 0x5F3759DF, 7),
    ("Tessory Dex", 0x0627, 0xFFFFFFFF, 2024),
    ("a", 0x1803, 0, 99),
    ("ThirtyOneCharactersLongPassword", 0x0403, 0x80000001, 31337),
    ("This password is forty characters long!!", 0x07FF, 0x0BADF00D, 5),
]


def main():
    out = []
    for password, word, key, seed in CASES:
        out.append('{"%s", 0x%04X, 0x%08Xu, %du, "%s"},' %
                   (password, word, key, seed, stored_record(password, word, key, seed).hex()))
    with open(sys.argv[1], 'w') as f:
        f.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
