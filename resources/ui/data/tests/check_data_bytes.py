#!/usr/bin/env python3
"""Reads the configuration and data resources back from the built library (ZTRSRC.dll
or ZTRSRC.res) and compares them with the values typed here, which are kept apart
from the generator's tables so that a slip in either shows."""
import struct
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.dont_write_bytecode = True   # keep the source tree clean
from resources.tools import resfile

RES = {}
RCDATA = 10


def get(kind, name):
    language, data = RES[(kind, name)]
    assert language == 1033, f"{kind} {name}: language {language}"
    return data


# step code: (menu, item, flags); codes not listed have no menu command and no flags
STEPS = {
    1: (0, 0, 0x200218), 4: (9, 8, 0), 5: (9, 9, 0), 6: (0, 0, 0x44), 7: (4, 5, 0),
    8: (4, 6, 0), 9: (4, 7, 0x20), 10: (4, 8, 0x20), 11: (10, 1, 0x1001),
    12: (10, 2, 0x1001), 13: (10, 4, 0x1001), 14: (10, 5, 0x1001), 15: (4, 11, 0x21),
    16: (0, 0, 0x2022), 17: (0, 0, 0x1001), 18: (12, 1, 0x1001), 19: (12, 2, 0),
    20: (12, 3, 0), 21: (4, 10, 0), 22: (4, 2, 0x60), 23: (5, 1, 0), 24: (5, 3, 0),
    26: (5, 7, 0x22), 27: (5, 2, 0), 28: (0, 0, 0x40), 29: (9, 2, 0x1000080),
    30: (0, 0, 0x80), 31: (0, 0, 0x80), 32: (9216, 1, 0), 33: (2, 22, 0x200048),
    34: (2, 23, 0x200008), 35: (20, 1, 0x200068), 36: (20, 4, 0x400068),
    37: (2, 7, 0x400008), 38: (2, 24, 0), 39: (4, 10, 0x60), 40: (4, 12, 0x21),
    41: (4, 3, 0x20), 42: (2, 3, 0x60), 43: (2, 4, 0x20), 44: (2, 9, 0), 45: (3, 1, 0),
    46: (3, 3, 0x1001), 47: (3, 4, 0x1001), 48: (3, 5, 0x101101), 49: (3, 7, 0x1001),
    50: (3, 9, 0), 51: (4, 14, 0x20), 55: (4, 1, 0x20), 56: (20, 2, 0x8),
    57: (0, 0, 0x80004008), 58: (4, 11, 0x21), 59: (20, 3, 0x8), 60: (10, 6, 0x1001),
    61: (0, 0, 0x80005001), 62: (0, 0, 0x4000), 63: (0, 0, 0xA0004028),
    64: (0, 0, 0xA0004008), 65: (0, 0, 0x80004020), 66: (0, 0, 0xC0004000),
    67: (0, 0, 0xC0004000), 68: (0, 0, 0x80014000), 69: (0, 0, 0x80010000),
    70: (0, 0, 0x80000000), 71: (0, 0, 0x80010000), 72: (0, 0, 0x80004000),
    73: (0, 0, 0x80010000), 74: (0, 0, 0x8040), 76: (0, 0, 0x80004001),
    77: (0, 0, 0x80005001), 78: (21, 2, 0xA0084008), 80: (0, 0, 0x40),
    81: (0, 0, 0x40000), 82: (2, 21, 0), 83: (2, 1, 0), 84: (2, 26, 0x20000),
    85: (0, 0, 0x80020000), 86: (0, 0, 0x80020000), 87: (0, 0, 0x80004000),
    89: (0, 0, 0x80004000), 91: (4, 11, 0x4021), 92: (6, 10, 0xC0), 94: (6, 11, 0x20000),
    95: (2, 27, 0x28), 96: (0, 0, 0x20000001), 97: (0, 0, 0x1800000),
    99: (0, 0, 0x3022), 100: (2, 25, 0), 104: (0, 0, 0x20), 105: (3, 15, 0),
    106: (12, 5, 0), 107: (12, 6, 0), 108: (12, 8, 0), 109: (12, 9, 0),
    110: (0, 0, 0x80004000),
}

STEP_ORDER = (
    "0 1 62 103 90 68 69 70 71 72 73 85 86 0 6 16 74 99 17 4 5 55 22 41 0 39 21 23 27 25 "
    "26 28 24 42 43 0 45 46 47 48 49 50 0 76 61 77 11 12 13 14 60 78 96 0 7 8 9 104 51 75 "
    "101 98 10 91 40 0 56 59 35 36 0 79 80 81 31 29 92 97 30 0 82 33 34 83 84 94 37 95 0 "
    "18 19 20 106 107 108 109 0 87 93 65 32 38 100 88 105 63 64 57 89 102 44 67 66")

PATTERNS = """
0000000000000000 FFFFFFFFFFFFFFFF 7FFFFFFFF7FFFFFF 7FFFF7FF7FFFF7FF FFEEFFBBFFEEFFBB
77DD77DD77DD77DD AA55AA55AA55AA55 8822882288228822 AA00AA00AA00AA00 AA004400AA001100
8800AA008800AA00 8800220088002200 8000080080000800 0000001100000011 8000000008000000
0000000000000001 EEDDBB77EEDDBB77 3366CC993366CC99 1122448811224488 83070E1C3870E0C1
03060C183060C081 0102040810204080 FFFF000000000000 FF00000000000000 77BBDDEE77BBDDEE
99CC663399CC6633 8844221188442211 E070381C0E0783C1 C06030180C060381 8040201008040201
C0C0C0C0C0C0C0C0 8080808080808080 FFAAFFAAFFAAFFAA E4E4E4E4E4E4E4E4 FFFFFF0000FF0000
AAAAAAAAAAAAAAAA FF00FF00FF00FF00 FF000000FF000000 8888888888888888 FF80808080808080
4ECFFCE4473FF372 600636B181181B63 2004400210800801 9060060990600609 881422418800AA00
2050888888880502 AA00800088008000 2040800008040200 F0F0F0F00F0F0F0F 0077777700777777
FF888888FF888888 AA44AA11AA44AA11 8244281028448201 8080413E080814E3 8142241810204080
40A00000040A0000 77898F8F7798F8F8 F1F86CC68F1F3663 BF00BFBFB0B0B0B0 FF808080FF080808
102054AAFF020408 0008142A552A1408 55A04040550A0404 8244394482010101
"""

CLUT500 = """
FFFFFF 000000 440000 663300 808000 002200 003333 003399 000055 330066 800080 808080
111111 800000 993300 CC9900 004400 336666 0033FF 000080 660099 990066 999999 222222
AA0000 CC3300 FFCC00 006600 008080 0066FF 0000AA 663399 CC0099 AAAAAA 333333 FF0000
FF3300 FFFF00 008000 009999 0099FF 0000FF 9900CC FF0099 C0C0C0 444444 FF3333 FF6600
FFFF33 00FF00 00CCCC 00FFFF 3366FF 9933FF FF00FF CCCCCC 555555 FF6666 FF6633 FFFF66
66FF66 66CCCC 66FFFF 3399FF 9966FF FF66FF DDDDDD 666666 FF9999 FF9966 FFFF99 99FF99
66FFCC 99FFFF 66CCFF 9999FF FF99FF EEEEEE 777777 FFCCCC FFCC99 FFFFCC CCFFCC 99FFCC
CCFFFF 99CCFF CCCCFF FFCCFF
"""

CLUT501 = ("FFFFFF C0C0C0 808080 000000 FF00FF 800080 FF0000 800000 00FFFF 008080 0000FF "
           "000080 FFFF00 808000 00FF00 008000")

# region: (left, top, right, bottom)
STATUS_AREA = [
    (2, 3, 66, 22), (5, 90, 64, 91), (4, 237, 24, 253), (24, 237, 44, 253),
    (4, 281, 24, 297), (24, 281, 44, 297), (44, 281, 64, 297), (4, 299, 16, 315),
    (4, 255, 16, 271), (24, 299, 40, 315), (24, 255, 40, 271), (42, 300, 66, 316),
    (5, 75, 59, 88), (3, 26, 47, 49), (3, 50, 47, 73), (46, 28, 57, 34), (49, 28, 59, 71),
    (4, 27, 59, 89), (4, 190, 64, 207), (4, 211, 37, 227), (4, 132, 64, 183),
    (-1, 298, 69, 314), (68, 298, 88, 314), (0, 298, 24, 314), (24, 298, 37, 314),
    (37, 298, 50, 314), (50, 298, 69, 314), (89, 298, 161, 314), (69, 298, 89, 314),
    (4, 194, 62, 212), (4, 131, 60, 150), (3, 157, 48, 173), (49, 158, 63, 173),
    (5, 182, 60, 198), (4, 203, 62, 221), (4, 226, 62, 244), (4, 132, 24, 149),
    (24, 132, 44, 149), (44, 132, 64, 149), (4, 149, 24, 166), (24, 149, 44, 166),
    (44, 149, 64, 166), (4, 166, 34, 183), (34, 166, 64, 183),
]
HELP_KINDS = [1, 0] + [1] * 19 + [0, 0, 2, 2, 2, 3, 4, 5] + [1] * 7 + [0]

TEXT_RULER = [
    (2, 3, 100, 22), (104, 3, 145, 22), (411, 3, 455, 22), (152, 2, 174, 22),
    (175, 2, 196, 22), (198, 2, 219, 22), (229, 2, 305, 22), (320, 2, 402, 22),
    (153, 3, 173, 21), (176, 3, 195, 21), (199, 3, 218, 21), (231, 3, 251, 21),
    (251, 3, 271, 21), (271, 3, 291, 21), (291, 3, 311, 21), (321, 3, 341, 21),
    (341, 3, 361, 21), (361, 3, 381, 21), (381, 3, 401, 21),
]

FILTERS = {
    1: ["Halvard Initialization File", "halvard.ini"],
    4: ["Tessory Runtime Files (*.KPL;*.ZT)", "*.KPL;*.ZT", "All Files (*.*)", "*.*"],
    5: ["Documents (*.*)", "*.*", "Applications (*.EXE)", "*.EXE"],
    30: ["QuickTime Files (*.MOV)", "*.MOV", "All files (*.*)", "*.*"],
    31: ["All Available (*.*)", "*.*", "Tessory Runtime Files (*.KPL;*.ZT)", "*.KPL;*.ZT",
         "Tab-Separated Text (*.TAB;*.TXT)", "*.TAB;*.TXT",
         "Comma-Separated Text (*.CSV;*.TXT)", "*.CSV;*.TXT", "SYLK (*.SLK)", "*.SLK",
         "DIF (*.DIF)", "*.DIF", "WKS (*.WK1;*.WKS)", "*.WK1;*.WKS", "BASIC (*.BAS)",
         "*.BAS", "Merge (*.MER)", "*.MER"],
    33: ["Tab-Separated Text (*.TAB)", "*.TAB", "Comma-Separated Text (*.CSV)", "*.CSV",
         "SYLK (*.SLK)", "*.SLK", "DBF (*.DBF)", "*.DBF", "DIF (*.DIF)", "*.DIF",
         "WKS (*.WK1)", "*.WK1", "BASIC (*.BAS)", "*.BAS", "Merge (*.MER)", "*.MER",
         "Tessory Dex Runtime (*.KPL)", "*.KPL"],
}

TEMPLATE_SECTIONS = [
    ("3.0 Picture Filters", [
        "Computer Graphics Metafile (*.CGM) = SYSTEM\\ZTCGM32, CGM",
        "Windows Bitmap (*.BMP) = SYSTEM\\ZTBMP32, BMP",
        "Tag Image File Format (*.TIF) = SYSTEM\\ZTTIFF32, TIF",
        "Compuserve GIF (*.GIF) = SYSTEM\\ZTGIF32, GIF",
        "ZSoft Paintbrush (*.PCX) = SYSTEM\\ZTPCX32, PCX",
        "Aldus/Windows Metafile (*.WMF) = SYSTEM\\ZTWMF32, WMF",
        "Micrografx Designer (*.DRW) = SYSTEM\\ZTDRW32, DRW",
        "HP Graphics Language (*.PLT) = SYSTEM\\ZTHPGL32, PLT",
        "Lotus Picture (*.PIC) = SYSTEM\\ZTPIC32, PIC",
        "Autocad Slide (*.SLD) = SYSTEM\\ZTSLD32, SLD",
        "Macintosh PICT (*.PCT) = *PICT, PCT",
        "MacPaint (*.MAC) = SYSTEM\\ZTMAC32, MAC",
        "Encapsulated PostScript (*.EPS) = *EPSF, EPS, SYSTEM\\ZTTIFF32"]),
    ("3.0 Data Filters", ["Plexa (*.PLK, *.PLS) = SYSTEM\\PLEXA, PLKS, PLK, PLS",
                          "DBF (*.DBF) = SYSTEM\\DBF, DBF , DBF"]),
    ("3.0 Network", ["IPX/SPX = SYSTEM\\ZTIPX32", "TCP/IP = SYSTEM\\ZTTCP32"]),
    ("Tessory Dex 3.0 TCP", ["Location Of Hosts File = SYSTEM\\ZTHosts.TXT"]),
    ("3.0 Preferences", ["Cache Size = 512", "Sound=30,11025,2048"]),
    ("3.0 Fonts", ["ShowFontMenuNative = 1", "Arial = 1", "Courier = 1", "Courier New = 1",
                   "MS Sans Serif = 1", "MS Serif = 1", "Times New Roman = 1"]),
    ("3.0 TrueType", ["Arial = 11"]),
    ("3.0 FontSubstitutes", ["Times = Times New Roman", "Helvetica = Arial"]),
]

# SYLK: (class, character, Macintosh code), a few from each class and the counts
SYLK_SAMPLES = [(0, "!", 0xC1), (0, "|", 0x62), (0, "s", 0x9B), (ord("B"), " ", 0xAB),
                (ord("H"), "y", 0xD8), (ord("J"), " ", 0xA1), (ord("A"), "u", 0x9D),
                (ord("C"), "I", 0xEB), (ord("C"), "i", 0x94), (ord("D"), "N", 0x84), (ord("K"), "c", 0x8D)]
SYLK_COUNTS = {0: 33, ord("B"): 11, ord("H"): 12, ord("J"): 3, ord("A"): 10, ord("C"): 10,
               ord("D"): 6, ord("K"): 2}

# telling label rows: entry -> (h. pitch, v. pitch, across, top, left, height)
LABELS = {
    1: ("4.75", "2.5", 1, "-1", "0", "2.5"), 3: ("4.125", "2.5", 2, ".5", ".25", "2.5"),
    4: ("6.25", "3", 1, "1", ".75", "3"), 5: ("3.5", "1", 1, "-1", "0", ".9375"),
    8: ("2.9", ".5", 4, "-1", "0", ".4375"),
    47: ("3.75", "2.5", 2, ".58333", ".688", "2.333"),
    50: ("2.75", "1", 3, ".5", ".188", "1"), 51: ("4.1875", "1", 2, ".5", ".156", "1"),
    108: ("8.1", "2.35", 1, "-1", "0", "-1"), 120: ("6.45", "0.6", 1, "-1", "0", "-1"),
}


class DataResources(unittest.TestCase):
    def test_step_table(self):
        data = get("VRB_", 60)
        self.assertEqual(len(data), 880)
        for code in range(1, 111):
            with self.subTest(code=code):
                self.assertEqual(struct.unpack_from("<HHI", data, (code - 1) * 8),
                                 STEPS.get(code, (0, 0, 0)))
        # Sort and Unsort share a menu command and differ in their flags
        self.assertEqual(data[20 * 8:20 * 8 + 4], data[38 * 8:38 * 8 + 4])

    def test_step_order(self):
        order = list(get("VRBX", 60))
        self.assertEqual(order, [int(v) for v in STEP_ORDER.split()])
        self.assertEqual(order.count(0), 11)
        named = set(order) - {0}
        self.assertEqual(set(range(1, 111)) - named, {2, 3, 15, 52, 53, 54, 58, 110})

    def test_patterns(self):
        data = get(RCDATA, "PAT#128")
        self.assertEqual(struct.unpack_from("<H", data)[0], 64)
        self.assertEqual(data[2:], bytes.fromhex("".join(PATTERNS.split())))

    def test_colour_tables(self):
        for name, text in (("CLUT500", CLUT500), ("CLUT501", CLUT501)):
            colours = text.split()
            expected = struct.pack("<HH", 0x300, len(colours)) + b"".join(
                bytes.fromhex(c) + b"\0" for c in colours)
            with self.subTest(name=name):
                self.assertEqual(get(RCDATA, name), expected)
        self.assertEqual(len(CLUT500.split()), 88)
        self.assertEqual(list(get(RCDATA, "PLTX8")), [1, 37, 54, 35, 51, 38, 41, 0])
        self.assertEqual(list(get(RCDATA, "PLTX16")),
                         [0, 44, 11, 1, 54, 10, 35, 13, 51, 28, 41, 19, 37, 4, 49, 38])
        # the reduced palettes name black, yellow, magenta, red, cyan, green, blue, white
        clut = get(RCDATA, "CLUT500")
        rgb = [clut[4 + 4 * i:7 + 4 * i].hex().upper() for i in get(RCDATA, "PLTX8")]
        self.assertEqual(rgb, ["000000", "FFFF00", "FF00FF", "FF0000", "00FFFF", "008000",
                               "0000FF", "FFFFFF"])

    def test_status_area_and_ruler(self):
        self.assertEqual(get("FILLRECTDATA", 300),
                         b"".join(struct.pack("<4h", *r) for r in STATUS_AREA))
        self.assertEqual(list(get("HLPX", 1100)), HELP_KINDS)
        self.assertEqual(get("FILLRECTDATA", 400),
                         b"".join(struct.pack("<4h", *r) for r in TEXT_RULER))
        self.assertEqual(struct.unpack_from("<h", get("FILLRECTDATA", 300), 21 * 8)[0], -1)

    def test_small_records(self):
        cases = [("CNFG", 1, struct.pack("<h", 30)),
                 ("NETC", 128, struct.pack("<hh", 900, 60)),
                 ("COLP", 69, struct.pack("<6h", 18, 148, 248, 18, 77, 248)),
                 ("COLW", 69, struct.pack("<6h", 120, 90, 120, 225, 200, 200)),
                 ("WPIO", 32767, bytes([13, 9, 11, 29, 44, 34, 44])),
                 ("SMQT", 1, bytes([0x27, 0xD4, 0xD5, 0x22, 0xD2, 0xD3])),
                 ("PANL", 700, struct.pack("<4H", 0, 0, 4, 700) + b"".join(
                     struct.pack("<HHI", v, d, 0)
                     for v, d in ((128, 701), (130, 704), (131, 705), (132, 706)))),
                 ("PANL", 5000, struct.pack("<4H", 0, 0, 2, 5001)
                  + struct.pack("<HHI", 0, 5001, 0) + struct.pack("<HHI", 0, 5002, 0))]
        for kind, name, expected in cases:
            with self.subTest(kind=kind, name=name):
                self.assertEqual(get(kind, name), expected)

    def test_file_filters(self):
        for ident, strings in FILTERS.items():
            with self.subTest(id=ident):
                self.assertEqual(get("FILTER_LIST", ident),
                                 b"".join(s.encode("cp1252") + b"\0" for s in strings) + b"\0")

    def test_template(self):
        data = get("TEMPLATE", 1)
        self.assertEqual(len(data), 1320)
        self.assertTrue(data.startswith(b"\r\n"))
        self.assertNotIn(b"\0", data)
        text = data.decode("cp1252")
        self.assertNotIn("\n", text.replace("\r\n", ""))
        sections, current = [], None
        for line in text.split("\r\n"):
            if line.startswith("["):
                current = (line.strip("[]"), [])
                sections.append(current)
            elif line.strip():
                self.assertTrue(line.startswith("    ") or line.startswith("\t "), repr(line))
                current[1].append(line.strip())
        self.assertEqual(sections, [(name, entries) for name, entries in TEMPLATE_SECTIONS])

    def test_sylk(self):
        data = get("SYLK", 1)
        self.assertEqual(len(data), 87 * 3)
        entries = [(data[i], chr(data[i + 1]), data[i + 2]) for i in range(0, len(data), 3)]
        for sample in SYLK_SAMPLES:
            self.assertIn(sample, entries)
        counts = {}
        for cls, _, _ in entries:
            counts[cls] = counts.get(cls, 0) + 1
        self.assertEqual(counts, SYLK_COUNTS)
        self.assertEqual(entries[0], (0, "!", 0xC1))
        self.assertEqual(entries[-1], (ord("K"), "c", 0x8D))

    def test_character_tables(self):
        lower, upper, classes = get("CONV", 1), get("CONV", 2), get("CONV", 3)
        self.assertEqual((len(lower), len(upper), len(classes)), (256, 256, 326))
        for c in range(128):
            ch = chr(c)
            with self.subTest(code=c):
                self.assertEqual(lower[c], ord(ch.lower()) if ch.isalpha() else 0)
                self.assertEqual(upper[c], ord(ch.upper()) if ch.isalpha() else 0)
        for code, low in ((0x80, 0x8A), (0x86, 0x9F), (0x87, 0x87), (0x9F, 0x9F), (0xAE, 0xBE),
                          (0xCE, 0xCF), (0xD9, 0xD8), (0xE7, 0x87), (0xF5, 0xF5), (0xA8, 0)):
            self.assertEqual(lower[code], low, hex(code))
        for code, up in ((0x80, 0x80), (0x87, 0xE7), (0x9F, 0x86), (0xBF, 0xAF), (0xCF, 0xCE),
                         (0xD8, 0xD9), (0xEB, 0xEB), (0xF4, 0xF4), (0xF5, 0), (0xA8, 0)):
            self.assertEqual(upper[code], up, hex(code))
        punctuation = set(b"!\"'(),-./:;?[]{}") | set(range(0xC7, 0xCA)) | set(range(0xD1, 0xD6))
        for c in range(256):
            if c in (0, 9, 13, 32):
                want = 1
            elif c in punctuation:
                want = 2
            elif chr(c).isdigit() and c < 128:
                want = 3
            elif 65 <= c <= 90:
                want = 4
            elif 97 <= c <= 122:
                want = 5
            elif c < 128:
                want = 0
            else:
                continue
            self.assertEqual(classes[c], want, hex(c))
        letters = [c for c in range(128, 256) if lower[c] or upper[c] or c in (0xF5,)]
        self.assertEqual([classes[c] for c in sorted(set(letters))], list(range(7, 69)))
        self.assertEqual(classes[0x80:0x83], bytes([7, 8, 9]))
        tail = (bytes.fromhex("203000108101") + b"\x07" + b"\x87" * 13 + b"\x07" * 13
                + b"\x87" * 16 + b"\x07" * 20 + b"\x00")
        self.assertEqual(classes[256:], tail)

    def test_labels(self):
        data, index = get("LBL_", 70), get("LBLX", 70)
        self.assertEqual(len(data), 120 * 46)
        self.assertEqual(list(index[:12]), [1, 1, 2, 2, 3, 3, 4, 4, 5, 6, 7, 8])
        self.assertEqual(len(index), 124)
        self.assertEqual(set(index), set(range(1, 121)))

        def measure(raw):
            n = raw[0]
            self.assertLessEqual(n, 7)
            self.assertEqual(raw[1 + n:8], b" " * (7 - n))
            text = raw[1:1 + n].decode("ascii")
            float(text)
            return text

        for entry in range(1, 121):
            e = data[(entry - 1) * 46:entry * 46]
            row = (measure(e[0:8]), measure(e[8:16]), struct.unpack_from("<H", e, 16)[0],
                   measure(e[18:26]), measure(e[26:34]), measure(e[34:42]))
            words = struct.unpack_from("<HH", e, 42)
            with self.subTest(entry=entry):
                self.assertIn(row[2], range(1, 6))
                self.assertEqual(words, (1 if entry == 117 else 0, 1 if entry >= 108 else 0))
                if entry >= 108:
                    self.assertEqual(row[5], "-1")
                if entry in LABELS:
                    self.assertEqual(row, LABELS[entry])

    def test_text_blocks(self):
        self.assertEqual(get("TEXTBLOCK", 26101),
                         b"Version: 3.0v3 (6/5/96)\r\n\r\n"
                         b"\x01Windows Version: %d.%d (Build %d)\r\n"
                         b"\x02Windows Platform: %s\r\n\x03CPU Type: %s\r\n"
                         b"\x04Physical RAM: %s Meg (%d%% Used)\r\n\0")
        for ident in (26102, 26103):
            data = get("TEXTBLOCK", ident)
            self.assertTrue(data.endswith(b"\0") and data.count(b"\0") == 1)
            self.assertGreater(len(data), 20)

    def test_sound_picture(self):
        data = get("PICT", 270)
        size, top, left, bottom, right = struct.unpack_from(">H4h", data)
        self.assertEqual((top, left, bottom, right), (0, 0, 19, 19))
        self.assertEqual(size, len(data) & 0xFFFF)
        self.assertEqual(data[10:14], bytes.fromhex("001102FF"))   # version 2
        self.assertEqual(data[14:16], bytes.fromhex("0C00"))
        self.assertTrue(data.endswith(b"\x00\xFF"))
        # ImageMagick reads it as a picture file (which begins with 512 unused bytes)
        with tempfile.TemporaryDirectory() as tmp:
            path = Path(tmp) / "sound.pct"
            path.write_bytes(b"\0" * 512 + data)
            out = subprocess.run(["/usr/bin/identify", "-format", "%m %w %h", str(path)],
                                 capture_output=True, text=True, check=True).stdout
            self.assertEqual(out.split(), ["PICT", "19", "19"])

    def test_startup_pieces(self):
        for ident, (w, h, bits) in {301: (84, 35, 8), 302: (205, 63, 8), 303: (164, 172, 8),
                                    311: (84, 35, 4), 312: (206, 63, 4),
                                    313: (151, 172, 4)}.items():
            data = get("SBITMAP", ident)
            with self.subTest(id=ident):
                magic, size, _, _, offset = struct.unpack_from("<2sIHHI", data)
                self.assertEqual((magic, size), (b"BM", len(data)))
                self.assertEqual(struct.unpack_from("<iiHH", data, 18), (w, h, 1, bits))


def main():
    if len(sys.argv) < 2:
        print("usage: check_data_bytes.py ZTRSRC.dll|ZTRSRC.res", file=sys.stderr)
        return 2
    RES.update(resfile.load(sys.argv[1]))
    result = unittest.main(argv=[sys.argv[0]] + sys.argv[2:], exit=False, verbosity=1).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
