#!/usr/bin/python3
"""Builds the main dictionary usenglsh.msp from a word list (one word a line, UTF-8):
the words code page 850 can hold, up to 63 bytes, sorted bytewise, with an index.
Usage: build_main_dictionary.py WORDLIST OUTPUT"""
import struct
import sys

MAGIC = b"HVMSP1\r\n"
LANGUAGE_US_ENGLISH = 1


def main():
    source, output = sys.argv[1], sys.argv[2]
    words = set()
    with open(source, encoding="utf-8") as f:
        for line in f:
            w = line.strip()
            if not w:
                continue
            try:
                b = w.encode("cp850")
            except UnicodeEncodeError:
                continue
            if len(b) <= 63:
                words.add(b)
    ordered = sorted(words)
    index, area = [], bytearray()
    for w in ordered:
        index.append(len(area))
        area += bytes([len(w)]) + w
    with open(output, "wb") as f:
        f.write(MAGIC + struct.pack(">II", len(ordered), LANGUAGE_US_ENGLISH))
        f.write(b"".join(struct.pack(">I", i) for i in index))
        f.write(area)


if __name__ == "__main__":
    main()
