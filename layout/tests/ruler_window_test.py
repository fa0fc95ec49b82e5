"""The rulers' window test under Wine on a private display (it probes the ticks itself), then
each picture against its approved baseline (ImageMagick's compare -metric AE -fuzz 2%).
usage: ruler_window_test.py test.exe baselines_dir"""
import os
import subprocess
import sys

from tests.gui.harness import GuiSession

PICTURES = ["rulers_100", "rulers_200"]


def main():
    program, baselines = sys.argv[1], sys.argv[2]
    bin_dir = os.path.join(os.environ["TESSORY_BUILD_DIR"], "bin")
    for name in PICTURES:
        path = os.path.join(bin_dir, name + ".bmp")
        if os.path.exists(path):
            os.remove(path)
    with GuiSession(os.environ["TESSORY_BUILD_DIR"]) as gui:
        code = gui.run(program, timeout=240)
    if code != 0:
        sys.exit("%s exited with %d" % (os.path.basename(program), code))
    failures = []
    for name in PICTURES:
        shot = os.path.join(bin_dir, name + ".bmp")
        if not os.path.exists(shot):
            failures.append("no picture %s" % name)
            continue
        baseline = os.path.join(baselines, name + ".png")
        if not os.path.exists(baseline):
            candidate = os.path.join(bin_dir, name + ".png")
            subprocess.run(["convert", shot, candidate], check=True)
            failures.append("no baseline %s yet: the picture is at %s" % (baseline, candidate))
            continue
        c = subprocess.run(["compare", "-metric", "AE", "-fuzz", "2%", baseline, shot, "null:"],
                           capture_output=True, text=True)
        if c.stderr.strip() != "0":
            failures.append("%s: %s pixels differ from the baseline" % (name, c.stderr.strip()))
    if failures:
        sys.exit("\n".join(failures))
    print("rulers: the ticks lie where the rules put them and the pictures equal their baselines")


if __name__ == "__main__":
    main()
