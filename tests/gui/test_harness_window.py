"""Proves the GUI harness: the test window appears, is drawn, and closes cleanly."""
import os
import sys

from tests.gui.harness import GuiSession, colour_count


def main():
    build = os.environ["TESSORY_BUILD_DIR"]
    bin_dir = os.path.join(build, "bin")
    with GuiSession(build) as gui:
        app = gui.start(os.path.join(bin_dir, "harness_window.exe"))
        win = gui.wait_window("Tessory Harness Window", proc=app)
        shot = gui.screenshot_drawn("harness_window", win)
        colours = colour_count(shot)
        assert colours > 2, "screenshot is blank (%d colours)" % colours
        gui.close("Tessory Harness Window", os.path.join(bin_dir, "close_window.exe"))
        gui.wait_exit(app)
    print("harness window test: 1 passed, 0 failed")


if __name__ == "__main__":
    main()
