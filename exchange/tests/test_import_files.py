#!/usr/bin/env python3
"""Comma and tab files written by LibreOffice (soffice headless) and Gnumeric (ssconvert)
imported into a real file: added, replacing a found set, and opened as a new file. The
records must hold the cells Python's csv module reads from the same file."""
import csv
import shutil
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

# Made-up people; texts both cp1252 and the Macintosh set hold, no leading spaces.
HEADER = ["Name", "City", "Born", "Amount", "Note"]
ROWS = [
    ["Zoë Ångström", "Zürich", "1961-03-04", "1234.5", 'She said "hi"'],
    ["Bob, Jr.", "Paris", "1975-11-30", "-3.25", ""],
    ["Ann Weiß", "Köln", "1990-01-01", "42", "a;b,c"],
]


def run(*args):
    result = subprocess.run([str(a) for a in args], capture_output=True, timeout=LIMIT, cwd=WORK)
    if result.returncode != 0:
        raise AssertionError(f"{args[0]} failed: {result.stderr.decode(errors='replace')}")
    return result.stdout.decode()


def soffice(*args):
    profile = (WORK / "lo-profile").as_uri()
    return run(SOFFICE, f"-env:UserInstallation={profile}", "--headless", "--norestore", *args)


def source_csv(rows):
    path = WORK / "source.csv"
    with open(path, "w", encoding="utf-8", newline="") as f:
        csv.writer(f).writerows(rows)
    return path


def libreoffice_file(rows, separator, name):
    """The rows as LibreOffice writes them in windows-1252 with the separator."""
    source = source_csv(rows)
    soffice("--infilter=Text - txt - csv (StarCalc):44,34,76", "--convert-to", "ods",
            "--outdir", WORK / "lo", source)
    soffice("--convert-to", f"csv:Text - txt - csv (StarCalc):{separator},34,1",
            "--outdir", WORK / "lo_out", WORK / "lo" / "source.ods")
    out = WORK / name
    shutil.move(WORK / "lo_out" / "source.csv", out)
    return out


def gnumeric_file(rows, separator, name):
    book = WORK / "book.gnumeric"
    run("ssconvert", "-I", "Gnumeric_stf:stf_csvtab", source_csv(rows), book)
    out = WORK / name
    run("ssconvert", "-T", "Gnumeric_stf:stf_assistant",
        "-O", f'separator="{separator}" charset=windows-1252 eol=unix', book, out)
    return out


def csv_rows(path, delimiter):
    quoting = csv.QUOTE_NONE if delimiter == "\t" else csv.QUOTE_MINIMAL
    with open(path, encoding="cp1252", newline="") as f:
        return [row for row in csv.reader(f, delimiter=delimiter, quoting=quoting)]


def ours(*args):
    """Field names, records (cells decoded from the program's set) and alerts."""
    names, records, alerts = [], [], []
    for line in run(TOOL, *args).splitlines():
        kind, _, rest = line.partition(" ")
        if kind == "fields":
            names = [bytes.fromhex(h).decode("mac_roman") for h in rest.split()]
        elif kind == "record":
            records.append([bytes.fromhex(h).decode("mac_roman") for h in rest.split(" ")])
        elif kind == "alert":
            number, _, params = rest.partition(" ")
            alerts.append((int(number), params.split("|")))
    return names, records, alerts


class Sources:
    """The two programs' files of the same rows, as (name, path, delimiter, type)."""

    @staticmethod
    def made(rows, tag):
        files = []
        for separator, delimiter, kind in ((",", ",", "COMS"), ("\t", "\t", "TABS")):
            files.append((f"gnumeric {kind}", gnumeric_file(rows, delimiter, f"gn_{tag}_{kind}.txt"),
                          delimiter, kind))
            if SOFFICE:
                code = "44" if delimiter == "," else "9"
                files.append((f"libreoffice {kind}", libreoffice_file(rows, code, f"lo_{tag}_{kind}.txt"),
                              delimiter, kind))
        return files


class ImportedRecords(unittest.TestCase):
    def test_add_mode_gives_the_cells_csv_reads(self):
        for name, path, delimiter, kind in Sources.made(ROWS, "add"):
            with self.subTest(name):
                expected = csv_rows(path, delimiter)
                self.assertEqual(len(expected), 3)
                _, records, alerts = ours("add", kind, path, len(HEADER))
                self.assertEqual(records, expected)
                self.assertEqual(alerts, [])

    def test_replace_mode_reports_too_few_and_too_many_source_records(self):
        seven = [[f"r{i}", f"c{i}"] for i in range(1, 8)]
        for rows, found, alert, count in ((ROWS, 5, 1522, "3"), (seven, 5, 1521, "5")):
            name, path, delimiter, kind = Sources.made(rows, f"replace{len(rows)}")[-1]
            with self.subTest(f"{len(rows)} into {found}"):
                _, records, alerts = ours("replace", kind, path, len(rows[0]), found)
                expected = csv_rows(path, delimiter)[:found]
                self.assertEqual(records[:len(expected)], expected)
                self.assertTrue(all(not any(r) for r in records[len(expected):]))
                self.assertEqual(len(records), found)
                self.assertEqual([(a, p[1]) for a, p in alerts], [(alert, count)])
                self.assertEqual(alerts[0][1][0], path.name)

    def test_a_new_file_from_five_tab_separated_columns(self):
        for name, path, delimiter, kind in Sources.made([HEADER] + ROWS, "five"):
            if kind != "TABS":
                continue
            with self.subTest(name):
                names, records, _ = ours("convert", kind, path)
                self.assertEqual(names, ["f1", "f2", "f3", "f4", "f5"])
                self.assertEqual(records, csv_rows(path, delimiter))

    def test_a_new_file_from_a_merge_file_takes_its_header(self):
        path = WORK / "people.mer"
        with open(path, "w", encoding="cp1252", newline="") as f:
            csv.writer(f, quoting=csv.QUOTE_NONNUMERIC, lineterminator="\r\n").writerows(
                [["Name", "City"]] + [r[:2] for r in ROWS])
        names, records, _ = ours("convert", "MRGE", path)
        self.assertEqual(names, ["Name", "City"])
        self.assertEqual(records, [r[:2] for r in ROWS])


def main():
    global TOOL, WORK
    if len(sys.argv) < 2:
        print("usage: test_import_files.py import_file_tool", file=sys.stderr)
        return 2
    TOOL = str(Path(sys.argv[1]).resolve())
    with tempfile.TemporaryDirectory(prefix="exchange-import-") as folder:
        WORK = Path(folder)
        result = unittest.main(argv=[sys.argv[0]] + sys.argv[2:], exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
