"""Runs a Windows test program under Wine on a private X display (the GUI harness's),
so that it can really create windows. usage: run_on_display.py program.exe"""
import os
import sys

from tests.gui.harness import GuiSession


def main():
    build = os.environ["TESSORY_BUILD_DIR"]
    with GuiSession(build) as gui:
        code = gui.run(sys.argv[1], timeout=240)
    print("%s exited with %d" % (os.path.basename(sys.argv[1]), code))
    return 0 if code == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
