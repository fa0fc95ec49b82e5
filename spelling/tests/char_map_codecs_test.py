#!/usr/bin/python3
"""SpellerCharMap against Python's cp1252 and cp850 codecs (nobody here wrote them): every
character both sets hold maps to itself across, both ways. The map is read from the
tool that prints it."""
import subprocess
import sys
import unittest

TOOL = sys.argv.pop(1)


class CharMapTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        out = subprocess.run([TOOL], capture_output=True, check=True).stdout
        cls.map = list(out)
        assert len(cls.map) == 512

    def test_windows_to_engine(self):
        for b in range(256):
            if b in (145, 146):
                self.assertEqual(self.map[b], 39)
                continue
            if b in (147, 148):
                self.assertEqual(self.map[b], 34)
                continue
            try:
                want = bytes([b]).decode("cp1252").encode("cp850")[0]
            except UnicodeError:
                continue
            self.assertEqual(self.map[b], want, b)

    def test_engine_to_windows(self):
        for b in range(256):
            try:
                want = bytes([b]).decode("cp850").encode("cp1252")[0]
            except UnicodeError:
                continue
            self.assertEqual(self.map[256 + b], want, b)

    def test_round_trip_of_shared_letters(self):
        for b in range(256):
            if self.map[256 + self.map[b]] != b:
                try:
                    bytes([b]).decode("cp1252").encode("cp850")
                    self.fail(b)
                except UnicodeError:
                    pass


if __name__ == "__main__":
    unittest.main()
