"""The value-list fields' window test under Wine on a private display, then each saved picture
against its approved baseline with ImageMagick's compare (-metric AE -fuzz 2%).
usage: value_list_fields_test.py test.exe baselines_dir"""
import os
import sys

from tests.gui.harness import GuiSession, baseline_failure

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
        failure = baseline_failure(name, os.path.join(bin_dir, name + ".bmp"),
                                   os.path.join(baselines, name + ".png"),
                                   os.path.join(bin_dir, name + ".png"), fuzz="2%")
        if failure:
            failures.append(failure)
    if failures:
        sys.exit("\n".join(failures))
    print("value-list fields: equal the baselines")


if __name__ == "__main__":
    main()
