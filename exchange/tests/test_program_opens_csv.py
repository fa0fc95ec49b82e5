"""The program opens a comma-separated file as a new database: started on a copy of the
shipped contacts.csv (300 lines, six columns), it asks for the converted file's name with
"Name converted file:" suggesting contacts.KPL in the same folder; Return takes the name, and
the new file's window shows its first record in Browse through the standard layout (its
client area equals the approved baseline). Quit, the store on disk holds one record per line,
as many as Python's csv reads."""
import csv
import os
import shutil
import subprocess
import sys
import tempfile

from tests.gui.harness import GuiSession, HarnessError, IMAGEMAGICK
from tests.gui.program_checks import Checks, Program, wait_until

check = Checks()
HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLE = os.path.join(HERE, "..", "samples", "contacts.csv")
BASELINE = os.path.join(HERE, "baselines", "converted_contacts.png")
CONVERTED = "contacts.KPL"
SAVE_DIALOG = "Name converted file:"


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


def main():
    with open(SAMPLE, newline="", encoding="ascii") as f:
        expected = len(list(csv.reader(f)))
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
            gui.key(dialog, "Return")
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
            prog.quit(app)
            made = os.path.join(folder, CONVERTED)
            check(os.path.exists(made), "the converted file is beside the source")
            if os.path.exists(made):
                count = stored_count(prog, made)
                check(count == str(expected), "the file holds one record per line: %s stored, "
                      "%d lines read by Python's csv" % (count, expected))
    if check.failures:
        print("%d check(s) failed" % len(check.failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
