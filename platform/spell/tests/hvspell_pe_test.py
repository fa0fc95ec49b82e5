#!/usr/bin/python3
"""Reads the built hvspell.dll with Debian's pefile and objdump: the sixteen entries
exported under their plain names, nothing else."""
import subprocess
import sys
import unittest

import pefile

DLL = sys.argv.pop(1) if len(sys.argv) > 1 else "hvspell.dll"
ENTRIES = {
    "OpenMainDictionary", "CloseMainDictionary", "OpenUserDictionary", "CloseUserDictionary",
    "SpellTextBlock", "GetFirstAlternate", "GetNextAlternate", "SpellWord",
    "VerifyMainDictionary", "VerifyUserDictionary", "GetUserWord", "AddUserWord",
    "DeleteUserWord", "CreateUserDictionary", "SetSpellerCharMap", "GetDictLanguage",
}


class ExportsTest(unittest.TestCase):
    def test_pefile_sees_the_plain_names(self):
        pe = pefile.PE(DLL)
        names = {e.name.decode() for e in pe.DIRECTORY_ENTRY_EXPORT.symbols if e.name}
        self.assertEqual(names, ENTRIES)

    def test_objdump_agrees(self):
        out = subprocess.run(["i686-w64-mingw32-objdump", "-p", DLL], capture_output=True,
                             text=True, check=True).stdout
        table = out.split("[Ordinal/Name Pointer] Table", 1)[1].split("\n\n", 1)[0]
        names = {line.split()[-1] for line in table.strip().splitlines()}
        self.assertEqual(names, ENTRIES)


if __name__ == "__main__":
    unittest.main()
