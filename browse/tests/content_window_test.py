"""The content window test under Wine on a private display, then each saved window picture (form
view, list view with the margin bar, a field being edited) against its approved baseline with
ImageMagick's compare (-metric AE -fuzz 2%).
usage: content_window_test.py test.exe baselines_dir"""
import os
import sys

from tests.gui.harness import GuiSession, baseline_failure

PICTURES = ("content_form_view", "content_list_view", "content_field_editing")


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
    print("content window: equals the baselines in form view, list view and while editing")


if __name__ == "__main__":
    main()
