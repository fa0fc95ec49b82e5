#!/usr/bin/python3
"""Draws icon 101, the dictionary documents' icon: a 32-by-32, 16-colour closed book
(blue cover, white pages, a gold band) as an .ico file. Usage: draw_dictionary_icon.py OUT"""
import struct
import sys

# Sixteen colours (R, G, B), index 0 black.
PALETTE = [(0, 0, 0), (0, 0, 128), (0, 128, 0), (0, 128, 128), (128, 0, 0), (128, 0, 128),
           (128, 128, 0), (192, 192, 192), (128, 128, 128), (0, 0, 255), (0, 255, 0),
           (0, 255, 255), (255, 0, 0), (255, 0, 255), (255, 255, 0), (255, 255, 255)]
BLUE, WHITE, GOLD, BLACK, GREY = 1, 15, 14, 0, 8


def pixel(x, y):
    """Colour index at (x, y) from the top left, or None for transparent."""
    if not (5 <= x <= 26 and 3 <= y <= 28):
        return None
    if x == 5 or x == 26 or y == 3 or y == 28:
        return BLACK
    if x >= 23 and y >= 6:
        return WHITE if (y % 2) else GREY  # the pages' edge
    if 13 <= y <= 16:
        return GOLD
    return BLUE


def main():
    size = 32
    xor = bytearray()
    andmask = bytearray()
    for y in reversed(range(size)):  # bottom-up rows
        row = bytearray()
        for x in range(0, size, 2):
            a, b = pixel(x, y), pixel(x + 1, y)
            row.append(((a or 0) << 4) | (b or 0))
        xor += row
        bits = 0
        mask = bytearray()
        for x in range(size):
            bits = (bits << 1) | (1 if pixel(x, y) is None else 0)
            if x % 8 == 7:
                mask.append(bits)
                bits = 0
        andmask += mask
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, len(xor) + len(andmask), 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    image = header + palette + bytes(xor) + bytes(andmask)
    ico = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), 22)
    with open(sys.argv[1], "wb") as f:
        f.write(ico + image)


if __name__ == "__main__":
    main()
