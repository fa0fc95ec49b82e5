"""The part bands painted under Wine on a private display (part_window_test.cpp probes them
itself), then the picture against its approved baseline (compare -metric AE -fuzz 2%).
usage: part_window_test.py test.exe baselines_dir"""
import os
import subprocess
import sys

from tests.gui.harness import GuiSession

NAME = "part_bands"


def main():
    program, baselines = sys.argv[1], sys.argv[2]
    bin_dir = os.path.join(os.environ["TESSORY_BUILD_DIR"], "bin")
    shot = os.path.join(bin_dir, NAME + ".bmp")
    if os.path.exists(shot):
        os.remove(shot)
    with GuiSession(os.environ["TESSORY_BUILD_DIR"]) as gui:
        code = gui.run(program, timeout=240)
    if code != 0:
        sys.exit("%s exited with %d" % (os.path.basename(program), code))
    if not os.path.exists(shot):
        sys.exit("no picture %s" % NAME)
    baseline = os.path.join(baselines, NAME + ".png")
    if not os.path.exists(baseline):
        candidate = os.path.join(bin_dir, NAME + ".png")
        subprocess.run(["convert", shot, candidate], check=True)
        sys.exit("no baseline %s yet: the picture is at %s" % (baseline, candidate))
    c = subprocess.run(["compare", "-metric", "AE", "-fuzz", "2%", baseline, shot, "null:"],
                       capture_output=True, text=True)
    if c.stderr.strip() != "0":
        sys.exit("%s: %s pixels differ from the baseline" % (NAME, c.stderr.strip()))
    print("part bands: the probes hold and the picture equals its baseline")


if __name__ == "__main__":
    main()
