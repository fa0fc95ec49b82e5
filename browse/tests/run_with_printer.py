"""Runs a Windows test program that needs a printer under Wine on a private X display;
its exit code 77 (no printer installed) is passed on as a skip.
usage: run_with_printer.py program.exe"""
import os
import sys

from tests.gui.harness import GuiSession

SKIP = 77


def main():
    with GuiSession(os.environ["TESSORY_BUILD_DIR"]) as gui:
        code = gui.run(sys.argv[1], timeout=240)
        print(gui.last_output)
    print("%s exited with %d" % (os.path.basename(sys.argv[1]), code))
    if code == SKIP:
        print("skipped: no printer installed")
        return SKIP
    return 0 if code == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
