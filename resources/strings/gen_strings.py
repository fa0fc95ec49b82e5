#!/usr/bin/env python3
"""Builds the string resources from the readable tables.

  gen_strings.py rc OUT_DIR        str_<id>.bin per list and strings_gen.rc naming them,
                                   with the string table
  gen_strings.py expected OUT_FILE the same texts as a C++ table for the tests
  gen_strings.py --list OUT_DIR    prints the files "rc" writes, one a line
"""
import os
import sys

from resources.strings import strings_data


def write_if_changed(path, data):
    if isinstance(data, str):
        data = data.encode("cp1252")
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    with open(path, "wb") as f:
        f.write(data)


def rc_string(text):
    """A string-table text as a windres string literal (the script is code page 1252)."""
    out = []
    for c in text:
        if c == '"':
            out.append('""')
        elif c == "\\":
            out.append("\\\\")
        elif c == "\n":
            out.append("\\n")
        elif c == "\t":
            out.append("\\t")
        elif c == "\r":
            out.append("\\r")
        elif ord(c) < 32:
            out.append("\\%03o" % ord(c))
        else:
            out.append(c)
    return '"' + "".join(out) + '"'


def write_rc(out_dir):
    lists = strings_data.read_lists()
    table = strings_data.read_table()
    lines = [
        "// Generated from lists.txt and stringtable.txt; do not edit.",
        "#pragma code_page(1252)",
        "",
    ]
    for lid, entry in lists.items():
        name = "str_%d.bin" % lid
        write_if_changed(os.path.join(out_dir, name), strings_data.list_resource(entry))
        lines.append('%d STR_ "%s"' % (lid, name))
    lines += ["", "STRINGTABLE", "BEGIN"]
    for sid, text in table.items():
        lines.append("  %d, %s" % (sid, rc_string(text)))
    lines += ["END", ""]
    write_if_changed(os.path.join(out_dir, "strings_gen.rc"), "\n".join(lines))


def c_bytes(data):
    """Bytes as a C string literal, octal escapes for everything but plain printable ASCII."""
    out = []
    for b in data:
        c = chr(b)
        if c in '"\\?' or not 32 <= b < 127:
            out.append("\\%03o" % b)
        else:
            out.append(c)
    return '"' + "".join(out) + '"'


def mac_form(data):
    """What the toolbox layer hands the program: the same text in the Macintosh set."""
    return data.decode("cp1252").encode("mac_roman")


def write_expected(out_file):
    lists = strings_data.read_lists()
    table = strings_data.read_table()
    lines = [
        "// Generated from lists.txt and stringtable.txt; do not edit.",
        "// Every list item (stored and Macintosh-set form) and every string-table text.",
        "#pragma once",
        "#include <cstdint>",
        "",
        "struct ExpectedListItem {",
        "  uint16_t list; uint16_t item; uint8_t length;",
        "  const char* stored;  // code page 1252, as in the library",
        "  const char* mac;     // as the toolbox layer returns it",
        "};",
        "struct ExpectedList { uint16_t list; uint16_t count; };",
        "struct ExpectedString { uint16_t id; const char* text; };  // code page 1252",
        "",
        "inline constexpr ExpectedList kExpectedLists[] = {",
    ]
    for lid, entry in lists.items():
        lines.append("  {%d, %d}," % (lid, entry["count"]))
    lines += ["};", "", "inline constexpr ExpectedListItem kExpectedListItems[] = {"]
    for lid, entry in lists.items():
        for i, data in enumerate(strings_data.list_items(entry), 1):
            lines.append("  {%d, %d, %d, %s, %s}," % (lid, i, len(data), c_bytes(data),
                                                     c_bytes(mac_form(data))))
    lines += ["};", "", "inline constexpr ExpectedString kExpectedStrings[] = {"]
    for sid, text in table.items():
        lines.append("  {%d, %s}," % (sid, c_bytes(text.encode("cp1252"))))
    lines += ["};", ""]
    write_if_changed(out_file, "\n".join(lines))


def rc_outputs(out_dir):
    names = ["strings_gen.rc"] + ["str_%d.bin" % lid for lid in strings_data.read_lists()]
    return [os.path.join(out_dir, n) for n in names]


def main(argv):
    if len(argv) != 3 or argv[1] not in ("rc", "expected", "--list"):
        sys.stderr.write(__doc__)
        return 2
    try:
        if argv[1] == "--list":
            print("\n".join(rc_outputs(argv[2])))
        elif argv[1] == "rc":
            write_rc(argv[2])
        else:
            write_expected(argv[2])
    except strings_data.TableError as e:
        sys.stderr.write("gen_strings: %s\n" % e)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
