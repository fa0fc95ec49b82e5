"""The program draws a record: a file with two text fields, two records and a layout (a
light-blue header above a body showing both fields) opens into a window in Browse mode whose
content shows the first record through the layout. The layout's area of the window equals the
approved baseline, and pixel probes find the header's fill and dark text pixels inside both
field areas, none in the empty body below them. In Preview (Ctrl+U) the window beside the page
is mid grey (0x8888) and, without a printer (Letter with 36-point margins), the page's margins
are light grey (0xEEEE). A press on the status area's book moves the window to the second
record (the layout area changes) and a press on its upper page back to the first (the area
equals the baseline again). A click at the end of the Name field's text and typed keys (through
the X server, as a user types) appear after the Name's end; Tab commits the value, and the
Name field still shows them after going to the second record and back. In Find mode the
second record's city typed into the City field and Enter show that record in Browse; a city
no record has brings the no-match alert; Return (Modify Find) stays on the request in Find,
a second Enter brings the alert again and Escape cancels it: all records from the second, and
the book's upper page goes to the first."""
import os
import subprocess
import sys
import tempfile
import time

from tests.gui.harness import GuiSession, HarnessError, IMAGEMAGICK
from tests.gui.program_checks import TITLE, Checks, Program, wait_until

check = Checks()
HERE = os.path.dirname(os.path.abspath(__file__))
BASELINE = os.path.join(HERE, "baselines", "first_record.png")
DOCUMENT = "sample.KPL"
HEADER = (0xC0, 0xE0, 0xFF)
MARGINS, OUTSIDE = (0xEE, 0xEE, 0xEE), (0x88, 0x88, 0x88)
# The layout as sample_document_tool stores it (layout units, 100 %): the header part 0..40
# down, the Name field at 20..200 and the City field at 220..380 across, both 60..80 down,
# the body ending at 140.
LAYOUT_WIDTH, LAYOUT_HEIGHT = 400, 140
NAME_FIELD, CITY_FIELD = (20, 60, 200, 80), (220, 60, 380, 80)
BLANK_BODY = (20, 90, 380, 135)
TYPED = "xyz"
# Inside the Name field's frame, right of where "Ada Lovelace" ends.
NAME_TAIL = (140, 62, 196, 78)
# The book's pages in the status area at scale 1.0 (FILLRECTDATA 300 regions 13 and 14, the
# window's client coordinates): their centres.
UPPER_PAGE, LOWER_PAGE = (25, 37), (25, 61)


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def make_document(prog, path):
    for tool, args in (("document_store_tool.exe", ("create", windows_path(path), "Dex 3.0")),
                       ("sample_document_tool.exe", (windows_path(path),))):
        code, out = prog.wine(os.path.join(prog.bin, tool), *args)
        if code != 0:
            raise AssertionError("%s: %d %s" % (tool, code, out))


def document_area(prog):
    """The screen rectangle (left, top, width, height) of the document window's client."""
    code, out = prog.wine(os.path.join(prog.bin, "document_windows_probe.exe"))
    lines = out.splitlines() if code == 0 else []
    for i, line in enumerate(lines):
        if line == "window " + DOCUMENT and i + 1 < len(lines) and lines[i + 1].startswith("area "):
            return tuple(int(v) for v in lines[i + 1].split()[1:5])
    return None


class Picture:
    """An image's pixels, read through ImageMagick as 8-bit RGB."""

    def __init__(self, png):
        size = subprocess.run([os.path.join(IMAGEMAGICK, "identify"), "-format", "%w %h", png],
                              capture_output=True, text=True, check=True).stdout.split()
        self.width, self.height = int(size[0]), int(size[1])
        self.rgb = subprocess.run([os.path.join(IMAGEMAGICK, "convert"), png, "-depth", "8",
                                   "rgb:-"], capture_output=True, check=True).stdout

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def find(self, colour, area):
        """The top-left-most pixel of colour inside area (left, top, width, height)."""
        left, top, width, height = area
        for y in range(top, min(top + height, self.height)):
            for x in range(left, min(left + width, self.width)):
                if self.at(x, y) == colour:
                    return x, y
        return None

    def dark(self, origin, rect):
        ox, oy = origin
        return sum(1 for y in range(oy + rect[1], oy + rect[3]) for x in range(ox + rect[0], ox + rect[2])
                   if sum(self.at(x, y)) < 3 * 0x80)


def layout_picture(gui, prog, folder):
    """Screenshots until the window's layout area is drawn; the screenshot, the layout's
    origin on it and the layout area cut out as its own picture."""
    deadline = time.time() + 60
    while True:
        area = document_area(prog)
        shot = gui.screenshot_drawn("first_record_screen", "root")
        picture = Picture(shot)
        origin = picture.find(HEADER, area) if area else None
        if origin or time.time() > deadline:
            break
        time.sleep(0.5)
    if not origin:
        return shot, picture, None, None
    cut = os.path.join(gui.shots, "first_record.png")
    subprocess.run([os.path.join(IMAGEMAGICK, "convert"), shot, "-crop", "%dx%d+%d+%d" % (
        LAYOUT_WIDTH, LAYOUT_HEIGHT, origin[0], origin[1]), "+repage", cut], check=True)
    return shot, picture, origin, cut


def layout_cut(gui, origin, name):
    """The layout area at origin, cut from a new screenshot."""
    shot = gui.screenshot(name + "_screen", "root")
    cut = os.path.join(gui.shots, name + ".png")
    subprocess.run([os.path.join(IMAGEMAGICK, "convert"), shot, "-crop", "%dx%d+%d+%d" % (
        LAYOUT_WIDTH, LAYOUT_HEIGHT, origin[0], origin[1]), "+repage", cut], check=True)
    return cut


def differing_pixels(a, b):
    c = subprocess.run([os.path.join(IMAGEMAGICK, "compare"), "-metric", "AE", a, b, "null:"],
                       capture_output=True, text=True)
    try:
        return int(float(c.stderr.split()[0]))
    except (ValueError, IndexError):
        return -1


def press_book(gui, prog, page):
    area = document_area(prog)
    gui.xdotool("mousemove", str(area[0] + page[0]), str(area[1] + page[1]))
    gui.xdotool("click", "1")


def book_moves_the_record(gui, prog, origin, first):
    """The lower page shows the second record, the upper page the first again."""
    press_book(gui, prog, LOWER_PAGE)
    moved = {}

    def changed():
        moved["pixels"] = differing_pixels(first, layout_cut(gui, origin, "second_record"))
        return moved["pixels"] > 0

    try:
        wait_until(changed, timeout=20, what="the second record")
    except HarnessError:
        pass
    check(moved.get("pixels", 0) > 0, "a press on the book's lower page shows another record "
          "(%s pixels differ)" % moved.get("pixels"))
    press_book(gui, prog, UPPER_PAGE)
    back = {}

    def returned():
        back["pixels"] = differing_pixels(first, layout_cut(gui, origin, "first_record_again"))
        return back["pixels"] == 0

    try:
        wait_until(returned, timeout=20, what="the first record again")
    except HarnessError:
        pass
    check(back.get("pixels") == 0, "a press on the upper page shows the first record again "
          "(%s pixels differ)" % back.get("pixels"))


def tail_dark(gui, origin, name):
    """Dark pixels past the end of the first record's Name, inside the field's frame."""
    return Picture(gui.screenshot(name, "root")).dark(origin, NAME_TAIL)


def typing_changes_the_name(gui, prog, origin):
    """Typed keys go into the clicked field, Tab commits them, and the record keeps them."""
    before = tail_dark(gui, origin, "name_before")
    check(before == 0, "past the Name's end the field is blank (%d dark pixels)" % before)
    # Near the field's right edge, past the end of its text: the insertion point at the end.
    gui.xdotool("mousemove", str(origin[0] + NAME_FIELD[2] - 4), str(origin[1] + 70))
    gui.xdotool("click", "1")
    gui.xdotool("type", "--delay", "60", TYPED)
    typed = {}

    def shown():
        typed["dark"] = tail_dark(gui, origin, "name_typed")
        return typed["dark"] > 10

    try:
        wait_until(shown, timeout=20, what="the typed text")
    except HarnessError:
        pass
    check(typed.get("dark", 0) > 10, "typed keys appear after the Name's end (%s dark pixels)"
          % typed.get("dark"))
    gui.xdotool("key", "Tab")
    time.sleep(1)
    # Presses on the book, away from the fields: the window's content, not the field editor.
    press_book(gui, prog, LOWER_PAGE)
    time.sleep(2)
    press_book(gui, prog, UPPER_PAGE)
    again = {}

    def kept():
        again["dark"] = tail_dark(gui, origin, "name_again")
        return again["dark"] > 10

    try:
        wait_until(kept, timeout=20, what="the changed record again")
    except HarnessError:
        pass
    # Drawn by the renderer from the stored record now, no longer by the field editor.
    check(again.get("dark", 0) > 10, "after Tab, another record and back the Name keeps the "
          "typed text (%s dark pixels past its old end)" % again.get("dark"))


def find_shows_the_match(gui, prog, origin):
    """Find mode, the second record's city typed into the City request, Enter: Browse shows
    the one record found, drawn as the book showed it."""
    frame = gui.wait_window(TITLE)
    gui.key(frame, "ctrl+f")
    time.sleep(2)
    gui.xdotool("mousemove", str(origin[0] + CITY_FIELD[0] + 10), str(origin[1] + 70))
    gui.xdotool("click", "1")
    gui.xdotool("type", "--delay", "60", "Arlington")
    gui.xdotool("key", "KP_Enter")
    second = os.path.join(gui.shots, "second_record.png")
    found = {}

    def matched():
        found["pixels"] = differing_pixels(second, layout_cut(gui, origin, "found_record"))
        return found["pixels"] == 0

    try:
        wait_until(matched, timeout=30, what="the record found")
    except HarnessError:
        pass
    check(found.get("pixels") == 0, "a find for the second record's city shows that record in "
          "Browse (%s pixels differ from it)" % found.get("pixels"))


def inside(rect):
    return (rect[0] + 2, rect[1] + 2, rect[2] - 2, rect[3] - 2)


def titled_windows(gui):
    r = gui.xdotool("search", "--onlyvisible", "--name", "^%s$" % TITLE)
    return len(r.stdout.split())


def failed_find_shows_its_alert(gui, prog, origin):
    """A city no record has: the no-match alert opens beside the frame; Escape closes it."""
    frame = gui.wait_window(TITLE)
    gui.key(frame, "ctrl+f")
    time.sleep(2)
    gui.xdotool("mousemove", str(origin[0] + CITY_FIELD[0] + 10), str(origin[1] + 70))
    gui.xdotool("click", "1")
    gui.xdotool("type", "--delay", "60", "Nowhere")
    gui.xdotool("key", "KP_Enter")
    try:
        wait_until(lambda: titled_windows(gui) >= 2, timeout=20, what="the no-match alert")
        alert = True
    except HarnessError:
        alert = False
    check(alert, "a find without a match shows its alert")
    if not alert:
        return
    # Return is Modify Find: Find mode again on the same request (an empty Name, the City
    # typed), and Enter finds again.
    gui.xdotool("key", "Return")
    request = {}

    def modifying():
        if titled_windows(gui) != 1:
            return False
        picture = Picture(gui.screenshot("modify_find", "root"))
        # Inside the frames Find mode draws around the fields.
        request["name"] = picture.dark(origin, inside(NAME_FIELD))
        request["city"] = picture.dark(origin, inside(CITY_FIELD))
        return request["name"] == 0 and request["city"] > 20

    try:
        wait_until(modifying, timeout=20, what="the request again")
    except HarnessError:
        pass
    check(request.get("name") == 0 and request.get("city", 0) > 20, "Modify Find stays in Find "
          "mode on the request (%s dark pixels in Name, %s in City)" % (request.get("name"),
                                                                       request.get("city")))
    gui.xdotool("key", "KP_Enter")
    try:
        wait_until(lambda: titled_windows(gui) >= 2, timeout=20, what="the no-match alert again")
        alert = True
    except HarnessError:
        alert = False
    check(alert, "the same request found again shows the alert again")
    if not alert:
        return
    gui.xdotool("key", "Escape")
    try:
        wait_until(lambda: titled_windows(gui) == 1, timeout=20, what="the alert closed")
        closed = True
    except HarnessError:
        closed = False
    check(closed, "Escape closes the no-match alert")
    if closed:
        cancel_shows_all_records(gui, prog, origin)


def cancel_shows_all_records(gui, prog, origin):
    """Escape is Cancel: all records in Browse again, from the one shown before the find (the
    second), and the book knows it: its upper page goes to the first record."""
    second = os.path.join(gui.shots, "second_record.png")
    shown = {}

    def second_again():
        shown["pixels"] = differing_pixels(second, layout_cut(gui, origin, "after_cancel"))
        return shown["pixels"] == 0

    try:
        wait_until(second_again, timeout=20, what="the record shown before the find")
    except HarnessError:
        pass
    check(shown.get("pixels") == 0, "after Cancel the record shown before the find is shown "
          "(%s pixels differ from it)" % shown.get("pixels"))
    press_book(gui, prog, UPPER_PAGE)
    first = {}

    def moved():
        first["pixels"] = differing_pixels(second, layout_cut(gui, origin, "cancel_upper_page"))
        first["dark"] = tail_dark(gui, origin, "cancel_upper_page_name")
        return first["pixels"] > 0 and first["dark"] > 10

    try:
        wait_until(moved, timeout=20, what="the first record")
    except HarnessError:
        pass
    check(first.get("pixels", 0) > 0 and first.get("dark", 0) > 10, "after Cancel a press on "
          "the book's upper page shows the first record with its typed Name (%s pixels differ "
          "from the second, %s dark past the old end)" % (first.get("pixels"), first.get("dark")))


def preview(gui, prog):
    frame = gui.wait_window(TITLE)
    gui.key(frame, "ctrl+u")
    area = document_area(prog)
    found = {}
    # The margins are the printer's unprintable border; without a printer the page is Letter
    # with 36-point margins.
    margins_expected = os.environ.get("CUPS_SERVER", "").endswith("no-printers.sock")

    def shown():
        picture = Picture(gui.screenshot_drawn("preview_screen", "root"))
        found["margins"] = picture.find(MARGINS, area)
        found["outside"] = picture.find(OUTSIDE, area)
        return found["outside"] and (found["margins"] or not margins_expected)

    try:
        wait_until(lambda: area and shown(), timeout=30, what="the Preview page")
    except HarnessError:
        pass
    check(found.get("outside") is not None, "beside the page the window is mid grey")
    if margins_expected:
        check(found.get("margins") is not None, "Preview's margins are light grey")
        if found.get("margins") and found.get("outside"):
            check(found["outside"][0] > found["margins"][0], "the mid grey lies right of the margins")


def main():
    build = os.environ["TESSORY_BUILD_DIR"]
    with GuiSession(build) as gui:
        prog = Program(gui, build)
        with tempfile.TemporaryDirectory(dir=os.path.join(build, "screenshots")) as folder:
            path = os.path.join(folder, DOCUMENT)
            make_document(prog, path)
            prog.reset_ini(Window="0 0 800 600")
            app = prog.start(windows_path(path))
            wait_until(lambda: document_area(prog), timeout=60, what="the document window")
            shot, picture, origin, cut = layout_picture(gui, prog, folder)
            check(origin is not None, "the header part is filled light blue in the window")
            if origin:
                name, city = picture.dark(origin, NAME_FIELD), picture.dark(origin, CITY_FIELD)
                blank = picture.dark(origin, BLANK_BODY)
                check(name > 20, "the Name field's text is drawn (%d dark pixels)" % name)
                check(city > 20, "the City field's text is drawn (%d dark pixels)" % city)
                check(blank == 0, "the body below the fields stays blank (%d dark pixels)" % blank)
                if not os.path.exists(BASELINE):
                    check(False, "no approved baseline yet: review %s" % cut)
                else:
                    c = subprocess.run([os.path.join(IMAGEMAGICK, "compare"), "-metric", "AE",
                                        BASELINE, cut, "null:"], capture_output=True, text=True)
                    differing = c.stderr.strip()
                    check(differing == "0", "the layout area equals the approved baseline "
                          "(%s pixels differ)" % differing)
            if origin:
                book_moves_the_record(gui, prog, origin, cut)
                typing_changes_the_name(gui, prog, origin)
                find_shows_the_match(gui, prog, origin)
                failed_find_shows_its_alert(gui, prog, origin)
            preview(gui, prog)
            prog.quit(app)
    if check.failures:
        print("%d check(s) failed" % len(check.failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
