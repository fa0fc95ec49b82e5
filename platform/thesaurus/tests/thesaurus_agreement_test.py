"""Fifty headwords drawn from the MyThes data: the engine's answer over the built thesaurus,
taken apart into classes, meanings and words, equals a reading of the data made here with
the same drops (marks such as "(generic term)" removed, antonyms and words holding ",", ";",
"." or letters code page 437 lacks left out, parts of speech other than noun, verb, adj
and adv left out); a word made up is not found and gets its index neighbours.
The same through the front-end's OpenWordFinder and WordFinderSynonyms under Wine when the
tool is the Windows one.
usage: thesaurus_agreement_test.py thesaurus_tool USTHES.MTH th_en_US_v2.dat"""
import os
import random
import re
import subprocess
import sys
import unittest

TOOL = MTH = DAT = None
NOT_FOUND = "7"  # the engine's code; the front-end reports it as 3
WINE_RUN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "cmake", "wine-run.sh")


def tool(*args):
    """The engine's tool natively, or the front-end's under Wine."""
    command = ([WINE_RUN] if TOOL.endswith(".exe") else []) + [TOOL, MTH] + list(args)
    return subprocess.run(command, capture_output=True, check=True).stdout.decode("cp437")
CLASS = {"noun": 4, "verb": 5, "adj": 1, "adv": 2}


def keep(word):
    word = re.sub(r" \([a-z ]+ term\)$", "", word.strip())
    if word.endswith("(antonym)") or not word or re.search(r"[,;.]", word):
        return None
    try:
        word.encode("cp437")
    except UnicodeEncodeError:
        return None
    return word


def read_data():
    entries = {}
    with open(DAT, encoding="utf-8") as f:
        lines = f.read().split("\n")[1:]
    i = 0
    while i < len(lines) and lines[i]:
        head, count = lines[i].rsplit("|", 1)
        meanings = []
        for line in lines[i + 1:i + 1 + int(count)]:
            pos, *words = line.split("|")
            words = [w for w in map(keep, words) if w]
            if pos.strip("()") in CLASS and words:
                meanings.append((CLASS[pos.strip("()")], words))
        i += 1 + int(count)
        if meanings and keep(head) == head and len(head.encode("cp437")) <= 127:
            entries.setdefault(head, meanings)
    return entries


def take_apart(answer):
    """'1|a, b; c.4|d.' -> [(1, [a, b]), (1, [c]), (4, [d])]"""
    meanings, cls = [], None
    for m in re.finditer(r"(?:(\d+)\|)?([^;.]*)[;.] ?", answer):
        if m.group(1):
            cls = int(m.group(1))
        meanings.append((cls, m.group(2).split(", ")))
    return meanings


class Agreement(unittest.TestCase):
    def test_fifty_words(self):
        entries = read_data()
        rng = random.Random(20261227)
        # Headwords differing only in letter case share one folded key: leave them out.
        folded = {}
        for w in entries:
            folded.setdefault(w.lower(), []).append(w)
        words = rng.sample(sorted(w for w in entries if len(folded[w.lower()]) == 1 and w.isascii()), 50)
        words.append("happy")
        lines = tool(*words).replace("\r\n", "\n").split("\n")[:-1]
        self.assertEqual(len(lines), len(words))
        for word, line in zip(words, lines):
            code, answer = line.split("\t", 1)
            self.assertEqual(code, "0", word)
            self.assertEqual(take_apart(answer), entries[word], word)
        self.assertTrue(lines[-1].startswith("0\t1|"))  # "happy": adjective groups

    def test_a_made_up_word_gets_its_neighbours(self):
        code, answer = tool("happyx").rstrip("\r\n").split("\t", 1)
        self.assertEqual(code, NOT_FOUND)
        neighbours = answer.split(", ")
        self.assertEqual(len(neighbours), 18)
        self.assertIn("happy", [n.lower() for n in neighbours])


if __name__ == "__main__":
    TOOL, MTH, DAT = sys.argv[1:4]
    del sys.argv[1:4]
    if TOOL.endswith(".exe"):
        NOT_FOUND = "3"
        MTH = "Z:" + os.path.abspath(MTH).replace("/", "\\")
    unittest.main()
