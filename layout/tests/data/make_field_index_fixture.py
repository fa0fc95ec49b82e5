"""Writes a layout's object list (stored form, packed with struct) and the field index
records a rebuild must store for it, worked out here from the object table alone:

    objects <stored object list in hex>
    text <data key in hex> <stored text in hex>
    entry <key path in hex, one key a level, joined by '/'> <value in hex, '-' for none>
"""
import struct
import sys

FIELD, TEXT, RECT, PORTAL = 0, 1, 5, 11
DELETED = 0x80


def key(n):
    return bytes([2, 1, n])


def padded(k):
    return k + bytes(6 - len(k))


def obj(kind, rect, area, state=0, data_key=b""):
    left, top, right, bottom = rect
    head = struct.pack(">4h4hBBHhh", top, left, bottom, right, 0, 0, 0, 0, kind, state, 0, -1, 0)
    return head + padded(bytes([len(data_key)]) + data_key) + area


def field(rect, field_key, relationship=b"", state=0):
    return obj(FIELD, rect, struct.pack(">hHBBBB", 1, 0, 0, 0, 1, 1) + padded(field_key) +
               padded(relationship if relationship else b"\x00"), state)


def line(pattern, width):
    return bytes([pattern, width, 0, 0, 0, 0])


def text(rect, data_key, options):
    return obj(TEXT, rect, struct.pack(">H", options) + bytes(6) + line(1, 1) + line(1, 0),
               0, data_key)


def portal(rect, relationship, rows=3, flags=0):
    return obj(PORTAL, rect, struct.pack(">Hh", flags, rows) + bytes(10) + padded(relationship))


def letter_hex(data):
    return b"\x01" + bytes(b for x in data for b in (65 + (x >> 4), 65 + (x & 15)))


def merge(ref_key):
    return b"<<" + letter_hex(ref_key) + b">>"


def field_ref_key(relationship, field_key):
    if not relationship:
        return field_key
    inner = relationship[1:] + field_key[1:]
    return bytes([len(inner) + 2, len(inner) + 1, 0]) + inner


REL = key(9)
objects = [
    (field((10, 10, 110, 30), key(5)), "own"),
    (field((10, 40, 110, 60), key(5)), "own again"),
    (field((10, 70, 110, 90), key(6), REL), "related outside a portal"),
    (portal((200, 10, 400, 100), REL), "portal"),
    (field((210, 12, 300, 25), key(7), REL), "in the portal"),
    (text((10, 120, 200, 140), b"\x21", 0x0008), "merge text"),
    (field((10, 150, 110, 170), key(8), state=DELETED), "deleted"),
    (field((10, 180, 110, 200), bytes([2, 1, 0])), "no field yet"),
]
merge_text = b"Dear " + merge(field_ref_key(b"", key(6))) + b", " + \
    merge(field_ref_key(REL, key(7))) + b" <<\x01ZZ>> <<\x01AB"


def word(n):
    return struct.pack(">Bh", 2, n)


def k(component):
    return bytes([len(component)]) + component


related = bytes([2, 1, 251])
entries = {}
for i, (o, _) in enumerate(objects):
    kind, state = o[16], o[17]
    if state & DELETED:
        continue
    if kind == FIELD:
        fk = o[38:38 + o[38] + 1]
        rel = o[44:44 + o[44] + 1]
        path = ([related, rel] if rel[0] else []) + [fk, k(word(i))]
        entries[tuple(path)] = "-"
    if kind == PORTAL:
        rel = o[44:44 + o[44] + 1]
        entries[(related, rel, related, k(word(i)))] = "010b"
    if kind == TEXT:
        entries[(key(6), k(word(i)))] = "0101"
        entries[(related, REL, key(7), k(word(i)))] = "0101"

with open(sys.argv[1], "w") as out:
    out.write("objects " + b"".join(o for o, _ in objects).hex() + "\n")
    out.write("text 0121 " + merge_text.hex() + "\n")
    for path in sorted(entries, key=lambda p: [bytes(c[1:]) for c in p]):
        out.write("entry " + "/".join(c.hex() for c in path) + " " + entries[path] + "\n")
