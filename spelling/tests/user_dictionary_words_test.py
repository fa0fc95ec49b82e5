"""The words of the British list that the American one lacks (comm, iconv to code page 1252)
are imported through the User Dictionary dialog into an empty dictionary under Wine and
exported again: the export is that input (sort -u, comm), less the words the main
dictionary already knows through letter case, one word a line ended by CR LF. Cancel after
adds and removes leaves the dictionary file as it was (cmp, filecmp).
usage: user_dictionary_words_test.py test.exe"""
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from tests.gui.harness import GuiSession

EXE = None
WINE_REG = "reg"
BRITISH = "/usr/share/dict/british-english"
AMERICAN = "/usr/share/dict/american-english"


def sh(command, **kw):
    return subprocess.run(["bash", "-c", command], check=True, capture_output=True,
                          env=dict(os.environ, LC_ALL="C"), **kw).stdout


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class ImportExport(unittest.TestCase):
    def test_the_words_come_back(self):
        self.round_trip(EXE, platform=2)

    def test_the_explorer_style_dialogs_of_a_windows_95_system(self):
        # A copy of the test under its own name, which the prefix reports as Windows 98.
        copy = os.path.join(os.path.dirname(EXE), "spelling_user_dictionary_test98.exe")
        shutil.copyfile(EXE, copy)
        self.round_trip(copy, platform=1, version="win98")

    def test_cancel_leaves_the_dictionary_byte_identical(self):
        # The Cancel test leaves copies: the dictionary before, and after Cancel with the
        # dialog's own session and with the host's; cmp and filecmp judge them.
        build = os.environ["TESSORY_BUILD_DIR"]
        with tempfile.TemporaryDirectory(dir=build) as kept:
            os.environ["TESSORY_KEEP_DICTIONARIES"] = windows_path(kept)
            try:
                with GuiSession(build) as gui:
                    code = gui.run(EXE, "--gtest_filter=*CancelPutsTheFileBackWithEitherSession", timeout=240)
            finally:
                del os.environ["TESSORY_KEEP_DICTIONARIES"]
            self.assertEqual(code, 0)
            before = os.path.join(kept, "before.usp")
            self.assertGreater(os.path.getsize(before), 12)  # two words in it
            for after in ("own_session.usp", "host_session.usp"):
                after = os.path.join(kept, after)
                self.assertEqual(subprocess.run(["cmp", before, after]).returncode, 0, after)
                self.assertTrue(filecmp.cmp(before, after, shallow=False), after)

    def round_trip(self, exe, platform, version=None):
        build = os.environ["TESSORY_BUILD_DIR"]
        with tempfile.TemporaryDirectory(dir=build) as scratch:
            words_in = os.path.join(scratch, "british_only.txt")
            words_out = os.path.join(scratch, "exported.txt")
            sh(f"comm -23 <(sort -u {BRITISH}) <(sort -u {AMERICAN}) | iconv -f UTF-8 -t CP1252 > {words_in}")
            self.assertGreater(os.path.getsize(words_in), 1000)
            os.environ["TESSORY_IMPORT_WORDS"] = windows_path(words_in)
            os.environ["TESSORY_EXPORT_WORDS"] = windows_path(words_out)
            with GuiSession(build) as gui:
                if version:
                    key = "HKCU\\Software\\Wine\\AppDefaults\\" + os.path.basename(exe)
                    gui.run(WINE_REG, "add", key, "/v", "Version", "/d", version, "/f", timeout=120)
                os.environ["TESSORY_EXPECT_PLATFORM"] = str(platform)
                code = gui.run(exe, "--gtest_filter=*AWordListImportedIsExportedAgain", timeout=240)
            self.assertEqual(code, 0)
            raw = open(words_out, "rb").read()
            self.assertTrue(raw.endswith(b"\r\n"))
            self.assertNotIn(b"\n", raw.replace(b"\r\n", b""))
            lines = raw.decode("cp1252").split("\r\n")[:-1]
            self.assertEqual(len(lines), len(set(lines)))
            with open(words_out + ".lf", "wb") as f:
                f.write(raw.replace(b"\r\n", b"\n"))
            only_out = sh(f"comm -13 <(sort -u {words_in}) <(sort -u {words_out}.lf)")
            self.assertEqual(only_out, b"")
            missing = sh(f"comm -23 <(sort -u {words_in}) <(sort -u {words_out}.lf)").decode("cp1252").split()
            american = {w.lower() for w in open(AMERICAN, encoding="utf-8").read().split()}
            unexplained = [w for w in missing if w.lower() not in american]
            self.assertEqual(unexplained, [])
            self.assertLess(len(missing), len(lines) // 10)


if __name__ == "__main__":
    EXE = sys.argv.pop(1)
    unittest.main()
