"""Only one copy of the program runs: a second copy brings the first forward and ends
with code 0; copies started with documents append them to "File Dropped" of HALVARD.INI,
twenty at once, and the first copy takes them from there."""
import os
import shutil
import subprocess
import sys

from tests.gui.harness import GuiSession, HarnessError, WINE_RUN
from tests.gui.program_checks import Checks, Program, wait_until

check = Checks()


def second_without_arguments(gui, prog):
    other = gui.start(os.path.join(prog.bin, "harness_window.exe"))
    gui.wait_window("Tessory Harness Window", proc=other)
    wait_until(lambda: (prog.probe() or {}).get("foreground") == "0",
               what="another window in front")
    code, _ = prog.wine(prog.exe, timeout=90)
    check(code == 0, "a second copy without arguments exits 0 (%d)" % code)
    in_front = wait_until(lambda: (prog.probe() or {}).get("foreground") == "1",
                          what="the first copy in front")
    check(in_front, "the first copy comes forward")
    check(prog.ini_value("File Dropped") == "", "nothing handed over without arguments")
    gui.close("Tessory Harness Window", os.path.join(prog.bin, "close_window.exe"))
    gui.wait_exit(other)


def twenty_at_once(gui, prog):
    # Real database files: the first copy opens each name it is handed (a missing one would
    # be reported in an alert).
    folder = os.path.join(gui.shots, "handed-over")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    names = []
    for i in range(1, 21):
        path = os.path.join(folder, "doc%02d.KPL" % i)
        names.append("Z:" + path.replace("/", "\\"))
        code, out = prog.wine(os.path.join(prog.bin, "document_store_tool.exe"), "create",
                              names[-1], "Dex 3.0")
        check(code == 0, "database file %s made (%d)" % (names[-1], code))
    procs = [subprocess.Popen([WINE_RUN, prog.exe, n], env=gui.env(), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL) for n in names]
    codes = [p.wait(timeout=180) for p in procs]
    check(codes == [0] * 20, "twenty second copies exit 0 %s" % codes)
    # Each copy appends its name and tells the first, which reads and clears the value in
    # one step and opens what it found: at the end nothing waits there.
    taken = wait_until(lambda: prog.ini_value("File Dropped") == "", timeout=60,
                       what="\"File Dropped\" taken by the first copy")
    check(taken, "the first copy took every handed-over name (%r left)"
          % prog.ini_value("File Dropped"))
    check(prog.probe() is not None, "the first copy still runs")
    # A window is listed as soon as it exists; its title is the document's once it is set up.
    expected = ["doc%02d.KPL" % i for i in range(1, 21)]
    seen = []

    def all_open():
        seen[:] = document_windows(prog) or []
        return seen if sorted(seen) == expected else None
    try:
        opened = wait_until(all_open, timeout=90, what="twenty document windows")
    except HarnessError:
        opened = seen
    check(sorted(opened) == expected,
          "every handed-over document has its window (%d: %s)"
          % (len(opened), ", ".join(sorted(opened or []))))


def document_windows(prog):
    code, out = prog.wine(os.path.join(prog.bin, "document_windows_probe.exe"))
    return [l[len("window "):] for l in out.splitlines() if l.startswith("window ")] if code == 0 else None


def first_without_a_frame_yet(gui, prog):
    """A first copy that holds the instance name but has no frame yet: a second copy with a
    document writes it to "File Dropped" and ends with 0."""
    prog.reset_ini()
    marker = os.path.join(gui.shots, "instance-name-held")
    if os.path.exists(marker):
        os.unlink(marker)
    holder = gui.start(os.path.join(prog.bin, "hold_instance_name.exe"), "8",
                       "Z:" + marker.replace("/", "\\"))
    wait_until(lambda: os.path.exists(marker), what="the instance name held")
    os.unlink(marker)
    code, _ = prog.wine(prog.exe, "C:\\early\\e.KPL", timeout=90)
    check(code == 0, "a second copy finding no frame exits 0 (%d)" % code)
    check(prog.ini_value("File Dropped") == "C:\\early\\e.KPL",
          "its document waits in \"File Dropped\" (%r)" % prog.ini_value("File Dropped"))
    code, _ = prog.wine(prog.exe, timeout=90)
    check(code == 0, "a second copy without arguments and no frame exits 0 (%d)" % code)
    check(prog.probe() is None, "no frame was made by either")
    gui.wait_exit(holder, timeout=60)


def main():
    build = os.environ["TESSORY_BUILD_DIR"]
    with GuiSession(build) as gui:
        prog = Program(gui, build)
        first_without_a_frame_yet(gui, prog)
        prog.reset_ini()
        first = prog.start()
        wait_until(prog.probe, what="the frame")
        second_without_arguments(gui, prog)
        twenty_at_once(gui, prog)
        prog.quit(first)
    print("program instances test: %d failed" % len(check.failures))
    sys.exit(1 if check.failures else 0)


if __name__ == "__main__":
    main()
