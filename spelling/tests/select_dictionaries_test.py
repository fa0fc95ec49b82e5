"""The Select Dictionaries tests on a private display twice: with the old-style dialog of
Wine's NT versions, and under a copy of the test that the prefix reports as Windows 98 (the
explorer style with our child template). The shortcut the test made with the system's shell
link object, read with lnkinfo, names the file the dialog took.
usage: select_dictionaries_test.py test.exe"""
import os
import shutil
import subprocess
import sys
import unittest

from tests.gui.harness import GuiSession

EXE = None


class SelectDictionaries(unittest.TestCase):
    def run_tests(self, exe, platform, version=None):
        build = os.environ["TESSORY_BUILD_DIR"]
        os.environ["TESSORY_EXPECT_PLATFORM"] = str(platform)
        with GuiSession(build) as gui:
            if version:
                key = "HKCU\\Software\\Wine\\AppDefaults\\" + os.path.basename(exe)
                gui.run("reg", "add", key, "/v", "Version", "/d", version, "/f", timeout=120)
            return gui.run(exe, timeout=240)

    def test_old_style_and_the_shortcut(self):
        self.assertEqual(self.run_tests(EXE, 2), 0)
        folder = os.path.dirname(EXE)
        info = subprocess.run(["lnkinfo", os.path.join(folder, "select_dictionaries_shortcut.lnk")],
                              capture_output=True, text=True, check=True).stdout
        with open(os.path.join(folder, "select_dictionaries_shortcut.txt")) as f:
            target = f.read()
        local = [line.split(":", 1)[1].strip() for line in info.splitlines()
                 if line.strip().startswith("Local path")]
        self.assertEqual(local, [target])

    def test_explorer_style(self):
        copy = os.path.join(os.path.dirname(EXE), "spelling_select_dictionaries_test98.exe")
        shutil.copyfile(EXE, copy)
        self.assertEqual(self.run_tests(copy, 1, "win98"), 0)


if __name__ == "__main__":
    EXE = sys.argv.pop(1)
    unittest.main()
