"""A dialog test program under Wine on a private display, then the pictures it saved of its
dialogs against their approved baselines (ImageMagick's compare, -metric AE -fuzz 2%).
usage: dialog_pictures_test.py test.exe baselines_dir picture..."""
import os
import subprocess
import sys

from tests.gui.harness import GuiSession

def main():
    program, baselines, pictures = sys.argv[1], sys.argv[2], sys.argv[3:]
    build = os.environ["TESSORY_BUILD_DIR"]
    shots = {p: os.path.join(build, "bin", p + ".bmp") for p in pictures}
    for shot in shots.values():
        if os.path.exists(shot):
            os.remove(shot)
    with GuiSession(build) as gui:
        code = gui.run(program, timeout=240)
    if code != 0:
        sys.exit("%s exited with %d" % (os.path.basename(program), code))
    failures = []
    for picture, shot in shots.items():
        baseline = os.path.join(baselines, picture + ".png")
        if not os.path.exists(shot):
            failures.append("no picture %s" % picture)
            continue
        if not os.path.exists(baseline):
            failures.append("no baseline %s yet: the picture is at %s" % (baseline, shot))
            continue
        c = subprocess.run(["compare", "-metric", "AE", "-fuzz", "2%", baseline, shot, "null:"],
                           capture_output=True, text=True)
        if c.stderr.strip() != "0":
            failures.append("%s: %s pixels differ from the baseline (picture %s)"
                            % (picture, c.stderr.strip(), shot))
    if failures:
        sys.exit("\n".join(failures))
    print("%s: equal to their baselines" % ", ".join(pictures))


if __name__ == "__main__":
    main()
