"""The program's Scripts menu performs a stored script: a file with two records and one script
"Add Record" (a New Record/Request step), shown in the Scripts menu. The menu lists the script
as "&1 Add Record" with Ctrl+1; choosing it from the menu (Alt+C, 1) adds a record, and Ctrl+1
adds another. After the program is closed the file holds four records, the two new ones
empty."""
import os
import sys
import tempfile
import time

from tests.gui.harness import GuiSession
from tests.gui.program_checks import TITLE, Checks, Program, wait_until
from shell.tests import test_program_draws_records as records

check = Checks()
FIRST_NAMES = ["Ada Lovelace", "Grace Hopper"]


def make_document(prog, path):
    win = records.windows_path(path)
    for tool, args in (("document_store_tool.exe", ("create", win, "Dex 3.0")),
                       ("sample_document_tool.exe", (win,)),
                       ("script_document_tool.exe", (win,))):
        code, out = prog.wine(os.path.join(prog.bin, tool), *args)
        if code != 0:
            raise AssertionError("%s: %d %s" % (tool, code, out))


def stored_names(prog, path):
    code, out = prog.wine(os.path.join(prog.bin, "sample_document_tool.exe"),
                          records.windows_path(path), "read", "1")
    if code != 0:
        return ["(read failed: %d %s)" % (code, out)]
    lines = out.replace("\r", "").split("\n")
    return lines[:-1] if lines and lines[-1] == "" else lines


def main():
    build = os.environ["TESSORY_BUILD_DIR"]
    with GuiSession(build) as gui:
        prog = Program(gui, build)
        with tempfile.TemporaryDirectory(dir=os.path.join(build, "screenshots")) as folder:
            path = os.path.join(folder, records.DOCUMENT)
            make_document(prog, path)
            check(stored_names(prog, path) == FIRST_NAMES, "the file starts with two records")
            prog.reset_ini(Window="0 0 800 600")
            app = prog.start(records.windows_path(path))
            wait_until(lambda: records.document_area(prog), timeout=60, what="the document window")
            frame = gui.wait_window(TITLE)
            time.sleep(1)
            gui.key(frame, "alt+c")
            time.sleep(1)
            gui.screenshot("scripts_menu_open")
            gui.key(frame, "1")
            time.sleep(2)
            gui.key(frame, "ctrl+1")
            time.sleep(2)
            gui.screenshot("after_the_scripts")
            prog.quit(app)
            names = stored_names(prog, path)
            check(names == FIRST_NAMES + ["", ""], "the script ran from the menu and from "
                  "Ctrl+1: four records, the new two empty (%r)" % names)
    if check.failures:
        print("%d check(s) failed" % len(check.failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
