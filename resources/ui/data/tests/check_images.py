#!/usr/bin/env python3
"""Extracts the cursors and bitmaps of the built ZTRSRC.dll with icoutils (wrestool,
icotool) and measures them with ImageMagick's identify: ids, sizes, colour depths and
hot spots must be the ones the program's readers rely on."""
import re
import struct
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

DLL = None
IDENTIFY = "/usr/bin/identify"

# group id: hot spot (x, y)
CURSORS = {1300: (0, 0), 1301: (0, 0), 1500: (0, 4), 1501: (0, 4), 1502: (0, 4),
           1503: (0, 4), 1504: (0, 4), 1600: (13, 18), 1601: (13, 18), 1700: (17, 17),
           1701: (17, 17), 1702: (17, 17), 1703: (17, 17), 1800: (7, 9), 1900: (9, 7),
           2000: (4, 11), 2100: (0, 0), 2200: (0, 0), 5000: (1, 0)}

M16 = (16, 16, 1)
BITMAPS = {
    101: (110, 18, 4), 102: (72, 17, 4), 200: (70, 13, 4), 280: (10, 10, 1),
    281: (10, 10, 1), 300: (58, 62, 8), 311: (84, 35, 4), 312: (206, 63, 4),
    313: (151, 172, 4), 350: (380, 17, 4), 380: (14, 17, 4), 400: (220, 17, 4),
    401: M16, 402: M16, 403: M16, 404: M16,
    420: (7, 8, 1), 421: (7, 8, 1), 422: (7, 8, 1), 423: (7, 8, 1), 424: (7, 6, 1),
    425: (9, 8, 1), 426: (9, 8, 1), 430: (9, 8, 4), 431: (9, 8, 4), 450: (32, 32, 4),
    500: M16, 501: M16, 502: M16, 503: M16, 504: M16, 506: (10, 10, 1), 507: (15, 14, 4),
    510: M16, 511: M16, 520: M16, 521: M16, 522: M16, 523: M16, 524: M16, 525: M16,
    526: M16, 527: M16, 530: M16, 531: M16, 540: M16, 541: M16, 542: M16, 550: M16,
    551: M16, 560: M16, 561: M16, 562: M16, 563: M16, 564: M16, 570: M16, 571: M16,
    572: M16, 573: M16, 600: M16, 901: (14, 12, 4), 902: (12, 12, 4), 903: (14, 12, 4),
    1400: (297, 77, 4), 2730: (13, 101, 4), 2731: (39, 34, 4), 2732: (26, 47, 4),
    2733: (63, 38, 4), 2734: (63, 46, 4), 2735: (76, 38, 4),
}


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True)


def listed(kind):
    """Names of the resources of one numeric type, as wrestool lists them."""
    out = run("wrestool", "-l", f"--type={kind}", DLL).stdout
    return {int(m) for m in re.findall(r"--name=(\d+)", out)}


def extract(kind, name, directory):
    target = Path(directory) / f"{kind}_{name}.{'cur' if kind == 12 else 'bmp'}"
    run("wrestool", "-x", f"--type={kind}", f"--name={name}", "-o", str(target), DLL)
    return target


def repair_cursor_file(path):
    """wrestool copies the group's image size, which for a cursor counts the 4-byte
    hot-spot prefix of the resource, into the .cur entry; icotool then rejects the file.
    Trim the size (and the bytes read past the image) so icotool can judge the rest."""
    data = bytearray(path.read_bytes())
    size, offset = struct.unpack_from("<II", data, 14)
    header_size, width, height, _, bits = struct.unpack_from("<IiiHH", data, offset)
    rows = (height // 2) * (((width * bits + 31) // 32) * 4 + ((width + 31) // 32) * 4)
    real = header_size + (4 << bits if bits <= 8 else 0) + rows
    if size == real + 4:
        struct.pack_into("<I", data, 14, real)
        del data[offset + real:]
        path.write_bytes(bytes(data))


class Images(unittest.TestCase):
    def test_cursor_ids(self):
        self.assertEqual(listed(12), set(CURSORS))

    def test_cursors(self):
        with tempfile.TemporaryDirectory() as tmp:
            for ident, (hx, hy) in CURSORS.items():
                with self.subTest(cursor=ident):
                    path = extract(12, ident, tmp)
                    repair_cursor_file(path)
                    info = run("icotool", "-l", str(path)).stdout
                    self.assertIn("--cursor", info)
                    self.assertIn("--width=32 --height=32 --bit-depth=1", info)
                    self.assertIn(f"--hotspot-x={hx} --hotspot-y={hy}", info)
                    self.assertEqual(info.count("--index="), 1)
                    size = run(IDENTIFY, "-format", "%w %h\n", str(path)).stdout.split()
                    self.assertEqual(size, ["32", "32"])
                    png = Path(tmp) / f"{ident}.png"
                    run("icotool", "-x", "-o", str(png), str(path))
                    self.assertTrue(png.exists())

    def test_bitmap_ids(self):
        self.assertEqual(listed(2), set(BITMAPS))

    def test_bitmaps(self):
        with tempfile.TemporaryDirectory() as tmp:
            for ident, (w, h, bits) in BITMAPS.items():
                with self.subTest(bitmap=ident):
                    path = extract(2, ident, tmp)
                    data = path.read_bytes()
                    self.assertEqual(data[:2], b"BM")
                    self.assertEqual(struct.unpack_from("<iiHH", data, 18), (w, h, 1, bits))
                    out = run(IDENTIFY, "-format", "%m %w %h %k\n", str(path)).stdout.split()
                    self.assertTrue(out[0].startswith("BMP"), out)
                    self.assertEqual(out[1:3], [str(w), str(h)])
                    self.assertLessEqual(int(out[3]), 1 << bits)

    def test_image_lists_have_a_magenta_ground(self):
        # Image lists and the speaker strip are drawn with magenta transparent.
        with tempfile.TemporaryDirectory() as tmp:
            for ident in (101, 350, 380, 400):
                w, h, _ = BITMAPS[ident]
                with self.subTest(bitmap=ident):
                    path = extract(2, ident, tmp)
                    corners = run(IDENTIFY, "-format",
                                  f"%[pixel:p{{0,0}}] %[pixel:p{{{w - 1},{h - 1}}}]",
                                  str(path)).stdout.split()
                    self.assertEqual(len(set(corners)), 1, corners)
                    self.assertIn(corners[0].lower(), ("magenta", "fuchsia", "srgb(255,0,255)"))

def main():
    global DLL
    if len(sys.argv) < 2:
        print("usage: check_images.py ZTRSRC.dll", file=sys.stderr)
        return 2
    DLL = sys.argv[1]
    result = unittest.main(argv=[sys.argv[0]] + sys.argv[2:], exit=False, verbosity=1).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
