#!/usr/bin/env python3
"""The SYLK, DIF and WKS readers against files other programs wrote.

SYLK and DIF files written by Gnumeric (ssconvert) and LibreOffice (soffice headless) from
one CSV are read value by value and compared with the cells Python's csv module reads from
that CSV; date cells arrive as day serials, which Python's datetime counts. A WK1 worksheet
is written here with Python's struct; LibreOffice opening it and saving CSV confirms the
file, and gives the cells as it shows them, which ours must equal; its fixed-format column
is also checked against Python's decimal rounding half up. Without soffice the LibreOffice
cases are skipped; Gnumeric's always run."""
import csv
import datetime
import decimal
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.dont_write_bytecode = True

TOOL = None
WORK = None
SOFFICE = shutil.which("soffice")
LIMIT = 180  # seconds for any one outside program

# Texts in ASCII (the character sets have their own tests). DIF ends a string at a quote,
# so the quote case is SYLK's only.
HEADER = ["Name", "When", "Amount", "Note"]
ROWS = [
    ["Ann", "1996-01-02", "1234.5", "a;b"],
    ["Bob, Jr.", "2024-03-01", "-3.25", ""],
    ["Eve", "1999-12-31", "42", "plain text"],
    ["Zed", "2000-02-29", "0.5", "x;;y"],
]
QUOTED = ["Quo", "2001-07-04", "7", 'He said "hi"']


def run(*args, cwd=None):
    result = subprocess.run([str(a) for a in args], capture_output=True, timeout=LIMIT, cwd=cwd)
    if result.returncode != 0:
        raise AssertionError(f"{args[0]} failed: {result.stderr.decode(errors='replace')}")
    return result.stdout


def soffice(*args):
    profile = (WORK / "lo-profile").as_uri()
    return run(SOFFICE, f"-env:UserInstallation={profile}", "--headless", "--norestore", *args, cwd=WORK)


def read_ours(path, kind):
    lines = run(TOOL, "read", kind, 2, path).decode().splitlines()
    fields, records = map(int, lines[0].split())
    rows, last = [], None
    for line in lines[1:]:
        record, field, repetition, value = (line.split(" ") + [""])[:4]
        if record != last:
            rows.append([])
            last = record
        row = rows[-1]
        while len(row) < int(field):
            row.append("")
        row[int(field) - 1] = bytes.fromhex(value).decode("mac_roman")
    return fields, records, rows


def serial(iso):
    """The day serial spreadsheets give a date (1899-12-30 is day 0)."""
    return str((datetime.date.fromisoformat(iso) - datetime.date(1899, 12, 30)).days)


def source_csv(with_quotes):
    path = WORK / ("quoted.csv" if with_quotes else "source.csv")
    with open(path, "w", encoding="ascii", newline="") as f:
        csv.writer(f).writerows([HEADER] + ROWS + ([QUOTED] if with_quotes else []))
    return path


def expected_rows(path, serials=True):
    """The CSV as Python reads it, the dates as serials (LibreOffice's DIF writes them as
    their text), trailing empty cells dropped."""
    with open(path, encoding="ascii", newline="") as f:
        rows = list(csv.reader(f))
    out = [rows[0]]
    for row in rows[1:]:
        row = list(row)
        if serials:
            row[1] = serial(row[1])
        out.append(row)
    for row in out:
        while row and row[-1] == "":
            row.pop()
    return out


def trimmed(rows):
    for row in rows:
        while row and row[-1] == "":
            row.pop()
    return rows


class TheirFilesReadByUs(unittest.TestCase):
    def check(self, path, kind, source, serials=True):
        fields, records, rows = read_ours(path, kind)
        expected = expected_rows(source, serials)
        self.assertEqual(fields, len(HEADER), path.name)
        self.assertEqual(records, len(expected), path.name)
        self.assertEqual(trimmed(rows), expected, path.name)

    def test_gnumeric_sylk_and_dif(self):
        for kind, suffix, quotes in (("SYLK", "slk", True), ("DIF", "dif", False)):
            with self.subTest(kind):
                source = source_csv(quotes)
                path = WORK / f"gnumeric.{suffix}"
                run("ssconvert", source, path)
                self.check(path, kind, source)

    @unittest.skipUnless(SOFFICE, "LibreOffice is not installed")
    def test_libreoffice_sylk_and_dif(self):
        for kind, suffix, quotes in (("SYLK", "slk", True), ("DIF", "dif", False)):
            with self.subTest(kind):
                source = source_csv(quotes)
                folder = WORK / f"lo_{suffix}"
                soffice("--infilter=Text - txt - csv (StarCalc):44,34,76", "--convert-to", suffix,
                        "--outdir", folder, source)
                self.check(folder / (source.stem + "." + suffix), kind, source, kind == "SYLK")


# A worksheet: names as labels, a fixed-2 column of doubles, integers and general numbers.
SHEET = [("Ann", 2.675, 12, -3.5), ("Bob", 1.005, -7, 1234.25), ("Eve", 9.996, 0, -0.125),
         ("Max", 0.125, 32767, -1e-3), ("Sue", -2.345, -32768, 12345.75)]


def record(kind, data):
    return struct.pack("<HH", kind, len(data)) + data


def cell(fmt, column, row):
    return struct.pack("<BHH", fmt, column, row)


def write_wk1(path):
    out = record(0, struct.pack("<H", 0x0406))
    out += record(6, struct.pack("<hhhh", 0, 0, 3, len(SHEET) - 1))
    window = bytearray(32)
    window[4], window[6] = 0x71, 9
    out += record(7, bytes(window))
    for row, (name, fixed, integer, general) in enumerate(SHEET):
        out += record(0x0F, cell(0xFF, 0, row) + b"'" + name.encode() + b"\0")
        out += record(0x0E, cell(0x82, 1, row) + struct.pack("<d", fixed))
        out += record(0x0D, cell(0xF1, 2, row) + struct.pack("<h", integer))
        out += record(0x0E, cell(0xF1, 3, row) + struct.pack("<d", general))
    out += record(1, b"")
    path.write_bytes(out)


def half_up(x, places):
    """x rounded half up on its 15 significant digits, as a fixed text."""
    quantum = decimal.Decimal(1).scaleb(-places)
    return str(decimal.Decimal(format(x, ".15g")).quantize(quantum, rounding=decimal.ROUND_HALF_UP))


class OurWorksheetReader(unittest.TestCase):
    def test_fixed_column_rounds_half_up(self):
        path = WORK / "sheet.wk1"
        write_wk1(path)
        fields, records, rows = read_ours(path, "WKS")
        self.assertEqual((fields, records), (4, len(SHEET)))
        self.assertEqual([r[0] for r in rows], [s[0] for s in SHEET])
        self.assertEqual([r[1] for r in rows], [half_up(s[1], 2) for s in SHEET])
        self.assertEqual([r[2] for r in rows], [str(s[2]) for s in SHEET])

    @unittest.skipUnless(SOFFICE, "LibreOffice is not installed")
    def test_libreoffice_shows_the_same_cells(self):
        path = WORK / "shown.wk1"
        write_wk1(path)
        folder = WORK / "lo_wk1"
        soffice("--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir", folder, path)
        with open(folder / "shown.csv", encoding="utf-8", newline="") as f:
            theirs = list(csv.reader(f))
        _, _, ours = read_ours(path, "WKS")
        self.assertEqual(ours, theirs)


def main():
    global TOOL, WORK
    if len(sys.argv) < 2:
        print("usage: test_spreadsheet_readers.py exchange_file_tool", file=sys.stderr)
        return 2
    TOOL = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="exchange-readers-") as folder:
        WORK = Path(folder)
        result = unittest.main(argv=[sys.argv[0]] + sys.argv[2:], exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
