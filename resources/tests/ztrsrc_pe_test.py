#!/usr/bin/python3
"""Reads the built ZTRSRC.dll with Debian's pefile (a PE reader nobody here wrote):
the export table, the version resource, the language of every resource, every string
list and every string-table text against the readable tables, and a sample of texts
copied by hand."""
import os
import struct
import sys
import unittest

import pefile

from resources.strings import strings_data

DLL = sys.argv.pop(1) if len(sys.argv) > 1 else "ZTRSRC.dll"
RT_STRING, RT_VERSION = 6, 16

# (list, item, text) copied by hand; texts in code page 1252.
SPOT_ITEMS = [
    (1, 4, b"Sub-summary by ^0 (Leading)"),
    (8, 14, b'There are more ")" than there are "(".'),
    (12, 3, b"\xbb &Move \xbb"),
    (18, 12, b""),
    (22, 4, bytes([15, 27, 28, 29, 32, 34, 35, 43, 46, 47, 51, 52, 53, 62, 65, 66, 67, 71, 73, 76])),
    (25, 4, b"Case ( test1 , result1\xa0[ , test2 , result2 , default\xa0result]... )"),
    (7, 78, bytes(range(77))),
    (58, 8, b"a picture compatible with Tessory Dex for the Macintosh. This format is the best for crossplatform usage"),
    (236, 2, b"Before typing, press Tab, click in a field, or choose the New Record menu command."),
    (300, 12, b'""\tliteral text'),
    (517, 10, b"Step 10 of 10: Deleting Unused Space..."),
    (10046, 9, b"German (\xe4 = a)"),
    (25101, 1, b"Spell-As-You-Type is enabled, but there is no main dictionary installed."),
    (32767, 2, b"&New Request\tCtrl+N"),
]
SPOT_COUNTS = {2: 9, 7: 78, 18: 16, 60: 113, 70: 124, 237: 4, 10046: 30, 32767: 19}
SPOT_STRINGS = {
    2031: "Tessory Dex Runtime 3.0v3",
    2055: "HVLNGENU.DLL",
    5001: "Tessory Dex 3.0 requires Windows NT 3.51 or later in order to run properly. "
          "An older version of Windows NT is installed on your system.",
    14002: "NoMetaSupp = 14010,2",
    15200: "\u00bb &Move \u00bb",
    15203: "Building Font Menu...\n",
}


def resource_data(pe, entry):
    rva, size = entry.data.struct.OffsetToData, entry.data.struct.Size
    return pe.get_data(rva, size)


class LibraryTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(DLL)
        cls.types = {}
        for t in cls.pe.DIRECTORY_ENTRY_RESOURCE.entries:
            key = str(t.name) if t.name is not None else t.id
            cls.types[key] = t

    def lang_entries(self, type_key):
        """(id, language, data) of every resource of one type."""
        out = []
        for r in self.types[type_key].directory.entries:
            for lang in r.directory.entries:
                out.append((r.id, lang.id, resource_data(self.pe, lang)))
        return out

    def lists(self):
        return {rid: data for rid, _, data in self.lang_entries("STR_")}

    def test_export_table(self):
        exports = self.pe.DIRECTORY_ENTRY_EXPORT
        self.assertEqual(exports.name, b"ZT_KPL")
        self.assertEqual([s.name for s in exports.symbols], [b"_RegisterListClass@4"])
        self.assertTrue(self.pe.is_dll())
        self.assertEqual(self.pe.FILE_HEADER.Machine, 0x14C)  # i386

    def test_version_resource(self):
        self.assertEqual([rid for rid, _, _ in self.lang_entries(RT_VERSION)], [1])
        fixed = self.pe.VS_FIXEDFILEINFO[0]
        self.assertEqual((fixed.FileVersionMS, fixed.FileVersionLS), (0x30000, 75))
        self.assertEqual((fixed.ProductVersionMS, fixed.ProductVersionLS), (0x30000, 75))
        strings = {}
        for info in self.pe.FileInfo[0]:
            for table in getattr(info, "StringTable", []):
                self.assertEqual(table.LangID, b"040904E4")
                strings.update(table.entries)
        self.assertEqual(strings[b"FileVersion"], b"3.0v3 (6/5/96)")
        self.assertEqual(strings[b"ProductVersion"], b"3.0v3 (6/5/96)")
        for key in (b"CompanyName", b"FileDescription", b"ProductName", b"LegalCopyright"):
            self.assertIn(b"Tessory", strings[key])

    def test_every_resource_is_us_english(self):
        for key in self.types:
            for rid, lang, _ in self.lang_entries(key):
                self.assertEqual(lang, 1033, "%s %s" % (key, rid))

    def test_every_list_as_in_the_table(self):
        stored = self.lists()
        table = strings_data.read_lists()
        self.assertEqual(sorted(stored), sorted(table))
        for lid, entry in table.items():
            data = stored[lid]
            (count,) = struct.unpack_from("<H", data)
            items, at = [], 2
            while at < len(data):
                n = data[at]
                items.append(data[at + 1:at + 1 + n])
                at += 1 + n
            self.assertEqual(at, len(data), "STR_ %d ends inside an item" % lid)
            self.assertEqual(count, entry["count"], "STR_ %d" % lid)
            self.assertEqual(items, strings_data.list_items(entry), "STR_ %d" % lid)

    def test_spot_texts(self):
        stored = self.lists()
        for lid, count in SPOT_COUNTS.items():
            self.assertEqual(struct.unpack_from("<H", stored[lid])[0], count, "STR_ %d" % lid)
        for lid, item, text in SPOT_ITEMS:
            data, at = stored[lid], 2
            for _ in range(item - 1):
                at += 1 + data[at]
            self.assertEqual(data[at + 1:at + 1 + data[at]], text, "STR_ %d item %d" % (lid, item))

    def string_table(self):
        out = {}
        for block, _, data in self.lang_entries(RT_STRING):
            at = 0
            for index in range(16):
                (n,) = struct.unpack_from("<H", data, at)
                text = data[at + 2:at + 2 + 2 * n].decode("utf-16-le")
                at += 2 + 2 * n
                if n:
                    out[(block - 1) * 16 + index] = text
            self.assertEqual(at, len(data))
        return out

    def test_string_table_as_in_the_table(self):
        self.assertEqual(self.string_table(), strings_data.read_table())

    def test_spot_strings(self):
        stored = self.string_table()
        for sid, text in SPOT_STRINGS.items():
            self.assertEqual(stored[sid], text, "string %d" % sid)
        for absent in (2001, 2026, 4001, 9999):
            self.assertNotIn(absent, stored)


if __name__ == "__main__":
    unittest.main()
