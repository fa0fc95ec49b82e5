#!/usr/bin/env python3
"""Reads the menus, the frame menu bar and the accelerator tables back out of the
resource library and checks them against the tables below.

usage: check_menus.py ZTRSRC.dll|ZTRSRC.res
"""
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import resource_reader as rr  # noqa: E402

# (id, title, enable mask, item count, [(item, text, suffix, submenu, command key)])
EXPECTED_MENUS = [
    (2, '&File', 0x7FFFFF6D, 9, [
        (1, 'C&hange Password...', '', 0, ''),
        (2, '(-', '', 0, ''),
        (3, 'Print &Setup...', '', 0, ''),
        (4, '&Print...\tCtrl+P', '', 0, ''),
        (5, '(-', '', 0, ''),
        (6, 'I&mport/Export', '', 20, ''),
        (7, 'Save a Cop&y As...', '', 0, ''),
        (8, '(-', '', 0, ''),
        (9, 'E&xit\tAlt+F4', ' or Ctrl+Q', 0, ''),
    ]),
    (3, '&Edit', 0x7FFFF6BD, 15, [
        (1, '&Undo\tCtrl+Z', '', 0, ''),
        (2, '(-', '', 0, ''),
        (3, 'Cu&t\tCtrl+X', '', 0, ''),
        (4, '&Copy\tCtrl+C', '', 0, ''),
        (5, '&Paste\tCtrl+V', '', 0, ''),
        (6, 'Paste &As...', '', 0, ''),
        (7, 'Cl&ear\tDel', '', 0, ''),
        (8, '(-', '', 0, ''),
        (9, '&Select All\tCtrl+A', '', 0, ''),
        (10, '(-', '', 0, ''),
        (11, 'Paste Spec&ial', '', 10, ''),
        (12, '&Objects', '', 21, ''),
        (13, 'Spelli&ng', '', 12, ''),
        (14, '(-', '', 0, ''),
        (15, 'Pre&ferences...', '', 0, ''),
    ]),
    (4, '&Mode', 0x7FFF77F7, 14, [
        (1, '&Browse\tCtrl+B', '', 0, ''),
        (2, '&Find\tCtrl+F', '', 0, ''),
        (3, '&Preview\tCtrl+U', '', 0, ''),
        (4, '(-', '', 0, ''),
        (5, '&New Record\tCtrl+N', '', 0, ''),
        (6, 'D&uplicate Record\tCtrl+D', '', 0, ''),
        (7, '&Delete Record\tCtrl+E', '', 0, ''),
        (8, 'Delete &All ', '', 0, ''),
        (9, '(-', '', 0, ''),
        (10, '&Sort...\tCtrl+S', '', 0, ''),
        (11, 'R&eplace...', '\tCtrl+=', 0, ''),
        (12, 'Reloo&kup', '', 0, ''),
        (13, '(-', '', 0, ''),
        (14, '&Revert Record', '', 0, ''),
    ]),
    (5, '&Select', 0x7FFFFF6F, 10, [
        (1, 'Find &All\tCtrl+J', '', 0, ''),
        (2, 'F&ind Omitted', '', 0, ''),
        (3, 'Modif&y Last Find', '', 0, 'R'),
        (4, '&Perform Find\tEnter', '', 0, ''),
        (5, '(-', '', 0, ''),
        (6, '&Omit', '\tCtrl+M', 0, 'M'),
        (7, 'Omit &Multiple...', '\tCtrl+Shift+M', 0, ''),
        (8, '(-', '', 0, ''),
        (9, 'View as &Form', '', 0, ''),
        (10, 'View as &List', '', 0, ''),
    ]),
    (6, 'Forma&t', 0x7FFFFEBF, 10, [
        (1, '&Font', '', 11, ''),
        (2, '&Size', '', 13, ''),
        (3, 'St&yle', '', 14, ''),
        (4, '&Align Text', '', 15, ''),
        (5, '&Line Spacing', '', 19, ''),
        (6, 'Text &Color', '', 18, ''),
        (7, '(-', '', 0, ''),
        (8, '&Text...', '', 0, ''),
        (9, '(-', '', 0, ''),
        (10, 'Text &Ruler', '', 0, ''),
    ]),
    (7, 'S&cript', 0x7FFFFFFF, 1, [
        (1, '', '\tCtrl+1', 0, ''),
        (2, '', '\tCtrl+2', 0, ''),
        (3, '', '\tCtrl+3', 0, ''),
        (4, '', '\tCtrl+4', 0, ''),
        (5, '', '\tCtrl+5', 0, ''),
        (6, '', '\tCtrl+6', 0, ''),
        (7, '', '\tCtrl+7', 0, ''),
        (8, '', '\tCtrl+8', 0, ''),
        (9, '', '\tCtrl+9', 0, ''),
        (10, '', '\tCtrl+0', 0, ''),
    ]),
    (9, 'x', 0x7FFFFFFF, 16, [
        (1, '1', '', 0, ''),
        (2, '2', '', 0, ''),
        (3, '3', '', 0, ''),
        (4, '4', '', 0, ''),
        (5, '5', '', 0, ''),
        (6, '6', '', 0, ''),
        (7, '7', '', 0, ''),
        (8, '8', '', 0, ''),
        (9, '9', '', 0, ''),
        (10, '10', '', 0, ''),
        (11, '11', '', 0, ''),
        (12, '12', '', 0, ''),
        (13, '13', '', 0, ''),
        (14, '14', '', 0, ''),
        (15, '15', '', 0, ''),
        (16, '16', '', 0, ''),
    ]),
    (10, 'P', 0x7FFFFFFB, 6, [
        (1, 'From &Index...', '', 0, 'I'),
        (2, 'From &Last Record', '', 0, "'"),
        (3, '(-', '', 0, ''),
        (4, '&Current Date', '', 0, '-'),
        (5, 'C&urrent Time', '', 0, ';'),
        (6, 'Current User &Name', '\tCtrl+Shift+N', 0, ''),
    ]),
    (11, 'F', 0x7FFFFFFF, 0, [
    ]),
    (12, 'S', 0x7FFFFFB7, 9, [
        (1, 'Check &Selection...', '', 0, ''),
        (2, 'Check &Record...', '', 0, ''),
        (3, 'Check &All...', '', 0, ''),
        (4, '(-', '', 0, ''),
        (5, 'Correct &Word...', '\tCtrl+Shift+Y', 0, ''),
        (6, 'Spelling &Options...', '', 0, ''),
        (7, '(-', '', 0, ''),
        (8, 'Select &Dictionaries...', '', 0, ''),
        (9, 'Edit &User Dictionary...', '', 0, ''),
    ]),
    (13, 'S', 0x7FFFF7FF, 14, [
        (1, '6', '', 0, ''),
        (2, '8', '', 0, ''),
        (3, '9', '', 0, ''),
        (4, '10', '', 0, ''),
        (5, '12', '', 0, ''),
        (6, '14', '', 0, ''),
        (7, '18', '', 0, ''),
        (8, '24', '', 0, ''),
        (9, '36', '', 0, ''),
        (10, '48', '', 0, ''),
        (11, '72', '', 0, ''),
        (12, '(-', '', 0, ''),
        (13, '&Custom...', '', 0, ''),
        (14, '16 Point', '', 0, ''),
    ]),
    (14, 'S', 0x7FFFFFFF, 17, [
        (1, '&Plain Text', '\tCtrl+Shift+P', 0, ''),
        (2, '&Bold', '\tCtrl+Shift+B', 0, ''),
        (3, '&Italic', '\tCtrl+Shift+I', 0, ''),
        (4, '&Underline', '\tCtrl+Shift+U', 0, ''),
        (5, '&Word Underline', '', 0, ''),
        (6, '&Double Underline', '', 0, ''),
        (7, '&Condense', '', 0, ''),
        (8, '&Extend', '', 0, ''),
        (9, 'Stri&keout', '', 0, ''),
        (10, 'Sma&ll Caps', '', 0, ''),
        (11, '(-', '', 0, ''),
        (12, 'UPPERC&ASE', '', 0, ''),
        (13, 'l&owercase', '', 0, ''),
        (14, '&Title Case', '', 0, ''),
        (15, '(-', '', 0, ''),
        (16, '&Superscript', '', 0, ''),
        (17, 'Subsc&ript', '', 0, ''),
    ]),
    (15, 'A', 0x7FFFFFFF, 4, [
        (1, '&Left', '\tCtrl+Shift+L', 0, ''),
        (2, '&Center', '\tCtrl+\\', 0, ''),
        (3, '&Right', '\tCtrl+Shift+R', 0, ''),
        (4, '&Full', '', 0, ''),
    ]),
    (18, 'x', 0x7FFFFFFF, 8, [
        (1, 'Black', '', 0, ''),
        (2, 'Yellow', '', 0, ''),
        (3, 'Magenta', '', 0, ''),
        (4, 'Red', '', 0, ''),
        (5, 'Cyan', '', 0, ''),
        (6, 'Green', '', 0, ''),
        (7, 'Blue', '', 0, ''),
        (8, 'White', '', 0, ''),
    ]),
    (19, 'S', 0x7FFFFFFB, 4, [
        (1, '&Single', '', 0, ''),
        (2, '&Double', '', 0, ''),
        (3, '(-', '', 0, ''),
        (4, '&Custom...', '', 0, ''),
    ]),
    (20, 'IO', 0x7FFFFFFF, 4, [
        (1, 'Import &Records...', '', 0, ''),
        (2, 'Import &Picture...', '', 0, ''),
        (3, 'Import &QuickTime...', '', 0, ''),
        (4, '&Export Records...', '', 0, ''),
    ]),
    (21, 'Objects', 0x7FFFFFFF, 5, [
        (1, '&Links...', '', 0, ''),
        (2, '&Insert Object...', '', 0, ''),
        (3, '&Show Objects', '', 0, ''),
        (4, '(-', '', 0, ''),
        (5, '&Convert...', '', 0, ''),
    ]),
    (27, 'x', 0x7FFFFFFF, 3, [
        (1, 'pixels', '', 0, ''),
        (2, 'inches', '', 0, ''),
        (3, 'cm', '', 0, ''),
    ]),
    (44, 'x', 0x7FFFFFFF, 4, [
        (1, 'Windows (ANSI)', '', 0, ''),
        (2, 'DOS', '', 0, ''),
        (3, 'Macintosh', '', 0, ''),
        (4, 'Lotus (LICS)', '', 0, ''),
    ]),
    (52, 'x', 0x7FFFFFFF, 5, [
        (1, 'lines', '', 0, ''),
        (2, '(-', '', 0, ''),
        (3, 'pixels', '', 0, ''),
        (4, 'inches', '', 0, ''),
        (5, 'cm', '', 0, ''),
    ]),
    (100, 'L', 0x7FFFFFFF, 0, [
    ]),
    (1500, 'x', 0x7FFFFFFF, 2, [
        (1, 'Entry options', '', 0, ''),
        (2, 'Custom values', '', 0, ''),
    ]),
    (10001, 'x', 0x7FFFFFFF, 2, [
        (1, 'Show', '', 0, ''),
        (2, 'Hide', '', 0, ''),
    ]),
    (10003, 'x', 0x7FFFFFFF, 4, [
        (1, '10 minutes', '', 0, ''),
        (2, '15 minutes', '', 0, ''),
        (3, '30 minutes', '', 0, ''),
        (4, 'hour', '', 0, ''),
    ]),
    (10004, 'x', 0x7FFFFFFF, 11, [
        (1, '300 baud', '', 0, ''),
        (2, '600 baud', '', 0, ''),
        (3, '900 baud', '', 0, ''),
        (4, '1200 baud', '', 0, ''),
        (5, '1800 baud', '', 0, ''),
        (6, '2400 baud', '', 0, ''),
        (7, '4800 baud', '', 0, ''),
        (8, '9600 baud', '', 0, ''),
        (9, '14400 baud', '', 0, ''),
        (10, '19200 baud', '', 0, ''),
        (11, '28800 baud', '', 0, ''),
    ]),
    (10005, 'x', 0x7FFFFFFF, 3, [
        (1, 'UPPERCASE', '', 0, ''),
        (2, 'lowercase', '', 0, ''),
        (3, 'Title Case', '', 0, ''),
    ]),
    (10006, 'x', 0x7FFFFFFF, 4, [
        (1, 'COM1', '', 0, ''),
        (2, 'COM2', '', 0, ''),
        (3, 'COM3', '', 0, ''),
        (4, 'COM4', '', 0, ''),
    ]),
    (10007, 'x', 0x7FFFFFFF, 4, [
        (1, 'Home', '', 0, ''),
        (2, 'Office', '', 0, ''),
        (3, 'Road', '', 0, ''),
        (4, 'Other', '', 0, ''),
    ]),
    (10009, 'x', 0x7FFFFFFF, 6, [
        (1, 'Matching Names', '', 0, ''),
        (2, 'Last Order', '', 0, ''),
        (3, 'Creation Order', '', 0, ''),
        (4, 'Field Names', '', 0, ''),
        (5, 'Field Types', '', 0, ''),
        (6, 'Import Order', '', 0, ''),
    ]),
    (10010, 'x', 0x7FFFFFFF, 14, [
        (1, 'all by name', '', 0, ''),
        (2, 'all by type', '', 0, ''),
        (3, '-', '', 0, ''),
        (4, 'Text functions', '', 0, ''),
        (5, 'Number functions', '', 0, ''),
        (6, 'Date functions', '', 0, ''),
        (7, 'Time functions', '', 0, ''),
        (8, 'Aggregate functions', '', 0, ''),
        (9, 'Summary functions', '', 0, ''),
        (10, 'Repeating functions', '', 0, ''),
        (11, 'Financial functions', '', 0, ''),
        (12, 'Trigonometric functions', '', 0, ''),
        (13, 'Logical functions', '', 0, ''),
        (14, 'Status functions', '', 0, ''),
    ]),
    (10011, 'x', 0x7FFFFFFF, 3, [
        (1, 'View as Form', '', 0, ''),
        (2, 'View as List', '', 0, ''),
        (3, 'Toggle', '', 0, ''),
    ]),
    (10013, 'x', 0x7FFFFFFF, 3, [
        (1, 'Normal', '', 0, ''),
        (2, 'Editing Only', '', 0, ''),
        (3, 'None', '', 0, ''),
    ]),
    (10014, 'x', 0x7FFFFFFF, 4, [
        (1, 'Halt', '', 0, ''),
        (2, 'Exit', '', 0, ''),
        (3, 'Resume', '', 0, ''),
        (4, 'Pause', '', 0, ''),
    ]),
    (10052, 'x', 0x7FFFFFFF, 2, [
        (1, 'open document/application', '', 0, ''),
        (2, 'print document', '', 0, ''),
    ]),
]

# Items beyond the item count that exist only for their suffix.
SUFFIX_ONLY = {7: ["\tCtrl+%d" % n for n in range(2, 10)] + ["\tCtrl+0"]}

FRAME_MENU = [("&Window", [(2049, "&Tile\tShift+F4"), (2050, "&Cascade\tShift+F5"),
                           (2051, "Arrange &Icons")]),
              ("&Help", [(9222, "&About Tessory Dex Runtime...")])]

# The accelerator table the build generates from; read here with this test's own parser.
ACCELERATORS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                            "accelerators.txt")

# Hand-copied checks, so that a wrong table is still caught:
# (table, position, (flags, virtual key, command)).
ACCELERATOR_SPOT_CHECKS = [
    ("BRWSACCELS", 0, (0x09, 0x50, 516)),  # Ctrl+P: Print
    ("BRWSACCELS", 3, (0x11, 0x08, 769)),  # Alt+Backspace: Undo
    ("BRWSACCELS", 17, (0x09, 0xDE, 2562)),  # Ctrl+': From Last Record
    ("BRWSACCELS", 45, (0x05, 0x73, 2049)),  # Shift+F4: Tile
    ("BRWSACCELS", 62, (0x15, 0x4E, 2319)),  # Shift+Alt+N
    ("IPACCELS", 4, (0x05, 0x74, 2050)),  # Shift+F5: Cascade
]
ACCELERATOR_COUNTS = {"BRWSACCELS": 63, "IPACCELS": 5}


def read_accelerator_lines(path):
    """{table: 'keys -> menu.item; ...'} from the table file."""
    tables = {}
    with open(path, encoding="utf-8") as f:
        for raw in f:
            text = raw.split(" # ", 1)[0].strip()
            if not text or text.startswith("#"):
                continue
            table, rest = text.split(None, 1)
            keys, command = rest.rsplit(None, 1)
            tables.setdefault(table, []).append("%s \u2192 %s" % (keys, command))
    return {t: "; ".join(lines) for t, lines in tables.items()}


FVIRTKEY, FSHIFT, FCONTROL, FALT = 0x01, 0x04, 0x08, 0x10
KEYS = {"Backspace": 0x08, "Delete": 0x2E, "Insert": 0x2D, "Page Up": 0x21,
        "Page Down": 0x22, "Up": 0x26, "Down": 0x28, "F4": 0x73, "F5": 0x74,
        "'": 0xDE, "-": 0xBD, ";": 0xBA, "=": 0xBB, "[": 0xDB, "\\": 0xDC, "]": 0xDD,
        ".": 0xBE, ",": 0xBC}
MODS = {"Ctrl": FCONTROL, "Shift": FSHIFT, "Alt": FALT}


def parse_accels(text):
    """'Ctrl+Shift+P -> 2.4; ...' as [(flags, virtual key, menu * 256 + item)]."""
    out = []
    for m in re.finditer(r"(?:^|; )(.+?) \u2192 (\d+)\.(\d+)", text):
        keys, menu, item = m.group(1), int(m.group(2)), int(m.group(3))
        flags = FVIRTKEY
        parts = keys.split("+")
        if keys.endswith("++"):
            parts = parts[:-2] + ["+"]
        for m in parts[:-1]:
            flags |= MODS[m]
        key = parts[-1]
        vk = KEYS.get(key, ord(key) if len(key) == 1 else None)
        out.append((flags, vk, menu * 256 + item))
    return out


class MenuTest(unittest.TestCase):
    res = None

    def test_every_menu(self):
        present = sorted(n for (t, n) in self.res if t == "MENU_STR_")
        self.assertEqual(present, sorted(m[0] for m in EXPECTED_MENUS))
        self.assertEqual(present, sorted(n for (t, n) in self.res if t == "MAC_MENU"))
        for ident, title, mask, count, items in EXPECTED_MENUS:
            with self.subTest(menu=ident):
                got_title, got_mask, got_items, extra = rr.toolbox_menu(self.res, ident)
                self.assertEqual(got_title, title)
                self.assertEqual(got_mask, mask)
                self.assertEqual(len(got_items), count)
                inside = [i for i in items if i[0] <= count]
                self.assertEqual(len(inside), count)
                for n, text, suffix, submenu, key in inside:
                    g = got_items[n - 1]
                    self.assertEqual((g[0], g[1]), (text, suffix), "item %d" % n)
                    if submenu:
                        self.assertEqual((g[2], g[3]), (27, submenu), "item %d" % n)
                    else:
                        self.assertEqual(g[2], ord(key) if key else 0, "item %d" % n)
                        self.assertEqual(g[3], 0, "item %d" % n)
                    self.assertEqual(g[4], 0)
                self.assertEqual([s for _, s in extra], SUFFIX_ONLY.get(ident, []))
                self.assertTrue(all(t == "" for t, _ in extra))

    def test_title_only_menus(self):
        for ident in (11, 100):
            self.assertEqual(rr.toolbox_menu(self.res, ident)[2], [])

    def test_frame_menu(self):
        bar = rr.menu_template(self.res[(rr.RT_MENU, "ZTDB3APP")])
        self.assertEqual([(t, [(i, s) for _, i, s, _ in kids]) for _, _, t, kids in bar],
                         FRAME_MENU)

    def test_accelerators(self):
        tables = read_accelerator_lines(ACCELERATORS)
        self.assertEqual(sorted(tables), sorted(ACCELERATOR_COUNTS))
        for name, text in tables.items():
            with self.subTest(table=name):
                got = rr.accelerators(self.res[(rr.RT_ACCELERATOR, name)])
                self.assertEqual(got, parse_accels(text))
                self.assertEqual(len(got), ACCELERATOR_COUNTS[name])

    def test_accelerator_spot_checks(self):
        for name, position, expected in ACCELERATOR_SPOT_CHECKS:
            got = rr.accelerators(self.res[(rr.RT_ACCELERATOR, name)])
            self.assertEqual(got[position], expected, "%s %d" % (name, position))

    def test_reader_refuses_overrun(self):
        with self.assertRaises(ValueError):
            rr.pstrings(bytes([5, 65, 66]), 0, 1)


if __name__ == "__main__":
    MenuTest.res = rr.resources(sys.argv.pop(1))
    unittest.main()
