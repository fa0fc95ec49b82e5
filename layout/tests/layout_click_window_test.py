"""Layout mode's presses on real input: xdotool clicks, drags and double-clicks in a window
whose layout holds two rectangles (0 and 1) and a text object (2). A click selects, Shift
adds, a drag moves the selection by the dragged distance, empty space clears, a marquee
takes what it encloses, a handle resizes, and only a quick second click on the same object
opens it.
usage: layout_click_window_test.py test.exe"""
import os
import sys
import time

from tests.gui.harness import GuiSession, HarnessError

TITLE = "Tessory Layout Clicks"


def presses(report):
    if not os.path.exists(report):
        return []
    with open(report, errors="replace") as f:
        return [l.split() for l in f if l.startswith("press ")]


def parse(fields):
    # press sel <s> r0 <rect> r1 <rect> r2 <rect> opened <n>
    rect = lambda s: tuple(int(v) for v in s.split(","))
    sel = [] if fields[2] == "-" else [int(v) for v in fields[2].split(",")]
    return {"sel": sel, "r0": rect(fields[4]), "r1": rect(fields[6]), "r2": rect(fields[8]),
            "opened": int(fields[10])}


class Mouse:
    def __init__(self, gui, report):
        self.gui, self.report = gui, report

    def wait(self, count):
        deadline = time.time() + 20
        while time.time() < deadline:
            lines = presses(self.report)
            if len(lines) >= count:
                return parse(lines[count - 1])
            time.sleep(0.2)
        raise HarnessError("press %d reported nothing" % count)

    def press(self, at, to=None, keys=()):
        count = len(presses(self.report)) + 1
        for k in keys:
            self.gui.xdotool("keydown", k)
        self.gui.xdotool("mousemove", "--sync", str(at[0]), str(at[1]))
        self.gui.xdotool("mousedown", "1")
        time.sleep(0.3)
        if to:
            mid = ((at[0] + to[0]) // 2, (at[1] + to[1]) // 2)
            for p in (mid, to):
                self.gui.xdotool("mousemove", "--sync", str(p[0]), str(p[1]))
                time.sleep(0.3)
        self.gui.xdotool("mouseup", "1")
        got = self.wait(count)
        for k in keys:
            self.gui.xdotool("keyup", k)
        return got

    def double(self, at, delay_ms):
        count = len(presses(self.report)) + 2
        self.gui.xdotool("mousemove", "--sync", str(at[0]), str(at[1]))
        self.gui.xdotool("click", "--repeat", "2", "--delay", str(delay_ms), "1")
        return self.wait(count)


def main():
    program = sys.argv[1]
    build = os.environ["TESSORY_BUILD_DIR"]
    close = os.path.join(build, "bin", "close_window.exe")
    failures = []

    def expect(what, got, **wanted):
        for k, v in wanted.items():
            if got[k] != v:
                failures.append("%s: %s is %s, expected %s (%s)" % (what, k, got[k], v, got))

    with GuiSession(build) as gui:
        report = os.path.join(gui.shots, "layout_clicks.txt")
        if os.path.exists(report):
            os.unlink(report)
        app = gui.start(program, report)
        win = gui.wait_window(TITLE, proc=app)
        gui.screenshot_drawn("layout_clicks_start", win)
        m = Mouse(gui, report)
        expect("a click on the first", m.press((150, 120)), sel=[0])
        expect("shift adds the second", m.press((350, 120), keys=("shift",)), sel=[0, 1])
        expect("a drag moves both", m.press((150, 120), (180, 140)), sel=[0, 1],
               r0=(130, 120, 230, 170), r1=(330, 120, 430, 170))
        expect("empty space clears", m.press((520, 360)), sel=[])
        expect("a marquee takes the text", m.press((90, 240), (210, 310)), sel=[2])
        expect("a click selects the first alone", m.press((180, 140)), sel=[0])
        expect("its bottom-right handle resizes it", m.press((230, 170), (260, 190)), sel=[0],
               r0=(130, 120, 260, 190), r1=(330, 120, 430, 170))
        expect("a quick double-click opens the text", m.double((150, 275), 100), sel=[2], opened=1)
        m.press((520, 360))
        expect("two slow clicks do not", m.double((150, 275), 1500), sel=[2], opened=0)
        gui.screenshot("layout_clicks_end", win)
        gui.close(TITLE, close)
        gui.wait_exit(app)
    if failures:
        sys.exit("\n".join(failures))
    print("layout presses on real input: select, shift, move, clear, marquee, resize and double-click as expected")


if __name__ == "__main__":
    main()
