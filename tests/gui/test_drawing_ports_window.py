"""A window painted with every drawing primitive of a port equals the approved picture
(ImageMagick's compare, pixel for pixel)."""
import os
import sys

from tests.gui.harness import GuiSession

TITLE = "Tessory Drawing Ports"


def main():
    baseline = sys.argv[1]
    build = os.environ["TESSORY_BUILD_DIR"]
    bin_dir = os.path.join(build, "bin")
    with GuiSession(build) as gui:
        app = gui.start(os.path.join(bin_dir, "drawing_ports_window.exe"))
        win = gui.wait_window(TITLE, proc=app)
        shot, differing = gui.screenshot_like("drawing_ports_window", win, baseline)
        gui.close(TITLE, os.path.join(bin_dir, "close_window.exe"))
        gui.wait_exit(app)
    if differing is None:
        sys.exit("no baseline yet: the screenshot is at %s.new" % baseline)
    if differing != "0":
        sys.exit("window differs from the baseline in %s pixels (screenshot %s)" % (differing, shot))
    print("drawing ports window: equals the baseline")


if __name__ == "__main__":
    main()
