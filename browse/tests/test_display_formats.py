#!/usr/bin/env python3
"""The display text of numbers, dates and times against tools nobody here wrote.

Numbers: a CSV of values and TEXT()/FIXED() formulas is converted by LibreOffice (soffice
headless, private profile, time limit; skipped without soffice) and each result compared with
ours for the same format. The digit rule: random stored texts, longer than a double holds,
against Python's decimal with ROUND_HALF_UP. Dates: date(1) names the weekday, month, day and
year of each date, for the six numeric orders, a custom form and the long forms. Times: the
12-hour form against Python's strftime over random times, and the absorbed components.

Usage: test_display_formats.py display_format_tool"""
import csv
import os
import random
import shutil
import subprocess
import sys
import tempfile
import unittest
from datetime import datetime, timedelta
from decimal import ROUND_HALF_UP, Decimal
from pathlib import Path

sys.dont_write_bytecode = True

TOOL = None
SOFFICE = shutil.which("soffice")
LIMIT = 180  # seconds for any one outside program
DATES = ["1900-03-01", "2000-02-29", "2038-01-19"]


def formatted(lines):
    result = subprocess.run([TOOL], input="\n".join(lines) + "\n", capture_output=True,
                            text=True, timeout=LIMIT, check=True)
    out = result.stdout.split("\n")[:-1]
    assert len(out) == len(lines), (len(out), len(lines))
    return out


# Our number format (flags, decimals, negative form, currency) and the LibreOffice formula
# that shows the same; {v} is the value's cell.
NUMBER_FORMATS = [
    ((0x0008, 2, 0, ""), "FIXED({v};2;1)"),
    ((0x000A, 2, 0, ""), "FIXED({v};2;0)"),
    ((0x0008, 0, 0, ""), "FIXED({v};0;1)"),
    ((0x0008, -2, 0, ""), "FIXED({v};-2;1)"),
    ((0x000A, -1, 0, ""), "FIXED({v};-1;0)"),
    ((0x0008, 3, 0, ""), 'TEXT({v};"0.000")'),
    ((0x000A, 2, 2, ""), 'TEXT({v};"#,##0.00;(#,##0.00)")'),
    ((0x0008, 2, 3, ""), 'TEXT({v};"0.00;<0.00>")'),
    ((0x0008, 2, 1, ""), 'TEXT({v};"0.00;0.00-")'),
    ((0x0008, 2, 4, ""), 'TEXT({v};"0.00;0.00"" CR""")'),
    ((0x080E, 2, 0, "$"), 'TEXT({v};"$#,##0.00;-$#,##0.00")'),
    ((0x0C0E, 2, 0, "$"), 'TEXT({v};"$#,##0.00;$-#,##0.00")'),
    ((0x000E, 2, 0, " EUR"), 'TEXT({v};"#,##0.00"" EUR"";-#,##0.00"" EUR""")'),
    ((0x001C, 2, 0, ""), 'TEXT({v};"0.00%")'),
]
# Formats whose negative section LibreOffice chooses by the value's sign, not by what is shown.
SECTIONED = {i for i, (_, formula) in enumerate(NUMBER_FORMATS)
             if formula.startswith("TEXT") and formula.count(";") >= 2}


def number_values():
    rng = random.Random(7103)
    values = ["0.125", "1234.5", "9.996", "1550", "49", "-3"]
    for _ in range(60):
        whole = str(rng.randint(0, 10 ** rng.randint(1, 7)))
        fraction = "".join(rng.choice("0123456789") for _ in range(rng.randint(0, 4)))
        text = whole + ("." + fraction if fraction else "")
        values.append(("-" if rng.random() < 0.4 else "") + text)
    return values


def number_line(spec, value):
    flags, decimals, negative, currency = spec
    return f"N\t{flags:x}\t{decimals}\t{negative}\t{currency}\t{value}"


class NumbersAgainstLibreOffice(unittest.TestCase):
    @unittest.skipUnless(SOFFICE, "LibreOffice is not installed")
    def test_text_and_fixed(self):
        values = number_values()
        with tempfile.TemporaryDirectory() as work:
            work = Path(work)
            source = work / "formats.csv"
            with open(source, "w", newline="") as f:
                writer = csv.writer(f)
                for row, value in enumerate(values, start=1):
                    cells = [value]
                    for _, formula in NUMBER_FORMATS:
                        cells.append("=" + formula.format(v=f"A{row}"))
                    writer.writerow(cells)
            profile = (work / "profile").as_uri()
            subprocess.run([SOFFICE, f"-env:UserInstallation={profile}", "--headless", "--norestore",
                            "--convert-to", "csv", "--outdir", str(work / "out"), str(source)],
                           capture_output=True, timeout=LIMIT, check=True, cwd=work)
            with open(work / "out" / "formats.csv", newline="") as f:
                sheet = list(csv.reader(f))
        self.assertEqual(len(sheet), len(values))
        lines = [number_line(spec, value) for value in values for spec, _ in NUMBER_FORMATS]
        ours = iter(formatted(lines))
        compared = 0
        for value, row in zip(values, sheet):
            for column, (spec, formula) in enumerate(NUMBER_FORMATS):
                mine = next(ours)
                theirs = row[column + 1]
                shown_zero = mine.strip("-$<>()% CREU0.,") == ""
                if column in SECTIONED and value.startswith("-") and shown_zero:
                    continue  # LibreOffice marks a negative value that rounds to zero
                self.assertEqual(mine, theirs, f"{value} as {formula}")
                compared += 1
        self.assertGreater(compared, len(values) * len(NUMBER_FORMATS) * 9 // 10)


def half_up(text, decimals):
    exponent = Decimal(1).scaleb(-decimals)
    rounded = Decimal(text).quantize(exponent, rounding=ROUND_HALF_UP)
    shown = format(rounded, "f")
    if shown.startswith("-") and Decimal(shown) == 0:
        shown = shown[1:]
    return shown


class DigitRuleAgainstDecimal(unittest.TestCase):
    def test_half_up_on_the_stored_text(self):
        rng = random.Random(128)
        cases = [("1.005", 2), ("0.125", 2), ("9.996", 2), ("1550", -2), ("49", -2), ("50", -2),
                 ("-2.5", 0), ("999999999999999999.95", 1), ("0.0000005", 6), ("-0.004", 2)]
        for _ in range(3000):
            whole = "".join(rng.choice("0123456789") for _ in range(rng.randint(1, 20)))
            whole = whole.lstrip("0") or "0"
            fraction = "".join(rng.choice("0123456789") for _ in range(rng.randint(0, 12)))
            text = ("-" if rng.random() < 0.3 else "") + whole + ("." + fraction if fraction else "")
            cases.append((text, rng.randint(-5, 8)))
        lines = [number_line((0x0008, n, 0, ""), text) for text, n in cases]
        for (text, n), mine in zip(cases, formatted(lines)):
            self.assertEqual(mine, half_up(text, n), f"{text} to {n} decimals")
        self.assertEqual(formatted([number_line((0x0008, 2, 0, ""), "1.005")]), ["1.01"])


def date_words(day):
    out = subprocess.run(["date", "-d", day, "+%A %B %-d %Y %-m %y %a %b"], capture_output=True,
                         text=True, check=True, env=dict(os.environ, LC_ALL="C"), timeout=LIMIT)
    weekday, month, mday, year, mon, yy, wd, mo = out.stdout.split()
    return dict(weekday=weekday, month=month, day=mday, year=year, mon=mon, yy=yy, wd=wd, mo=mo)


class DatesAgainstDate(unittest.TestCase):
    ORDERS = ["mdy", "dmy", "ymd", "myd", "dym", "ydm"]

    def test_every_order_custom_and_long_forms(self):
        lines, expected = [], []
        for day in DATES:
            w = date_words(day)
            typed = f"{w['mon']}/{w['day']}/{w['year']}"
            for order, letters in enumerate(self.ORDERS):
                for four in (1, 0):
                    parts = {"m": w["mon"], "d": w["day"], "y": w["year"] if four else w["yy"]}
                    lines.append(f"D\t2\t{order}\t{four}\t/\t0000\t||||\t{typed}")
                    expected.append("/".join(parts[c] for c in letters))
            lines.append(f"D\t1\t0\t1\t/\t3618\t| | | |\t{typed}")
            expected.append(f"{w['weekday']} {w['month']} {w['day']} {w['year']}")
            lines.append(f"D\t1\t0\t1\t/\t2517\t|, | |, |\t{typed}")
            expected.append(f"{w['wd']}, {w['mo']} {w['day']}, {w['yy']}")
            # The host's long date is "dddd, MMMM dd, yyyy"; the day takes the format's padding.
            for kind, text in ((3, f"{w['mo']} {w['day']}, {w['year']}"),
                               (4, f"{w['month']} {w['day']}, {w['year']}"),
                               (5, f"{w['wd']}, {w['mo']} {w['day']}, {w['year']}")):
                lines.append(f"D\t{kind}\t0\t1\t/\t0000\t||||\t{typed}")
                expected.append(text)
        self.assertEqual(formatted(lines), expected)


class Times(unittest.TestCase):
    def test_absorbed_components(self):
        am_pm = "\t AM\t PM\t h"
        self.assertEqual(formatted([f"T\t3\t0\t1\t:{am_pm}\t13:05:09",
                                    f"T\t2\t0\t1\t:{am_pm}\t13:05:09",
                                    f"T\t14\t0\t1\t:{am_pm}\t13:05:09"]),
                         ["1:05 PM", "785 PM", "47109 h"])

    def test_twelve_hour_form_against_strftime(self):
        rng = random.Random(3)
        moments = [datetime(2000, 1, 1) + timedelta(seconds=rng.randrange(86400)) for _ in range(500)]
        moments += [datetime(2000, 1, 1, h) for h in (0, 11, 12, 23)]
        lines = [f"T\t7\t0\t1\t:\t AM\t PM\t\t{m.hour}:{m.minute:02}:{m.second:02}" for m in moments]
        expected = [m.strftime("%-I:%M:%S %p") for m in moments]
        self.assertEqual(formatted(lines), expected)


if __name__ == "__main__":
    TOOL = sys.argv.pop(1)
    unittest.main()
