"""The program opens a comma-separated file as a new database: started on a copy of the
shipped contacts.csv (300 lines, six columns), it asks for the converted file's name with
"Name converted file:" suggesting contacts.KPL in the same folder; Save takes the name, and
the new file's window shows its first record in Browse through the standard layout (its
client area equals the approved baseline). Then Import Records (menu 20 item 1) on the same
file: the Open File dialog takes its path, Import Field Mapping opens, and Import adds its
lines again. Quit, the store on disk holds one record per line of both, as many as
Python's csv reads twice over."""
import csv
import os
import shutil
import subprocess
import sys
import tempfile

from tests.gui.harness import GuiSession, HarnessError, IMAGEMAGICK
from tests.gui.program_checks import FRAME_CLASS, Checks, Program, wait_until

check = Checks()
HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLE = os.path.join(HERE, "..", "samples", "contacts.csv")
BASELINE = os.path.join(HERE, "baselines", "converted_contacts.png")
CONVERTED = "contacts.KPL"
SAVE_DIALOG = "Name converted file:"
MAPPING = "Import Field Mapping"
# The Import/Export submenu (menu 20), item 1: the command number menu * 256 + item.
IMPORT_RECORDS = str(20 * 256 + 1)
FILE_NAME_ITEM = "1152"  # the Open File dialog's name field


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def document_area(prog, name):
    """The screen rectangle (left, top, width, height) of the named window's client."""
    code, out = prog.wine(os.path.join(prog.bin, "document_windows_probe.exe"))
    lines = out.splitlines() if code == 0 else []
    for i, line in enumerate(lines):
        if line == "window " + name and i + 1 < len(lines) and lines[i + 1].startswith("area "):
            return tuple(int(v) for v in lines[i + 1].split()[1:5])
    return None


def cut(gui, shot, area, name):
    path = os.path.join(gui.shots, name + ".png")
    subprocess.run([os.path.join(IMAGEMAGICK, "convert"), shot, "-crop", "%dx%d+%d+%d" % (
        area[2], area[3], area[0], area[1]), "+repage", path], check=True)
    return path


def differing_pixels(a, b):
    c = subprocess.run([os.path.join(IMAGEMAGICK, "compare"), "-metric", "AE", a, b, "null:"],
                       capture_output=True, text=True)
    try:
        return int(float(c.stderr.split()[0]))
    except (ValueError, IndexError):
        return -1


def stored_count(prog, path):
    code, out = prog.wine(os.path.join(prog.bin, "document_store_tool.exe"), "show",
                          windows_path(path))
    for line in out.splitlines() if code == 0 else []:
        if line.startswith("count "):
            return line.split()[1]
    return None


def shows_the_baseline(gui, area):
    """Screenshots of the window's client until it equals the baseline; its last cut."""
    last = {}

    def same():
        last["cut"] = cut(gui, gui.screenshot_drawn("converted_screen", "root"), area,
                          "converted_contacts")
        return os.path.exists(BASELINE) and differing_pixels(BASELINE, last["cut"]) == 0

    try:
        wait_until(same, timeout=30, what="the converted file's first record")
    except HarnessError:
        pass
    return last["cut"]


def import_again(gui, prog, source):
    """Import Records through the frame's command, the file named in Open File, Import."""
    gui.run(os.path.join(prog.bin, "post_message.exe"), FRAME_CLASS, "0x111", IMPORT_RECORDS, "0")
    try:
        chooser = gui.wait_window("Open File", timeout=60)
    except HarnessError:
        chooser = None
    check(chooser is not None, "Import Records asks for the file")
    if chooser is None:
        return
    # Without keys (fill_dialog): a key a closing dialog leaves held would reach the next one.
    fill = os.path.join(prog.bin, "fill_dialog.exe")
    gui.run(fill, "Open File", FILE_NAME_ITEM, windows_path(source), "1")
    try:
        mapping = gui.wait_window(MAPPING, timeout=60)
    except HarnessError:
        mapping = None
    check(mapping is not None, "Import Field Mapping opens")
    if mapping is None:
        return
    gui.screenshot("import_field_mapping_program", "root")
    gui.run(fill, MAPPING, "-", "", "1")
    try:
        wait_until(lambda: not gui.xdotool("search", "--onlyvisible", "--name",
                                           "^%s$" % MAPPING).stdout.split(),
                   timeout=60, what="the mapping dialog to close")
        closed = True
    except HarnessError:
        closed = False
    check(closed, "Import closes the mapping dialog")


def main():
    with open(SAMPLE, newline="", encoding="ascii") as f:
        lines = len(list(csv.reader(f)))
    imports = 1
    build = os.environ["TESSORY_BUILD_DIR"]
    with GuiSession(build) as gui:
        prog = Program(gui, build)
        with tempfile.TemporaryDirectory(dir=os.path.join(build, "screenshots")) as folder:
            source = os.path.join(folder, "contacts.csv")
            shutil.copy(SAMPLE, source)
            # Any Wine program makes the prefix, and with it the folder of the settings file.
            prog.wine(os.path.join(prog.bin, "document_windows_probe.exe"))
            prog.reset_ini(Window="0 0 800 600")
            app = prog.start(windows_path(source))
            try:
                dialog = gui.wait_window(SAVE_DIALOG, proc=app, timeout=60)
            except HarnessError:
                dialog = None
            check(dialog is not None, "the program asks for the converted file's name")
            if dialog is None:
                prog.quit(app)
                sys.exit(1)
            gui.screenshot("name_converted_file", "root")
            # Save with the name suggested, without keys (see import_again).
            gui.run(os.path.join(prog.bin, "fill_dialog.exe"), SAVE_DIALOG, "-", "", "1")
            try:
                area = wait_until(lambda: document_area(prog, CONVERTED), timeout=90,
                                  what="the converted file's window")
            except HarnessError:
                area = None
            check(area is not None, "a window of %s opens" % CONVERTED)
            if area is not None:
                shot = shows_the_baseline(gui, area)
                if not os.path.exists(BASELINE):
                    check(False, "no approved baseline yet: review %s" % shot)
                else:
                    differing = differing_pixels(BASELINE, shot)
                    check(differing == 0, "the window shows the first record as the approved "
                          "baseline does (%s pixels differ)" % differing)
                import_again(gui, prog, source)
                imports = 2
            prog.quit_after_work(app)
            made = os.path.join(folder, CONVERTED)
            check(os.path.exists(made), "the converted file is beside the source")
            if os.path.exists(made):
                count = stored_count(prog, made)
                check(count == str(lines * imports), "the file holds one record per line of "
                      "each import: %s stored, %d imports of the %d lines Python's csv reads"
                      % (count, imports, lines))
    if check.failures:
        print("%d check(s) failed" % len(check.failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
