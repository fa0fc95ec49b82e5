"""File > Export Records in the program: started on a copy of the shipped contacts.csv (made
into a new database file, as the program opens any comma-separated file), Export Records
(menu 20 item 4) asks for the file with "Export Records to File"; the name given, the
field order dialog moves every field and exports. Quit, the tab-separated file holds every
record in its order, the cells Python's csv reads from the original file."""
import csv
import os
import shutil
import sys
import tempfile

from tests.gui.harness import GuiSession, HarnessError
from tests.gui.program_checks import FRAME_CLASS, Checks, Program, wait_until

check = Checks()
HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLE = os.path.join(HERE, "..", "samples", "contacts.csv")
SAVE_DIALOG = "Name converted file:"
EXPORT_DIALOG = "Export Records to File"
ORDER = "Specify Field Order for Export"
EXPORT_RECORDS = str(20 * 256 + 4)  # the command number: menu * 256 + item
FILE_NAME_ITEM = "1152"
MOVE_ALL, EXPORT = "10", "1"


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def has_window(prog, name):
    code, out = prog.wine(os.path.join(prog.bin, "document_windows_probe.exe"))
    return code == 0 and ("window " + name) in out.splitlines()


def wait(gui, title):
    try:
        return gui.wait_window(title, timeout=60)
    except HarnessError:
        return None


def gone(gui, title):
    try:
        wait_until(lambda: not gui.xdotool("search", "--onlyvisible", "--name",
                                           "^%s$" % title).stdout.split(),
                   timeout=60, what="%s to close" % title)
        return True
    except HarnessError:
        return False


def main():
    with open(SAMPLE, newline="", encoding="ascii") as f:
        expected = list(csv.reader(f))
    build = os.environ["TESSORY_BUILD_DIR"]
    with GuiSession(build) as gui:
        prog = Program(gui, build)
        with tempfile.TemporaryDirectory(dir=os.path.join(build, "screenshots")) as folder:
            source = os.path.join(folder, "contacts.csv")
            shutil.copy(SAMPLE, source)
            target = os.path.join(folder, "people.tab")
            prog.wine(os.path.join(prog.bin, "document_windows_probe.exe"))
            prog.reset_ini(Window="0 0 800 600")
            app = prog.start(windows_path(source))
            fill = os.path.join(prog.bin, "fill_dialog.exe")
            ok = wait(gui, SAVE_DIALOG) is not None
            check(ok, "the program asks for the converted file's name")
            if ok:
                gui.run(fill, SAVE_DIALOG, "-", "", "1")
                ok = gone(gui, SAVE_DIALOG)
            if ok:
                try:
                    wait_until(lambda: has_window(prog, "contacts.KPL"), timeout=90,
                               what="the converted file's window")
                except HarnessError:
                    ok = False
            if ok:
                # The window shows while the conversion still runs; a command sent meanwhile
                # is not taken, so it is sent again until the program answers it.
                found = False
                for _ in range(12):
                    gui.run(os.path.join(prog.bin, "post_message.exe"), FRAME_CLASS, "0x111",
                            EXPORT_RECORDS, "0")
                    try:
                        gui.wait_window(EXPORT_DIALOG, timeout=10)
                        found = True
                        break
                    except HarnessError:
                        pass
                ok = found
            check(ok, "Export Records asks for the file")
            if ok:
                gui.screenshot("export_records_to_file", "root")
                gui.run(fill, EXPORT_DIALOG, FILE_NAME_ITEM, windows_path(target), "1")
                ok = wait(gui, ORDER) is not None
                check(ok, "the field order dialog opens")
            if ok:
                gui.run(fill, ORDER, "-", "", MOVE_ALL)
                gui.screenshot("export_field_order_program", "root")
                gui.run(fill, ORDER, "-", "", EXPORT)
                check(gone(gui, ORDER), "Export closes the field order dialog")
                try:
                    wait_until(lambda: os.path.exists(target) and os.path.getsize(target) > 0,
                               timeout=60, what="the exported file")
                    # The rows are still being written while the file grows: quit only once
                    # every record is there (or two minutes have gone by).
                    def complete():
                        with open(target, "rb") as f:
                            return f.read().count(b"\r\n") >= len(expected)

                    wait_until(complete, timeout=120, what="the export's last record")
                except HarnessError:
                    pass
            prog.quit_after_work(app)
            check(os.path.exists(target), "the exported file is where it was named")
            if os.path.exists(target):
                with open(target, newline="", encoding="cp1252") as f:
                    rows = list(csv.reader(f, delimiter="\t", quoting=csv.QUOTE_NONE))
                check(rows == expected, "the export holds the %d records as Python's csv reads "
                      "them from the source (%d rows exported; first %r)"
                      % (len(expected), len(rows), rows[:1]))
    if check.failures:
        print("%d check(s) failed" % len(check.failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
