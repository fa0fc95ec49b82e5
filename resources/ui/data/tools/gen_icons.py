#!/usr/bin/env python3
"""Draws the program's icons 1 to 5 (the executable's own, not the library's).

Usage: gen_icons.py OUT_DIR      write icon_1.ico ... icon_5.ico
       gen_icons.py --list       print the file names written, one a line

1 the program (frame window), 2 a database document, 3 a networking module,
4 a graphics filter, 5 a data filter. Each file holds a 32 x 32 and a 16 x 16 image in
the sixteen standard colours, with a transparency mask.
"""
import struct
import sys

sys.dont_write_bytecode = True   # keep the source tree clean
from resources.ui.data.tools.raster import (write_images_main, Canvas, VGA16, _rows_bottom_up, BLACK, NAVY, TEAL, SILVER, GRAY, RED,
                    YELLOW, BLUE, GREEN, WHITE, MAROON)

CLEAR = -1   # transparent pixel (drawn as black under the mask)


def card_stack(c, s):
    """Index cards, the program's sign: three offset cards with ruled lines."""
    u = s / 32
    for k, colour in enumerate((SILVER, YELLOW, WHITE)):
        x0, y0 = int((2 + 4 * k) * u), int((4 + 5 * k) * u)
        x1, y1 = x0 + int(22 * u), y0 + int(15 * u)
        c.fill(x0, y0, x1, y1, colour)
        c.frame(x0, y0, x1, y1, BLACK)
    top = int(14 * u)
    for y in range(top + int(6 * u), top + int(15 * u), max(2, int(3 * u))):
        c.line(int(11 * u), y, int(29 * u), y, BLUE)
    c.fill(int(10 * u), top + int(1 * u), int(30 * u), top + int(3 * u), RED)


def page(c, s, colour=WHITE):
    """A document page with a folded corner."""
    u = s / 32
    x0, y0, x1, y1, fold = int(5 * u), int(1 * u), int(26 * u), int(30 * u), int(7 * u)
    c.polygon([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)], colour,
              outline=BLACK)
    c.polyline([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)], BLACK)


def icon_program(s):
    c = Canvas(s, s, CLEAR)
    card_stack(c, s)
    return c


def icon_document(s):
    c = Canvas(s, s, CLEAR)
    page(c, s)
    u = s / 32
    for k in range(3):   # a small table of records
        y = int((11 + 5 * k) * u)
        c.fill(int(8 * u), y, int(23 * u), y + max(1, int(3 * u)), (TEAL, SILVER, TEAL)[k])
    return c


def icon_network(s):
    c = Canvas(s, s, CLEAR)
    u = s / 32
    for x0, y0 in ((1, 3), (17, 3), (9, 19)):   # three linked machines
        x0, y0 = int(x0 * u), int(y0 * u)
        c.fill(x0, y0, x0 + int(13 * u), y0 + int(9 * u), NAVY)
        c.frame(x0, y0, x0 + int(13 * u), y0 + int(9 * u), BLACK)
    c.line(int(8 * u), int(12 * u), int(15 * u), int(19 * u), BLACK)
    c.line(int(24 * u), int(12 * u), int(17 * u), int(19 * u), BLACK)
    return c


def icon_graphics_filter(s):
    c = Canvas(s, s, CLEAR)
    page(c, s)
    u = s / 32
    c.ellipse(int(8 * u), int(9 * u), int(17 * u), int(18 * u), RED, outline=BLACK)
    c.polygon([(int(12 * u), int(27 * u)), (int(18 * u), int(15 * u)),
               (int(24 * u), int(27 * u))], GREEN, outline=BLACK)
    return c


def icon_data_filter(s):
    c = Canvas(s, s, CLEAR)
    page(c, s)
    u = s / 32
    for k in range(4):   # columns of delimited values
        y = int((9 + 5 * k) * u)
        c.fill(int(8 * u), y, int(14 * u), y + max(1, int(2 * u)), MAROON)
        c.fill(int(17 * u), y, int(23 * u), y + max(1, int(2 * u)), GRAY)
    return c


ICONS = {1: icon_program, 2: icon_document, 3: icon_network, 4: icon_graphics_filter,
         5: icon_data_filter}


def image_bytes(canvas):
    """One icon image: info header (double height), 16 colours, 4-bit pixels, mask."""
    s = canvas.width
    colour = Canvas(s, s, BLACK)
    mask = Canvas(s, s, 0)
    for y in range(s):
        for x in range(s):
            p = canvas.px[y][x]
            if p == CLEAR:
                mask.px[y][x] = 1
            else:
                colour.px[y][x] = p
    xor = _rows_bottom_up(colour, 4)
    andmask = _rows_bottom_up(mask, 1)
    info = struct.pack("<IiiHHIIiiII", 40, s, 2 * s, 1, 4, 0, len(xor) + len(andmask), 0, 0,
                       16, 0)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in VGA16)
    return info + table + xor + andmask


def ico_bytes(draw):
    images = [(s, image_bytes(draw(s))) for s in (32, 16)]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, data = b"", b""
    for s, img in images:
        entries += struct.pack("<BBBBHHII", s, s, 16, 0, 1, 4, len(img), offset + len(data))
        data += img
    return out + entries + data


def build():
    return {f"icon_{ident}.ico": ico_bytes(draw) for ident, draw in ICONS.items()}


def main(argv):
    return write_images_main(argv, build, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
