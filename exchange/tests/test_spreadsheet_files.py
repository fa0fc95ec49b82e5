#!/usr/bin/env python3
"""Delimited files against two spreadsheet programs and Python's csv module.

Files written by Gnumeric (ssconvert) and LibreOffice (soffice headless), with their native
LF line ends and with CR LF (unix2dos), are typed by content as .TXT files the way the
counting rules say, and read value by value into the cells Python's csv module reads. The
other way round, the files we write are opened by both programs and give back the cells
we wrote. LibreOffice runs with a private profile and a time limit; without soffice its
cases are skipped, Gnumeric's always run."""
import csv
import io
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

# The table every file holds: names, then records. Texts that both cp1252 and the
# Macintosh set hold; no leading spaces (the comma readers skip them) and no returns.
TABLE = [
    ["Name", "City", "Amount", "Note"],
    ["Zoë Ångström", "Zürich", "1234.5", 'He said "hi"'],
    ["Bob, Jr.", "Paris", "-3.25", ""],
    ["Ann", "Köln", "42", "a;b,c"],
    ["Eve", "", "0.5", "tab-free text"],
]


def run(*args, cwd=None):
    result = subprocess.run([str(a) for a in args], capture_output=True, timeout=LIMIT, cwd=cwd)
    if result.returncode != 0:
        raise AssertionError(f"{args[0]} failed: {result.stderr.decode(errors='replace')}")
    return result.stdout


def tool(*args):
    return run(TOOL, *args).decode()


def soffice(*args):
    profile = (WORK / "lo-profile").as_uri()
    return run(SOFFICE, f"-env:UserInstallation={profile}", "--headless", "--norestore", *args, cwd=WORK)


def expected_type(data):
    """The counting rules over the first four lines (an LF alone ends a line, as CR)."""
    commas = tabs = quotes = ends = 0
    first = None
    previous = None
    for b in data:
        if b == ord(","):
            commas += 1
        elif b == 9:
            tabs += 1
        elif b == ord('"'):
            quotes += 1
        elif b == 13 or (b == 10 and previous != 13):
            ends += 1
            if ends == 1:
                first = (commas, quotes)
            if ends == 4:
                break
        previous = b
    if first is None:
        first = (commas, quotes)
    if tabs > commas or commas == 0:
        return "TABS"
    if quotes > commas:
        return "MRGE" if first[1] == 0 or first[1] < first[0] else "BASC"
    return "COMS"


def read_ours(path, kind, charset=0):
    """Our reader's values as rows of cells (in the program's Macintosh set, decoded)."""
    lines = tool("read", kind, charset, path).splitlines()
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
        text = bytes.fromhex(value).decode("mac_roman")
        row[int(field) - 1] = text if int(repetition) == 1 else row[int(field) - 1] + "\x1d" + text
    return fields, records, rows


def csv_rows(path, encoding, delimiter, quoting=csv.QUOTE_MINIMAL):
    with open(path, encoding=encoding, newline="") as f:
        return [row for row in csv.reader(f, delimiter=delimiter, quoting=quoting)]


def crlf_copy(path):
    copy = path.with_name(path.stem + "_crlf" + path.suffix)
    shutil.copy(path, copy)
    run("unix2dos", "-q", copy)
    assert b"\r\n" in copy.read_bytes()
    return copy


def source_csv():
    path = WORK / "source.csv"
    with open(path, "w", encoding="utf-8", newline="") as f:
        csv.writer(f).writerows(TABLE)
    return path


class TheirFilesReadByUs(unittest.TestCase):
    def check(self, path, delimiter):
        data = path.read_bytes()
        kind = expected_type(data)
        self.assertEqual(tool("detect", path).strip(), kind, path.name)
        fields, records, rows = read_ours(path, kind)
        # Tab-separated text has no quoting: a quote there is a character of the value.
        quoting = csv.QUOTE_NONE if kind == "TABS" else csv.QUOTE_MINIMAL
        expected = csv_rows(path, "cp1252", delimiter, quoting)
        if kind == "MRGE":  # the name line is not data
            expected = expected[1:]
        self.assertEqual(rows, expected, f"{path.name} as {kind}")
        self.assertEqual(records, len(expected), path.name)
        self.assertEqual(fields, max(len(r) for r in csv_rows(path, "cp1252", delimiter, quoting)),
                         path.name)

    def check_with_both_line_ends(self, path, delimiter):
        self.assertNotIn(b"\r", path.read_bytes())  # written with LF alone
        self.check(path, delimiter)
        self.check(crlf_copy(path), delimiter)

    def test_gnumeric_files(self):
        book = WORK / "gnumeric.gnumeric"
        run("ssconvert", "-I", "Gnumeric_stf:stf_csvtab", source_csv(), book)
        for name, separator in (("gn_comma.TXT", ","), ("gn_tab.TXT", "\t")):
            out = WORK / name
            run("ssconvert", "-T", "Gnumeric_stf:stf_assistant",
                "-O", f'separator="{separator}" charset=windows-1252 eol=unix', book, out)
            with self.subTest(name):
                self.check_with_both_line_ends(out, separator)

    @unittest.skipUnless(SOFFICE, "LibreOffice is not installed")
    def test_libreoffice_files(self):
        source = source_csv()
        soffice("--infilter=Text - txt - csv (StarCalc):44,34,76", "--convert-to", "ods",
                "--outdir", WORK / "lo", source)
        # The third file quotes every text cell: more quotes than commas.
        for name, separator, options in (("lo_comma.TXT", ",", "44,34,1"), ("lo_tab.TXT", "\t", "9,34,1"),
                                         ("lo_quoted.TXT", ",", "44,34,1,1,,0,true")):
            soffice("--convert-to", f"csv:Text - txt - csv (StarCalc):{options}",
                    "--outdir", WORK / "lo_out", WORK / "lo" / "source.ods")
            out = WORK / name
            shutil.move(WORK / "lo_out" / "source.csv", out)
            with self.subTest(name):
                self.check_with_both_line_ends(out, separator)


def write_ours(kind, table, numbers=(2,), charset=0):
    """Our writer's file of the table (first row: the names)."""
    table_file = WORK / f"cells_{kind}.txt"
    lines = ["\t".join(c.encode("mac_roman").hex() for c in table[0])]
    for row in table[1:]:
        cells = []
        for i, c in enumerate(row):
            cells.append(("n:" if i in numbers else "") + c.encode("mac_roman").hex())
        lines.append("\t".join(cells))
    table_file.write_text("\n".join(lines) + "\n")
    out = WORK / f"ours_{kind}.txt"
    tool("write", kind, charset, table_file, out)
    return out


def expected_cells(kind):
    rows = [list(r) for r in TABLE[1:]]
    if kind == "BASC":  # quotes inside texts become apostrophes
        rows = [[c.replace('"', "'") for c in r] for r in rows]
    if kind == "MRGE":
        rows = [[n.replace(" ", "_") for n in TABLE[0]]] + rows
    return rows


class OurFilesOpenedByThem(unittest.TestCase):
    def test_the_bytes_of_the_examples(self):
        said = [["A", "B"], ['He said "hi"', "1234.5"]]
        self.assertEqual(write_ours("COMS", said, numbers=(1,)).read_bytes(),
                         b'"He said ""hi""","1234.5"\r\n')
        self.assertEqual(write_ours("BASC", said, numbers=(1,)).read_bytes(),
                         b"\"He said 'hi'\",1234.5\r\n")
        names = [["First Name", "Zip,Code"], ["a", "b"]]
        self.assertTrue(write_ours("MRGE", names, numbers=()).read_bytes()
                        .startswith(b"First_Name,Zip_Code\r\n"))

    def gnumeric_cells(self, path, separator):
        back = WORK / (path.stem + "_back.csv")
        run("ssconvert", "-I", "Gnumeric_stf:stf_csvtab", "--import-encoding=windows-1252",
            path, WORK / (path.stem + ".gnumeric"))
        run("ssconvert", "-T", "Gnumeric_stf:stf_assistant", "-O", 'separator="," charset=UTF-8',
            WORK / (path.stem + ".gnumeric"), back)
        return csv_rows(back, "utf-8", ",")

    def test_gnumeric_opens_ours(self):
        for kind, separator in (("TABS", "\t"), ("COMS", ","), ("BASC", ","), ("MRGE", ",")):
            with self.subTest(kind):
                path = write_ours(kind, TABLE)
                self.assertEqual(self.gnumeric_cells(path, separator), expected_cells(kind))

    @unittest.skipUnless(SOFFICE, "LibreOffice is not installed")
    def test_libreoffice_opens_ours(self):
        for kind, token in (("COMS", 44), ("TABS", 9)):
            with self.subTest(kind):
                path = write_ours(kind, TABLE)
                folder = WORK / f"lo_{kind}"
                soffice(f"--infilter=Text - txt - csv (StarCalc):{token},34,1", "--convert-to", "ods",
                        "--outdir", folder, path)
                soffice("--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir",
                        folder / "csv", folder / (path.stem + ".ods"))
                self.assertEqual(csv_rows(folder / "csv" / (path.stem + ".csv"), "utf-8", ","),
                                 expected_cells(kind))


def main():
    global TOOL, WORK
    if len(sys.argv) < 2:
        print("usage: test_spreadsheet_files.py exchange_file_tool", file=sys.stderr)
        return 2
    TOOL = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="exchange-sheets-") as folder:
        WORK = Path(folder)
        result = unittest.main(argv=[sys.argv[0]] + sys.argv[2:], exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
