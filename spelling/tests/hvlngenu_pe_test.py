#!/usr/bin/python3
"""Reads the built HVLNGENU.DLL with Debian's pefile, objdump and icotool (nobody here
wrote them): plain export names and the program's argument counts, the string table,
the message templates, the filter lists' bytes, the version and icon 101.
Usage: hvlngenu_pe_test.py HVLNGENU.DLL hvlngenu.def"""
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest

import pefile

DLL = DEF = None
RT_ICON, RT_STRING, RT_GROUP_ICON, RT_VERSION = 3, 6, 14, 16

# What the program passes (a mismatch would corrupt its stack): entry, 32-bit arguments.
PROGRAM_ARGUMENTS = {"SPInitSpeller": 0, "FreeSpeller": 0, "SP_LoadSpell": 7, "SP_UnloadSpell": 2,
                     "SP_UpdateBallCursor": 2, "SP_FindBadWord": 6, "SP_InitAYT": 1,
                     "SP_DestroyAYT": 1, "SP_FindLastWord": 3, "SP_SpellLastWord": 6,
                     "SP_EditUserDictionary": 8, "SP_OpenSpellDialog": 5,
                     "SP_DoSpellDialog": 8, "SP_CloseSpellDialog": 3, "SP_SpellingOptions": 2,
                     "OpenWordFinder": 3, "WordFinderSynonyms": 4, "CloseWordFinder": 0, "InstallThesaurus": 1,
                     "WordFinderDialog": 9, "UpdateRegistryForDictionary": 0,
                     "SP_InstallDictionaries": 6, "SP_InstallDictionariesEx": 8, "SP_InstallDictionariesExEx": 9,
                     "SP_InstallDictionariesFull": 6}
SERVICES = {"HalvardMessage", "HalvardMessage1", "HalvardMessage2", "HalvardError1", "HalvardError2",
            "LoadHalvardString", "FindHalvardFile", "ML_GetHalvardProfileString", "ML_GetHalvardProfileInt",
            "ML_WriteHalvardProfileString", "ML_GetHalvardDir", "SP_HFIsFileInPath", "HFIsFile", "FileExists",
            "HSetProp", "HGetProp", "HRemoveProp", "SPCenterWindow", "CenterHookProc", "ChooseDirHookProc",
            "SPInitSpellerWithBrush", "ShowSpellerError", "UserDlgProc", "SpellingDlgProc", "OptionsDlgProc",
            "WFDlgProc", "WFLWDlgProc", "MyEditProc", "MyStatProc", "InstallDictHookProc"}
# Copied by hand.
STRINGS = {5201: "Internal speller error - SPL01.", 5214: "User Dictionary is read only.",
           5219: "Speller error - SPL19.", 5226: "Entry contains multiple words.",
           5306: "Halvard Error", 5400: "An Error Occurred",
           5407: "The speller is already in use by another application.", 5019: "co",
           5409: "You have modified the user dictionary.  Are you sure you want to cancel?",
           5609: "Select Dictionaries", 5126: "User Directory", 5506: "Con&text <<"}
TEMPLATES = {23: b"Cannot find the HVSPELL.DLL file.", 24: b"%1\n\nThis file already exists.\nReplace existing file?",
             "CM_BAD_APP": b"Error: The file %1\nhas been corrupted. \nPress Cancel to abort the application or OK to continue."}
FILTERS = {
    "MAINDICTFILEEXTLIST": b"Main Dictionary (*.msp)\0*.MSP\0\0",
    "DICTIONARYFILEEXTLIST": b"Main Dictionary (*.msp)\0*.MSP\0User Dictionary (*.usp)\0*.USP\0\0",
    "DICTIONARYFILEEXTLISTEX": b"Main Dictionary (*.msp)\0*.MSP\0User Dictionary (*.usp)\0*.USP\0"
                               b"Thesaurus (*.mth)\0*.MTH\0Hyphenation (*.chy)\0*.CHY\0\0",
    "DICTIONARYFILEEXTLISTEXEX": b"Main Dictionary (*.msp)\0*.MSP\0User Dictionary (*.usp)\0*.USP\0"
                                 b"Thesaurus (*.mth)\0*.MTH\0\0",
    "USERDICTIONARYFILEEXTLIST": b"User Dictionary (*.usp)\0*.USP\0\0",
    "THESAURUSFILEEXTLIST": b"Thesaurus (*.mth)\0*.MTH\0\0",
    "HYPHENATIONFILEEXTLIST": b"Hyphenation (*.chy)\0*.CHY\0\0",
    "IMPORTFILEEXTLIST": b"Text Files (*.txt)\0*.TXT\0All Files (*.*)\0*.*\0\0",
    "EXPORTFILEEXTLIST": b"Text Files (*.txt)\0*.TXT\0All Files (*.*)\0*.*\0\0",
}
DIALOG_CAPTIONS = {"SPELLINGDLG": "Spelling", "OPTIONSDLG": "Spelling Options", "OPTIONSOLDDLG": "Spelling Options",
                   "USERDLG": "User Dictionary", "INSTALLDLG": "Select Dictionaries",
                   "CHOOSEDIRDLG": "Choose Directory", 2000: "Word Finder\u00ae Thesaurus", 2001: "LAST WORDS..."}


def key(entry):
    return str(entry.name) if entry.name is not None else entry.id


class LibraryTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(DLL)
        cls.types = {key(t): t for t in cls.pe.DIRECTORY_ENTRY_RESOURCE.entries}

    def data(self, type_key, name_key):
        for n in self.types[type_key].directory.entries:
            if key(n) == name_key:
                lang = n.directory.entries[0]
                self.assertEqual(lang.id, 1033)
                s = lang.data.struct
                return self.pe.get_data(s.OffsetToData, s.Size)
        self.fail(f"no resource {type_key} {name_key}")

    def test_exports_are_plain_names(self):
        names = {e.name.decode() for e in self.pe.DIRECTORY_ENTRY_EXPORT.symbols}
        self.assertEqual(names, set(PROGRAM_ARGUMENTS) | SERVICES)
        out = subprocess.run(["i686-w64-mingw32-objdump", "-p", DLL], capture_output=True, text=True,
                             check=True).stdout
        self.assertNotRegex(out.split("[Ordinal/Name Pointer] Table", 1)[1].split("\n\n")[0], r"[@_]\d|@")

    def test_argument_counts_are_the_programs(self):
        with open(DEF) as f:
            table = dict(re.findall(r"^\s*(\w+)@(\d+)", f.read(), re.M))
        for name, count in PROGRAM_ARGUMENTS.items():
            self.assertEqual(int(table[name]), 4 * count, name)

    def test_strings(self):
        for sid, text in STRINGS.items():
            block = self.data(RT_STRING, sid // 16 + 1)
            at = 0
            for i in range(sid % 16 + 1):
                (n,) = struct.unpack_from("<H", block, at)
                if i == sid % 16:
                    self.assertEqual(block[at + 2:at + 2 + 2 * n].decode("utf-16-le"), text, sid)
                at += 2 + 2 * n

    def test_message_templates_and_filter_lists(self):
        for name, text in TEMPLATES.items():
            self.assertEqual(self.data("HALVARDMSG", name).rstrip(b"\0"), text, name)
        for name, raw in FILTERS.items():
            got = self.data("FILEEXTLIST", name)
            self.assertEqual(got[:len(raw)], raw, name)
            self.assertTrue(got.rstrip(b"\0") + b"\0\0" == raw, name)  # ends in a double NUL
        self.assertEqual(self.data("WORDLIST", "USERWORDS")[:15], b"Tessory\0Plexa\0\0")
        # Checking as you type builds its table from these two: the breaks, and the period
        # that stays inside a word.
        self.assertEqual(self.data("BREAKCHARS", "BREAKCHARS"), b" ;.,\n\r\xa0\t\0")
        self.assertEqual(self.data("ABBREVCHAR", "ABBREVCHAR"), b".")
        self.assertEqual(self.data(10, 92)[:8], struct.pack("<4H", 3, 0, 1, 1))

    def test_dialog_captions(self):
        for name, caption in DIALOG_CAPTIONS.items():
            raw = self.data(5, name)
            (style,) = struct.unpack_from("<I", raw, 0)
            at = 18
            for _ in range(2):  # menu, class: none
                self.assertEqual(struct.unpack_from("<H", raw, at)[0], 0)
                at += 2
            end = raw.index(b"\0\0", at)
            end += (end - at) % 2
            self.assertEqual(raw[at:end].decode("utf-16-le"), caption, name)
        self.assertIn("INSTALL95DLG", {key(n) for n in self.types[5].directory.entries})

    def test_version(self):
        vs = self.pe.VS_FIXEDFILEINFO[0]
        self.assertEqual((vs.FileVersionMS, vs.FileVersionLS), ((3 << 16) | 0, (0 << 16) | 1))
        info = {}
        for fi in self.pe.FileInfo[0]:
            for st in getattr(fi, "StringTable", []):
                info.update({k.decode(): v.decode() for k, v in st.entries.items()})
        self.assertEqual(info["FileVersion"], "3.14")
        self.assertEqual(info["FileDescription"], "Spell checker")

    def test_icon_101(self):
        group = self.data(RT_GROUP_ICON, 101)
        _, _, count = struct.unpack_from("<HHH", group, 0)
        self.assertEqual(count, 1)
        w, h, colours, _, planes, bits, size, image_id = struct.unpack_from("<BBBBHHIH", group, 6)
        image = self.data(RT_ICON, image_id)
        ico = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", w, h, colours, 0, planes, bits, len(image), 22)
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "icon101.ico")
            with open(path, "wb") as f:
                f.write(ico + image)
            listed = subprocess.run(["icotool", "-l", path], capture_output=True, text=True, check=True).stdout
        self.assertIn("--width=32 --height=32 --bit-depth=4 --palette-size=16", listed)


if __name__ == "__main__":
    DLL, DEF = sys.argv.pop(1), sys.argv.pop(1)
    unittest.main()
