"""Shared helpers of the window tests that start the program itself (ZTDB30.exe)."""
import os
import subprocess
import time

from tests.gui.harness import WINE_RUN, HarnessError

FRAME_CLASS = "ZTDB3APP"
TITLE = "Tessory Dex"
# A program started without a document asks for one with this dialog.
START_DIALOG = "Open New or Existing File"


class Program:
    def __init__(self, gui, build):
        self.gui = gui
        self.bin = os.path.join(build, "bin")
        self.exe = os.path.join(self.bin, "ZTDB30.exe")
        self.prefix = gui.env()["WINEPREFIX"]
        self.ini = os.path.join(self.prefix, "drive_c", "windows", "HALVARD.INI")

    def wine(self, *args, cwd=None, timeout=120):
        """Runs a Windows program to its end; (exit code, output)."""
        r = subprocess.run(self.gui.launcher + [WINE_RUN] + list(args), env=self.gui.env(), cwd=cwd,
                           capture_output=True, text=True, errors="replace", timeout=timeout)
        return r.returncode, r.stdout

    def probe(self):
        """Facts about the running frame, or None when there is none."""
        code, out = self.wine(os.path.join(self.bin, "window_probe.exe"), FRAME_CLASS)
        if code != 0:
            return None
        facts = {"menu": [], "child": []}
        for line in out.splitlines():
            key, _, value = line.strip().partition(" ")
            if key in ("menu", "child"):
                facts[key].append(value)
            elif key:
                facts[key] = value
        return facts

    def start(self, *args, keep_start_dialog=False):
        """Starts the program; started without a document it asks for one, and unless the
        test keeps that dialog it is cancelled, as the user would."""
        app = self.gui.start(self.exe, *args)
        self.gui.wait_window(TITLE, proc=app, timeout=90)
        if not args and not keep_start_dialog:
            self.cancel_start_dialog(app)
        return app

    def cancel_start_dialog(self, app):
        self.gui.wait_window(START_DIALOG, proc=app, timeout=90)
        close = os.path.join(self.bin, "close_window.exe")
        wait_until(lambda: self.wine(close, START_DIALOG)[0] != 0, timeout=60,
                   what="the start-up dialog to close")

    def quit(self, app):
        self.gui.close(TITLE, os.path.join(self.bin, "close_window.exe"))
        self.gui.wait_exit(app)

    def quit_after_work(self, app, attempts=6, each=10):
        """Quits a program that may still be busy with long work (an import, an export): a
        close that arrives while the work runs is not taken, so it is sent again until the
        program goes."""
        close = os.path.join(self.bin, "close_window.exe")
        for _ in range(attempts):
            try:
                self.gui.close(TITLE, close)
            except HarnessError:
                pass
            deadline = time.time() + each
            while time.time() < deadline and app.poll() is None:
                time.sleep(0.3)
            if app.poll() is not None:
                break
        self.gui.wait_exit(app, timeout=5)

    def reset_ini(self, **values):
        """HALVARD.INI with only the given keys of "3.0 Preferences" (crudini writes them)."""
        if os.path.exists(self.ini):
            os.unlink(self.ini)
        for key, value in values.items():
            crudini("--set", self.ini, "3.0 Preferences", key.replace("_", " "), value)

    def ini_value(self, key):
        if not os.path.exists(self.ini):
            return ""
        r = subprocess.run(["crudini", "--get", self.ini, "3.0 Preferences", key],
                           capture_output=True, text=True)
        return r.stdout.strip() if r.returncode == 0 else ""


class Checks:
    """Collects the outcome of each check and prints it as it goes."""

    def __init__(self):
        self.failures = []

    def __call__(self, ok, what):
        print(("ok   " if ok else "FAIL ") + what)
        if not ok:
            self.failures.append(what)


def crudini(*args):
    r = subprocess.run(["crudini"] + list(args), capture_output=True, text=True)
    if r.returncode != 0:
        raise HarnessError("crudini %s: %s" % (" ".join(args), r.stderr))
    return r.stdout


def xwininfo_geometry(gui, title):
    """(x, y, width, height) of the X window with that name."""
    r = subprocess.run(["xwininfo", "-name", title], env=gui.env(), capture_output=True,
                       text=True)
    facts = {}
    for line in r.stdout.splitlines():
        key, _, value = line.strip().partition(":")
        facts[key.strip()] = value.strip()
    return (int(facts["Absolute upper-left X"]), int(facts["Absolute upper-left Y"]),
            int(facts["Width"]), int(facts["Height"]))


def wait_until(predicate, timeout=20, what="condition"):
    deadline = time.time() + timeout
    while time.time() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.3)
    raise HarnessError("timed out waiting for " + what)
