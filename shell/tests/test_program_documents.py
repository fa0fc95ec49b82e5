"""Documents handed to the program under Wine: the command line's files open into windows in
their order, "/p" reaches the print command before the program ends with 0, a file that is
open already is brought forward and nothing new opens, a name entered into the start-up's
Open dialog opens in a window, a new name entered there becomes a new database file in a
window (its version, today's creation date and, once closed, its record count stored), and
the start-up's clean-up of the
temporary folder deletes only a stale store (a store a helper holds open and a .TMP that is
no store stay byte-identical)."""
import datetime
import glob
import os
import shutil
import re
import subprocess
import sys
import tempfile
import time

from tests.gui.harness import GuiSession, HarnessError, WINE_RUN
from tests.gui.program_checks import Checks, Program, START_DIALOG, wait_until

check = Checks()
FILE_NAME_ITEM = 1152  # the file dialog's name field


def windows(prog):
    code, out = prog.wine(os.path.join(prog.bin, "document_windows_probe.exe"))
    if code != 0:
        return None
    return [line[len("window "):] for line in out.splitlines() if line.startswith("window ")]


def make_store(prog, path, version="Dex 3.0"):
    code, out = prog.wine(os.path.join(prog.bin, "document_store_tool.exe"), "create",
                          windows_path(path), version)
    if code != 0:
        raise AssertionError("document_store_tool create %s: %d %s" % (path, code, out))


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def answer_start_dialog(gui, prog, path):
    """The start-up's dialog is given a name and its OK clicked, without keys: a Return
    pressed into a dialog that closes on it can stay held in Wine's view, and its repeats
    then reach the document window (an alert for each) or the next program."""
    fill = os.path.join(prog.bin, "fill_dialog.exe")
    wait_until(lambda: gui.run(fill, START_DIALOG, str(FILE_NAME_ITEM), windows_path(path),
                               "1") == 0 or None, timeout=60, what="the start-up's dialog answered")


def quit_strictly(gui, prog, app, what):
    """Closes the frame (found by its class, never an alert that shares its title) and
    requires the program to end: an alert left up would hold the quit."""
    post = os.path.join(prog.bin, "post_message.exe")
    check(gui.run(post, "ZTDB3APP", "0x10", "0", "0") == 0, "%s: the frame was asked to close" % what)
    try:
        gui.wait_exit(app, timeout=60)
        check(True, "%s: the program ended with 0" % what)
    except HarnessError as e:
        gui.screenshot_quietly("quit_held")
        check(False, "%s: the program ended (%s)" % (what, e))


def two_documents_in_order(gui, prog, folder):
    prog.reset_ini()
    x, y = os.path.join(folder, "x.KPL"), os.path.join(folder, "y.KPL")
    make_store(prog, x)
    make_store(prog, y)
    app = prog.start(windows_path(x), windows_path(y))
    # Both windows exist a moment before the second one is shown in front: wait for its showing.
    shown = wait_until(lambda: (lambda w: w if w and len(w) >= 2 and w[0] == "y.KPL" else None)(
        windows(prog)), timeout=60, what="two document windows, y.KPL in front")
    check(shown == ["y.KPL", "x.KPL"], "x.KPL opened, then y.KPL in front of it (%s)" % shown)

    # Handing over an open file again brings its window forward and opens nothing.
    second = gui.start(prog.exe, windows_path(x))
    gui.wait_exit(second)
    again = wait_until(lambda: (lambda w: w if w and w[0] == "x.KPL" else None)(windows(prog)),
                       timeout=30, what="x.KPL in front")
    check(again == ["x.KPL", "y.KPL"], "x.KPL brought forward, nothing new opened (%s)" % again)
    prog.quit(app)


def print_then_exit(gui, prog, folder):
    """"/p" runs the print of the document (the dialog it shows answered with OK) and only
    then ends the program with 0."""
    prog.reset_ini()
    x = os.path.join(folder, "p.KPL")
    make_store(prog, x)
    code, out = prog.wine(os.path.join(prog.bin, "sample_document_tool.exe"), windows_path(x))
    if code != 0:
        raise AssertionError("sample_document_tool %s: %d %s" % (x, code, out))
    # With a printer (the printer pass's private PDF queue is the default) the job lands in
    # cups-pdf's folder; without one the print's alert is answered.
    printer = subprocess.run(["lpstat", "-d"], capture_output=True, text=True).returncode == 0 \
        if shutil.which("lpstat") and os.environ.get("CUPS_SERVER", "").endswith("cups.sock") else False
    pdf_dir = os.path.expanduser("~/PDF")
    before = set(glob.glob(os.path.join(pdf_dir, "*.pdf")))
    os.environ["WINEDEBUG"] = "+msg"
    try:
        app = gui.start(prog.exe, "/p", windows_path(x))
    finally:
        del os.environ["WINEDEBUG"]
    fill = os.path.join(prog.bin, "fill_dialog.exe")
    answered = 0
    deadline = time.time() + 120
    while app.poll() is None and time.time() < deadline:
        if gui.run(fill, "*", "-", "-", "1") == 0:  # OK of whatever dialog the print shows
            answered += 1
        time.sleep(1)
    if app.poll() is None:
        gui.screenshot_quietly("print_open_left")
        app.kill()
    code = app.wait(timeout=30)
    check(code == 0, "the program printing from the shell ends with 0 (%s)" % code)
    check(answered >= 1, "the print showed a dialog, answered with OK (%d)" % answered)
    with open(app.log_path, errors="replace") as f:
        log = f.read()
    os.unlink(app.log_path)
    taken = [m.start() for m in re.finditer(
        r"peek_message got .{0,20}\(WM_COMMAND\) hwnd \S+ wp 0*214\b", log)]
    closes = [m.start() for m in re.finditer(r"NtUserPostMessage hwnd \S+ msg 10 \(WM_CLOSE\)", log)]
    check(bool(taken), "the print command (WM_COMMAND 532) reached the frame")
    check(bool(taken) and bool(closes) and min(closes) > min(taken),
          "the close was posted once the print command had run")
    if printer:
        deadline = time.time() + 60
        made = []
        while not made and time.time() < deadline:
            # Other printing tests share the folder: cups-pdf names the file after the window.
            made = sorted(p for p in set(glob.glob(os.path.join(pdf_dir, "*.pdf"))) - before
                          if os.path.basename(p).startswith("p.KPL"))
            time.sleep(0.5)
        check(bool(made), "the print reached the printer")
        if made:
            time.sleep(1)  # cups-pdf renames the finished file into place
            text = subprocess.run(["pdftotext", made[0], "-"], capture_output=True,
                                  text=True).stdout
            check("Ada Lovelace" in text, "the printed page shows the first record (%r)" % text[:80])
            os.remove(made[0])


def start_dialog_opens_a_typed_name(gui, prog, folder):
    """Started without a document, the program asks for one; the name entered there opens."""
    prog.reset_ini()
    z = os.path.join(folder, "z.KPL")
    make_store(prog, z)
    app = prog.start(keep_start_dialog=True)
    gui.wait_window(START_DIALOG, proc=app, timeout=90)
    check(windows(prog) == [], "no document window while the dialog asks")
    answer_start_dialog(gui, prog, z)
    shown = wait_until(lambda: (lambda w: w if w else None)(windows(prog)), timeout=60,
                       what="the chosen document's window")
    check(shown == ["z.KPL"], "the entered name opened in a window (%s)" % shown)
    quit_strictly(gui, prog, app, "the entered name's window")


def show_store(prog, path):
    code, out = prog.wine(os.path.join(prog.bin, "document_store_tool.exe"), "show",
                          windows_path(path))
    if code != 0:
        return None
    return dict(line.split(" ", 1) for line in out.splitlines() if " " in line)


def month_day_year(day):
    return "%d/%d/%d" % (day.month, day.day, day.year % 100)


def start_dialog_creates_a_new_name(gui, prog, folder):
    """A name that does not exist, entered into the start-up's dialog, is made a new file."""
    prog.reset_ini()
    new = os.path.join(folder, "fresh.KPL")
    before = datetime.date.today()
    app = prog.start(keep_start_dialog=True)
    gui.wait_window(START_DIALOG, proc=app, timeout=90)
    answer_start_dialog(gui, prog, new)
    try:
        shown = wait_until(lambda: (lambda w: w if w else None)(windows(prog)), timeout=60,
                           what="the new document's window")
    except HarnessError:
        gui.screenshot_quietly("new_file_missing")
        raise
    check(shown == ["fresh.KPL"], "the new name opened in a window (%s)" % shown)
    check(os.path.exists(new), "the new database file exists")
    # A new file opens Define Fields at once; Escape (its Done) leaves it.
    title = 'Define Fields for "fresh.KPL"'
    fields = gui.wait_window(title, proc=app, timeout=60)
    check(True, "the new file opened Define Fields")
    gui.key(fields, "Escape")
    wait_until(lambda: not gui.xdotool("search", "--onlyvisible", "--name", "^%s$" % title)
               .stdout.split(), timeout=30, what="Define Fields closed")
    quit_strictly(gui, prog, app, "the new file's window")
    after = datetime.date.today()
    stored = show_store(prog, new)
    check(stored is not None, "the new file opens as a store")
    stored = stored or {}
    check(stored.get("version") == "Dex 3.0", "its version text (%s)" % stored.get("version"))
    check(stored.get("created") in (month_day_year(before), month_day_year(after)),
          "its creation date is today (%s)" % stored.get("created"))
    check(stored.get("count", "none") != "none",
          "closed properly: its record count is stored (%s)" % stored.get("count"))

    # The file is a database of the program: it opens again into a window (its stored place may
    # open it maximised at once, the frame's title then naming it).
    app = gui.start(prog.exe, windows_path(new))
    again = wait_until(lambda: (lambda w: w if w else None)(windows(prog)), timeout=60,
                       what="the new file opened again")
    check(again == ["fresh.KPL"], "the new file opens again (%s)" % again)
    quit_strictly(gui, prog, app, "the new file opened again")


def temp_folder_cleanup(gui, prog, folder):
    temp = os.path.join(folder, "temp")
    os.makedirs(temp)
    stale, held, notes = (os.path.join(temp, n) for n in ("stale.TMP", "held.TMP", "notes.TMP"))
    make_store(prog, stale, "-")
    make_store(prog, held, "-")
    with open(notes, "wb") as f:
        f.write(b"not a store\r\n")
    ready, release = os.path.join(folder, "ready"), os.path.join(folder, "release")
    helper = subprocess.Popen([WINE_RUN, os.path.join(prog.bin, "document_store_tool.exe"), "hold",
                               windows_path(held), windows_path(ready), windows_path(release)],
                              env=gui.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    check(wait_until(lambda: os.path.exists(ready) or helper.poll() is not None, timeout=60,
                     what="the helper") and os.path.exists(ready), "the helper holds held.TMP")
    before = {p: open(p, "rb").read() for p in (held, notes)}
    prog.reset_ini(Tessory_Temp=windows_path(temp))
    app = prog.start()
    prog.quit(app)
    after = {p: open(p, "rb").read() if os.path.exists(p) else None for p in (held, notes)}
    open(release, "w").close()
    helper.wait(timeout=60)
    check(not os.path.exists(stale), "the stale store was deleted")
    for path, data in before.items():
        check(after[path] == data, "%s kept byte-identical (%s)" % (
            os.path.basename(path), "gone" if after[path] is None else "%d bytes" % len(after[path])))


def main():
    build = os.environ["TESSORY_BUILD_DIR"]
    with GuiSession(build) as gui:
        prog = Program(gui, build)
        with tempfile.TemporaryDirectory(dir=os.path.join(build, "screenshots")) as folder:
            for case in (two_documents_in_order, print_then_exit, start_dialog_opens_a_typed_name,
                         start_dialog_creates_a_new_name, temp_folder_cleanup):
                sub = os.path.join(folder, case.__name__)
                os.makedirs(sub)
                case(gui, prog, sub)
    if check.failures:
        print("%d check(s) failed" % len(check.failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
