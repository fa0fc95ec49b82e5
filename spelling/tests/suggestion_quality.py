#!/usr/bin/python3
"""Prints a figure, asserts nothing: for words of the American English list given one
edit, how often the original word is among our first seven suggestions and among
`hunspell -a`'s. Usage: suggestion_quality.py SPELL_TEXT_TOOL MAIN_DICTIONARY [COUNT]"""
import random
import subprocess
import sys

from spelling.tests.hunspell_agreement_test import edit, hunspell_flags

TOOL, MAIN = sys.argv[1], sys.argv[2]
COUNT = int(sys.argv[3]) if len(sys.argv) > 3 else 300


def main():
    rng = random.Random(7)
    with open("/usr/share/dict/american-english", encoding="utf-8") as f:
        listed = [w.strip() for w in f]
    known = set(listed)
    lower = [w for w in listed if w.isascii() and w.isalpha() and w.islower() and 4 <= len(w) <= 12]
    pairs = []
    for w in rng.sample(lower, COUNT * 3):
        e = edit(w, rng)
        if e not in known and e.capitalize() not in known:
            pairs.append((w, e))
        if len(pairs) == COUNT:
            break
    flagged = hunspell_flags([e for _, e in pairs])
    pairs = [(w, e) for w, e in pairs if e in flagged]

    ours = subprocess.run([TOOL, MAIN, "--suggest"], input="\n".join(e for _, e in pairs) + "\n",
                          capture_output=True, text=True, check=True).stdout.splitlines()
    theirs = subprocess.run(["hunspell", "-d", "en_US", "-a"], input="\n".join(e for _, e in pairs) + "\n",
                            capture_output=True, text=True, check=True).stdout.splitlines()[1:]
    theirs = [line for line in theirs if line]
    ours_hit = sum(1 for (w, _), line in zip(pairs, ours) if w in line.split("\t")[1:8])
    their_hit = 0
    for (w, _), line in zip(pairs, theirs):
        if line.startswith("&"):
            their_hit += w in [s.strip() for s in line.split(":", 1)[1].split(",")][:7]
    n = len(pairs)
    print(f"{n} one-edit misspellings of listed words")
    print(f"original among our first seven suggestions:    {ours_hit:4d} ({100.0 * ours_hit / n:.1f}%)")
    print(f"original among hunspell -a's first seven:      {their_hit:4d} ({100.0 * their_hit / n:.1f}%)")


if __name__ == "__main__":
    main()
