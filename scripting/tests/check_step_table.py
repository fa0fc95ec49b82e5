#!/usr/bin/env python3
"""Reads VRB_ 60 and VRBX 60 from the built ZTRSRC.DLL with pefile and compares them with
the step table typed here as the script engine knows it: for each code its name, the row
of the step palette (the STR_ 60 item) that shows it, its menu command and the numbers of
the option bits it offers."""
import struct
import sys
import unittest

import pefile

DLL = None

# code: (STR_ 60 item or 0 when not listed, menu id, item, offered bit numbers)
STEPS = {
    1: (2, 0, 0, [3, 4, 9, 21]), 2: (0, 0, 0, []), 3: (0, 0, 0, []), 4: (20, 9, 8, []),
    5: (21, 9, 9, []), 6: (15, 0, 0, [2, 6]), 7: (55, 4, 5, []), 8: (56, 4, 6, []),
    9: (57, 4, 7, [5]), 10: (63, 4, 8, [5]), 11: (47, 10, 1, [0, 12]),
    12: (48, 10, 2, [0, 12]), 13: (49, 10, 4, [0, 12]), 14: (50, 10, 5, [0, 12]),
    15: (0, 4, 11, [0, 5]), 16: (16, 0, 0, [1, 5, 13]), 17: (19, 0, 0, [0, 12]),
    18: (90, 12, 1, [0, 12]), 19: (91, 12, 2, []), 20: (92, 12, 3, []), 21: (27, 4, 10, []),
    22: (23, 4, 2, [5, 6]), 23: (28, 5, 1, []), 24: (33, 5, 3, []), 25: (30, 0, 0, []),
    26: (31, 5, 7, [1, 5]), 27: (29, 5, 2, []), 28: (32, 0, 0, [6]), 29: (76, 9, 2, [7, 24]),
    30: (79, 0, 0, [7]), 31: (75, 0, 0, [7]), 32: (101, 9216, 1, []),
    33: (82, 2, 22, [3, 6, 21]), 34: (83, 2, 23, [3, 21]), 35: (69, 20, 1, [3, 5, 6, 21]),
    36: (70, 20, 4, [3, 5, 6, 22]), 37: (87, 2, 7, [3, 22]), 38: (102, 2, 24, []),
    39: (26, 4, 10, [5, 6]), 40: (65, 4, 12, [0, 5]), 41: (24, 4, 3, [5]),
    42: (34, 2, 3, [5, 6]), 43: (35, 2, 4, [5]), 44: (111, 2, 9, []), 45: (37, 3, 1, []),
    46: (38, 3, 3, [0, 12]), 47: (39, 3, 4, [0, 12]), 48: (40, 3, 5, [0, 8, 12, 20]),
    49: (41, 3, 7, [0, 12]), 50: (42, 3, 9, []), 51: (59, 4, 14, [5]), 52: (0, 0, 0, []),
    53: (0, 0, 0, []), 54: (0, 0, 0, []), 55: (22, 4, 1, [5]), 56: (67, 20, 2, [3]),
    57: (108, 0, 0, [3, 14, 31]), 58: (0, 4, 11, [0, 5]), 59: (68, 20, 3, [3]),
    60: (51, 10, 6, [0, 12]), 61: (45, 0, 0, [0, 12, 14, 31]), 62: (3, 0, 0, [14]),
    63: (106, 0, 0, [3, 5, 14, 29, 31]), 64: (107, 0, 0, [3, 14, 29, 31]),
    65: (100, 0, 0, [5, 14, 31]), 66: (113, 0, 0, [14, 30, 31]), 67: (112, 0, 0, [14, 30, 31]),
    68: (6, 0, 0, [14, 16, 31]), 69: (7, 0, 0, [16, 31]), 70: (8, 0, 0, [31]),
    71: (9, 0, 0, [16, 31]), 72: (10, 0, 0, [14, 31]), 73: (11, 0, 0, [16, 31]),
    74: (17, 0, 0, [6, 15]), 75: (60, 0, 0, []), 76: (44, 0, 0, [0, 14, 31]),
    77: (46, 0, 0, [0, 12, 14, 31]), 78: (52, 21, 2, [3, 14, 19, 29, 31]), 79: (72, 0, 0, []),
    80: (73, 0, 0, [6]), 81: (74, 0, 0, [18]), 82: (81, 2, 21, []), 83: (84, 2, 1, []),
    84: (85, 2, 26, [17]), 85: (12, 0, 0, [17, 31]), 86: (13, 0, 0, [17, 31]),
    87: (98, 0, 0, [14, 31]), 88: (104, 0, 0, []), 89: (109, 0, 0, [14, 31]),
    90: (5, 0, 0, []), 91: (64, 4, 11, [0, 5, 14]), 92: (77, 6, 10, [6, 7]), 93: (99, 0, 0, []),
    94: (86, 6, 11, [17]), 95: (88, 2, 27, [3, 5]), 96: (53, 0, 0, [0, 29]),
    97: (78, 0, 0, [23, 24]), 98: (62, 0, 0, []), 99: (18, 0, 0, [1, 5, 12, 13]),
    100: (103, 2, 25, []), 101: (61, 0, 0, []), 102: (110, 0, 0, []), 103: (4, 0, 0, []),
    104: (58, 0, 0, [5]), 105: (105, 3, 15, []), 106: (93, 12, 5, []), 107: (94, 12, 6, []),
    108: (95, 12, 8, []), 109: (96, 12, 9, []), 110: (0, 0, 0, [14, 31]),
}
HEADERS = ["Control", "Navigation", "Sort/Find/Print", "Editing", "Fields", "Records",
           "Import/Export", "Windows", "Files", "Spelling", "Miscellaneous"]


def resource(pe, kind, ident):
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if str(entry.name) != kind:
            continue
        for name in entry.directory.entries:
            if name.id == ident:
                data = name.directory.entries[0].data.struct
                return pe.get_data(data.OffsetToData, data.Size)
    raise KeyError(f"{kind} {ident}")


def string_list(data):
    count = struct.unpack_from("<H", data)[0]
    items, at = [], 2
    for _ in range(count):
        n = data[at]
        items.append(data[at + 1:at + 1 + n].decode("cp1252"))
        at += 1 + n
    return items


class StepTable(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(DLL)

    def test_menu_commands_and_offered_options(self):
        data = resource(self.pe, "VRB_", 60)
        self.assertEqual(len(data), 880)
        self.assertEqual(len(STEPS), 110)
        for code, (_, menu, item, bits) in STEPS.items():
            with self.subTest(code=code):
                flags = sum(1 << b for b in bits)
                self.assertEqual(struct.unpack_from("<HHI", data, (code - 1) * 8), (menu, item, flags))

    def test_palette_rows_name_the_steps(self):
        rows = resource(self.pe, "VRBX", 60)
        self.assertEqual(len(rows), 113)
        names = string_list(resource(self.pe, "STR_", 60))
        self.assertEqual(len(names), 113)
        for code, (row, _, _, _) in STEPS.items():
            with self.subTest(code=code):
                if row:
                    self.assertEqual(rows[row - 1], code)
                else:
                    self.assertNotIn(code, rows)
        headers = [names[i] for i, code in enumerate(rows) if code == 0]
        self.assertEqual(headers, HEADERS)
        self.assertEqual(names[rows.index(76)], "Set Field")
        self.assertEqual(names[rows.index(1)], "Perform Script")


if __name__ == "__main__":
    DLL = sys.argv.pop(1)
    unittest.main()
