"""Proves both watchdogs: the in-process one (a test waiting on a message box, a test
leaving a window open) and the harness's (a program past its time, a window left on the
display). Each must close what was left, name it and fail, long before any test timeout."""
import os
import sys

from tests.gui.harness import GuiSession, HarnessError


def expect_harness_error(action, *needles):
    try:
        action()
    except HarnessError as e:
        for needle in needles:
            assert needle in str(e), "%r not in %s" % (needle, e)
        return
    raise AssertionError("no HarnessError")


def main():
    build = os.environ["TESSORY_BUILD_DIR"]
    bin_dir = os.path.join(build, "bin")
    os.environ["TESSORY_WINDOW_WATCHDOG_SECONDS"] = "3"

    with GuiSession(build) as gui:
        code = gui.run(os.path.join(bin_dir, "watchdog_probe.exe"), timeout=120)
        out = gui.last_output
        assert code == 1, "probe exited with %d:\n%s" % (code, out)
        for needle in ('Probe.WaitsOnAMessageBox still running after 3 s: closing '
                       '"Watchdog probe box"',
                       'Probe.LeavesAWindowOpen left a window open: closing '
                       '"Watchdog probe window"',
                       "FAILED: the window watchdog closed windows"):
            assert needle in out, "%r not in the probe's output:\n%s" % (needle, out)

    with GuiSession(build) as gui:
        window = os.path.join(bin_dir, "harness_window.exe")
        expect_harness_error(lambda: gui.run(window, timeout=15),
                             "still running after 15 s", "'Tessory Harness Window'")

    def leave_open():
        with GuiSession(build) as gui:
            gui.start(os.path.join(bin_dir, "harness_window.exe"))
            gui.wait_window("Tessory Harness Window")

    expect_harness_error(leave_open, "left windows open", "'Tessory Harness Window'")
    print("window watchdog test: 3 passed, 0 failed")


if __name__ == "__main__":
    main()
