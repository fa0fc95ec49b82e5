"""The value-list fields' window test under Wine on a private display, then each saved picture
against its approved baseline with ImageMagick's compare (-metric AE -fuzz 2%).
usage: value_list_fields_test.py test.exe baselines_dir"""
import os
import subprocess
import sys

from tests.gui.harness import GuiSession

PICTURES = ("value_list_check_boxes", "value_list_radio_buttons", "value_list_popup_menu_frame")


def main():
    program, baselines = sys.argv[1], sys.argv[2]
    build = os.environ["TESSORY_BUILD_DIR"]
    bin_dir = os.path.join(build, "bin")
    for name in PICTURES:
        path = os.path.join(bin_dir, name + ".bmp")
        if os.path.exists(path):
            os.remove(path)
    with GuiSession(build) as gui:
        code = gui.run(program, timeout=240)
    if code != 0:
        sys.exit("%s exited with %d" % (os.path.basename(program), code))
    failures = []
    for name in PICTURES:
        shot = os.path.join(bin_dir, name + ".bmp")
        baseline = os.path.join(baselines, name + ".png")
        if not os.path.exists(shot):
            failures.append("no picture %s" % name)
            continue
        if not os.path.exists(baseline):
            candidate = os.path.join(bin_dir, name + ".png")
            subprocess.run(["convert", shot, candidate], check=True)
            failures.append("no baseline %s yet: the picture is at %s" % (baseline, candidate))
            continue
        c = subprocess.run(["compare", "-metric", "AE", "-fuzz", "2%", baseline, shot, "null:"],
                           capture_output=True, text=True)
        differing = c.stderr.strip()
        if differing != "0":
            failures.append("%s: %s pixels differ from the baseline (picture %s)"
                            % (name, differing, shot))
    if failures:
        sys.exit("\n".join(failures))
    print("value-list fields: equal the baselines")


if __name__ == "__main__":
    main()
