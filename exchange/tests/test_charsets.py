#!/usr/bin/env python3
"""The character sets of exports and imports against Python's codecs: every byte that
both the Macintosh set (mac_roman) and the file's set (cp1252 for Windows, cp437 for DOS)
define must convert to the same character."""
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.dont_write_bytecode = True

TOOL = None
SETS = {0: "cp1252", 1: "cp437"}


def tool(*args):
    return subprocess.run([TOOL, *map(str, args)], check=True, capture_output=True,
                          timeout=60).stdout.decode().split("\n")


def decode(byte, codec):
    try:
        return bytes([byte]).decode(codec)
    except UnicodeDecodeError:
        return None


class ExportCharsets(unittest.TestCase):
    def test_export_equals_codecs(self):
        for index, codec in SETS.items():
            out = bytes.fromhex(tool("export-charset", index)[0])
            compared = 0
            for mac in range(256):
                char = decode(mac, "mac_roman")
                try:
                    expected = char.encode(codec)
                except UnicodeEncodeError:
                    continue
                compared += 1
                self.assertEqual(bytes([out[mac]]), expected, f"{codec}: Macintosh {mac:#x} {char!r}")
            self.assertGreater(compared, 180, codec)

    def test_macintosh_is_unchanged(self):
        self.assertEqual(bytes.fromhex(tool("export-charset", 2)[0]), bytes(range(256)))

    def test_lics_is_a_permutation(self):
        out = bytes.fromhex(tool("export-charset", 3)[0])
        self.assertEqual(sorted(out), list(range(256)))
        self.assertEqual(out[:128], bytes(range(128)))


class ImportCharsets(unittest.TestCase):
    # Every byte but the line ends, after a letter so that Ctrl-Z is not at a line start.
    BYTES = b"A" + bytes(b for b in range(256) if b not in (10, 13))

    def imported(self, index):
        with tempfile.TemporaryDirectory() as folder:
            path = Path(folder) / "all.txt"
            path.write_bytes(self.BYTES)
            return bytes.fromhex(tool("import-charset", index, path)[0])

    def test_import_equals_codecs(self):
        for index, codec in SETS.items():
            got = self.imported(index)
            self.assertEqual(len(got), len(self.BYTES))
            compared = 0
            for foreign, mac in zip(self.BYTES, got):
                char = decode(foreign, codec)
                if char is None:
                    continue
                if foreign < 0x80:  # below 0x80 nothing is converted
                    self.assertEqual(mac, foreign, f"{codec}: {foreign:#x}")
                    continue
                try:
                    expected = char.encode("mac_roman")
                except UnicodeEncodeError:
                    continue
                compared += 1
                self.assertEqual(bytes([mac]), expected, f"{codec}: {foreign:#x} {char!r}")
            self.assertGreater(compared, 50, codec)

    def test_macintosh_reads_bytes_as_they_are(self):
        self.assertEqual(self.imported(2), self.BYTES)

    def test_lics_converts_every_byte_back(self):
        lics = bytes.fromhex(tool("export-charset", 3)[0])
        got = self.imported(3)
        to_mac = {lics[m]: m for m in range(256)}
        self.assertEqual(got, bytes(to_mac[b] for b in self.BYTES))


def main():
    global TOOL
    if len(sys.argv) < 2:
        print("usage: test_charsets.py exchange_file_tool", file=sys.stderr)
        return 2
    TOOL = sys.argv[1]
    result = unittest.main(argv=[sys.argv[0]] + sys.argv[2:], exit=False, verbosity=1).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
