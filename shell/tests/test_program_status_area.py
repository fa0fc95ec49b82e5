"""The status area and the bottom bar in the program itself: a file with two records opens
into a window whose status strip shows "Records:", 2 and "Unsorted" beside the book (the
approved picture). Presses through the X server reach the bottom bar: zoom in shows 150 in
the zoom box and the records' header grows by half, a press on the box goes back to 100; the status switch hides the strip (the
records slide into its place) and shows it again; the mode pop-up goes to Find. Escape, a typed 2 and Enter move the book
to the second record, and the same with 1 back; F2 pops up the layouts menu; in Find mode
the Symbols pop-up pastes "//" into the request being typed. Find mode shows "Requests:", the Find
button, Symbols and Omit; a find for one record's city comes back to Browse with "Found:"
and 1 below the record count; Preview shows "Pages:". Each strip and bar equals its
approved baseline (ImageMagick's compare -metric AE)."""
import os
import subprocess
import sys
import tempfile
import time

from shell.tests.test_program_draws_records import (DOCUMENT, HEADER, CITY_FIELD, Picture,
                                                     differing_pixels, document_area,
                                                     make_document, windows_path)
from tests.gui.harness import GuiSession, HarnessError, IMAGEMAGICK
from tests.gui.program_checks import TITLE, Checks, Program, wait_until

check = Checks()
HERE = os.path.dirname(os.path.abspath(__file__))
BASELINES = os.path.join(HERE, "baselines")
# At status scale 1.0 (FILLRECTDATA 300): the strip is 68 pixels wide; the bottom bar runs
# from x 0 to the mode pop-up's right edge (161), BAR pixels tall at the window's bottom.
STRIP_WIDTH, BAR_RIGHT, BAR = 68, 161, 17
# Centres across of the zoom box (region 23), zoom in (25) and the status switch (26).
ZOOM_BOX, ZOOM_IN, STATUS_SWITCH = 12, 43, 59
MODE_POPUP = 100  # region 27, after the status switch outside Layout mode
SYMBOLS_ARROW = (56, 165)  # region 32, Find mode
HEADER_HEIGHT = 40  # the sample layout's header part, layout units


def crop(shot, name, rect):
    """rect (left, top, width, height) of shot as its own picture in the screenshots."""
    out = os.path.join(os.path.dirname(shot), name + ".png")
    subprocess.run([os.path.join(IMAGEMAGICK, "convert"), shot, "-crop", "%dx%d+%d+%d" % (
        rect[2], rect[3], rect[0], rect[1]), "+repage", out], check=True)
    return out


def strip_rect(area):
    return (area[0], area[1], STRIP_WIDTH, area[3] - BAR)


def bar_rect(area):
    return (area[0], area[1] + area[3] - BAR, BAR_RIGHT, BAR)


def bar_rect_below_content(area):
    """The bar without the row above it, which in Preview shows the page or its margin as the
    printer's paper places them."""
    return (area[0], area[1] + area[3] - BAR + 1, BAR_RIGHT, BAR - 1)


class Screen:
    def __init__(self, gui, prog):
        self.gui, self.prog = gui, prog
        self.area = None

    def located(self):
        self.area = document_area(self.prog)
        return self.area

    def cut(self, name, part):
        shot = self.gui.screenshot(name + "_screen", "root")
        return crop(shot, name, part(self.area))

    def like(self, name, part, what, timeout=30):
        """Cuts part until it equals the baseline name (or the time is up) and checks it."""
        baseline = os.path.join(BASELINES, name + ".png")
        result = {}

        def equal():
            if not os.path.exists(baseline):
                time.sleep(3)  # a picture to review: taken once the window has settled
                result["cut"] = self.cut(name, part)
                return True
            result["cut"] = self.cut(name, part)
            result["pixels"] = differing_pixels(baseline, result["cut"])
            return result["pixels"] == 0

        try:
            wait_until(equal, timeout=timeout, what=what)
        except HarnessError:
            pass
        if not os.path.exists(baseline):
            check(False, "%s: no approved baseline yet, review %s" % (what, result.get("cut")))
        else:
            check(result.get("pixels") == 0, "%s equals the approved picture (%s pixels differ, "
                  "picture %s)" % (what, result.get("pixels"), result.get("cut")))

    def press(self, x, y):
        self.gui.xdotool("mousemove", str(self.area[0] + x), str(self.area[1] + y))
        self.gui.xdotool("click", "1")

    def press_bar(self, x):
        self.press(x, self.area[3] - BAR // 2)

    def at(self, x, y, name="probe_screen"):
        shot = self.gui.screenshot(name, "root")
        return Picture(shot).at(self.area[0] + x, self.area[1] + y)


def header_rows(screen):
    """Rows of the header's light blue down one column of the records."""
    picture = Picture(screen.gui.screenshot("header_screen", "root"))
    x = screen.area[0] + STRIP_WIDTH + 30
    return sum(1 for y in range(screen.area[1], screen.area[1] + screen.area[3])
               if picture.at(x, y) == HEADER)


def header_rows_become(screen, rows, what):
    seen = {}

    def equal():
        seen["rows"] = header_rows(screen)
        return seen["rows"] == rows

    try:
        wait_until(equal, timeout=20, what=what)
    except HarnessError:
        pass
    check(seen.get("rows") == rows, "%s: the header is %s rows high (%d expected)"
          % (what, seen.get("rows"), rows))


def zoom_and_status_switch(screen):
    header_rows_become(screen, HEADER_HEIGHT, "at 100 %")
    screen.press_bar(ZOOM_IN)
    screen.like("program_bar_zoom_150", bar_rect, "zoom in: the bottom bar with 150 %")
    header_rows_become(screen, HEADER_HEIGHT * 3 // 2, "at 150 %")
    screen.press_bar(ZOOM_BOX)
    screen.like("program_bar_browse", bar_rect, "the zoom box: back to 100 %")
    header_rows_become(screen, HEADER_HEIGHT, "back at 100 %")
    # Hidden, the strip's place shows the records' white; shown again, the same strip.
    face = screen.at(30, 150)
    screen.press_bar(STATUS_SWITCH)
    hidden = {}

    def gone():
        hidden["pixel"] = screen.at(30, 150)
        return hidden["pixel"] != face

    try:
        wait_until(gone, timeout=20, what="the status area hidden")
    except HarnessError:
        pass
    check(hidden.get("pixel") not in (None, face), "the status switch hides the strip "
          "(pixel %s where the strip's %s was)" % (hidden.get("pixel"), face))
    screen.press_bar(STATUS_SWITCH)
    screen.like("program_status_browse", strip_rect, "the status area shown again")


def typed_record_number(gui, screen):
    """Escape, a number and Enter: the book goes to that record; the same back to 1."""
    for number, name, what in (("2", "program_status_record2", "the book at the typed record 2"),
                               ("1", "program_status_browse", "the book back at record 1")):
        gui.xdotool("key", "Escape")
        time.sleep(0.5)
        gui.xdotool("key", "BackSpace", number, "Return")
        screen.like(name, strip_rect, what)


def find_mode_and_found_set(gui, screen, origin):
    # The mode pop-up: Browse checked, Layout left out, Find chosen with the keys.
    screen.press_bar(MODE_POPUP)
    time.sleep(1)
    gui.xdotool("key", "Down", "Down", "Return")
    screen.like("program_status_find", strip_rect, "Find mode's status area, from the mode pop-up")
    screen.like("program_bar_find", bar_rect, "Find mode's bottom bar")
    gui.xdotool("mousemove", str(origin[0] + CITY_FIELD[0] + 10), str(origin[1] + 70))
    gui.xdotool("click", "1")
    gui.xdotool("type", "--delay", "60", "Arlington")
    gui.xdotool("key", "KP_Enter")
    screen.like("program_status_found", strip_rect, "Browse with one record of two found")


def preview(gui, screen):
    frame = gui.wait_window(TITLE)
    gui.key(frame, "ctrl+u")
    screen.like("program_status_preview", strip_rect, "Preview's status area")
    screen.like("program_bar_preview", bar_rect_below_content, "Preview's bottom bar")


def layout_pop_up_on_f2(gui, screen):
    """F2 pops the layouts menu up beside the layout pop-up, over the header; Escape closes
    it and the header shows again."""
    probe = (STRIP_WIDTH + 12, 12)  # a pixel of the header, right of the pop-up's corner
    before = screen.at(*probe)
    gui.xdotool("key", "F2")
    opened = {}

    def shown():
        opened["pixel"] = screen.at(*probe, name="layouts_menu_screen")
        return opened["pixel"] != before

    try:
        wait_until(shown, timeout=20, what="the layouts menu")
    except HarnessError:
        pass
    check(opened.get("pixel") not in (None, before), "F2 pops up the layouts menu beside the "
          "layout pop-up (pixel %s over the header's %s)" % (opened.get("pixel"), before))
    gui.xdotool("key", "Escape")
    try:
        wait_until(lambda: screen.at(*probe) == before, timeout=20, what="the menu closed")
        closed = True
    except HarnessError:
        closed = False
    check(closed, "Escape closes the layouts menu")


def symbols_paste_into_the_request(gui, screen, origin):
    """Find mode, the City request clicked: the Symbols arrow's item 8 puts "//" into it."""
    frame = gui.wait_window(TITLE)
    gui.key(frame, "ctrl+f")
    time.sleep(2)
    gui.xdotool("mousemove", str(origin[0] + CITY_FIELD[0] + 10), str(origin[1] + 70))
    gui.xdotool("click", "1")
    time.sleep(1)
    before = Picture(gui.screenshot("symbols_before", "root")).dark(origin, CITY_FIELD)
    screen.press(SYMBOLS_ARROW[0], SYMBOLS_ARROW[1])
    time.sleep(1)
    gui.xdotool("key", *(["Down"] * 8 + ["Return"]))
    pasted = {}

    def grew():
        pasted["dark"] = Picture(gui.screenshot("symbols_after", "root")).dark(origin, CITY_FIELD)
        return pasted["dark"] > before

    try:
        wait_until(grew, timeout=20, what="the pasted symbol")
    except HarnessError:
        pass
    check(pasted.get("dark", 0) > before, "the Symbols pop-up's \"//\" goes into the City "
          "request (%s dark pixels, %d before)" % (pasted.get("dark"), before))


def main():
    build = os.environ["TESSORY_BUILD_DIR"]
    with GuiSession(build) as gui:
        prog = Program(gui, build)
        with tempfile.TemporaryDirectory(dir=os.path.join(build, "screenshots")) as folder:
            path = os.path.join(folder, DOCUMENT)
            make_document(prog, path)
            prog.reset_ini(Window="0 0 800 600")
            app = prog.start(windows_path(path))
            screen = Screen(gui, prog)
            wait_until(screen.located, timeout=60, what="the document window")
            # The first record drawn: the window has painted.
            origin = {}

            def drawn():
                shot = gui.screenshot_drawn("status_first_screen", "root")
                origin["at"] = Picture(shot).find(HEADER, screen.area)
                return origin["at"]

            try:
                wait_until(drawn, timeout=60, what="the first record")
            except HarnessError:
                pass
            check(origin.get("at") is not None, "the window shows its first record")
            screen.like("program_status_browse", strip_rect, "Browse's status area")
            screen.like("program_bar_browse", bar_rect, "Browse's bottom bar")
            zoom_and_status_switch(screen)
            typed_record_number(gui, screen)
            if origin.get("at"):
                find_mode_and_found_set(gui, screen, origin["at"])
            preview(gui, screen)
            layout_pop_up_on_f2(gui, screen)
            if origin.get("at"):
                symbols_paste_into_the_request(gui, screen, origin["at"])
            prog.quit(app)
    if check.failures:
        print("%d check(s) failed" % len(check.failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
