#!/usr/bin/python3
"""The readers of the text tables: the stored form of a list, and the clear errors on
a table that cannot be stored."""
import os
import sys
import tempfile
import unittest

from resources.strings import strings_data


def read_lists_text(text):
    with tempfile.NamedTemporaryFile("w", suffix=".txt", encoding="utf-8", delete=False) as f:
        f.write(text)
    try:
        return strings_data.read_lists(f.name)
    finally:
        os.unlink(f.name)


class ListsTest(unittest.TestCase):
    def test_stored_form(self):
        lists = read_lists_text('list 300 4  sample\n1 "a "quoted" \xbb\\t"\n3 bytes 1-3, 65\n')
        self.assertEqual(strings_data.list_resource(lists[300]),
                         b"\x04\x00" b"\x0da \"quoted\" \xbb\t" b"\x00" b"\x04\x01\x02\x03A" b"\x00")

    def test_bad_tables_are_refused(self):
        cases = {
            "unknown escape": 'list 1 1  x\n1 "a\\q"\n',
            "item beyond the count": 'list 1 1  x\n2 "a"\n',
            "items out of order": 'list 1 3  x\n2 "a"\n1 "b"\n',
            "text over 255 bytes": 'list 1 1  x\n1 "%s"\n' % ("y" * 256),
            "no code page 1252 form": 'list 1 1  x\n1 "\u0416"\n',
            "item before any list": '1 "a"\n',
            "duplicate list": 'list 1 1  x\nlist 1 1  y\n',
            "byte out of range": 'list 1 1  x\n1 bytes 250-256\n',
            "text after the quote": 'list 1 1  x\n1 "a" b\n',
        }
        for name, text in cases.items():
            with self.subTest(name):
                with self.assertRaises(strings_data.TableError):
                    read_lists_text(text)

    def test_the_project_tables_read(self):
        lists = strings_data.read_lists()
        self.assertEqual(len(lists), 93)
        self.assertEqual(len(strings_data.read_table()), 152)


if __name__ == "__main__":
    unittest.main()
