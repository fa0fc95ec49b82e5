"""The renderer's window test under Wine on a private display, then each saved window picture
against its approved baseline with ImageMagick's compare (-metric AE -fuzz 2%).
usage: renderer_window_test.py test.exe baselines_dir"""
import os
import sys

from tests.gui.harness import GuiSession, baseline_failure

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
        name = "renderer_window_%d" % zoom
        failure = baseline_failure("at %d %%" % zoom, os.path.join(bin_dir, name + ".bmp"),
                                   os.path.join(baselines, name + ".png"),
                                   os.path.join(bin_dir, name + ".png"), fuzz="2%")
        if failure:
            failures.append(failure)
    if failures:
        sys.exit("\n".join(failures))
    print("renderer window: equals the baselines at 50, 100 and 200 %")


if __name__ == "__main__":
    main()
