"""Writes layout records packed with Python's struct: the stored form ('>' formats,
rectangles top, left, bottom, right) beside the memory form ('<' formats, rectangles left,
top, right, bottom), one record a line:

    <name> <stored bytes in hex> <memory bytes in hex>

part: a part record (header type, height 40, break field key, fill).
layout_request_<what>: a guest's command 37 or 38 on the file (wire form) beside the host's
reply, over the layouts {2,1,1}, {2,1,2}, {2,1,5} at order numbers 1, 2 and 5.
objects: one object list holding one object of each type 0 to 11 (a group around the rest).
field_style, text_style_short, text_style_long, portal_style: the style record sizes.
default_before, default_memory: a stored default format and a memory one;
default_after_<n>: the stored record after storing attribute n from the memory one.
subsummary_before, subsummary_after: a part level's records in key order before and after the
sub-summaries on field {2,1,5} are removed.
para_scrap: a one-paragraph scrap (count, first character, the 272-byte paragraph style) of a
centred style with indents, spacings and two tab stops.
"""
import os
import random
import struct
import sys

rng = random.Random(1996)


def w():
    return rng.randrange(-32768, 32768)


def u():
    return rng.randrange(0, 65536)


def raw(n):
    return bytes(rng.randrange(256) for _ in range(n))


def key():
    n = rng.randrange(0, 6)
    return bytes([n]) + raw(n) + bytes(5 - n)


def rects(r):
    left, top, right, bottom = r
    return struct.pack(">4h", top, left, bottom, right), struct.pack("<4h", left, top, right, bottom)


def both(fmt, values):
    return struct.pack(">" + fmt, *values), struct.pack("<" + fmt, *values)


def join(*pairs):
    return b"".join(p[0] for p in pairs), b"".join(p[1] for p in pairs)


def same(data):
    return data, data


def layout_object(kind, portal_index, group_count=0):
    common = join(rects([w() for _ in range(4)]), rects([w() for _ in range(4)]),
                  both("BBHhh", [kind, rng.randrange(256) & 0x4F, u(), portal_index, w()]),
                  same(key()))
    if kind == 0:
        area = join(both("hHBBBB", [w(), u(), 0, rng.randrange(6), 1, rng.randrange(1, 6)]),
                    same(key()), same(key()))
    elif kind == 1:
        area = join(both("H", [u()]), same(bytes(6)), same(raw(12)))
    elif kind == 2:
        area = join(both("H", [u()]), same(bytes(2)), same(raw(16)))
    elif kind == 11:
        area = join(both("Hh", [u(), w()]), same(bytes(10)), same(key()))
    elif kind in (8, 9):
        area = join(same(bytes(10)), both("Ihh", [rng.randrange(1 << 32), group_count, w()]),
                    same(bytes(2)))
    else:  # lines, shapes and the selection kind: nothing in the type area is converted
        area = same(bytes(8) + raw(12))
    stored, memory = join(common, area)
    assert len(stored) == 50 and len(memory) == 50
    return stored, memory


def objects():
    kinds = [9, 0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 8]
    parts = []
    for i, kind in enumerate(kinds):
        parts.append(layout_object(kind, rng.randrange(-1, len(kinds)), len(kinds)))
    return join(*parts)


def text_format():
    return join(both("hhH", [w(), w(), u()]), same(bytes(2)), both("H", [u()]), same(raw(4)),
                both("hh", [w(), w()]))


def number_format():
    return join(both("H", [u()]), same(bytes([0, rng.randrange(5)])), same(raw(6)),
                both("hh", [w(), w()]), same(raw(4)), both("h", [w()]), same(raw(16)))


def date_format():
    return join(same(raw(4)), both("h", [w()]), same(raw(44)))


def time_format():
    return join(both("H", [u()]), same(raw(4)), both("h", [w()]), same(raw(26)))


def para_style():
    head = both("6iBBBbhh", [rng.randrange(-2**31, 2**31) for _ in range(6)] +
                [rng.randrange(256) for _ in range(3)] + [rng.randrange(-128, 128), w(), w()])
    tabs = [both("hhhhi", [w(), w(), w(), w(), rng.randrange(-2**31, 2**31)]) for _ in range(20)]
    return join(head, *tabs)


def default_format():
    return join(text_format(), para_style(), number_format(), date_format(), time_format(),
                both("H", [u()]), same(raw(24)), both("Hh", [u(), w()]), same(key()),
                both("H", [u()]), same(raw(2)), both("h", [w()]), same(raw(2)), same(key()))


def part_record(fmt_order, kind, flags, top, height, break_field, fill=(1, 0, 0xFF, 0x80, 0x00, 0)):
    head = struct.pack(fmt_order + "BBHhhh", 31, kind, flags, 0, top, height)
    return head + break_field + bytes(16 - len(break_field)) + bytes(fill)


def sub_summary_parts():
    """The parts before and after removing the sub-summaries on field {2,1,5}: a removed
    part's band goes to the part after it, and a last one becomes a trailing grand summary."""
    own = bytes([2, 1, 5])
    related = bytes([6, 5, 0, 1, 9, 1, 5])  # the same field through relationship {2,1,9}
    other = bytes([2, 1, 6])
    before = [(1, 0, 0, 40, b""), (3, 0x0045, 40, 30, own), (3, 0, 70, 20, related),
              (4, 0, 90, 100, b""), (5, 0, 190, 20, other), (5, 0x0001, 210, 25, own)]
    after = [(1, 0, 0, 40, b""), (3, 0, 40, 50, related), (4, 0, 90, 100, b""),
             (5, 0, 190, 20, other), (6, 0, 210, 25, b"")]

    def records(parts):
        return (b"".join(part_record(">", *p) for p in parts),
                b"".join(part_record("<", *p) for p in parts))
    return records(before), records(after)


def para_scrap():
    def fixed(x):
        return int(round(x * 65536)) & 0xFFFFFFFF

    def pack(order):
        head = struct.pack(order + "hi", 1, 0)
        style = struct.pack(order + "6IBBBbhh", fixed(3), fixed(-0.5), fixed(1), fixed(1.5),
                            fixed(2), 0, 0, 1, 1, 1, 2, 0)
        tabs = struct.pack(order + "hhhhI", 1, ord("."), 0, 0, fixed(72))
        tabs += struct.pack(order + "hhhhI", 3, 0, ord("."), 0, fixed(144.5))
        tabs += bytes(12 * 18)
        assert len(style + tabs) == 272
        return head + style + tabs
    return pack(">"), pack("<")


def layout_requests():
    # The guest's number as the host handed it out, in the host's memory order.
    def header(command):
        return struct.pack("<hBB", -126, command, 0)

    def key(n):
        return bytes([2, 1, n])

    # A layout key is itself length-prefixed: {2, 1, n}.
    def by_name(k):
        return header(37) + k

    def by_number(position, k):
        return header(38) + struct.pack(">i", position) + k

    def name_reply(position, k):
        return struct.pack(">i", position) + k

    def number_reply(steps, k):
        return bytes(4) + struct.pack(">i", steps) + k

    return [
        ("present", by_name(key(2)), name_reply(2, key(2))),
        ("deleted_gives_next", by_name(key(3)), name_reply(3, key(5))),
        ("beyond_gives_previous", by_name(key(9)), name_reply(3, key(5))),
        ("second", by_number(2, key(1)), number_reply(2, key(2))),
        ("beyond_count", by_number(9, key(1)), number_reply(3, key(5))),
        ("key_too_long", header(37) + bytes([6, 5, 1, 2, 3, 4, 5]), b""),
        ("number_key_too_long", header(38) + struct.pack(">i", 1) + bytes([6]) + bytes(6), b""),
        # refused before any handler: the key runs past the request
        ("key_length_short", header(37) + bytes([3, 2, 1]), b""),
    ]


def main():
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    lines = []

    def put(name, pair):
        lines.append("%s %s %s" % (name, pair[0].hex(), pair[1].hex()))

    put("objects", objects())
    part = struct.pack(">BBHhhhh", 31, 3, 0x0045, 2, 40, 60, 0), struct.pack("<BBHhhhh", 31, 3, 0x0045, 2, 40, 60, 0)
    tail = bytes([4, 0, 1, 0x0B, 0x21]) + bytes(11) + bytes([1, 0, 0xFF, 0x80, 0x00, 0])
    put("part", (part[0][:10] + tail, part[1][:10] + tail))
    before, after = sub_summary_parts()
    put("subsummary_before", before)
    put("subsummary_after", after)
    put("para_scrap", para_scrap())
    for what, request, reply in layout_requests():
        put("layout_request_" + what, (request, reply))
    put("field_style", join(text_format(), number_format(), date_format(), time_format(),
                            both("H", [u()]), same(raw(26))))
    put("text_style_short", text_format())
    put("text_style_long", join(text_format(), number_format(), date_format(), time_format()))
    put("portal_style", same(raw(18)))
    before = default_format()
    memory = default_format()
    assert len(before[0]) == 460
    put("default_before", before)
    put("default_memory", memory)
    # Storing a group copies its bytes of the memory record, in stored order, into the
    # stored record; everything else stays.
    groups = {24: [(0, 18)], 11: [(412, 430), (452, 453)], 13: []}
    for attribute, ranges in groups.items():
        after = bytearray(before[0])
        for first, end in ranges:
            after[first:end] = memory[0][first:end]
        put("default_after_%d" % attribute, (bytes(after), bytes(after)))
    with open(os.path.join(out_dir, "layout_fixtures.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
