"""The labels and envelope layouts New Layout builds from its dialogs under Wine, judged by
the rules on their own: custom labels 3 across, 2.75 by 1 inch, give one label 198 points
wide and a pitch of 72; the first row starts where the paper's top leaves it (the paper's
top mod the pitch, plus the pitch); the label holds (pitch - 2) div the font's line lines,
so the text typed and inserted past them is cut after the last; an envelope's text starts
at (285, 284) snapped and reaches the paper's right edge at 400.
usage: label_layout_model_test.py layout_new_layout_dialogs_win_tests.exe"""
import math
import os
import re
import sys

from tests.gui.harness import GuiSession

INCH = 72
HEADER, BODY = 1, 4
TEXT_OBJECT = 1
LEFT = 1


def snap(v, g):
    if g <= 1:
        return v
    steps = (abs(v) + g // 2) // g
    return -steps * g if v < 0 else steps * g


def cut_to_lines(text, limit):
    lines = text.split("\r")
    return "\r".join(lines[:limit]) if len(lines) > limit else text


def model(case):
    """The parts and the one merge text object the rules give for the dialogs' script."""
    paper_top, paper_right = case["paper"][1], case["paper"][2]
    if case["kind"] == 5:
        across, width_inches, height_inches = 3, 2.75, 1
        width = round(width_inches * INCH) * across // across
        pitch = round(height_inches * INCH)
        r = int(math.fmod(paper_top, pitch)) + pitch
        top = 0 if r == pitch else r
        parts = ([(HEADER, 0, top)] if top > 0 else []) + [(BODY, top, pitch)]
        limit = (pitch - 2) // case["fontline"]
        # Home + Insert, ",", End + Insert, eight Returns, then "." inserted at the end.
        text = cut_to_lines("<<Name>>,<<Monthly Figures>>" + "\r" * 8 + ".", limit)
        return parts, [(TEXT_OBJECT, [0, top, width, top + pitch], LEFT, 1, 1, 0, text)]
    g = case["grid"]
    parts = [(HEADER, 0, 160), (BODY, 160, 240)]
    rect = [snap(285, g), snap(284, g), paper_right, 400]
    return parts, [(TEXT_OBJECT, rect, LEFT, 0, 1, 0, "<<Name>>")]


def parse(output):
    cases, case = [], None
    for line in output.splitlines():
        line = line.rstrip("\r")
        m = re.match(r"layout (\w+) kind (\d+) grid (-?\d+) paper (-?\d+) (-?\d+) (-?\d+) (-?\d+) fontline (\d+)$",
                     line)
        if m:
            case = {"name": m.group(1), "kind": int(m.group(2)), "grid": int(m.group(3)),
                    "paper": [int(m.group(i)) for i in range(4, 8)], "fontline": int(m.group(8)),
                    "parts": [], "objects": []}
            continue
        if case is None:
            continue
        m = re.match(r"part (\d+) (-?\d+) (-?\d+) (-?\d+)$", line)
        if m:
            case["parts"].append((int(m.group(1)), int(m.group(2)), int(m.group(3))))
            continue
        m = re.match(r"object (\d+) (-?\d+) (-?\d+) (-?\d+) (-?\d+) align (\d+) centred (\d) merge (\d) "
                     r"style (\d+) text ?(.*)$", line)
        if m:
            text = m.group(10).replace("\\r", "\r").replace("\\\\", "\\")
            case["objects"].append((int(m.group(1)), [int(m.group(i)) for i in range(2, 6)],
                                    int(m.group(6)), int(m.group(7)), int(m.group(8)), int(m.group(9)),
                                    text))
            continue
        if line.startswith("end "):
            cases.append(case)
            case = None
    return cases


def main():
    exe = sys.argv[1]
    build = os.environ["TESSORY_BUILD_DIR"]
    with GuiSession(build) as gui:
        code = gui.run(exe, "--gtest_filter=NewLayoutDialogs.TheContentsBecomeTheLayoutsMergeText",
                       timeout=240)
        output = gui.last_output
    if code != 0:
        print(output)
        print("the dialogs' test failed (%d)" % code)
        return 1
    cases = parse(output)
    failed = 0
    for case in cases:
        parts, objects = model(case)
        errors = []
        if case["parts"] != parts:
            errors.append("parts %s, model %s" % (case["parts"], parts))
        if case["objects"] != objects:
            errors.append("objects %r, model %r" % (case["objects"], objects))
        print("%-10s %d parts, %d objects: %s" % (case["name"], len(case["parts"]), len(case["objects"]),
                                                 "ok" if not errors else "DIFFERS"))
        for e in errors:
            print("   ", e)
        failed += bool(errors)
    if [c["name"] for c in cases] != ["labels", "envelope"]:
        print("layouts written: %s" % [c["name"] for c in cases])
        return 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
