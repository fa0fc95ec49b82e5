"""Sort Records (5022) and Define Value Lists (8200) filled with real rows, as their
in-process tests picture them under Wine on a private X display, equal the approved
pictures (ImageMagick's compare, pixel for pixel).

usage: dialog_pictures_test.py sort_dialog_win_tests.exe value_list_dialogs_win_tests.exe BASELINES
"""
import os
import shutil
import subprocess
import sys
import tempfile

from tests.gui.harness import GuiSession


def main():
    sort_tests, value_list_tests, baselines = sys.argv[1:4]
    cases = [
        (sort_tests, "SortDialogTest.TheFilledDialogIsPictured", "sort_records"),
        (value_list_tests, "ValueListDialogs.TheFilledDialogIsPictured", "define_value_lists"),
    ]
    build = os.environ["TESSORY_BUILD_DIR"]
    failures = []
    with GuiSession(build) as gui, tempfile.TemporaryDirectory() as tmp:
        for exe, test, name in cases:
            # The test program writes its picture into the folder it runs in (this one).
            picture = os.path.join(os.getcwd(), name + ".bmp")
            if os.path.exists(picture):
                os.unlink(picture)
            code = gui.run(exe, "--gtest_filter=" + test, timeout=240)
            if code != 0 or not os.path.exists(picture):
                failures.append("%s: exit %d, picture %s" % (test, code,
                                "made" if os.path.exists(picture) else "missing"))
                continue
            png = os.path.join(tmp, name + ".png")
            subprocess.run(["convert", picture, png], check=True)
            baseline = os.path.join(baselines, name + ".png")
            if not os.path.exists(baseline):
                shutil.copy(png, baseline + ".new")
                failures.append("no baseline yet: the picture is at %s.new" % baseline)
                continue
            c = subprocess.run(["compare", "-metric", "AE", baseline, png, "null:"],
                               capture_output=True, text=True)
            differing = c.stderr.strip()
            if differing != "0":
                kept = os.path.join(gui.shots, name + ".png")
                shutil.copy(png, kept)
                failures.append("%s differs from %s in %s pixels (picture %s)"
                                % (name, baseline, differing, kept))
            else:
                print("%s: equals the baseline" % name)
    for f in failures:
        print("FAIL", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
