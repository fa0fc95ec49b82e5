"""The status area's window test under Wine on a private display, then its pictures in
Browse, Find, Preview and Layout (with its format panel) against the approved baselines (ImageMagick's compare -metric AE).
usage: status_area_screens.py test.exe baselines_dir"""
import os
import sys

from tests.gui.harness import GuiSession, baseline_failure

SHOTS = ("status_area_browse", "status_area_find", "status_area_preview", "status_area_layout",
         "status_area_layout_format")


def main():
    program, baselines = sys.argv[1], sys.argv[2]
    build = os.environ["TESSORY_BUILD_DIR"]
    shots_dir = os.path.join(build, "screenshots")
    os.makedirs(shots_dir, exist_ok=True)
    for name in SHOTS:
        path = os.path.join(shots_dir, name + ".bmp")
        if os.path.exists(path):
            os.remove(path)
    os.environ["TESSORY_SCREENSHOT_DIR"] = "Z:" + shots_dir
    os.environ["TESSORY_REQUIRE_DISPLAY"] = "1"
    with GuiSession(build) as gui:
        code = gui.run(program, timeout=240)
    if code != 0:
        sys.exit("%s exited with %d" % (os.path.basename(program), code))
    failures = []
    for name in SHOTS:
        failure = baseline_failure(name, os.path.join(shots_dir, name + ".bmp"),
                                   os.path.join(baselines, name + ".png"),
                                   os.path.join(shots_dir, name + ".png"))
        if failure:
            failures.append(failure)
    if failures:
        sys.exit("\n".join(failures))
    print("status area: Browse, Find, Preview and Layout equal their baselines")


if __name__ == "__main__":
    main()
