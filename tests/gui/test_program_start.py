"""The program starts under Wine: its frame, its placement, its shell registration, its
icons, and what happens when its resource library is missing or planted elsewhere."""
import os
import shutil
import subprocess
import sys
import tempfile

from tests.gui.harness import GuiSession, colour_count
from tests.gui.program_checks import Checks, Program, TITLE, xwininfo_geometry, wait_until

check = Checks()


def frame_and_maximised(gui, prog):
    prog.reset_ini()
    app = prog.start()
    facts = wait_until(prog.probe, what="the frame")
    check(facts["class"] == "ZTDB3APP", "frame class ZTDB3APP (%s)" % facts["class"])
    check(facts["title"] == TITLE, "frame title %r" % facts["title"])
    # Wine does not let another process read a menu's items: where it cannot, the bar
    # must at least be there (its texts show in the screenshot).
    check(facts.get("menubar") == "1", "the frame has a menu bar")
    if facts["menu"]:
        check(facts["menu"] == ["&File", "&Edit", "&Mode", "&Select", "Forma&t", "S&cript",
                                "&Window", "&Help"], "the program's menus %s" % facts["menu"])
    children = [c.split()[0].lower() for c in facts["child"]]
    check("mdiclient" in children, "an MDI client %s" % facts["child"])
    check("msctls_statusbar32 1" in [c.lower() for c in facts["child"]],
          "a visible status bar %s" % facts["child"])
    check(facts["zoomed"] == "1", "maximised without a stored \"Window\"")
    shot = gui.screenshot_drawn("program_frame")
    check(colour_count(shot) > 2, "the frame is drawn (%s)" % shot)
    prog.quit(app)
    check(prog.ini_value("User Name") != "", "the system's user name is remembered (%r)"
          % prog.ini_value("User Name"))


def stored_placement(gui, prog, value, expected):
    prog.reset_ini(Window=value)
    app = prog.start()
    facts = wait_until(prog.probe, what="the frame")
    geometry = xwininfo_geometry(gui, TITLE)
    check(geometry == expected, "\"Window=%s\" gives %s (xwininfo %s)" % (value, expected, geometry))
    check(facts["zoomed"] == "0", "not maximised with a stored \"Window\"")
    prog.quit(app)


def registration(gui, prog):
    # A foreign value of the extension key must survive; the commands are ours.
    prog.wine("reg", "add", r"HKCR\.KPL", "/ve", "/d", "Other.Document", "/f")
    prog.wine("reg", "add", r"HKCR\ZTDB30Run.KPL\Shell\Open\Command", "/ve", "/d", "other.exe %1",
              "/f")
    prog.reset_ini()
    app = prog.start()
    prog.quit(app)

    def value(key):
        code, out = prog.wine("reg", "query", key, "/ve")
        for line in out.splitlines():
            if "REG_SZ" in line:
                return line.split("REG_SZ", 1)[1].strip()
        return None

    code, out = prog.wine("winepath", "-w", prog.exe)
    path = out.strip()
    check(value(r"HKCR\.KPL") == "Other.Document", "a pre-set HKCR\\.KPL value is kept")
    check(value(r"HKCR\ZTDB30Run.KPL\Shell\Open\Command") == '"%s" "%%1"' % path,
          "open command %r" % value(r"HKCR\ZTDB30Run.KPL\Shell\Open\Command"))
    check(value(r"HKCR\ZTDB30Run.KPL\Shell\Print\Command") == '"%s" /p "%%1"' % path,
          "print command %r" % value(r"HKCR\ZTDB30Run.KPL\Shell\Print\Command"))
    check(value(r"HKCR\ZTDB30Run.KPL") == "Tessory Dex 3.0 Runtime Database",
          "document type description")
    for ext, prog_id, icon in ((".net", "ZTDB30NET", 3), (".flt", "ZTDB30FLT", 4),
                               (".imp", "ZTDB30IMP", 5)):
        check(value("HKCR\\" + ext) == prog_id, "%s names %s" % (ext, prog_id))
        check(value("HKCR\\%s\\DefaultIcon" % prog_id) == "%s,-%d" % (path, icon),
              "%s icon %r" % (prog_id, value("HKCR\\%s\\DefaultIcon" % prog_id)))
    check(value(r"HKCR\ZTDB30Run.KPL\DefaultIcon") == "%s,-2" % path, "document icon")


def icons(prog):
    work = tempfile.mkdtemp(prefix="icons-")
    try:
        subprocess.run(["wrestool", "-x", "-t", "14", "-o", work, prog.exe], check=True)
        names = sorted(os.listdir(work))
        check(len(names) == 5, "five icon groups in ZTDB30.exe %s" % names)
        for n in names:
            r = subprocess.run(["icotool", "-l", os.path.join(work, n)], capture_output=True,
                               text=True)
            sizes = sorted(line.split("--width=")[1].split()[0] for line in r.stdout.splitlines())
            check(sizes == ["16", "32"], "%s holds 32x32 and 16x16 (%s)" % (n, sizes))
        ids = sorted(int(n.split("_")[-1].split(".")[0]) for n in names if n[-5].isdigit())
        check(ids == [1, 2, 3, 4, 5], "icon ids 1 to 5 %s" % ids)
    finally:
        shutil.rmtree(work)


def without_resource_library(gui, prog, build):
    """A copy of the program without ZTRSRC.DLL beside it: exit 255, no window, also when
    the current folder holds a ZTRSRC.DLL."""
    work = tempfile.mkdtemp(prefix="noresources-", dir=build)
    try:
        alone = os.path.join(work, "program")
        planted = os.path.join(work, "current")
        os.makedirs(alone)
        os.makedirs(planted)
        # The program with the libraries it imports, but not the one it loads itself.
        for name in ("ZTDB30.exe", "ZTTOOLS.dll", "ZTENGINE.dll"):
            shutil.copy(os.path.join(prog.bin, name), alone)
        code, _ = prog.wine(os.path.join(alone, "ZTDB30.exe"), cwd=alone, timeout=90)
        check(code == 255, "no ZTRSRC.DLL: exit code %d" % code)
        check(prog.probe() is None, "no ZTRSRC.DLL: no frame")
        shutil.copy(os.path.join(prog.bin, "ZTRSRC.dll"), planted)
        code, _ = prog.wine(os.path.join(alone, "ZTDB30.exe"), cwd=planted, timeout=90)
        check(code == 255, "ZTRSRC.DLL only in the current folder is not loaded: exit %d" % code)
        check(prog.probe() is None, "ZTRSRC.DLL only in the current folder: no frame")
    finally:
        shutil.rmtree(work)


def main():
    build = os.environ["TESSORY_BUILD_DIR"]
    with GuiSession(build) as gui:
        prog = Program(gui, build)
        frame_and_maximised(gui, prog)
        stored_placement(gui, prog, "10 20 400 300", (10, 20, 400, 300))
        stored_placement(gui, prog, "5000 5000 5000 5000", (0, 0) + gui.size)
        registration(gui, prog)
        icons(prog)
        without_resource_library(gui, prog, build)
    print("program start test: %d failed" % len(check.failures))
    sys.exit(1 if check.failures else 0)


if __name__ == "__main__":
    main()
