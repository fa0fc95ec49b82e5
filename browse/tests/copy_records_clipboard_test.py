"""Copy All Records of a fixture found set under Wine on a private display, then the
clipboard as other programs see it: read with xclip, decoded with iconv from code page 1252,
parsed with Python's csv (tab) and converted by LibreOffice from tab-separated text. Both
must give the fixture's records and fields: 11 for a return inside a value, a space for a
tab, 29 between repetitions, nothing after the last record.
usage: copy_records_clipboard_test.py records_as_text_tests.exe"""
import csv
import io
import os
import shutil
import subprocess
import sys
import tempfile

from tests.gui.harness import GuiSession

# Name, Amount, the three repetitions of Notes.
FIXTURE = [
    ["Alpha", "12", ["one", "two", "three"]],
    ["caf\u00e9 cr\u00e8me", "3.5", ["", "", ""]],
    ["two\nlines", "", ["tab\there", "", "last"]],
    ["", "7", ["", "only middle", ""]],
]


def fixture_bytes():
    lines = []
    for name, amount, notes in FIXTURE:
        cells = [name, amount, "\x1e".join(notes)]
        lines.append("\x1f".join(cells).replace("\n", "\x1c"))
    return "\n".join(lines).encode("cp1252")


def expected_rows():
    def cell(text):
        return text.replace("\n", "\x0b").replace("\t", " ")
    return [[cell(name), amount, "\x1d".join(cell(n) for n in notes)]
            for name, amount, notes in FIXTURE]


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def main():
    program = sys.argv[1]
    build = os.environ["TESSORY_BUILD_DIR"]
    scratch = tempfile.mkdtemp(prefix="copy-records-", dir=os.path.join(build, "bin"))
    failures = []
    try:
        fixture = os.path.join(scratch, "fixture.txt")
        with open(fixture, "wb") as f:
            f.write(fixture_bytes())
        os.environ["TESSORY_COPY_FIXTURE"] = windows_path(fixture)
        with GuiSession(build) as gui:
            code = gui.run(program, "--gtest_filter=RecordsAsText.FixtureOnTheClipboard",
                           timeout=240)
            if code != 0:
                sys.exit("%s exited with %d" % (os.path.basename(program), code))
            env = gui.env()
            raw = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "text/plain"],
                                 env=env, capture_output=True, timeout=60).stdout
        # The bytes are code page 1252: "caf\xe9" is what iconv makes of "cafe" with an accent.
        accent = subprocess.run(["iconv", "-t", "CP1252"], input="caf\u00e9".encode(),
                                capture_output=True, check=True).stdout
        if accent not in raw:
            failures.append("the accented word is not in code page 1252: %r" % raw[:80])
        text = subprocess.run(["iconv", "-f", "CP1252", "-t", "UTF-8"], input=raw,
                              capture_output=True, check=True).stdout.decode()
        if text.endswith("\n") or text.endswith("\r"):
            failures.append("something follows the last record: %r" % text[-10:])
        rows = list(csv.reader(io.StringIO(text, newline=""), delimiter="\t",
                               quoting=csv.QUOTE_NONE))
        if rows != expected_rows():
            failures.append("csv reads %r\n  wanted %r" % (rows, expected_rows()))
        # LibreOffice reads the same text as tab-separated UTF-8 and writes it as CSV.
        source = os.path.join(scratch, "copied.txt")
        with open(source, "w", encoding="utf-8", newline="") as f:
            f.write(text)
        profile = "file://" + os.path.join(scratch, "profile")
        subprocess.run(["soffice", "-env:UserInstallation=" + profile, "--headless",
                        "--infilter=Text - txt - csv (StarCalc):9,34,76",
                        "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76",
                        "--outdir", scratch, source],
                       capture_output=True, timeout=240, check=True)
        with open(os.path.join(scratch, "copied.csv"), encoding="utf-8", newline="") as f:
            office = list(csv.reader(f))
        office = [row + [""] * (3 - len(row)) for row in office]
        if office != expected_rows():
            failures.append("LibreOffice reads %r\n  wanted %r" % (office, expected_rows()))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    if failures:
        sys.exit("\n".join(failures))
    print("copy all records: xclip, iconv, csv and LibreOffice read the fixture's %d records"
          % len(FIXTURE))


if __name__ == "__main__":
    main()
