#!/usr/bin/python3
"""Builds a thesaurus file (.mth) of our own format from a MyThes data file (UTF-8):
headwords and their meanings in the given OEM code page, an index sorted by the folded
headword, every number big-endian. Part of speech noun, verb, adj, adv become classes
4, 5, 1, 2 (other meanings are left out); marks such as "(generic term)" are dropped;
antonyms, and words holding ",", ";", "." or letters the code page lacks, are left out.
Usage: build_thesaurus.py DATA OUTPUT [CODEPAGE]"""
import struct
import sys

MAGIC = b"HVTHES01"
CLASSES = {"noun": 4, "verb": 5, "adj": 1, "adv": 2}


def encoded(word, codepage):
    if any(c in word for c in ",;."):
        return None
    try:
        return word.encode(codepage)
    except UnicodeEncodeError:
        return None


def synonym(text, codepage):
    text = text.strip()
    if text.endswith("(antonym)"):
        return None
    if text.endswith(")") and " (" in text:
        text = text[:text.rindex(" (")]
    return encoded(text, codepage) if text else None


def fold(key):
    return bytes(b + 32 if 65 <= b <= 90 else b for b in key)


def answer(meanings):
    """"1\\x04a, b; c, d.": a class opens a group when it changes, ";" ends a meaning, "." the last."""
    out, last_class = bytearray(), None
    for n, (cls, words) in enumerate(meanings):
        if cls != last_class:
            out += str(cls).encode() + b"\x04"
            last_class = cls
        out += b", ".join(words) + (b"." if n == len(meanings) - 1 else b"; ")
    return bytes(out)


def read(path, codepage):
    entries = {}
    with open(path, encoding="utf-8") as f:
        f.readline()  # the encoding line
        while True:
            head = f.readline()
            if not head:
                break
            word, _, count = head.rstrip("\n").rpartition("|")
            meanings = []
            for _ in range(int(count)):
                fields = f.readline().rstrip("\n").split("|")
                cls = CLASSES.get(fields[0].strip("()"))
                words = [s for s in (synonym(t, codepage) for t in fields[1:]) if s]
                if cls is not None and words:
                    meanings.append((cls, words))
            key = encoded(word, codepage)
            if key and meanings and len(key) <= 127:
                entries.setdefault(key, meanings)
    return entries


def main():
    source, output = sys.argv[1], sys.argv[2]
    codepage = sys.argv[3] if len(sys.argv) > 3 else "cp437"
    entries = read(source, codepage)
    keys = sorted(entries, key=lambda k: (fold(k), k))
    text, index = bytearray(), bytearray()
    for key in keys:
        body = answer(entries[key])
        index += struct.pack(">IHIH", len(text), len(key), len(text) + len(key), len(body))
        text += key + body
    with open(output, "wb") as f:
        f.write(MAGIC + struct.pack(">II", len(keys), len(text)) + bytes(index) + bytes(text))


if __name__ == "__main__":
    main()
