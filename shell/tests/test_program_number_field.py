"""The program takes a number typed into a field: a file whose layout has, below Name and City,
a number field Amount (thousands grouped, two decimals), empty, and beside it a text field
Shown holding "1,234.00" in the same style. A click into Amount, "1234" typed as a user types
and Tab: Amount is drawn exactly as Shown draws the text "1,234.00". Shift+Tab goes back into
Amount, which then shows the typed digits for editing, no longer the formatted value. A click
on the body's background leaves the field (Amount formatted again); a second press there, with
nothing being edited, inverts the fields' frames until the button is released. After the
program is closed the file holds 1234 in Amount."""
import os
import subprocess
import sys
import tempfile
import time

from tests.gui.harness import GuiSession, HarnessError, IMAGEMAGICK
from tests.gui.program_checks import Checks, Program, wait_until
from shell.tests import test_program_draws_records as records

check = Checks()
# Layout units at 100 %, as sample_document_tool stores the "amounts" layout; inside the
# fields' frames, which are drawn around the other fields while one is edited.
AMOUNT_FIELD, SHOWN_FIELD = (22, 102, 198, 118), (222, 102, 378, 118)
# The body's background, below every field.
BACKGROUND = (300, 132)
TYPED = "1234"


def make_document(prog, path):
    win = records.windows_path(path)
    for tool, args in (("document_store_tool.exe", ("create", win, "Dex 3.0")),
                       ("sample_document_tool.exe", (win, "amounts"))):
        code, out = prog.wine(os.path.join(prog.bin, tool), *args)
        if code != 0:
            raise AssertionError("%s: %d %s" % (tool, code, out))


def stored_amounts(prog, path):
    code, out = prog.wine(os.path.join(prog.bin, "sample_document_tool.exe"),
                          records.windows_path(path), "read", "3")
    return out.replace("\r", "").split("\n") if code == 0 else ["(read failed: %d %s)" % (code, out)]


def cut(gui, shot, origin, rect, name):
    """The rectangle rect (layout units) of the layout at origin, cut from shot."""
    out = os.path.join(gui.shots, name + ".png")
    subprocess.run([os.path.join(IMAGEMAGICK, "convert"), shot, "-crop", "%dx%d+%d+%d" % (
        rect[2] - rect[0], rect[3] - rect[1], origin[0] + rect[0], origin[1] + rect[1]),
        "+repage", out], check=True)
    return out


def amount_cut(gui, origin, name):
    return cut(gui, gui.screenshot(name + "_screen", "root"), origin, AMOUNT_FIELD, name)


def layout_now(gui, origin, name):
    return cut(gui, gui.screenshot(name + "_screen", "root"), origin,
               (0, 0, records.LAYOUT_WIDTH, records.LAYOUT_HEIGHT), name)


def wait_for(predicate, what):
    try:
        wait_until(predicate, timeout=20, what=what)
    except HarnessError:
        pass


def click_at(gui, origin, point):
    gui.xdotool("mousemove", str(origin[0] + point[0]), str(origin[1] + point[1]))
    gui.xdotool("click", "1")


def typing_a_number(gui, origin, shown):
    """"1234" and Tab: Amount drawn as "1,234.00"; Shift+Tab: Amount edited again."""
    click_at(gui, origin, (AMOUNT_FIELD[0] + 10, 110))
    gui.xdotool("type", "--delay", "60", TYPED)
    gui.xdotool("key", "Tab")
    seen = {}

    def formatted():
        seen["pixels"] = records.differing_pixels(shown, amount_cut(gui, origin, "amount_after_tab"))
        return seen["pixels"] == 0

    wait_for(formatted, "the formatted amount")
    check(seen.get("pixels") == 0, "after Tab Amount shows its format, as \"1,234.00\" is drawn "
          "(%s pixels differ)" % seen.get("pixels"))
    gui.xdotool("key", "shift+Tab")
    back = {}

    def edited():
        picture = amount_cut(gui, origin, "amount_after_shift_tab")
        back["pixels"] = records.differing_pixels(shown, picture)
        back["dark"] = records.Picture(picture).dark((0, 0), (0, 0) + (
            AMOUNT_FIELD[2] - AMOUNT_FIELD[0], AMOUNT_FIELD[3] - AMOUNT_FIELD[1]))
        return back["pixels"] > 0 and back["dark"] > 10

    wait_for(edited, "Amount edited again")
    check(back.get("pixels", 0) > 0 and back.get("dark", 0) > 10, "Shift+Tab goes back into "
          "Amount, which shows the typed digits for editing (%s pixels differ from the "
          "formatted value, %s dark)" % (back.get("pixels"), back.get("dark")))


def background_clicks(gui, origin, shown):
    """The first click leaves the field; a press with nothing edited inverts the frames."""
    click_at(gui, origin, BACKGROUND)
    left = {}

    def formatted_again():
        left["pixels"] = records.differing_pixels(shown, amount_cut(gui, origin, "amount_left"))
        return left["pixels"] == 0

    wait_for(formatted_again, "the field left")
    check(left.get("pixels") == 0, "a click on the background leaves Amount, formatted again "
          "(%s pixels differ)" % left.get("pixels"))
    time.sleep(1)
    before = layout_now(gui, origin, "before_press")
    gui.xdotool("mousemove", str(origin[0] + BACKGROUND[0]), str(origin[1] + BACKGROUND[1]))
    gui.xdotool("mousedown", "1")
    held = {}

    def inverted():
        held["pixels"] = records.differing_pixels(before, layout_now(gui, origin, "while_pressed"))
        return held["pixels"] > 0

    wait_for(inverted, "the frames inverted")
    check(held.get("pixels", 0) > 0, "while the button is held the fields' frames are inverted "
          "(%s pixels differ)" % held.get("pixels"))
    gui.xdotool("mouseup", "1")
    released = {}

    def restored():
        released["pixels"] = records.differing_pixels(before, layout_now(gui, origin, "released"))
        return released["pixels"] == 0

    wait_for(restored, "the frames restored")
    check(released.get("pixels") == 0, "on release the frames are as before "
          "(%s pixels differ)" % released.get("pixels"))


def main():
    build = os.environ["TESSORY_BUILD_DIR"]
    with GuiSession(build) as gui:
        prog = Program(gui, build)
        with tempfile.TemporaryDirectory(dir=os.path.join(build, "screenshots")) as folder:
            path = os.path.join(folder, records.DOCUMENT)
            make_document(prog, path)
            prog.reset_ini(Window="0 0 800 600")
            app = prog.start(records.windows_path(path))
            wait_until(lambda: records.document_area(prog), timeout=60, what="the document window")
            shot, _, origin, _ = records.layout_picture(gui, prog, folder)
            check(origin is not None, "the header part is filled light blue in the window")
            if origin:
                shown = cut(gui, shot, origin, SHOWN_FIELD, "shown_text")
                empty = records.differing_pixels(shown, cut(gui, shot, origin, AMOUNT_FIELD, "amount_empty"))
                check(empty > 0, "Amount starts empty, unlike Shown (%d pixels differ)" % empty)
                typing_a_number(gui, origin, shown)
                background_clicks(gui, origin, shown)
            prog.quit(app)
            amounts = stored_amounts(prog, path)
            check(amounts[:1] == [TYPED], "after closing the first record's Amount is %s (%r)"
                  % (TYPED, amounts[:2]))
    if check.failures:
        print("%d check(s) failed" % len(check.failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
