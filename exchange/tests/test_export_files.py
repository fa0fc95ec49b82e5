#!/usr/bin/env python3
"""Records of a real file exported as tab-separated, comma-separated, BASIC and merge text,
SYLK, DIF and dBASE, read back by Python's csv and struct modules, LibreOffice (soffice
headless) and Gnumeric (ssconvert): every cell must be the record's value, in the chosen
character set."""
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
ROWS = [
    ["Zoë Ångström", "Zürich", "1234.5", 'She said "hi"'],
    ["Bob, Jr.", "Paris", "-3.25", ""],
    ["Ann Weiß", "Köln", "42", "a;b,c"],
    ["", "", "", "last"],
]


def run(*args):
    result = subprocess.run([str(a) for a in args], capture_output=True, timeout=LIMIT, cwd=WORK)
    if result.returncode != 0:
        raise AssertionError(f"{args[0]} failed: {result.stderr.decode(errors='replace')}")
    return result.stdout.decode()


def soffice(*args):
    profile = (WORK / "lo-profile").as_uri()
    return run(SOFFICE, f"-env:UserInstallation={profile}", "--headless", "--norestore", *args)


def export(kind, name, rows, charset=0):
    """The rows exported by the program as kind; the file and the alerts shown."""
    cells = WORK / f"{name}.cells"
    with open(cells, "w") as f:
        for row in rows:
            f.write(" ".join(c.encode("mac_roman").hex() or "-" for c in row) + "\n")
    out = WORK / name
    alerts = [line for line in run(TOOL, "export", kind, out, cells, charset).splitlines()
              if line.startswith("alert")]
    return out, alerts


def csv_rows(path, delimiter, encoding="cp1252"):
    quoting = csv.QUOTE_NONE if delimiter == "\t" else csv.QUOTE_MINIMAL
    with open(path, encoding=encoding, newline="") as f:
        return [row for row in csv.reader(f, delimiter=delimiter, quoting=quoting)]


def libreoffice_rows(path, separator):
    """The file as LibreOffice reads it in windows-1252, written back as UTF-8 CSV."""
    code = "44" if separator == "," else "9"
    out = WORK / "lo_out"
    soffice(f"--infilter=Text - txt - csv (StarCalc):{code},34,1", "--convert-to",
            "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir", out, path)
    return csv_rows(out / (path.stem + ".csv"), ",", "utf-8")


class ExportedFiles(unittest.TestCase):
    def test_tab_and_comma_text_hold_every_cell(self):
        for kind, name, delimiter in (("TABS", "people.tab", "\t"), ("COMS", "people.csv", ",")):
            with self.subTest(kind):
                path, alerts = export(kind, name, ROWS)
                self.assertEqual(alerts, [])
                data = path.read_bytes()
                self.assertEqual(data.count(b"\r\n"), len(ROWS))
                self.assertEqual(csv_rows(path, delimiter), ROWS)
                if SOFFICE:
                    # LibreOffice drops the empty cells at the end of a row.
                    got = libreoffice_rows(path, delimiter)
                    self.assertEqual([r + [""] * (4 - len(r)) for r in got], ROWS)

    def test_a_merge_file_starts_with_the_field_names(self):
        path, _ = export("MRGE", "people.mer", ROWS)
        rows = csv_rows(path, ",")
        self.assertEqual(rows[0], ["A1", "A2", "A3", "A4"])
        self.assertEqual(rows[1:], ROWS)

    def test_basic_text_has_apostrophes_for_quotes(self):
        path, _ = export("BASC", "people.bas", ROWS)
        expected = [[c.replace('"', "'") for c in row] for row in ROWS]
        self.assertEqual(csv_rows(path, ","), expected)

    def test_sylk_cells_as_libreoffice_reads_them(self):
        path, alerts = export("SYLK", "people.slk", ROWS)
        self.assertEqual(alerts, [])
        lines = path.read_bytes().split(b"\r\n")
        self.assertEqual(lines[:2], [b"ID;PTessory Dex", b"B;Y%08d;X4" % len(ROWS)])
        self.assertEqual(lines[-2:], [b"E", b""])
        # The cells in the Windows set: quoted texts, ';' doubled.
        cells, row = {}, 0
        for line in lines[2:-2]:
            text = line.decode("cp1252")
            head, _, value = text.partition(";K")
            fields = dict((f[0], f[1:]) for f in head.split(";")[1:])
            row = int(fields.get("Y", row))
            self.assertTrue(value.startswith('"') and value.endswith('"'), value)
            cells[(row, int(fields["X"]))] = value[1:-1].replace(";;", ";")
        self.assertEqual([[cells[(r + 1, c + 1)] for c in range(4)] for r in range(len(ROWS))], ROWS)
        if SOFFICE:
            # LibreOffice reads SYLK text as its own set: the cells without accents.
            plain = [["Ada", "Leeds", "1815", 'She said "hi"'], ["Bob, Jr.", "", "-3.25", "a;b,c"]]
            path, _ = export("SYLK", "plain.slk", plain)
            out = WORK / "lo_out"
            soffice("--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir", out, path)
            got = csv_rows(out / "plain.csv", ",", "utf-8")
            self.assertEqual(got, plain)

    def test_dif_as_libreoffice_and_gnumeric_read_it(self):
        path, alerts = export("DIF ", "people.dif", ROWS)
        self.assertEqual(alerts, [])
        text = path.read_bytes().decode("cp1252")
        self.assertTrue(text.startswith("TABLE\r\n0,1\r\n"))
        self.assertIn("TUPLES\r\n0,%08d\r\n" % len(ROWS), text)
        self.assertTrue(text.endswith("-1,0\r\nEOD\r\n"))
        # A quote cannot stand inside a DIF string: it is written as an apostrophe.
        expected = [[c.replace('"', "'") for c in row] for row in ROWS]
        plain = [["Ada", "Leeds", "1815", 'She said "hi"'], ["Bob, Jr.", "", "-3.25", "a;b,c"]]
        plain_expected = [[c.replace('"', "'") for c in row] for row in plain]
        if shutil.which("ssconvert"):
            out = WORK / "people_dif.csv"
            run("ssconvert", "-T", "Gnumeric_stf:stf_csv", path, out)
            got = csv_rows(out, ",", "utf-8")
            self.assertEqual([r + [""] * (4 - len(r)) for r in got[-len(ROWS):]], expected)
        if SOFFICE:
            path, _ = export("DIF ", "plain.dif", plain)
            out = WORK / "lo_out"
            soffice("--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir", out, path)
            got = csv_rows(out / "plain.csv", ",", "utf-8")
            self.assertEqual([r + [""] * (4 - len(r)) for r in got[-len(plain):]], plain_expected)

    def test_a_dbase_table_as_struct_and_libreoffice_read_it(self):
        import datetime
        import struct
        path, alerts = export("DBF ", "people.dbf", ROWS, charset=1)
        self.assertEqual(alerts, [])
        data = path.read_bytes()
        kind, yy, mm, dd, count, header, record = struct.unpack_from("<BBBBIHH", data, 0)
        today = datetime.date.today()
        self.assertEqual((kind, count), (3, len(ROWS)))
        self.assertIn(datetime.date(2000 + yy if yy < 100 else 1900 + yy, mm, dd),
                      (today, today - datetime.timedelta(days=1)))
        fields = []
        for i in range((header - 33) // 32):
            name, kind, width, decimals = struct.unpack_from("<11sc4xBB14x", data, 32 + 32 * i)
            fields.append((name.rstrip(b"\0").decode(), kind, width, decimals))
        widths = [max(len(r[i]) for r in ROWS) or 1 for i in range(4)]
        self.assertEqual(fields, [(f"A{i + 1}", b"C", w, 0) for i, w in enumerate(widths)])
        self.assertEqual(data[header - 1], 0x0D)
        self.assertEqual(record, 1 + sum(widths))
        self.assertEqual(len(data), header + record * len(ROWS))
        rows = []
        for r in range(len(ROWS)):
            at = header + record * r
            self.assertEqual(data[at:at + 1], b" ")
            cells, at = [], at + 1
            for w in widths:
                cells.append(data[at:at + w].decode("cp437").rstrip(" "))
                at += w
            rows.append(cells)
        self.assertEqual(rows, ROWS)
        if shutil.which("ssconvert"):
            # Gnumeric (LibreOffice reads dBASE only with its database drivers); a table
            # names no code page, so these cells keep to ASCII.
            plain = [["Ada", "Leeds", "1815", 'She said "hi"'], ["Bob, Jr.", "Paris", "-3.25", "a;b,c"]]
            path, _ = export("DBF ", "plain.dbf", plain, charset=1)
            out = WORK / "plain_dbf.csv"
            run("ssconvert", "-T", "Gnumeric_stf:stf_csv", path, out)
            self.assertEqual(csv_rows(out, ",", "utf-8"), [["A1", "A2", "A3", "A4"]] + plain)

    def test_a_worksheet_as_libreoffice_and_gnumeric_read_it(self):
        import struct
        path, alerts = export("WKS ", "people.wk1", ROWS, charset=3)
        self.assertEqual(alerts, [])
        data = path.read_bytes()
        self.assertEqual(struct.unpack_from("<HHH", data, 0), (0, 2, 0x0406))
        self.assertEqual(struct.unpack_from("<HHHHHH", data, 6), (6, 8, 0, 0, 3, len(ROWS) - 1))
        self.assertEqual(data[-4:], b"\x01\x00\x00\x00")
        plain = [["Ada", "Leeds", "1815", "She said hi"], ["Bob, Jr.", "Paris", "-3.25", "a;b,c"]]
        path, _ = export("WKS ", "plain.wk1", plain, charset=3)
        if shutil.which("ssconvert"):
            out = WORK / "plain_wk1.csv"
            run("ssconvert", "-T", "Gnumeric_stf:stf_csv", path, out)
            self.assertEqual(csv_rows(out, ",", "utf-8"), plain)
        if SOFFICE:
            out = WORK / "lo_out"
            soffice("--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir", out, path)
            self.assertEqual(csv_rows(out / "plain.csv", ",", "utf-8"), plain)

    def test_the_dos_character_set(self):
        path, _ = export("TABS", "people_dos.tab", ROWS, charset=1)
        self.assertEqual(csv_rows(path, "\t", "cp437"), ROWS)


def main():
    global TOOL, WORK
    if len(sys.argv) < 2:
        print("usage: test_export_files.py import_file_tool", file=sys.stderr)
        return 2
    TOOL = str(Path(sys.argv[1]).resolve())
    with tempfile.TemporaryDirectory(prefix="exchange-export-") as folder:
        WORK = Path(folder)
        result = unittest.main(argv=[sys.argv[0]] + sys.argv[2:], exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
