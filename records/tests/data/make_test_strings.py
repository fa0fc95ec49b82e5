"""Writes the string lists the record-layer tests read, and a resource script naming them.

A list is a little-endian 16-bit item count, then length-prefixed items in code page 1252.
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


def blob(items):
    count = max(items)
    out = struct.pack("<H", count)
    for i in range(1, count + 1):
        text = items.get(i, "").encode("cp1252")
        out += bytes([len(text)]) + text
    return out


def main(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    lines = []
    for list_id, items in LISTS.items():
        path = os.path.join(out_dir, "str%d.bin" % list_id)
        with open(path, "wb") as f:
            f.write(blob(items))
        lines.append('%d STR_ "%s"' % (list_id, path.replace("\\", "/")))
    with open(os.path.join(out_dir, "test_strings.rc"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
