"""A fixture layout printed by PrintJob under Wine to the private PDF printer, judged by the
PDF: pdfinfo's pages and paper; pdftotext -bbox finds each part's text where an independent
model of the pagination puts it (within 1 pt of the title's offset); page 1 through
pdftoppm -r 72 equals the approved baseline (compare -metric AE). Then pages 3-4 numbered
from 5, and two copies (the title header on the first page of each). Skipped (77) without
a printer, after Preview's scrolling on the private display (only the uncovered strip to
paint, in three directions). Then the field-definition report of three fields on both queues, the plain one and
the one with an 18-point border: two Letter pages, headings and fields in their columns at 18,
148 and 248 points from the printable area's left (within 1 pt), page 2 going on from the long
formula at the top of the third column under the headings, and both footers (date, centred
title, page number), page 2 printed alone as it is in the whole report; the report's lines spaced by the font's line height in points (read
from the font file the PDF names, with struct), and a wrapped text object of the layout
spaced the same way with its lines as wide as its box lets them be.
usage: print_layout_test.py print_layout_win_test.exe baselines_dir"""
import glob
import html
import os
import re
import struct
import subprocess
import sys
import time

from tests.gui.harness import GuiSession

SKIP = 77
TITLE, HEADER, BODY, SUB, FOOTER = 60, 40, 250, 30, 40
GROUPS = [[1, 2, 3], [4, 5, 6, 7]]
# Text offsets inside their parts.
OFFSETS = {"Customer": 20, "Customers": 10, "Record": 10, "Ada": 40, "Group": 5, "Page": 10}


def model(height):
    """Pages of (first word, y) for a printable height: every part may not break, a part that
    does not fit above the footer goes to the next page."""
    pages, page, first = [], [], True
    y = TITLE
    page.append(("Customer", 0))

    def new_page():
        nonlocal page, y
        pages.append(page)
        page = [("Customers", 0)]
        y = HEADER

    footer_top = lambda: height - FOOTER
    for group in GROUPS:
        for record in group:
            if y + BODY > footer_top() and y != (TITLE if not pages else HEADER):
                new_page()
            page.append(("Record %d" % record, y))
            page.append(("Ada", y))
            y += BODY
        if y + SUB > footer_top():
            new_page()
        page.append(("Group", y))
        y += SUB
    pages.append(page)
    out = []
    for n, p in enumerate(pages, 1):
        out.append(p + [("Page %d" % n, height - FOOTER)])
    return out


def has_printer():
    if not os.environ.get("CUPS_SERVER") or not os.path.exists(os.environ["CUPS_SERVER"]):
        return False
    out = subprocess.run(["lpstat", "-d"], capture_output=True, text=True)
    return out.returncode == 0 and "destination:" in out.stdout


def words_by_page(pdf):
    xml = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, text=True).stdout
    pages = []
    for body in re.findall(r"<page[^>]*>(.*?)</page>", xml, re.S):
        words = [(html.unescape(w), float(x0), float(y0))
                 for x0, y0, w in re.findall(
                     r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>',
                     body)]
        pages.append(words)
    return pages


def lines_of(words):
    """(text of the line starting with the word, x, y) for each line."""
    lines = []
    for w, x, y in words:
        if lines and abs(lines[-1][2] - y) < 0.5:
            lines[-1][0] += " " + w
        else:
            lines.append([w, x, y])
    return lines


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


def print_job(gui, exe, out_dir, spec, tag):
    before = set(glob.glob(os.path.join(out_dir, "*.pdf")))
    os.environ["TESSORY_PRINT"] = spec
    os.environ["TESSORY_PRINT_TITLE"] = "Tessory layout %d %s" % (os.getpid(), tag)
    code = gui.run(exe, timeout=240)
    if code != 0:
        print("the print job failed (%d)" % code)
        return None, None
    m = re.search(r"printable (\d+) x (\d+) at (\d+), (\d+)", gui.last_output)
    pdf = wait_pdf(out_dir, before, "%d_%s" % (os.getpid(), tag)) or \
        wait_pdf(out_dir, before, tag)
    return pdf, m


def boxes_by_page(pdf):
    """Per page, the words with their boxes (text, x0, y0, x1, y1)."""
    xml = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, text=True).stdout
    pages = []
    for body in re.findall(r"<page[^>]*>(.*?)</page>", xml, re.S):
        pages.append([(html.unescape(w), float(a), float(b), float(c), float(d))
                      for a, b, c, d, w in re.findall(
                          r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" '
                          r'yMax="([\d.]+)">([^<]*)</word>', body)])
    return pages


REPORT_COLUMNS = {"Field": 18, "Customer": 18, "Text": 148, "Formula": 248, "Indexed": 248,
                  "Amount": 18, "Number": 148, "Auto-enter": 248}


def check_report(pdf, m, queue, failures):
    """The field report's two pages against the page frame: columns, headings, the carried
    formula and the footers, in points from the printable area's corner."""
    if not pdf or not m:
        failures.append("%s: no PDF of the field report" % queue)
        return
    width, height, ox, oy = (int(g) for g in m.groups())
    if queue.endswith("Border") and (width, height, ox, oy) != (576, 756, 18, 18):
        failures.append("%s: printable %d x %d at %d, %d, want 576 x 756 at 18, 18"
                        % (queue, width, height, ox, oy))
    # The window's page margins are the printer's offsets, in points, on every side.
    margins = re.search(r"margins (-?\d+) (-?\d+) (-?\d+) (-?\d+)", m.string)
    want = (ox, oy, 612 - width - ox, 792 - height - oy)
    if not margins or tuple(int(g) for g in margins.groups()) != want:
        failures.append("%s: page margins %s, want %s from the printer's offsets"
                        % (queue, margins and margins.groups(), want))
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
    size = re.search(r"Page size:\s+([\d.]+) x ([\d.]+) pts", info)
    if not size or abs(float(size.group(1)) - 612) > 1 or abs(float(size.group(2)) - 792) > 1:
        failures.append("%s: paper %s, want Letter" % (queue, size and size.groups()))
    pages = boxes_by_page(pdf)
    if len(pages) != 2:
        failures.append("%s: %d pages, want 2" % (queue, len(pages)))
        return

    def first(page, text):
        return next((w for w in page if w[0] == text), None)

    # Headings on one baseline, fields in their columns (page 1); headings again on page 2.
    for n, page in enumerate(pages, 1):
        words = ("Field", "Formula") if n == 2 else REPORT_COLUMNS
        for text in words:
            w = first(page, text)
            if w is None:
                failures.append("%s page %d: %r not found" % (queue, n, text))
            elif abs(w[1] - (ox + REPORT_COLUMNS[text])) > 1:
                failures.append("%s page %d: %r at x %.1f, want %d"
                                % (queue, n, text, w[1], ox + REPORT_COLUMNS[text]))
    heading = first(pages[0], "Field")
    # Page 2 goes on from the formula's next line at the top of the third column.
    lines1 = [int(page_w[0]) for i, page_w in enumerate(pages[0][1:], 1)
              if pages[0][i - 1][0] == "line" and page_w[0].isdigit()]
    body2 = [w for w in pages[1] if w[0] == "Formula" and w is not first(pages[1], "Formula")]
    if not lines1 or not body2:
        failures.append("%s: the formula's lines not found" % queue)
    else:
        top = min(body2, key=lambda w: w[2])
        after = pages[1][pages[1].index(top) + 2][0] if pages[1].index(top) + 2 < len(pages[1]) else ""
        if after != str(max(lines1) + 1):
            failures.append("%s: page 2 starts with line %s, page 1 ended with %d"
                            % (queue, after, max(lines1)))
        if abs(top[1] - (ox + 248)) > 1:
            failures.append("%s: page 2's first line at x %.1f, want %d" % (queue, top[1], ox + 248))
        head2 = first(pages[1], "Field")
        if head2 and not head2[2] < top[2] < head2[2] + 40:
            failures.append("%s: page 2's first line at y %.1f, not under the headings at %.1f"
                            % (queue, top[2], head2[2]))
    # Footers: the date at 18, the title centred, the number ending 23 points from the right.
    for n, page in enumerate(pages, 1):
        date, number = first(page, "12/28/2026"), first(page, "-%d-" % n)
        report, fixture = first(page, "Report"), first(page, "Fixture")
        if not (date and number and report and fixture):
            failures.append("%s page %d: footer incomplete %s" % (queue, n, [w[0] for w in page[-6:]]))
            continue
        if abs(date[1] - (ox + 18)) > 1:
            failures.append("%s page %d: date at x %.1f" % (queue, n, date[1]))
        centre = (report[1] + fixture[3]) / 2
        if abs(centre - (ox + width / 2)) > 1.5:
            failures.append("%s page %d: title centred at %.1f, want %.1f"
                            % (queue, n, centre, ox + width / 2))
        if abs(number[3] - (ox + width - 23)) > 1.5:
            failures.append("%s page %d: number ends at %.1f, want %d"
                            % (queue, n, number[3], ox + width - 23))
        if not (date[2] > oy + height - 30 and abs(date[2] - number[2]) < 0.5):
            failures.append("%s page %d: footer not on the page's last line" % (queue, n))
    # The formula's lines a 9-point line height apart.
    tops = [pages[0][i][2] for i in range(len(pages[0]) - 1)
            if pages[0][i][0] == "Formula" and pages[0][i + 1][0] == "line"]
    check_spacing("%s: the report" % queue, tops, font_line_height(pdf, 9), failures)
    formula_heading = first(pages[0], "Formula")
    if heading and formula_heading and abs(heading[2] - formula_heading[2]) > 0.5:
        failures.append("%s: headings not on one line" % queue)
    # As pictures: the rule under the headings is drawn on both pages (nothing erased it).
    for n in (1, 2):
        grey = subprocess.run(["pdftoppm", "-r", "72", "-f", str(n), "-l", str(n), "-gray", pdf],
                              capture_output=True).stdout
        head, _, pixels = grey.partition(b"255\n")
        w, h = (int(v) for v in head.split()[1:3])
        rows = range(max(0, oy + 18), min(h, oy + 27))
        span = range(ox + 20, ox + width - 20)
        if not any(sum(pixels[r * w + x] < 128 for x in span) > 0.9 * len(span) for r in rows):
            failures.append("%s page %d: no rule under the headings in the picture" % (queue, n))
    print("%s: field report %d pages, printable %d x %d at %d, %d"
          % (queue, len(pages), width, height, ox, oy))


def font_line_height(pdf, size):
    """The line height in points at size of the PDF's first font, as GDI gives it: the font's
    Windows ascent and descent and the external leading the hhea table adds, from the font file
    fc-match finds for the family the PDF names."""
    out = subprocess.run(["pdffonts", pdf], capture_output=True, text=True).stdout.splitlines()
    if len(out) < 3:
        return None
    family = re.sub(r"^[A-Z]{6}\+", "", out[2].split()[0]).split("-")[0]
    family = re.sub(r"(?<=[a-z])(?=[A-Z])", " ", family)  # DejaVuSans: DejaVu Sans
    path = subprocess.run(["fc-match", "-f", "%{file}", family], capture_output=True,
                          text=True).stdout
    with open(path, "rb") as f:
        data = f.read()
    tables = {}
    count = struct.unpack(">H", data[4:6])[0]
    for i in range(count):
        tag, _, offset, _ = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        tables[tag] = offset
    units = struct.unpack(">H", data[tables[b"head"] + 18:tables[b"head"] + 20])[0]
    ascender, descender, gap = struct.unpack(">hhh", data[tables[b"hhea"] + 4:tables[b"hhea"] + 10])
    win_ascent, win_descent = struct.unpack(">HH", data[tables[b"OS/2"] + 74:tables[b"OS/2"] + 78])
    leading = max(0, gap - ((win_ascent + win_descent) - (ascender - descender)))
    return size * (win_ascent + win_descent + leading) / units


def check_spacing(what, ys, expected, failures):
    """Consecutive lines (their tops) a line height apart, within a point (GDI's heights are
    whole units)."""
    steps = sorted(b - a for a, b in zip(ys, ys[1:]))
    if not steps or expected is None:
        failures.append("%s: no lines to space (%s)" % (what, ys))
        return
    step = steps[len(steps) // 2]
    if abs(step - expected) > 1:
        failures.append("%s: lines %.2f pt apart, the font's line height is %.2f pt"
                        % (what, step, expected))
    print("%s: lines %.2f pt apart, the font's line height %.2f pt" % (what, step, expected))


def check_wrapped(pdf, failures):
    """The wrapped text (box 36-236, 1 pt inside each side): its lines spaced by the 12-point
    font's height, none wider than the box, and each broken where the next word would not have
    fitted, by the PDF's own word widths and blanks."""
    if not pdf:
        failures.append("no PDF of the wrapped text")
        return
    pages = boxes_by_page(pdf)
    words = [w for w in pages[0] if re.match(r"(word|longer)\d+$", w[0])] if pages else []
    lines = []
    for w in words:
        if lines and abs(lines[-1][-1][2] - w[2]) < 0.5:
            lines[-1].append(w)
        else:
            lines.append([w])
    if len(lines) < 4 or len(words) != 60:
        failures.append("wrapped text: %d words on %d lines" % (len(words), len(lines)))
        return
    check_spacing("wrapped text", [l[0][2] for l in lines], font_line_height(pdf, 12), failures)
    left = min(l[0][1] for l in lines)
    blanks = sorted(b[1] - a[3] for l in lines for a, b in zip(l, l[1:]))
    blank = blanks[len(blanks) // 2]
    room = 200 - 2
    for n, (line, after) in enumerate(zip(lines, lines[1:]), 1):
        used = line[-1][3] - left
        nxt = after[0][3] - after[0][1]
        if used > room + 1:
            failures.append("wrapped text line %d: %.1f pt wide in a %d-pt box" % (n, used, room))
        if used + blank + nxt < room - 2:
            failures.append("wrapped text line %d: broken at %.1f pt, %r (%.1f pt) fitted after it"
                            % (n, used, after[0][0], nxt))
    print("wrapped text: %d lines, the widest %.1f pt of %d" %
          (len(lines), max(l[-1][3] - left for l in lines), room))


def check_positions(pages_words, expected, failures, numbers=None):
    calibration = None
    for n, (words, want) in enumerate(zip(pages_words, expected), 1):
        lines = lines_of(words)
        used = set()
        for text, y in want:
            if numbers and text.startswith("Page "):
                text = "Page %d" % numbers[n - 1]
            first = text.split()[0]
            found = [l for i, l in enumerate(lines) if l[0].startswith(text) and i not in used]
            if not found:
                failures.append("page %d: %r not found in %s" % (n, text, [l[0] for l in lines]))
                continue
            line = found[0]
            used.add(lines.index(line))
            top = y + OFFSETS[first]
            if calibration is None:
                calibration = (line[1] - 36, line[2] - top)
            dx, dy = line[1] - 36 - calibration[0], line[2] - top - calibration[1]
            if abs(dx) > 1 or abs(dy) > 1:
                failures.append("page %d: %r at %.1f, %.1f, want %.1f, %.1f"
                                % (n, text, line[1], line[2], 36 + calibration[0],
                                   top + calibration[1]))
    return calibration


def scroll_preview(exe, build):
    """Preview's scrolling on a private display, with or without a printer."""
    os.environ["TESSORY_REQUIRE_DISPLAY"] = "1"
    try:
        with GuiSession(build) as gui:
            code = gui.run(exe, "--gtest_filter=*ScrollPreview*", timeout=120)
    finally:
        del os.environ["TESSORY_REQUIRE_DISPLAY"]
    if code != 0:
        print("ScrollPreview: the uncovered strips are wrong")
    return code == 0


def main():
    exe, baselines = sys.argv[1], sys.argv[2]
    if not scroll_preview(exe, os.environ["TESSORY_BUILD_DIR"]):
        return 1
    if not has_printer():
        print("skipped: no printer (run under tests/printing/with-test-printer.sh)")
        return SKIP
    out_dir = os.path.expanduser("~/PDF")
    build = os.environ["TESSORY_BUILD_DIR"]
    failures = []
    with GuiSession(build) as gui:
        # Arial, the layout's font, drawn as Liberation Sans.
        gui.run("reg", "add", r"HKCU\Software\Wine\Fonts\Replacements", "/v", "Arial",
                "/d", "Liberation Sans", "/f", timeout=120)
        # PostScript passes through to the PDF queue with the prefix at Windows 95 and NT 4.
        gui.run("winecfg", "-v", timeout=120)
        before = (gui.last_output.strip().split() or ["win7"])[-1]
        for version in ("win95", "nt40"):
            gui.run("winecfg", "-v", version, timeout=120)
            code = gui.run(exe, "--gtest_filter=*PostScriptPassThrough*", timeout=240)
            if code != 0 or "element 17 on" not in gui.last_output:
                failures.append("%s: element 17 not set for the printer" % version)
        gui.run("winecfg", "-v", before, timeout=120)
        os.environ["GTEST_FILTER"] = "*SevenSortedRecords*"
        whole, m = print_job(gui, exe, out_dir, "1 9999 1 0", "whole")
        ranged, _ = print_job(gui, exe, out_dir, "3 4 1 4", "range")
        # "Number pages from" 5: the offset 4 on page 1 alone.
        numbered, _ = print_job(gui, exe, out_dir, "1 1 1 4", "numbered")
        copies, _ = print_job(gui, exe, out_dir, "1 9999 2 0", "copies")
        os.environ["GTEST_FILTER"] = "*FieldReport*"
        reports = []
        for queue in ("Tessory_PDF", "Tessory_PDF_Border"):
            os.environ["TESSORY_PRINTER"] = queue
            pdf, pm = print_job(gui, exe, out_dir, "1 9999 1 0", "report-" + queue[-6:])
            reports.append((pdf, pm, queue))
        # Page 2 alone: page 1, laid out without a printer page, measured on the printer too.
        os.environ["TESSORY_PRINTER"] = "Tessory_PDF"
        second, _ = print_job(gui, exe, out_dir, "2 2 1 0", "report-page2")
        del os.environ["TESSORY_PRINTER"]
        os.environ["GTEST_FILTER"] = "*WrappedText*"
        wrapped, _ = print_job(gui, exe, out_dir, "1 9999 1 0", "wrapped")
    check_wrapped(wrapped, failures)
    if wrapped and os.path.exists(wrapped):
        os.remove(wrapped)
    whole_report = boxes_by_page(reports[0][0]) if reports[0][0] else []
    alone = boxes_by_page(second) if second else []
    if len(alone) != 1 or len(whole_report) != 2 or \
            [w[:3] for w in alone[0]] != [w[:3] for w in whole_report[1]]:
        failures.append("the report's page 2 printed alone differs from page 2 of the whole: %s"
                        % [w[0] for w in (alone[0] if alone else [])][:12])
    if second and os.path.exists(second):
        os.remove(second)
    for pdf, pm, queue in reports:
        check_report(pdf, pm, queue, failures)
        if pdf and os.environ.get("TESSORY_KEEP_REPORT"):
            subprocess.run(["cp", pdf, os.path.join(build, "bin", queue + ".pdf")])
        if pdf and os.path.exists(pdf):
            os.remove(pdf)
    if not whole or not m:
        print("no PDF of the whole report")
        return 1
    height = int(m.group(2))
    expected = model(height)
    info = subprocess.run(["pdfinfo", "-f", "1", "-l", "99", whole], capture_output=True,
                          text=True).stdout
    sizes = re.findall(r"Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts", info)
    if len(sizes) != len(expected):
        failures.append("pages: %d, the model has %d" % (len(sizes), len(expected)))
    for w, h in sizes:
        if abs(float(w) - 612) > 1 or abs(float(h) - 792) > 1:
            failures.append("page size %s x %s, want 612 x 792" % (w, h))
    calibration = check_positions(words_by_page(whole), expected, failures)
    print("whole report: %d pages, text offset %s" % (len(sizes), calibration))

    # Page 1 as a person saw it once.
    png_base = os.path.join(build, "bin", "print_layout_page1")
    subprocess.run(["pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-png", "-singlefile", whole,
                    png_base], check=True)
    baseline = os.path.join(baselines, "print_layout_page1.png")
    if not os.path.exists(baseline):
        failures.append("no baseline %s yet: the picture is at %s.png" % (baseline, png_base))
    else:
        c = subprocess.run(["compare", "-metric", "AE", baseline, png_base + ".png", "null:"],
                           capture_output=True, text=True)
        if c.stderr.strip() != "0":
            failures.append("page 1: %s pixels differ from the baseline" % c.stderr.strip())

    if not ranged:
        failures.append("no PDF of pages 3-4")
    else:
        got = words_by_page(ranged)
        if len(got) != 2:
            failures.append("pages 3-4: %d pages printed" % len(got))
        check_positions(got, expected[2:4], failures, numbers=[7, 8])
    if not numbered:
        failures.append("no PDF of page 1 numbered from 5")
    else:
        got = words_by_page(numbered)
        if len(got) != 1:
            failures.append("page 1 numbered from 5: %d pages printed" % len(got))
        check_positions(got, expected[:1], failures, numbers=[5])
    if not copies:
        failures.append("no PDF of two copies")
    else:
        got = words_by_page(copies)
        n = len(expected)
        if len(got) != 2 * n:
            failures.append("two copies: %d pages, want %d" % (len(got), 2 * n))
        for page in (1, n + 1):
            if page <= len(got) and not any(w == "Customer" for w, _, _ in got[page - 1]):
                failures.append("two copies: no title header on page %d" % page)
        check_positions(got, expected + expected, failures)
    for pdf in (whole, ranged, numbered, copies):
        if pdf and os.path.exists(pdf):
            os.remove(pdf)
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
