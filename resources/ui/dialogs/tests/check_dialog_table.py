#!/usr/bin/env python3
"""Reads every dialog template back out of the resource library and checks it against
dialog_table.py, the table the build generates from: the same templates, and each with
the table's caption, size, item count and item texts in template order. (check_dialogs.py
checks the same templates against hand-copied expectations, with our independent reader.)

usage: check_dialog_table.py ZTRSRC.dll|ZTRSRC.res
"""
import sys
import unittest

from resources.ui.dialogs.dialog_table import DIALOGS
from resources.ui.dialogs.tests.check_dialogs import SYSTEM, parse_dialog
from resources.ui.menus.tests import resource_reader as rr


class DialogTableTest(unittest.TestCase):
    res = None

    def built(self):
        return {n: d for (t, n), d in self.res.items() if t == rr.RT_DIALOG}

    def test_the_table_is_the_library(self):
        self.assertEqual(sorted(map(str, self.built())), sorted(str(d.ident) for d in DIALOGS))

    def test_every_template_as_the_table_says(self):
        built = self.built()
        for table in DIALOGS:
            with self.subTest(dialog=table.ident):
                d = parse_dialog(built[table.ident])
                self.assertEqual(d["caption"], table.caption)
                self.assertEqual(d["size"], (table.width, table.height))
                self.assertEqual(len(d["items"]), len(table.items))
                for n, (item, got) in enumerate(zip(table.items, d["items"]), 1):
                    text = got["text"] if table.ident in SYSTEM else got["text"][1:]
                    # A text the table leaves empty is the generator's to fill (the
                    # standard buttons of the file dialogs).
                    if item.text:
                        self.assertEqual(text, item.text, "item %d" % n)


if __name__ == "__main__":
    DialogTableTest.res = rr.resources(sys.argv.pop(1))
    unittest.main()
