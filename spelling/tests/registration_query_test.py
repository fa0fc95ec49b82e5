"""The dictionary types registered over a registry without any of our keys, read back with
Wine's own registry tool: every extension names its program identifier, and each of those
has its description and the library's icon, "...\\HVLNGENU.dll,-101". The keys are removed
before and after, in the build's prefix, where the registration test also runs (never both
at once).
usage: registration_query_test.py spelling_registration_test.exe"""
import os
import subprocess
import sys
import unittest

EXE = None
WINE_RUN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake", "wine-run.sh")
TYPES = {".msp": ("Halvard.MainDictionary", "Halvard Main Dictionary"),
         ".usp": ("Halvard.UserDictionary", "Halvard User Dictionary"),
         ".mth": ("Halvard.Thesaurus", "Halvard Thesaurus"),
         ".chy": ("Halvard.Hyphenation", "Halvard Hyphenation")}


def reg(*args):
    return subprocess.run([WINE_RUN, "reg"] + list(args), capture_output=True, timeout=120)


def default_value(key):
    """The key's default value as `reg query KEY /ve` prints it; None when there is none."""
    done = reg("query", "HKCR\\" + key, "/ve")
    if done.returncode != 0:
        return None
    for line in done.stdout.decode("cp1252").splitlines():
        parts = line.strip().split(None, 2)
        if len(parts) == 3 and parts[1] == "REG_SZ":
            return parts[2]
    return None


def forget_ours():
    for extension, (prog_id, _) in TYPES.items():
        for key in (extension, prog_id):
            reg("delete", "HKCR\\" + key, "/f")


class FreshRegistry(unittest.TestCase):
    def test_every_type_is_registered(self):
        forget_ours()
        try:
            for extension, (prog_id, _) in TYPES.items():
                self.assertIsNone(default_value(extension))
                self.assertIsNone(default_value(prog_id))
            env = dict(os.environ, TESSORY_KEEP_REGISTRATION="1")
            done = subprocess.run([WINE_RUN, EXE, "--gtest_filter=Registration.AFreshRegistryGetsEveryType"],
                                  env=env, capture_output=True, timeout=240)
            self.assertEqual(done.returncode, 0, done.stdout.decode(errors="replace"))
            library = "Z:" + os.path.join(os.path.dirname(os.path.abspath(EXE)), "HVLNGENU.dll").replace("/", "\\")
            for extension, (prog_id, description) in TYPES.items():
                self.assertEqual(default_value(extension), prog_id)
                self.assertEqual(default_value(prog_id), description)
                self.assertEqual((default_value(prog_id + "\\DefaultIcon") or "").lower(),
                                 (library + ",-101").lower(), prog_id)
        finally:
            forget_ours()


if __name__ == "__main__":
    EXE = sys.argv.pop(1)
    unittest.main()
