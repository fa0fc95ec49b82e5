"""Evaluates the formulas of spreadsheet_cases.txt with our evaluator (calc_eval_tool) and
with Gnumeric (ssconvert --recalc over a workbook of the spreadsheet formulas), and checks
that they agree, except in the cases listed with our own rule, where our result must be the
one the rule gives and differ from the spreadsheet's."""
import csv
import math
import os
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape


def read_cases(path):
    steps = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            cols = line.split("\t")
            if cols[0] == "scores":
                steps.append(("scores", cols[1]))
                continue
            case = {"type": cols[0], "ours": cols[1], "sheet": cols[2], "rule": None}
            if len(cols) > 3:
                assert cols[3] == "rule" and len(cols) == 6, line
                case["rule"] = (cols[4], cols[5])
            steps.append(("case", case))
    return steps


def run_ours(tool, steps):
    lines = []
    for kind, item in steps:
        if kind == "scores":
            lines.append("scores\t" + item)
        else:
            # The fixture is UTF-8; formulas go to the evaluator in the Macintosh set.
            lines.append(item["type"] + "\t" + item["ours"])
    out = subprocess.run([tool], input="\n".join(lines) + "\n", capture_output=True,
                         check=True, text=True, encoding="latin-1").stdout
    return out.split("\n")[: sum(1 for k, _ in steps if k == "case")]


def run_sheet(cases):
    cells = "".join('<gnm:Cell Row="%d" Col="0">=%s</gnm:Cell>' % (i, escape(c["sheet"]))
                    for i, c in enumerate(cases))
    book = ('<?xml version="1.0" encoding="UTF-8"?>'
            '<gnm:Workbook xmlns:gnm="http://www.gnumeric.org/v10.dtd">'
            '<gnm:SheetNameIndex><gnm:SheetName>S</gnm:SheetName></gnm:SheetNameIndex>'
            '<gnm:Sheets><gnm:Sheet><gnm:Name>S</gnm:Name><gnm:MaxCol>1</gnm:MaxCol>'
            '<gnm:MaxRow>%d</gnm:MaxRow><gnm:Cells>%s</gnm:Cells></gnm:Sheet></gnm:Sheets>'
            '</gnm:Workbook>' % (len(cases), cells))
    with tempfile.TemporaryDirectory() as tmp:
        src, dst = os.path.join(tmp, "cases.gnumeric"), os.path.join(tmp, "values.csv")
        with open(src, "w", encoding="utf-8") as f:
            f.write(book)
        env = dict(os.environ, HOME=tmp)
        subprocess.run(["ssconvert", "--recalc", src, dst], check=True, env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
        with open(dst, newline="", encoding="utf-8") as f:
            rows = [r[0] if r else "" for r in csv.reader(f)]
    return rows + [""] * (len(cases) - len(rows))


def number(text):
    # Our texts have no zero before the separator: ".5", "-.25".
    try:
        return float(text)
    except ValueError:
        return None


def agree(kind, ours, sheet):
    if ours == "?" and (sheet.startswith("#") or sheet in ("inf", "-inf")):
        return True
    if kind == "1":
        return ours == sheet or (ours == "<empty>" and sheet == "")
    a, b = number(ours), number(sheet)
    if a is None or b is None:
        return ours == sheet
    if a == b:
        return True
    return abs(a - b) <= 1e-13 * max(abs(a), abs(b)) or abs(a - b) < 1e-11


def main(tool, path):
    steps = read_cases(path)
    cases = [item for kind, item in steps if kind == "case"]
    ours = run_ours(tool, steps)
    sheet = run_sheet(cases)
    failures, rules = [], 0
    for case, mine, theirs in zip(cases, ours, sheet):
        if case["rule"]:
            rules += 1
            expected, why = case["rule"]
            if mine != expected:
                failures.append("%s: ours %r, our rule (%s) gives %r" % (case["ours"], mine, why, expected))
            elif agree(case["type"], mine, theirs):
                failures.append("%s: listed as our own rule (%s) but agrees with the spreadsheet (%r)"
                                % (case["ours"], why, theirs))
        elif not agree(case["type"], mine, theirs):
            failures.append("%s: ours %r, spreadsheet %r (%s)" % (case["ours"], mine, theirs, case["sheet"]))
    print("%d formulas, %d by our own rule, %d disagreements" % (len(cases), rules, len(failures)))
    for f in failures:
        print("  " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
