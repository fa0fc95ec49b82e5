#!/usr/bin/env python3
"""Reads the menus, the frame menu bar and the accelerator tables back out of the
resource library and checks them against the tables below.

usage: check_menus.py ZTRSRC.dll|ZTRSRC.res
"""
import os
import re
import sys
import unittest

from resources.ui.menus.menu_table import MENUS
from resources.ui.menus.tests import resource_reader as rr

# The expectations come from menu_table.py, the table the build generates from; these
# menus are hand-copied as well, so that a wrong table is still caught.
# (id, title, enable mask, item count, [(item, text, suffix, submenu, command key)])
SPOT_CHECK_MENUS = [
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
    (10, 'P', 0x7FFFFFFB, 6, [
        (1, 'From &Index...', '', 0, 'I'),
        (2, 'From &Last Record', '', 0, "'"),
        (3, '(-', '', 0, ''),
        (4, '&Current Date', '', 0, '-'),
        (5, 'C&urrent Time', '', 0, ';'),
        (6, 'Current User &Name', '\tCtrl+Shift+N', 0, ''),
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
    (16, 'x', 0x7FFFFFFF, 11, [
        (1, 'None', '', 0, ''), (2, 'Hairline', '', 0, ''), (3, '1 pt', '', 0, ''),
        (4, '2 pt', '', 0, ''), (5, '3 pt', '', 0, ''), (6, '4 pt', '', 0, ''),
        (7, '5 pt', '', 0, ''), (8, '6 pt', '', 0, ''), (9, '7 pt', '', 0, ''),
        (10, '8 pt', '', 0, ''), (11, '12 pt', '', 0, ''),
    ]),
]


def expected_menus():
    """EXPECTED_MENUS' shape, from the table."""
    return [(m.ident, m.title, m.enable_mask, len(m.items),
             [(n, i.text, i.suffix, i.submenu, i.key) for n, i in enumerate(m.items, 1)])
            for m in MENUS]


# Items beyond the item count that exist only for their suffix (hand-copied).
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

    def check_menu(self, ident, title, mask, count, items):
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
        return extra

    def test_every_menu(self):
        expected = expected_menus()
        present = sorted(n for (t, n) in self.res if t == "MENU_STR_")
        self.assertEqual(present, sorted(m[0] for m in expected))
        self.assertEqual(present, sorted(n for (t, n) in self.res if t == "MAC_MENU"))
        suffixes = {m.ident: m.extra_suffixes for m in MENUS if m.extra_suffixes}
        self.assertEqual(suffixes, SUFFIX_ONLY)
        for menu in expected:
            with self.subTest(menu=menu[0]):
                extra = self.check_menu(*menu)
                self.assertEqual([s for _, s in extra], SUFFIX_ONLY.get(menu[0], []))
                self.assertTrue(all(t == "" for t, _ in extra))

    def test_hand_copied_menus(self):
        for menu in SPOT_CHECK_MENUS:
            with self.subTest(menu=menu[0]):
                self.check_menu(*menu)

    def test_title_only_menus(self):
        for ident in (11, 17, 100):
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
