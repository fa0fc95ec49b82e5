"""Drives a Windows program under Wine on a private Xvfb display.

Usage from a test:
    with GuiSession(build_dir) as gui:
        app = gui.start(exe_path)
        win = gui.wait_window("Title")
        gui.key(win, "alt+f")
        gui.click(win, 20, 30)
        png = gui.screenshot("name")
        gui.close("Title")
        gui.wait_exit(app)

Every wait has a timeout; a timeout, a crash or a non-zero exit raises HarnessError.
A watchdog stands behind every session: a program run with run() that outlives its time,
and any window still on the display when the session ends, is screenshot, named in the
error and closed, and fails the test, so a test never waits on a window it did not open
(a printer's dialog, a message box). Window tests run under Wine prefixes of their own:
register them with tessory_gui_test() in CMake, which hands each test a window slot (ctest's
resource "gui"); a slot is a prefix, and one session at a time holds a prefix.
"""
import fcntl
import os
import shutil
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
WINE_RUN = os.path.join(ROOT, "cmake", "wine-run.sh")
IMAGEMAGICK = "/usr/bin"


class HarnessError(Exception):
    pass


def slot_prefix(build_dir):
    """The Wine prefix of the window slot ctest gave this test ("id:2,slots:1"), or the
    one shared prefix when the test runs outside ctest's allocation."""
    given = os.environ.get("CTEST_RESOURCE_GROUP_0_GUI", "")
    fields = dict(part.split(":", 1) for part in given.split(",") if ":" in part)
    slot = fields.get("id", "")
    name = "wineprefix-gui-" + slot if slot.isdigit() else "wineprefix-gui"
    return os.path.join(build_dir, name)


class GuiSession:
    def __init__(self, build_dir, width=1024, height=768, depth=24):
        self.build_dir = os.path.abspath(build_dir)
        self.size = (width, height)
        self.depth = depth  # bits per pixel of the display
        self.xvfb = None
        self.display = None
        self.procs = []
        self.last_output = ""  # what the last run() printed
        self.shots = os.path.join(self.build_dir, "screenshots")
        os.makedirs(self.shots, exist_ok=True)
        self.prefix = slot_prefix(self.build_dir)
        self.lock = None
        # Put before every Windows program this session starts (nsenter for a program that
        # runs in a network namespace of its own).
        self.launcher = []

    def __enter__(self):
        # Wine's desktop keeps the display of the session that started its wineserver, so
        # two sessions never share a prefix at once.
        self.lock = open(self.prefix + ".session-lock", "w")
        fcntl.flock(self.lock, fcntl.LOCK_EX)
        r, w = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0",
             "%dx%dx%d" % (self.size + (self.depth,)), "-nolisten", "tcp"],
            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        with os.fdopen(r) as f:
            num = f.readline().strip()
        if not num:
            raise HarnessError("Xvfb did not start")
        self.display = ":" + num
        return self

    def __exit__(self, exc_type, *exc):
        left = self.open_windows() if self.display else []
        for _ in range(10):  # a window of a program that is just ending may still be mapped
            if not left:
                break
            time.sleep(0.3)
            left = self.open_windows()
        if left:
            self.screenshot_quietly("watchdog-left-open")
        for p in self.procs:
            if p.poll() is None:
                p.kill()
                p.wait()
        # End this session's wineserver, so the next session's desktop opens on its display.
        subprocess.run(["wineserver", "-k"], env=self.env(),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()
        if self.lock:
            self.lock.close()
            self.lock = None
        if left and exc_type is None:
            raise HarnessError("watchdog: the test left windows open: %s" % ", ".join(left))
        return False

    def open_windows(self):
        """Titles of the visible, titled windows on the display."""
        r = self.xdotool("search", "--onlyvisible", "--name", ".")
        titles = []
        for ident in r.stdout.split():
            name = self.xdotool("getwindowname", ident).stdout.strip()
            if name:
                titles.append(repr(name))
        return titles

    def screenshot_quietly(self, name):
        try:
            return self.screenshot(name)
        except HarnessError:
            return None

    def env(self):
        e = dict(os.environ)
        e["DISPLAY"] = self.display
        e["TESSORY_BUILD_DIR"] = self.build_dir
        e["TESSORY_WINEPREFIX"] = self.prefix
        e["WINEPREFIX"] = e["TESSORY_WINEPREFIX"]
        return e

    def start(self, exe, *args):
        # Output goes to a file: Wine's helper processes inherit the handles and outlive
        # the program, so a pipe would never see its end.
        log = tempfile.NamedTemporaryFile(prefix="gui-", suffix=".log", dir=self.shots, delete=False)
        p = subprocess.Popen(self.launcher + [WINE_RUN, exe] + list(args), env=self.env(),
                             stdout=log, stderr=subprocess.STDOUT)
        p.log_path = log.name
        log.close()
        self.procs.append(p)
        return p

    def run(self, exe, *args, timeout=60):
        """Runs a Windows program to completion and returns its exit code. When it is
        still running after timeout seconds the watchdog names and screenshots the
        windows it shows, ends it and raises HarnessError."""
        log = tempfile.NamedTemporaryFile(prefix="run-", suffix=".log", dir=self.shots,
                                          delete=False)
        p = subprocess.Popen(self.launcher + [WINE_RUN, exe] + list(args), env=self.env(),
                             stdout=log, stderr=subprocess.STDOUT)
        log.close()
        try:
            code = p.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            shown = self.open_windows()
            shot = self.screenshot_quietly("watchdog-" + os.path.basename(exe))
            p.kill()
            p.wait()
            subprocess.run(["wineserver", "-k"], env=self.env(),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            with open(log.name, errors="replace") as f:
                out = f.read()
            os.unlink(log.name)
            raise HarnessError("watchdog: %s still running after %d s, showing %s (%s)\n%s"
                               % (os.path.basename(exe), timeout, ", ".join(shown) or "nothing",
                                  shot or "no screenshot", out[-4000:]))
        with open(log.name, errors="replace") as f:
            out = f.read()
        os.unlink(log.name)
        self.last_output = out
        if out:
            print(out, end="" if out.endswith("\n") else "\n")
        return code

    def xdotool(self, *args):
        return subprocess.run(["xdotool"] + list(args), env=self.env(),
                              capture_output=True, text=True)

    def wait_window(self, title, timeout=60, proc=None):
        deadline = time.time() + timeout
        while time.time() < deadline:
            r = self.xdotool("search", "--onlyvisible", "--name", "^%s$" % title)
            ids = r.stdout.split()
            if ids:
                return ids[0]
            if proc is not None and proc.poll() is not None:
                raise HarnessError("program ended (code %s) before window %r appeared"
                                   % (proc.returncode, title))
            time.sleep(0.2)
        raise HarnessError("timed out waiting for window %r" % title)

    def key(self, window, *keys):
        self.xdotool("windowfocus", "--sync", window)
        self.xdotool("key", "--window", window, *keys)

    def type_text(self, window, text):
        self.xdotool("windowfocus", "--sync", window)
        self.xdotool("type", "--window", window, "--delay", "20", text)

    def click(self, window, x, y, button=1):
        self.xdotool("mousemove", "--window", window, str(x), str(y))
        self.xdotool("click", str(button))

    def screenshot(self, name, window=None):
        path = os.path.join(self.shots, name + ".png")
        target = window if window else "root"
        r = subprocess.run([os.path.join(IMAGEMAGICK, "import"), "-window", target, path],
                           env=self.env(), capture_output=True, text=True)
        if r.returncode != 0 or not os.path.exists(path):
            raise HarnessError("screenshot failed: " + r.stderr)
        return path

    def screenshot_drawn(self, name, window=None, timeout=20):
        """Screenshots until the picture is no longer one flat colour (the window has
        painted), so a test never judges a window caught before its first paint."""
        deadline = time.time() + timeout
        while True:
            path = self.screenshot(name, window)
            if colour_count(path) > 1 or time.time() >= deadline:
                return path
            time.sleep(0.3)

    def screenshot_like(self, name, window, baseline, timeout=20):
        """Screenshots until the picture equals the approved baseline (ImageMagick's compare,
        pixel for pixel) or the time is up, so a window still painting under load is not
        judged early. Returns the last screenshot and the number of differing pixels; with
        no baseline yet, the screenshot is copied beside it as .new and None is returned."""
        deadline = time.time() + timeout
        while True:
            path = self.screenshot_drawn(name, window, timeout)
            if not os.path.exists(baseline):
                shutil.copy(path, baseline + ".new")
                return path, None
            c = subprocess.run([os.path.join(IMAGEMAGICK, "compare"), "-metric", "AE", baseline,
                                path, "null:"], capture_output=True, text=True)
            differing = c.stderr.strip()
            if differing == "0" or time.time() >= deadline:
                return path, differing
            time.sleep(0.5)

    def close(self, title, close_helper):
        """Posts WM_CLOSE to the window with that title through a Windows helper."""
        code = self.run(close_helper, title)
        if code != 0:
            raise HarnessError("could not close window %r (helper code %d)" % (title, code))

    def wait_exit(self, proc, timeout=30, expect=0):
        try:
            proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            raise HarnessError("program did not exit within %d s" % timeout)
        with open(proc.log_path, errors="replace") as f:
            out = f.read()
        os.unlink(proc.log_path)
        if proc.returncode != expect:
            raise HarnessError("program exited with %d (expected %d): %s"
                               % (proc.returncode, expect, out[-2000:]))
        return proc.returncode


def colour_count(png):
    """Number of distinct colours in an image (1 means blank)."""
    r = subprocess.run([os.path.join(IMAGEMAGICK, "identify"), "-format", "%k", png],
                       capture_output=True, text=True, check=True)
    return int(r.stdout.strip())


def baseline_failure(label, shot, baseline, candidate, fuzz=None):
    """None when the picture shot equals its approved baseline (ImageMagick's compare,
    -metric AE, with fuzz such as "2%" when given); else what is wrong. Without a baseline
    the picture is kept at candidate as a PNG for a person to look at."""
    if not os.path.exists(shot):
        return "no picture %s" % label
    if not os.path.exists(baseline):
        subprocess.run(["convert", shot, candidate], check=True)
        return "no baseline %s yet: the picture is at %s" % (baseline, candidate)
    args = ["compare", "-metric", "AE"] + (["-fuzz", fuzz] if fuzz else []) + [baseline, shot, "null:"]
    differing = subprocess.run(args, capture_output=True, text=True).stderr.strip()
    if differing != "0":
        return "%s: %s pixels differ from the baseline (picture %s)" % (label, differing, shot)
    return None
