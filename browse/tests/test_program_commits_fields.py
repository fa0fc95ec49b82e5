"""The program commits a typed field: on the sample file (two text fields Name and City, two
records, one layout), a click at the end of the first record's Name, typed keys (through the X
server, as a user types) and Enter; the program is closed and started again on the file, and
the Name shows the typed text past its old end, drawn from the stored record. The same with
Tab in the City field. Before each run the place past the field's text is blank."""
import os
import sys
import tempfile
import time

from tests.gui.harness import GuiSession, HarnessError
from tests.gui.program_checks import TITLE, Checks, Program, wait_until
from shell.tests.test_program_draws_records import (DOCUMENT, Picture, document_area,
                                                    layout_picture, make_document,
                                                    windows_path)

check = Checks()
# The sample layout's fields (layout units at 100 %, left top right bottom).
FIELDS = {"Name": (20, 60, 200, 80), "City": (220, 60, 380, 80)}
TYPED = "xyz"


def text_end(picture, origin, field):
    """The column right of the field's darkest text: past the last dark pixel inside it."""
    left, top, right, bottom = field
    last = None
    for x in range(left + 1, right - 3):
        for y in range(top + 2, bottom - 2):
            if sum(picture.at(origin[0] + x, origin[1] + y)) < 3 * 0x80:
                last = x
                break
    return (last if last is not None else left) + 3


def tail(field, end):
    """Inside the field's frame, right of where its text ended."""
    return (end, field[1] + 2, field[2] - 4, field[3] - 2)


def open_window(gui, prog, path):
    app = prog.start(windows_path(path))
    wait_until(lambda: document_area(prog), timeout=60, what="the document window")
    _, picture, origin, _ = layout_picture(gui, prog, None)
    return app, picture, origin


def type_and_leave(gui, prog, path, name, key):
    """Types into the field and leaves it with key; the window is closed after. The tail
    rectangle where the typed text shows, or None when the window never drew."""
    app, picture, origin = open_window(gui, prog, path)
    check(origin is not None, "%s: the layout is drawn" % name)
    if origin is None:
        prog.quit(app)
        return None
    field = FIELDS[name]
    area = tail(field, text_end(picture, origin, field))
    check(picture.dark(origin, area) == 0, "%s: past its text the field is blank" % name)
    # Near the field's right edge, past the end of its text: the insertion point at the end.
    gui.xdotool("mousemove", str(origin[0] + field[2] - 4), str(origin[1] + (field[1] + field[3]) // 2))
    gui.xdotool("click", "1")
    gui.xdotool("type", "--delay", "60", TYPED)
    typed = {}

    def shown():
        typed["dark"] = Picture(gui.screenshot(name + "_typed", "root")).dark(origin, area)
        return typed["dark"] > 10

    try:
        wait_until(shown, timeout=20, what="the typed text")
    except HarnessError:
        pass
    check(typed.get("dark", 0) > 10, "%s: typed keys appear after the text (%s dark pixels)"
          % (name, typed.get("dark")))
    gui.xdotool("key", key)
    time.sleep(1)
    prog.quit(app)
    return area


def reopened_shows(gui, prog, path, name, area):
    app, _, origin = open_window(gui, prog, path)
    kept = {}

    def drawn():
        kept["dark"] = Picture(gui.screenshot(name + "_reopened", "root")).dark(origin, area)
        return kept["dark"] > 10

    if origin is not None:
        try:
            wait_until(drawn, timeout=20, what="the stored text")
        except HarnessError:
            pass
    check(kept.get("dark", 0) > 10, "%s: after closing and opening the file again the typed "
          "text is there (%s dark pixels past the old end)" % (name, kept.get("dark")))
    prog.quit(app)


def main():
    build = os.environ["TESSORY_BUILD_DIR"]
    with GuiSession(build) as gui:
        prog = Program(gui, build)
        with tempfile.TemporaryDirectory(dir=os.path.join(build, "screenshots")) as folder:
            path = os.path.join(folder, DOCUMENT)
            make_document(prog, path)
            prog.reset_ini(Window="0 0 800 600")
            # KP_Enter is the Enter key; Return would type a new line into a text field.
            for name, key in (("Name", "KP_Enter"), ("City", "Tab")):
                area = type_and_leave(gui, prog, path, name, key)
                if area is not None:
                    reopened_shows(gui, prog, path, name, area)
    if check.failures:
        print("%d check(s) failed" % len(check.failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
