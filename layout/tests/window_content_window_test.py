"""The window-content test under Wine on a private display, then its pictures judged by
ImageMagick: pixel probes of the margins, the outside area and the page frame, and each
picture against its approved baseline (compare -metric AE -fuzz 2%).
usage: window_content_window_test.py test.exe baselines_dir"""
import os
import subprocess
import sys

from tests.gui.harness import GuiSession

# name -> [(x, y, colour)]: the light-grey margins, the mid-grey outside, the black frame of
# a Layout-mode page and its open bottom.
PROBES = {
    "content_preview": [(3, 200, "#EEEEEE"), (150, 3, "#EEEEEE"), (450, 200, "#888888")],
    "content_layout": [(3, 30, "#EEEEEE"), (8, 30, "#000000"), (297, 31, "#000000"),
                       (150, 8, "#000000"), (150, 57, "#FFFFFF"), (151, 57, "#FFFFFF"),
                       (150, 70, "#888888")],
    "content_access_denied": [(85, 94, "#000000"), (86, 94, "#000000"), (85, 121, "#000000"),
                              (86, 121, "#000000")],
}


def pixel(picture, x, y):
    out = subprocess.run(["convert", picture, "-format", "%%[hex:p{%d,%d}]" % (x, y), "info:"],
                         capture_output=True, text=True, check=True).stdout.strip()
    return "#" + out[:6].upper()


def main():
    program, baselines = sys.argv[1], sys.argv[2]
    bin_dir = os.path.join(os.environ["TESSORY_BUILD_DIR"], "bin")
    for name in PROBES:
        path = os.path.join(bin_dir, name + ".bmp")
        if os.path.exists(path):
            os.remove(path)
    with GuiSession(os.environ["TESSORY_BUILD_DIR"]) as gui:
        code = gui.run(program, timeout=240)
    if code != 0:
        sys.exit("%s exited with %d" % (os.path.basename(program), code))
    failures = []
    for name, probes in PROBES.items():
        shot = os.path.join(bin_dir, name + ".bmp")
        if not os.path.exists(shot):
            failures.append("no picture %s" % name)
            continue
        for x, y, want in probes:
            got = pixel(shot, x, y)
            if got != want:
                failures.append("%s at %d, %d: %s, not %s" % (name, x, y, got, want))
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
    print("window content: the probes hold and the pictures equal their baselines")


if __name__ == "__main__":
    main()
