"""The running program's menu bar and commands: the menus open, Tab closes an open menu
(told from a key the menu ignores),
Ctrl+Q ends the program with 0 and keeps the frame's placement, and a hand-over message
that carries nothing (whatever its lParam) does nothing."""
import os
import re
import sys
import time

from tests.gui.harness import GuiSession, colour_count
from tests.gui.program_checks import Checks, Program, TITLE, wait_until

check = Checks()


def hand_over_with_nothing(gui, prog):
    # Any process can post the message: its lParam must not be read as a pointer.
    code = gui.run(os.path.join(prog.bin, "post_message.exe"), "ZTDB3APP", "0x5F4", "0",
                   "0x12345678")
    check(code == 0, "the message reached the frame (%d)" % code)
    time.sleep(1)
    check(prog.probe() is not None, "the program still runs")
    check(prog.ini_value("File Dropped") == "", "nothing handed over")


def spelling_menu(gui, window):
    gui.key(window, "alt+e")
    time.sleep(0.5)
    gui.key(window, "n")
    time.sleep(0.5)
    shot = gui.screenshot("program_edit_spelling")
    check(colour_count(shot) > 2, "Edit > Spelling shown (%s)" % shot)
    for _ in range(3):  # the submenu, the menu, the bar's highlight
        gui.key(window, "Escape")
        time.sleep(0.3)


def in_menu(prog):
    """"0" out of the menus, "1" the bar selected, "2" a menu open."""
    facts = prog.probe() or {}
    if facts.get("menupopup") == "1":
        return "2"
    return facts.get("menumode")


def tab_closes_menu(gui, prog, window):
    # Controls: one Escape closes the File menu but leaves the bar selected; a key the menu
    # does not know (F12) leaves the menu open.
    gui.key(window, "alt+f")
    time.sleep(0.7)
    check(in_menu(prog) == "2", "the File menu is open (%s)" % in_menu(prog))
    gui.key(window, "F12")
    time.sleep(0.7)
    check(in_menu(prog) == "2", "F12 leaves it open (%s)" % in_menu(prog))
    gui.key(window, "Escape")
    time.sleep(0.7)
    check(in_menu(prog) == "1", "one Escape leaves the bar selected (%s)" % in_menu(prog))
    gui.key(window, "Escape")
    time.sleep(0.7)
    check(in_menu(prog) == "0", "a second Escape leaves the bar (%s)" % in_menu(prog))
    # Tab in the open menu: the frame closes it with an Escape of its own, so the bar is
    # left selected as after one Escape.
    gui.key(window, "alt+f")
    time.sleep(0.7)
    check(in_menu(prog) == "2", "the File menu is open again (%s)" % in_menu(prog))
    gui.key(window, "Tab")
    time.sleep(1.0)
    check(in_menu(prog) == "1", "Tab closes the menu (%s)" % in_menu(prog))
    gui.key(window, "Escape")
    time.sleep(0.7)
    check(in_menu(prog) == "0", "and one Escape leaves the bar (%s)" % in_menu(prog))


def main():
    build = os.environ["TESSORY_BUILD_DIR"]
    with GuiSession(build) as gui:
        prog = Program(gui, build)
        prog.reset_ini(Window="20 30 640 480")
        app = prog.start()
        wait_until(prog.probe, what="the frame")
        window = gui.wait_window(TITLE)
        hand_over_with_nothing(gui, prog)
        spelling_menu(gui, window)
        tab_closes_menu(gui, prog, window)
        gui.key(window, "ctrl+q")
        gui.wait_exit(app, timeout=60, expect=0)
        check(True, "Ctrl+Q ends the program with 0")
        placement = prog.ini_value("Window")
        check(re.fullmatch(r"-?\d+ -?\d+ \d+ \d+", placement or "") is not None,
              "the placement is written on exit (%r)" % placement)
    print("program menus test: %d failed" % len(check.failures))
    sys.exit(1 if check.failures else 0)


if __name__ == "__main__":
    main()
