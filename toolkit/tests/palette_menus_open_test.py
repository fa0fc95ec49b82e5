"""The palette menus really open under Wine, on a private X display.

The colour menu on displays of 8, 16 and 24 bits per pixel: the program's colour
start-up decides how many colours the palette shows, and the pixel at each cell's centre
(ImageMagick's reading of the screenshot) is that cell's colour of CLUT500 (88 cells, 11
columns of 8) or CLUT501 (16 cells, 4 of 4) as pefile finds them in ZTRSRC.DLL; with fewer
than 16 colours the eight text items stay. On 16 bits a colour is kept to 5-6-5 bits, so
there it may differ by the bits the display drops. Wine's 8-bit display dithers the
program's colours from its twenty fixed ones, so there the grid is judged by its places.

The pattern palette and the library's line-width menu, open on 24 bits, equal their
approved pictures (ImageMagick's compare); a missing picture is written beside it as .new.

A field's pop-up menu (254) in its field's 24-point bold face: its items are as high as
the face's line and the text in them (ImageMagick's trim of the item's background) is
far taller than the same items' text in the system's menu font.

Usage: palette_menus_open_test.py palette_menu_probe.exe ZTRSRC.DLL baselines-folder
"""
import os
import shutil
import struct
import subprocess
import sys
import time

import pefile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, ROOT)
from tests.gui.harness import GuiSession, IMAGEMAGICK, colour_count  # noqa: E402

RT_RCDATA = 10
TEXTS = ["Black", "Red", "Green", "Blue", "Cyan", "Magenta", "Yellow", "White"]


def rcdata(path, wanted):
    pe = pefile.PE(path)
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.id != RT_RCDATA:
            continue
        for named in kind.directory.entries:
            if named.name is not None and str(named.name) == wanted:
                lang = named.directory.entries[0]
                return pe.get_data(lang.data.struct.OffsetToData, lang.data.struct.Size)
    raise AssertionError("no RCDATA %s" % wanted)


def clut(path, name):
    data = rcdata(path, name)
    _version, entries = struct.unpack_from("<HH", data, 0)
    return [struct.unpack_from("<BBB", data, 4 + 4 * i) for i in range(entries)]


def pixels(png, points):
    """The colours at the points (0-255 each), read by ImageMagick in one run."""
    fmt = "".join("%%[fx:int(255*p{%d,%d}.%s+0.5)]%s" % (x, y, c, "\n" if c == "b" else ",")
                  for x, y in points for c in "rgb")
    r = subprocess.run([os.path.join(IMAGEMAGICK, "convert"), png, "-format", fmt, "info:"],
                       capture_output=True, text=True, check=True)
    return [tuple(int(v) for v in line.split(",")) for line in r.stdout.split()]


def wine_path(path):
    return "Z:" + path.replace("/", "\\")


def close_enough(seen, want, depth):
    if depth >= 24:
        return seen == want
    # 5 bits of red and blue, 6 of green, widened again by the screenshot.
    slack = (8, 4, 8)
    return all(abs(s - w) <= k for s, w, k in zip(seen, want, slack))


def open_menu(gui, probe, library, kind, name):
    """Opens the menu, screenshots the display and closes it again: the probe's report
    and the screenshot (None when the menu never opened)."""
    done = os.path.join(gui.shots, name + ".done")
    report = os.path.join(gui.shots, name + ".txt")
    for path in (done, report):
        if os.path.exists(path):
            os.unlink(path)
    proc = gui.start(probe, library, wine_path(report), wine_path(done), kind)
    deadline = time.time() + 120
    text = ""
    while time.time() < deadline and proc.poll() is None:
        if os.path.exists(report):
            with open(report, errors="replace") as f:
                text = f.read()
        if "\nopen" in text:
            break
        time.sleep(0.3)
    shot = gui.screenshot(name) if "\nopen" in text else None
    open(done, "w").close()
    gui.wait_exit(proc, timeout=30)
    for path in (done, report):
        if os.path.exists(path):
            os.unlink(path)
    return text, shot


def menu_picture(gui, probe, library, kind, baselines, name):
    """The open menu's window cut from the screenshot, against its approved picture."""
    text, shot = open_menu(gui, probe, library, kind, name)
    if shot is None:
        return ["%s: the menu never opened: %s" % (kind, text[-1000:])]
    box = next((line.split()[1:5] for line in text.splitlines() if line.startswith("menu ")),
               None)
    if box is None:
        return ["%s: the probe gave no menu window" % kind]
    left, top, right, bottom = (int(v) for v in box)
    if right <= left or bottom <= top:
        return ["%s: no menu window (%s)" % (kind, box)]
    cut = os.path.join(gui.shots, name + "_menu.png")
    subprocess.run([os.path.join(IMAGEMAGICK, "convert"), shot, "-crop", "%dx%d+%d+%d"
                    % (right - left, bottom - top, left, top), "+repage", cut], check=True)
    baseline = os.path.join(baselines, name + ".png")
    if not os.path.exists(baseline):
        shutil.copy(cut, baseline + ".new")
        return ["%s: no approved picture; the menu is in %s.new" % (kind, baseline)]
    c = subprocess.run([os.path.join(IMAGEMAGICK, "compare"), "-metric", "AE", baseline, cut,
                        "null:"], capture_output=True, text=True)
    if c.stderr.strip() != "0":
        return ["%s: %s pixels differ from %s (see %s)" % (kind, c.stderr.strip(), baseline,
                                                            cut)]
    return []


def item_boxes(text):
    return [tuple(int(v) for v in line.split()[2:6]) for line in text.splitlines()
            if line.startswith("item ")]


def ink_height(shot, box, name):
    """The height of what is drawn on the item's background (its corner's colour)."""
    left, top, right, bottom = box
    r = subprocess.run([os.path.join(IMAGEMAGICK, "convert"), shot, "-crop", "%dx%d+%d+%d"
                        % (right - left, bottom - top, left, top), "+repage", "-fuzz", "10%",
                        "-trim", "-format", "%h", "info:"],
                       capture_output=True, text=True)
    if r.returncode != 0:
        raise AssertionError("%s: %s" % (name, r.stderr))
    return int(r.stdout.strip() or 0)


def field_menu(gui, probe, library):
    """The field's menu in its own face against the same menu in the system's font."""
    failures, heights, inks = [], {}, {}
    for kind in ("field", "fieldplain"):
        text, shot = open_menu(gui, probe, library, kind, "field_menu_" + kind)
        boxes = item_boxes(text)
        if shot is None or len(boxes) != 3:
            return ["%s: the menu never opened or lacks its items: %s" % (kind, text[-1000:])]
        heights[kind] = [b[3] - b[1] for b in boxes]
        inks[kind] = ink_height(shot, boxes[0], kind)
    print("field menu item heights %s, text heights %s" % (heights, inks))
    # 24 points at 96 dots per inch: a 32-pixel face, a line of 36 or so.
    if min(heights["field"]) < 32:
        failures.append("field menu: items %s are lower than a 24-point line" % heights["field"])
    if min(heights["field"]) <= max(heights["fieldplain"]) + 10:
        failures.append("field menu: items %s hardly taller than the system's %s"
                        % (heights["field"], heights["fieldplain"]))
    if inks["field"] < 18 or inks["field"] <= inks["fieldplain"] + 8:
        failures.append("field menu: its text is %d pixels high, the system's %d"
                        % (inks["field"], inks["fieldplain"]))
    return failures


def run_depth(build, probe, library, depth):
    failures = []
    with GuiSession(build, depth=depth) as gui:
        text, shot = open_menu(gui, probe, library, "colour", "colour_menu_%d" % depth)
        if shot is None:
            return ["%d bits: the menu never opened: %s" % (depth, text[-1000:])]
        colours = cells = None
        items, texts = [], []
        for line in text.splitlines():
            parts = line.split()
            if not parts:
                continue
            if parts[0] == "colours":
                colours = int(parts[1])
            elif parts[0] == "items":
                cells = int(parts[1])
            elif parts[0] == "cell":
                items.append((int(parts[1]), int(parts[2]), int(parts[3])))
            elif parts[0] == "text":
                texts.append(" ".join(parts[2:]))
        print("%d bits: %s colours, %s items, %d cells, %d text items, %s"
              % (depth, colours, cells, len(items), len(texts), shot))
        if colours is None or colours < 16:
            if texts != TEXTS or items:
                failures.append("%d bits: %s colours, but the menu shows %s and %d cells"
                                % (depth, colours, texts, len(items)))
            return failures
        want_count, table = (88, clut(library, "CLUT500")) if colours >= 88 else (
            16, clut(library, "CLUT501"))
        if cells != want_count or sorted(i for i, _, _ in items) != list(
                range(1, want_count + 1)) or texts:
            failures.append("%d bits: %d cells %s, texts %s" % (depth, cells, items, texts))
            return failures
        # The grid: 8 or 4 rows, each column one cell further right.
        rows = 8 if want_count == 88 else 4
        columns = want_count // rows
        place = {i: (x, y) for i, x, y in items}
        for i in range(1, want_count + 1):
            row, column = (i - 1) // columns, (i - 1) % columns
            first = place[1 + column]
            if place[i][0] != first[0] or (row and place[i][1] <= place[i - columns][1]):
                failures.append("%d bits: cell %d at %s is not in column %d row %d"
                                % (depth, i, place[i], column, row))
        points = [(x, y) for _, x, y in items]
        if depth == 8:
            # Wine's 8-bit display realises no program palette: it dithers every colour
            # from its twenty fixed ones, so there the cells are judged by place alone,
            # and by the grid not being one flat colour.
            xs, ys = [x for x, _ in points], [y for _, y in points]
            grid = shot[:-4] + "_grid.png"
            subprocess.run([os.path.join(IMAGEMAGICK, "convert"), shot, "-crop", "%dx%d+%d+%d"
                            % (max(xs) - min(xs) + 1, max(ys) - min(ys) + 1, min(xs), min(ys)),
                            grid], check=True)
            if colour_count(grid) < 8:
                failures.append("%d bits: the grid shows %d colours" % (depth, colour_count(grid)))
            return failures
        seen = pixels(shot, points)
        for (i, x, y), got in zip(items, seen):
            want = table[i - 1]
            if not close_enough(got, want, depth):
                failures.append("%d bits: cell %d at %d,%d is %s, not %s"
                                % (depth, i, x, y, got, want))
    return failures


def main():
    probe, library, baselines = sys.argv[1], sys.argv[2], sys.argv[3]
    build = os.environ["TESSORY_BUILD_DIR"]
    failures = []
    for depth in (8, 16, 24):
        failures += run_depth(build, probe, library, depth)
    with GuiSession(build) as gui:
        failures += menu_picture(gui, probe, library, "pattern", baselines, "pattern_menu_open")
        failures += menu_picture(gui, probe, library, "widths", baselines,
                                 "line_width_menu_open")
        failures += field_menu(gui, probe, library)
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
