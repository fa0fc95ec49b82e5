"""Writes the string lists the record-layer tests read, and a resource script naming them.

A list is a little-endian 16-bit item count, then length-prefixed items in code page 1252.
The lists of alert texts are taken from the resource library's own list file when given.
"""
import os
import struct
import sys

LISTS = {
    13: {46: "<unknown>"},
    49: {
        18: "The disk is full or the maximum size for this file has been reached. "
            "Click Continue to search for more room within the file. Click Exit to exit Tessory.",
        19: "Sorry, Tessory is unable to update the disk this file is on. Click Continue to try "
            "again, or click Exit and copy this file to another disk.",
        20: "Sorry, Tessory is unable to read the disk this file is on. Click Continue to try "
            "again, or click Exit and copy this file to another disk.",
    },
}


# Lists of alert texts, catalog texts, format words, format scopes and command labels read
# from the resource library's list file.
ALERT_LISTS = (4, 8, 9, 11, 16, 17, 18, 21, 49, 50, 71, 233, 234, 235, 236, 237, 238, 239, 240, 241,
               400, 502, 517, 600, 701, 10046, 26897, 32767)
# Entries of the string table beside the list file: the settings section names.
TABLE_STRINGS = (2072,)


def read_table(path, wanted):
    strings = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.split(None, 1)
            if len(parts) == 2 and parts[0].isdigit() and int(parts[0]) in wanted and '"' in parts[1]:
                text = parts[1]
                strings[int(parts[0])] = unescape(text[text.index('"') + 1:text.rindex('"')])
    return strings


def unescape(text):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            n = text[i + 1]
            if n == "x":
                out.append(chr(int(text[i + 2:i + 4], 16)))
                i += 4
                continue
            out.append({"r": "\r", "t": "\t", "n": "\n"}.get(n, n))
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


def read_lists(path, wanted):
    lists, current = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("list "):
                list_id = int(line.split()[1])
                current = lists.setdefault(list_id, {}) if list_id in wanted else None
                continue
            if current is None or '"' not in line:
                continue
            number = line.split()[0]
            if not number.isdigit():
                continue
            text = line[line.index('"') + 1:line.rindex('"')]
            current[int(number)] = unescape(text)
    return lists


def blob(items):
    count = max(items)
    out = struct.pack("<H", count)
    for i in range(1, count + 1):
        text = items.get(i, "").encode("cp1252")
        out += bytes([len(text)]) + text
    return out


def main(out_dir, list_file=None):
    os.makedirs(out_dir, exist_ok=True)
    lists = dict(LISTS)
    if list_file:
        for list_id, items in read_lists(list_file, ALERT_LISTS).items():
            merged = dict(items)
            merged.update(lists.get(list_id, {}))
            lists[list_id] = merged
    lines = []
    for list_id, items in lists.items():
        path = os.path.join(out_dir, "str%d.bin" % list_id)
        with open(path, "wb") as f:
            f.write(blob(items))
        lines.append('%d STR_ "%s"' % (list_id, path.replace("\\", "/")))
    if list_file:
        table = read_table(os.path.join(os.path.dirname(list_file), "stringtable.txt"), TABLE_STRINGS)
        if table:
            lines.append("STRINGTABLE")
            lines.append("BEGIN")
            for number, text in sorted(table.items()):
                lines.append('  %d, "%s"' % (number, text.replace('"', '""')))
            lines.append("END")
    with open(os.path.join(out_dir, "test_strings.rc"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else None)
