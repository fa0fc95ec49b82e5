"""The Spelling dialog's tests under Wine on a private display, then the picture of the
dialog with its context pane against the approved baseline (ImageMagick's compare,
-metric AE -fuzz 2%).
usage: spell_dialog_display_test.py test.exe baselines_dir"""
import os
import subprocess
import sys

from tests.gui.harness import GuiSession

PICTURE = "spelling_dialog_context"


def main():
    program, baselines = sys.argv[1], sys.argv[2]
    build = os.environ["TESSORY_BUILD_DIR"]
    shot = os.path.join(build, "bin", PICTURE + ".bmp")
    if os.path.exists(shot):
        os.remove(shot)
    with GuiSession(build) as gui:
        code = gui.run(program, timeout=240)
    if code != 0:
        sys.exit("%s exited with %d" % (os.path.basename(program), code))
    baseline = os.path.join(baselines, PICTURE + ".png")
    if not os.path.exists(shot):
        sys.exit("no picture of the dialog")
    c = subprocess.run(["compare", "-metric", "AE", "-fuzz", "2%", baseline, shot, "null:"],
                       capture_output=True, text=True)
    if c.stderr.strip() != "0":
        sys.exit("%s pixels differ from the baseline (picture %s)" % (c.stderr.strip(), shot))
    print("spelling dialog: equals its baseline")


if __name__ == "__main__":
    main()
