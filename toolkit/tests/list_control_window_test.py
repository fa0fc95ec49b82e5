"""Dialog 8200 with a filled list (check boxes, move handles, a fixed row, a selection)
equals the approved picture (ImageMagick's compare, pixel for pixel)."""
import os
import sys

from tests.gui.harness import GuiSession

TITLE = "Define Value Lists"


def main():
    baseline = sys.argv[1]
    build = os.environ["TESSORY_BUILD_DIR"]
    bin_dir = os.path.join(build, "bin")
    with GuiSession(build) as gui:
        app = gui.start(os.path.join(bin_dir, "list_control_window.exe"))
        win = gui.wait_window(TITLE, proc=app)
        shot, differing = gui.screenshot_like("list_control_window", win, baseline)
        gui.key(win, "Escape")
        gui.wait_exit(app)
    if differing is None:
        sys.exit("no baseline yet: the screenshot is at %s.new" % baseline)
    if differing != "0":
        sys.exit("dialog differs from the baseline in %s pixels (screenshot %s)" % (differing, shot))
    print("list control dialog: equals the baseline")


if __name__ == "__main__":
    main()
