"""The standard layout New Layout builds, printed by PrintJob under Wine to the private PDF
printer as a blank record with every field framed, judged by the PDF: each field's frame is
found in the page's picture (pdftoppm -r 72) at its left edge, and each label's name in
pdftotext -bbox ends 11 points left of that edge, less the 1-point inset of text in its box
(within 0.75 pt: the glyphs' side bearings), all the labels of the column ending on one line
although their names differ in width, each on its field's row. Skipped (77) without a printer.
usage: standard_layout_print_test.py standard_layout_print_win_test.exe"""
import glob
import html
import os
import re
import subprocess
import sys
import time

from tests.gui.harness import GuiSession

SKIP = 77
LABEL_GAP = 11
TEXT_INSET = 1


def has_printer():
    if not os.environ.get("CUPS_SERVER") or not os.path.exists(os.environ["CUPS_SERVER"]):
        return False
    out = subprocess.run(["lpstat", "-d"], capture_output=True, text=True)
    return out.returncode == 0 and "destination:" in out.stdout


def wait_pdf(out_dir, before, tag):
    deadline = time.monotonic() + 120
    while time.monotonic() < deadline:
        new = sorted(p for p in set(glob.glob(os.path.join(out_dir, "*.pdf"))) - before
                     if tag in os.path.basename(p))
        if new:
            time.sleep(1)  # cups-pdf renames the finished file into place
            return new[0]
        time.sleep(0.5)
    return None


def words_of_first_page(pdf):
    xml = subprocess.run(["pdftotext", "-f", "1", "-l", "1", "-bbox", pdf, "-"],
                         capture_output=True, text=True).stdout
    return [(html.unescape(w), float(a), float(b), float(c), float(d))
            for a, b, c, d, w in re.findall(
                r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>',
                xml)]


def grey_page(pdf):
    grey = subprocess.run(["pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-gray", pdf],
                          capture_output=True).stdout
    head, _, pixels = grey.partition(b"255\n")
    w, h = (int(v) for v in head.split()[1:3])
    return w, h, pixels


def frame_left(picture, row, near):
    """The first drawn column of row within 3 pixels of near, or None."""
    w, h, pixels = picture
    if not 0 <= row < h:
        return None
    for x in range(max(0, near - 3), min(w, near + 4)):
        if pixels[row * w + x] < 224:  # a hairline prints light grey
            return x
    return None


def main():
    exe = sys.argv[1]
    if not has_printer():
        print("skipped: no printer (run under tests/printing/with-test-printer.sh)")
        return SKIP
    out_dir = os.path.expanduser("~/PDF")
    build = os.environ["TESSORY_BUILD_DIR"]
    tag = "standard %d" % os.getpid()
    os.environ["TESSORY_PRINT_TITLE"] = "Tessory " + tag
    before = set(glob.glob(os.path.join(out_dir, "*.pdf")))
    with GuiSession(build) as gui:
        code = gui.run(exe, timeout=240)
        output = gui.last_output
    if code != 0:
        print(output)
        print("the print job failed (%d)" % code)
        return 1
    pdf = wait_pdf(out_dir, before, tag.replace(" ", "_")) or wait_pdf(out_dir, before, "standard")
    if not pdf:
        print("no PDF of the standard layout")
        return 1
    m = re.search(r"printable (\d+) x (\d+) at (\d+), (\d+)", output)
    ox, oy = (int(m.group(3)), int(m.group(4))) if m else (0, 0)
    # The objects in the order they were made: each field, then its label.
    objects = []
    for line in output.splitlines():
        f = re.match(r"(field|label) (-?\d+) (-?\d+) (-?\d+) (-?\d+)(?: (.*))?$", line.strip())
        if f:
            objects.append((f.group(1), [int(f.group(i)) for i in range(2, 6)], f.group(6) or ""))
    pairs = [(a[1], b[1], b[2]) for a, b in zip(objects, objects[1:])
             if a[0] == "field" and b[0] == "label"]
    words = words_of_first_page(pdf)
    picture = grey_page(pdf)
    failures = []
    if len(pairs) < 8:
        failures.append("only %d fields with labels on the layout" % len(pairs))
    page_height = picture[1]
    ends = []
    for field, label, name in pairs:
        if oy + field[1] >= page_height - 20:
            continue  # below the first page
        row = oy + (field[1] + field[3]) // 2
        left = frame_left(picture, row, ox + field[0])
        if left is None:
            failures.append("%r: no frame at x %d on row %d" % (name, ox + field[0], row))
            continue
        first = name.split()[0]
        last = name.split()[-1]
        found = [w for w in words if w[0] == first and abs(w[2] - (oy + label[1])) < 6]
        if not found:
            failures.append("%r: not found near y %d" % (name, oy + label[1]))
            continue
        start = found[0]
        end = next((w for w in words if w[0] == last and abs(w[2] - start[2]) < 0.5
                    and w[1] >= start[1]), None)
        if end is None:
            failures.append("%r: its last word not found" % name)
            continue
        gap = left - end[3]
        ends.append(end[3])
        print("%-16s ends at %.2f, its field's frame at %d: %.2f pt apart"
              % (name, end[3], left, gap))
        if abs(gap - LABEL_GAP - TEXT_INSET) > 0.75:
            failures.append("%r: ends %.2f pt left of its field, want %d + %d"
                            % (name, gap, LABEL_GAP, TEXT_INSET))
        # On the field's row: the label's baseline band overlaps the field's frame.
        if not (oy + field[1] - 1 <= end[4] <= oy + field[3] + 2):
            failures.append("%r: at y %.1f-%.1f, its field at %d-%d"
                            % (name, end[2], end[4], oy + field[1], oy + field[3]))
    if ends and max(ends) - min(ends) > 1:
        failures.append("the labels end at %.2f to %.2f: not right-aligned to one line"
                        % (min(ends), max(ends)))
    if pdf and os.environ.get("TESSORY_KEEP_PDF"):
        subprocess.run(["cp", pdf, os.path.join(build, "bin", "standard_layout.pdf")])
    if pdf and os.path.exists(pdf):
        os.remove(pdf)
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
