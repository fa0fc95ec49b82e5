#!/usr/bin/python3
"""The words our speller flags in a text equal those `hunspell -d en_US -l` flags (hunspell
is the oracle; nobody here wrote it). The text is made of words the American English
list and hunspell both accept and of one-letter edits of them that neither accepts, in
lower case, Capitalised and capitals, between punctuation, hyphens, abbreviations and
numbers. Usage: hunspell_agreement_test.py SPELL_TEXT_TOOL MAIN_DICTIONARY"""
import random
import subprocess
import sys
import unittest

TOOL = MAIN = None  # from the command line
WORDLIST = "/usr/share/dict/american-english"
LETTERS = "abcdefghijklmnopqrstuvwxyz"


def hunspell_flags(words):
    """The words of the list hunspell rejects, each checked on its own line."""
    out = subprocess.run(["hunspell", "-d", "en_US", "-l", "-i", "utf-8"], input="\n".join(words) + "\n",
                         capture_output=True, text=True, check=True).stdout
    return set(out.split("\n")) - {""}


def edit(word, rng):
    i = rng.randrange(len(word))
    kind = rng.randrange(4)
    if kind == 0:
        return word[:i] + rng.choice(LETTERS) + word[i + 1:]
    if kind == 1 and len(word) > 3:
        return word[:i] + word[i + 1:]
    if kind == 2:
        return word[:i] + rng.choice(LETTERS) + word[i:]
    j = min(i + 1, len(word) - 1)
    return word[:i] + word[j] + word[i] + word[j + 1:] if j > i else word + rng.choice(LETTERS)


def cased(word, rng):
    return rng.choice([word, word[:1].upper() + word[1:], word.upper()])


class AgreementTest(unittest.TestCase):
    def test_flagged_words_equal_hunspells(self):
        rng = random.Random(20261227)
        with open(WORDLIST, encoding="utf-8") as f:
            listed = [w.strip() for w in f]
        known = set(listed)
        lower = [w for w in listed if w.isascii() and w.isalpha() and w.islower() and 3 <= len(w) <= 12]
        sample = rng.sample(lower, 1200)
        good = [cased(w, rng) for w in sample[:800]]
        rejected = hunspell_flags(good)
        good = [w for w in good if w not in rejected]
        edits = []
        for w in sample[800:]:
            e = edit(w, rng)
            if {e, e.lower(), e.capitalize()} & known:
                continue
            edits.append(cased(e, rng))
        bad_ones = hunspell_flags(edits)
        edits = [e for e in edits if e in bad_ones]
        self.assertGreater(len(good), 600)
        self.assertGreater(len(edits), 250)

        extras = ["e.g.", "i.e.", "Mr.", "Mrs.", "etc.", "vs.", "U.S.", "a.m.", "1996", "10:30",
                  "3rd", "42", "2.5", "it's", "don't"]
        pieces = good + edits + extras * 4
        rng.shuffle(pieces)
        text, i = [], 0
        while i < len(pieces):
            form = rng.randrange(8)
            if form == 0 and i + 1 < len(pieces):
                text.append(pieces[i] + "-" + pieces[i + 1])
                i += 2
                continue
            w = pieces[i]
            text.append({1: "(%s)", 2: '"%s"', 3: "%s,", 4: "%s;", 5: "%s:", 6: "%s!"}.get(form, "%s") % w)
            i += 1
        # Short lines: hunspell reads a long line in pieces and splits words at their seams.
        text = "".join(w + ("\n" if n % 12 == 11 else " ") for n, w in enumerate(text)) + ".\n"

        expected = subprocess.run(["hunspell", "-d", "en_US", "-l", "-i", "utf-8"], input=text,
                                  capture_output=True, text=True, check=True).stdout.split()
        ours = subprocess.run([TOOL, MAIN], input=text.encode("cp1252"), capture_output=True,
                              check=True).stdout.decode("cp1252").split()
        missing, extra = sorted(set(expected) - set(ours)), sorted(set(ours) - set(expected))
        self.assertEqual((missing, extra), ([], []), "flagged only by hunspell, only by us")
        self.assertEqual(sorted(ours), sorted(expected))
        self.assertGreaterEqual(len(ours), len(edits))


if __name__ == "__main__":
    TOOL, MAIN = sys.argv.pop(1), sys.argv.pop(1)
    unittest.main()
