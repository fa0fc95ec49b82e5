"""The line drag tracker on real input: xdotool presses, moves and releases the mouse over a
window whose part boundary (the band 195..200, its part from 100 down) the tracker drags.
1 pixel is no drag and 2 pixels are at 100 %, 3 at 200 %; within 25 pixels beyond the limits
the outline stays pinned at the part's top and the drop reports collapsed, farther out it
vanishes and a release cancels; the XOR outline mid-drag equals the approved picture."""
import os
import subprocess
import sys
import time

from tests.gui.harness import IMAGEMAGICK, GuiSession, HarnessError

TITLE = "Tessory Line Drag"


def drag_lines(app):
    if not os.path.exists(app.report):
        return []
    with open(app.report, errors="replace") as f:
        return [l.split() for l in f if l.startswith("drag ")]


def start(gui, exe, zoom):
    report = os.path.join(gui.shots, "line_drag_%s.txt" % zoom)
    if os.path.exists(report):
        os.unlink(report)
    app = gui.start(exe, zoom, report)
    app.report = report
    return app


def row_colours(png, top, height):
    r = subprocess.run([os.path.join(IMAGEMAGICK, "convert"), png, "-crop", "400x%d+0+%d" % (height, top),
                        "+repage", "-format", "%k", "info:"], capture_output=True, text=True)
    return int(r.stdout.strip() or 0)


class Drags:
    def __init__(self, gui, app):
        self.gui, self.app = gui, app

    def press(self, x, y):
        self.before = len(drag_lines(self.app))
        self.gui.xdotool("mousemove", "--sync", str(x), str(y))
        self.gui.xdotool("mousedown", "1")
        time.sleep(0.4)

    def move(self, x, y):
        self.gui.xdotool("mousemove", "--sync", str(x), str(y))
        time.sleep(0.4)

    def release(self):
        self.gui.xdotool("mouseup", "1")
        deadline = time.time() + 20
        while time.time() < deadline:
            lines = drag_lines(self.app)
            if len(lines) > self.before:
                f = lines[-1]
                return {"h": int(f[1]), "v": int(f[2]), "dropped": int(f[4]), "collapsed": int(f[6]),
                        "bottom": int(f[8])}
            time.sleep(0.2)
        raise HarnessError("the drag reported nothing")

    def run(self, *points):
        self.press(*points[0])
        for p in points[1:]:
            self.move(*p)
        return self.release()


def expect(failures, what, got, **wanted):
    for k, v in wanted.items():
        if got[k] != v:
            failures.append("%s: %s is %d, expected %d (%s)" % (what, k, got[k], v, got))


def main():
    baseline = sys.argv[1]
    build = os.environ["TESSORY_BUILD_DIR"]
    bin_dir = os.path.join(build, "bin")
    exe = os.path.join(bin_dir, "line_drag_window.exe")
    close = os.path.join(bin_dir, "close_window.exe")
    failures = []
    with GuiSession(build) as gui:
        app = start(gui, exe, "100")
        win = gui.wait_window(TITLE, proc=app)
        gui.screenshot_drawn("line_drag_start", win)
        d = Drags(gui, app)
        expect(failures, "1 px at 100 %", d.run((100, 198), (100, 199)), v=0, bottom=200)
        expect(failures, "2 px at 100 %", d.run((100, 198), (100, 200)), v=2, bottom=202, dropped=1)

        # Mid-drag: the grey XOR outline 52 pixels down, the boundary drawn where it was.
        d.press(100, 198)
        d.move(100, 230)
        d.move(100, 250)
        shot, differing = gui.screenshot_like("line_drag_outline", win, baseline)
        if row_colours(shot, 247, 1) != 2 or row_colours(shot, 230, 10) != 1:
            failures.append("mid-drag the outline is not a grey frame at 247..252 (%s)" % shot)
        expect(failures, "a drag of 52 px", d.release(), v=52, dropped=1, collapsed=0)

        # 19 px beyond the limit: pinned at the part's top, collapsed.
        d.press(100, 198)
        d.move(100, 150)
        d.move(100, 80)
        pinned = gui.screenshot("line_drag_pinned", win)
        if row_colours(pinned, 96, 6) != 2:
            failures.append("the pinned outline is not at the part's top (%s)" % pinned)
        expect(failures, "pinned 19 px beyond", d.release(), v=-99, bottom=101, dropped=1, collapsed=1)

        # 39 px beyond: gone, and a release there cancels.
        d.press(100, 198)
        d.move(100, 150)
        d.move(100, 60)
        gone = gui.screenshot("line_drag_gone", win)
        if row_colours(gone, 40, 150) != 1:
            failures.append("the outline still shows 39 px beyond the limit (%s)" % gone)
        expect(failures, "released 39 px beyond", d.release(), v=0, dropped=0, collapsed=0)
        gui.close(TITLE, close)
        gui.wait_exit(app)

        app = start(gui, exe, "200")
        win = gui.wait_window(TITLE, proc=app)
        gui.screenshot_drawn("line_drag_200", win)
        d = Drags(gui, app)
        expect(failures, "2 px at 200 %", d.run((100, 198), (100, 200)), v=0, bottom=200)
        expect(failures, "3 px at 200 %", d.run((100, 198), (100, 201)), v=3, bottom=203)
        gui.close(TITLE, close)
        gui.wait_exit(app)
    if differing is None:
        failures.append("no baseline yet: the mid-drag screenshot is at %s.new" % baseline)
    elif differing != "0":
        failures.append("the mid-drag outline differs from the baseline in %s pixels (%s)" % (differing, shot))
    if failures:
        sys.exit("\n".join(failures))
    print("line drag on real input: thresholds, pinning, collapse, cancel and the XOR outline as expected")


if __name__ == "__main__":
    main()
