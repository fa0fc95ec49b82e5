"""The renderer's window test under Wine on a private display, then each saved window picture
against its approved baseline with ImageMagick's compare (-metric AE -fuzz 2%).
usage: renderer_window_test.py test.exe baselines_dir"""
import os
import shutil
import subprocess
import sys

from tests.gui.harness import GuiSession

ZOOMS = (50, 100, 200)


def main():
    program, baselines = sys.argv[1], sys.argv[2]
    build = os.environ["TESSORY_BUILD_DIR"]
    bin_dir = os.path.join(build, "bin")
    for zoom in ZOOMS:
        path = os.path.join(bin_dir, "renderer_window_%d.bmp" % zoom)
        if os.path.exists(path):
            os.remove(path)
    with GuiSession(build) as gui:
        code = gui.run(program, timeout=240)
    if code != 0:
        sys.exit("%s exited with %d" % (os.path.basename(program), code))
    failures = []
    for zoom in ZOOMS:
        shot = os.path.join(bin_dir, "renderer_window_%d.bmp" % zoom)
        baseline = os.path.join(baselines, "renderer_window_%d.png" % zoom)
        if not os.path.exists(shot):
            failures.append("no picture at %d %%" % zoom)
            continue
        if not os.path.exists(baseline):
            candidate = os.path.join(bin_dir, os.path.basename(baseline))
            subprocess.run(["convert", shot, candidate], check=True)
            failures.append("no baseline %s yet: the picture is at %s" % (baseline, candidate))
            continue
        c = subprocess.run(["compare", "-metric", "AE", "-fuzz", "2%", baseline, shot, "null:"],
                           capture_output=True, text=True)
        differing = c.stderr.strip()
        if differing != "0":
            failures.append("%d %%: %s pixels differ from the baseline (picture %s)"
                            % (zoom, differing, shot))
    if failures:
        sys.exit("\n".join(failures))
    print("renderer window: equals the baselines at 50, 100 and 200 %")


if __name__ == "__main__":
    main()
