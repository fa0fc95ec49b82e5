"""Writes stored records packed with Python's struct ('>' formats) beside the same values
packed in memory order ('<' formats, rectangles left, top, right, bottom), one record a line:

    <converter> <stored bytes in hex> <memory bytes in hex>

Value records are written in their memory form, with the length byte in front of both.
"""
import os
import random
import struct
import sys

rng = random.Random(1995)


def w():
    return rng.randrange(-32768, 32768)


def d():
    return rng.randrange(0, 1 << 32)


def rect():
    return [w() for _ in range(4)]  # left, top, right, bottom


def stored_rect(r):
    left, top, right, bottom = r
    return struct.pack(">4h", top, left, bottom, right)


def memory_rect(r):
    return struct.pack("<4h", *r)


def stored_point(h, v):
    return struct.pack(">2h", v, h)


def memory_point(h, v):
    return struct.pack("<2h", h, v)


def value(tag, stored, memory):
    body_s, body_m = bytes([tag]) + stored, bytes([tag]) + memory
    return bytes([len(body_s)]) + body_s, bytes([len(body_m)]) + body_m


def records():
    out = []
    # The rectangle of the edge case: left 1, top 2, right 3, bottom 4.
    out.append(("StoredRect", stored_rect([1, 2, 3, 4]), memory_rect([1, 2, 3, 4])))
    r = rect()
    out.append(("StoredRect", stored_rect(r), memory_rect(r)))
    stats = [d() for _ in range(59)]
    out.append(("FileUsageStats", struct.pack(">59I", *stats), struct.pack("<59I", *stats)))
    x = rng.uniform(-1e12, 1e12)
    out.append(("Double", struct.pack(">d", x), struct.pack("<d", x)))
    n = w()
    out.append(("WordKey",) + value(2, struct.pack(">h", n), struct.pack("<h", n)))
    n = d()
    out.append(("LongKey",) + value(4, struct.pack(">I", n), struct.pack("<I", n)))
    a, b = w(), w()
    out.append(("PairKey",) + value(4, struct.pack(">2h", a, b), struct.pack("<2h", a, b)))
    # Window settings: 2 bytes, R at 3, R at 11, d at 19, 2 bytes, w at 25, P at 27, 2 bytes.
    r1, r2, l1, w1, (ph, pv) = rect(), rect(), d(), w(), (w(), w())
    s = b"\x11\x22" + stored_rect(r1) + stored_rect(r2) + struct.pack(">I", l1) + b"\x33\x44"
    s += struct.pack(">h", w1) + stored_point(ph, pv) + b"\x55\x66"
    m = b"\x11\x22" + memory_rect(r1) + memory_rect(r2) + struct.pack("<I", l1) + b"\x33\x44"
    m += struct.pack("<h", w1) + memory_point(ph, pv) + b"\x55\x66"
    out.append(("WindowSettings",) + value(0x77, s, m))
    # Layout header: w at 1, 3, 5; R at 7.
    ws, r1 = [w() for _ in range(3)], rect()
    out.append(("LayoutHeader",) + value(9, struct.pack(">3h", *ws) + stored_rect(r1),
                                         struct.pack("<3h", *ws) + memory_rect(r1)))
    # Layout part: type, then w at 1, 3, 5, 7; the break field key and the fill as bytes.
    ws = [w() for _ in range(4)]
    tail = bytes([3, 1, 7]) + bytes(13) + bytes([1, 0, 0x12, 0x34, 0x56, 0])
    out.append(("PartRecord",) + value(4, struct.pack(">4h", *ws) + tail,
                                       struct.pack("<4h", *ws) + tail))
    # Multi-part header with three parts: d, d, d, w, count; per part a type and a size.
    head = [d(), d(), d(), w()]
    parts = [(b"PICT", d()), (b"snd ", d()), (b"ZZ\x01\x02", d())]
    s = struct.pack(">3Ih", *head) + struct.pack(">h", 3)
    m = struct.pack("<3Ih", *head) + struct.pack("<h", 3)
    for kind, size in parts:
        s += kind + struct.pack(">I", size)
        m += kind + struct.pack("<I", size)
    out.append(("MultiPartHeader",) + value(1, s, m))
    # Layout objects: type 8 (d at 40, w at 44, 46) and type 5 (rectangles and 18..22 only).
    for kind in (8, 5, 0, 1):
        r1, r2, ws = rect(), rect(), [w() for _ in range(3)]
        filler = bytes(rng.randrange(256) for _ in range(24))
        s = stored_rect(r1) + stored_rect(r2) + bytes([kind, 0x5A]) + struct.pack(">3h", *ws)
        m = memory_rect(r1) + memory_rect(r2) + bytes([kind, 0x5A]) + struct.pack("<3h", *ws)
        tail_s, tail_m = bytearray(filler), bytearray(filler)  # offsets 24 .. 47
        if kind == 8:
            l1, a, b = d(), w(), w()
            tail_s[16:24] = struct.pack(">I2h", l1, a, b)
            tail_m[16:24] = struct.pack("<I2h", l1, a, b)
        elif kind == 0:
            a, b = w(), w()
            tail_s[6:10], tail_m[6:10] = struct.pack(">2h", a, b), struct.pack("<2h", a, b)
        elif kind == 1:
            a = w()
            tail_s[6:8], tail_m[6:8] = struct.pack(">h", a), struct.pack("<h", a)
        out.append(("LayoutObject", s + bytes(tail_s) + b"\x01\x02", m + bytes(tail_m) + b"\x01\x02"))
    # Style runs: count 2, then per run d and five words, 6 bytes unswapped.
    s, m = struct.pack(">h", 2), struct.pack("<h", 2)
    for _ in range(2):
        l1, ws = d(), [w() for _ in range(5)]
        s += struct.pack(">I5h", l1, *ws) + b"\x01\x02\x03\x04\x05\x06"
        m += struct.pack("<I5h", l1, *ws) + b"\x01\x02\x03\x04\x05\x06"
    out.append(("StyleRuns", s, m))
    # Page setup header: d at 0, 8 bytes, w at 12, 14, 16, 18, 4 bytes.
    l1, ws = d(), [w() for _ in range(4)]
    out.append(("PageSetupHeader", struct.pack(">I8x4h4x", l1, *ws), struct.pack("<I8x4h4x", l1, *ws)))
    # Index descriptor: 6 bytes, w at 6, 8, 10.
    ws = [w() for _ in range(3)]
    out.append(("IndexDescriptor", b"abcdef" + struct.pack(">3h", *ws), b"abcdef" + struct.pack("<3h", *ws)))
    # OLE object reference and the long-and-two-words record.
    a, l1 = w(), d()
    out.append(("OleObjectRef", struct.pack(">hI", a, l1), struct.pack("<hI", a, l1)))
    l1, a, b = d(), w(), w()
    out.append(("LongAndTwoWords", struct.pack(">I2h", l1, a, b), struct.pack("<I2h", l1, a, b)))
    return out


def main(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(out_dir, "byte_order_fixtures.txt"), "w") as f:
        for name, stored, memory in records():
            assert len(stored) == len(memory), name
            f.write("%s %s %s\n" % (name, stored.hex(), memory.hex()))


if __name__ == "__main__":
    main(sys.argv[1])
