"""Styled text drawn by the engine (three runs in a centred, a right-aligned and a
double-spaced paragraph) equals the approved picture (ImageMagick's compare, pixel for
pixel)."""
import os
import sys

from tests.gui.harness import GuiSession

TITLE = "Tessory Styled Text"


def main():
    baseline = sys.argv[1]
    build = os.environ["TESSORY_BUILD_DIR"]
    bin_dir = os.path.join(build, "bin")
    with GuiSession(build) as gui:
        app = gui.start(os.path.join(bin_dir, "qte_window.exe"))
        win = gui.wait_window(TITLE, proc=app)
        shot, differing = gui.screenshot_like("qte_window", win, baseline)
        gui.close(TITLE, os.path.join(bin_dir, "close_window.exe"))
        gui.wait_exit(app)
    if differing is None:
        sys.exit("no baseline yet: the screenshot is at %s.new" % baseline)
    if differing != "0":
        sys.exit("window differs from the baseline in %s pixels (screenshot %s)" % (differing, shot))
    print("styled text window: equals the baseline")


if __name__ == "__main__":
    main()
