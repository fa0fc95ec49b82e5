"""The rectangles of new standard, page and columnar layouts, worked out from the placement
rules on their own and compared with what the build stored.

Runs the layout_new_layout_tests binary (its NewLayoutModel cases), which writes one JSON line
per layout: the fields, the parts and every object. The model below knows only the rules: the
native toolbox's measures (a font of size s is s - s div 4 above the baseline and s div 4 + 1
below, a plain text of n characters n × s div 2 wide), the Size menu, the snap about (0, 0), the pitches, the
widths by type and the wrapping limits.
"""
import json
import os
import subprocess
import sys
import tempfile

SIZES = [6, 8, 9, 10, 12, 14, 18, 24, 36, 48, 72]
TEXT, NUMBER, DATE, TIME, CONTAINER = 1, 2, 3, 4, 5
HEADER, BODY, FOOTER = 1, 4, 7


def ascent(size):
    return size - size // 4


def line_height(size):
    return ascent(size) + size // 4 + 1


def width(text, size):
    return len(text) * size // 2


def label_size(size):
    for entry in range(11, 1, -1):
        if SIZES[entry - 1] < size:
            before = SIZES[entry - 2]
            return size if before < 9 else before
    return size


def snap(v, g):
    if g <= 1:
        return v
    steps = (abs(v) + g // 2) // g
    return -steps * g if v < 0 else steps * g


class Model:
    def __init__(self, case):
        self.case = case
        self.g = case["grid"]
        self.half = self.g // 2
        size = case["size"]
        self.size = size
        self.label_points = label_size(size)
        self.field_height = line_height(size) + 2  # no borders: one unit each side
        self.label_height = line_height(self.label_points) + 2
        self.field_pitch = snap(self.field_height + self.half, self.g)
        self.container_pitch = snap(125 + self.half, self.g)
        self.parts = []
        self.objects = []

    def add_part(self, kind, height):
        self.parts.append([kind, 0, height])
        self.parts.sort(key=lambda p: p[0])
        top = 0
        for p in self.parts:
            p[1] = top
            top += p[2]

    def layout_height(self):
        return sum(p[2] for p in self.parts)

    def body(self):
        for i, p in enumerate(self.parts):
            if p[0] == BODY:
                return i, p[1], p[1] + p[2]
        return None

    def reps_shown(self, field, extent):
        n = min(100, field["reps"])
        return max(1, min(n, 8000 // max(1, extent)))

    def add_label(self, name, h, v, right_aligned):
        w = width(name, self.label_points) + 5
        if right_aligned:
            right = h - 11
            left = right - w
            if left < 0:
                right -= left
                left = 0
            top = v + ascent(self.size) - ascent(self.label_points)
            rect = [left, top, right, top + self.label_height]
        else:
            rect = [h, v, h + w, v + line_height(self.label_points) + 2]
        self.objects.append({"type": 1, "rect": rect, "text": name, "align": 4 if right_aligned else 1})

    def fields_down(self, fields):
        i, top, bottom = self.body()
        y0 = max(top, 0)  # the layout is empty
        h, v = snap(138, self.g), snap(y0 + self.half, self.g)
        total = sum(self.container_pitch if f["type"] == CONTAINER else self.field_pitch for f in fields)
        if total + 3 > bottom - v:
            room = 8000 - self.layout_height()
            fit = (bottom - v + room - 3) // self.field_pitch
            count = min(len(fields), max(fit, 0))
            grow = min(total + 3 - (bottom - v), room)
            if count > 0 and grow > 0:
                self.parts[i][2] += grow
                for p in self.parts[i + 1:]:
                    p[1] += grow
                bottom += grow
        for index, f in enumerate(fields):
            height, w, advance = self.field_height, 73, self.field_pitch
            if f["type"] == TEXT:
                w = 253
            elif f["type"] in (DATE, TIME):
                w = 121
            elif f["type"] == CONTAINER:
                height, w, advance = 125, 253, self.container_pitch
            if f["reps"] > 10:
                w = 73
            h, v = snap(h, self.g), snap(v, self.g)
            if v + height > bottom:
                break
            n = self.reps_shown(f, w) if f["reps"] > 1 else 1
            self.objects.append({"type": 0, "rect": [h, v, h + w * n, v + height], "field": index,
                                 "reps": -n if f["reps"] > 1 else 1})
            self.add_label(f["name"], h, v, True)
            v += advance

    def field_row(self, chosen, v, labels_only):
        limit = self.case["pageRight"] - 10 if self.case["kind"] == 3 else 7990
        h, v = snap(10, self.g), snap(v + self.half, self.g)
        x0 = h
        advance = self.field_pitch
        for index in chosen:
            f = self.case["fields"][index]
            lw = width(f["name"], self.label_points) + 5
            fw = max(lw + 10, 101 if f["type"] == TEXT else 73)
            fw = (fw + 5) // 6 * 6
            if h > x0 and (h + lw > limit or h + fw > limit):
                v += self.field_pitch
                h = x0
            if labels_only:
                self.add_label(f["name"], h, v, False)
            else:
                height = self.field_height
                if self.case["kind"] == 4 and f["type"] == CONTAINER:
                    height = 61
                    advance = max(0, 61 - self.field_height) + self.field_pitch
                self.objects.append({"type": 0, "rect": [h, v, h + fw, v + height], "field": index, "reps": 1})
            h += fw + 1
        return v + advance

    def build(self):
        kind = self.case["kind"]
        fields = self.case["fields"]
        if kind == 1:
            self.add_part(HEADER, 19)
            self.add_part(BODY, 234)
            self.add_part(FOOTER, 18)
            self.fields_down(fields)
        elif kind == 7:
            self.add_part(BODY, 720)
            self.fields_down(fields)
        elif kind in (3, 4):
            v = self.field_row(self.case["chosen"], 36, True) + 5
            y1 = v
            self.add_part(HEADER, v)
            v = self.field_row(self.case["chosen"], v, False)
            self.add_part(BODY, v - y1)
            self.add_part(FOOTER, self.field_pitch)
        return self


def compare(case):
    model = Model(case).build()
    errors = []
    if model.parts != case["parts"]:
        errors.append("parts %s, model %s" % (case["parts"], model.parts))
    got = case["objects"]
    if len(got) != len(model.objects):
        errors.append("%d objects, model %d" % (len(got), len(model.objects)))
    for i, (g, m) in enumerate(zip(got, model.objects)):
        for key, value in m.items():
            if g.get(key) != value:
                errors.append("object %d %s: %s, model %s" % (i, key, g.get(key), value))
                break
        if g["type"] == 1:
            if g["labelSize"] != model.label_points:
                errors.append("object %d label size %d, model %d" % (i, g["labelSize"], model.label_points))
            style = 0x0500 if case["kind"] == 3 else 0x0100
            if g["labelStyle"] != style:
                errors.append("object %d label style %d" % (i, g["labelStyle"]))
    if model.layout_height() > 8000:
        errors.append("the model grew past 8000")
    return errors


def main():
    binary = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as tmp:
        dump = os.path.join(tmp, "layouts.json")
        env = dict(os.environ, NEW_LAYOUT_DUMP=dump)
        run = subprocess.run([binary, "--gtest_filter=Kinds/NewLayoutModel.*"], env=env,
                             cwd=tmp, capture_output=True, text=True)
        if run.returncode != 0:
            print(run.stdout[-4000:], run.stderr[-4000:])
            return 1
        cases = [json.loads(line) for line in open(dump)]
    failed = 0
    for case in cases:
        errors = compare(case)
        print("%-28s %3d objects %s" % (case["name"], len(case["objects"]), "ok" if not errors else "DIFFERS"))
        for e in errors[:10]:
            print("   ", e)
        failed += bool(errors)
    if len(cases) < 8:
        print("only %d layouts were written" % len(cases))
        return 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
