"""A small raster canvas and the writers of Windows bitmap and cursor files.

A canvas holds one palette index per pixel. Drawing clips at the edges, so artwork
can be placed freely. Files are written as the Windows formats define them
(bottom-up rows padded to four bytes, little-endian headers).
"""
import struct

# The sixteen standard display colours, in the usual 4-bit order.
VGA16 = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GRAY, RED, LIME, YELLOW, BLUE, MAGENTA, CYAN, WHITE = range(8, 16)

MONO = [(0, 0, 0), (0xFF, 0xFF, 0xFF)]


class Canvas:
    def __init__(self, width, height, fill=0):
        self.width, self.height = width, height
        self.px = [[fill] * width for _ in range(height)]

    def set(self, x, y, c):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y][x] = c

    def get(self, x, y):
        return self.px[y][x]

    def fill(self, x0, y0, x1, y1, c):
        """Fills the rectangle x0..x1, y0..y1 (inclusive)."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        self.line(x0, y0, x1, y0, c)
        self.line(x0, y1, x1, y1, c)
        self.line(x0, y0, x0, y1, c)
        self.line(x1, y0, x1, y1, c)

    def bevel(self, x0, y0, x1, y1, light, dark, face=None):
        """A raised 3-D box."""
        if face is not None:
            self.fill(x0, y0, x1, y1, face)
        self.line(x0, y0, x1, y0, light)
        self.line(x0, y0, x0, y1, light)
        self.line(x0, y1, x1, y1, dark)
        self.line(x1, y0, x1, y1, dark)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def polyline(self, points, c):
        for a, b in zip(points, points[1:]):
            self.line(*a, *b, c)

    def polygon(self, points, c, outline=None):
        """Fills a polygon (pixel centres inside by the even-odd rule)."""
        ys = [p[1] for p in points]
        for y in range(min(ys), max(ys) + 1):
            cy = y + 0.5
            xs = []
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay <= cy < by) or (by <= cy < ay):
                    xs.append(ax + (cy - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(int(round(a)), int(round(b))):
                    self.set(x, y, c)
        if outline is not None:
            self.polyline(points + points[:1], outline)

    def ellipse(self, x0, y0, x1, y1, c, outline=None):
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        rx, ry = (x1 - x0) / 2 + 0.5, (y1 - y0) / 2 + 0.5
        inside = lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if inside(x, y):
                    edge = not all(inside(x + dx, y + dy)
                                   for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                    self.set(x, y, outline if (edge and outline is not None) else c)

    def text(self, x, y, string, c, scale=1):
        for ch in string:
            glyph = FONT[ch]
            for row, bits in enumerate(glyph):
                for col, bit in enumerate(bits):
                    if bit == "#":
                        self.fill(x + col * scale, y + row * scale,
                                  x + col * scale + scale - 1, y + row * scale + scale - 1, c)
            x += (len(glyph[0]) + 1) * scale

    def blit(self, other, x, y, transparent=None):
        for row in range(other.height):
            for col in range(other.width):
                c = other.px[row][col]
                if c != transparent:
                    self.set(x + col, y + row, c)

    def art(self, x, y, rows, colours):
        """Draws a small picture given as rows of characters; colours maps each
        character to a palette index (characters not in it are left alone)."""
        for dy, line in enumerate(rows):
            for dx, ch in enumerate(line):
                if ch in colours:
                    self.set(x + dx, y + dy, colours[ch])


# A small pixel font for the few letters the artwork shows.
FONT = {
    "E": ["###", "#..", "##.", "#..", "###"],
    "s": ["...", ".##", "#..", "..#", "##."],
    "c": ["...", ".##", "#..", "#..", ".##"],
    "B": ["##.", "#.#", "##.", "#.#", "##."],
    "I": ["###", ".#.", ".#.", ".#.", "###"],
    "U": ["#.#", "#.#", "#.#", "#.#", "###"],
    "A": [".#.", "#.#", "###", "#.#", "#.#"],
    "a": ["...", "##.", "..#", "###", "###"],
    "T": ["###", ".#.", ".#.", ".#.", ".#."],
    "?": ["##.", "..#", ".#.", "...", ".#."],
    "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["##.", "..#", ".#.", "#..", "###"],
    "3": ["##.", "..#", ".#.", "..#", "##."],
    "x": ["...", "#.#", ".#.", "#.#", "#.#"],
    " ": ["...", "...", "...", "...", "..."],
}


def _rows_bottom_up(canvas, bpp):
    out = b""
    for y in range(canvas.height - 1, -1, -1):
        bits, acc, count = bytearray(), 0, 0
        for x in range(canvas.width):
            acc = (acc << bpp) | canvas.px[y][x]
            count += bpp
            if count == 8:
                bits.append(acc)
                acc, count = 0, 0
        if count:
            bits.append(acc << (8 - count))
        while len(bits) % 4:
            bits.append(0)
        out += bits
    return bytes(out)


def bmp_bytes(canvas, bpp, palette):
    """A complete bitmap file ("BM" header, info header, colour table, pixels)."""
    assert len(palette) <= (1 << bpp)
    colours = list(palette) + [(0, 0, 0)] * ((1 << bpp) - len(palette))
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in colours)
    pixels = _rows_bottom_up(canvas, bpp)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, bpp, 0,
                       len(pixels), 2835, 2835, len(colours), 0)
    offset = 14 + len(info) + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return header + info + table + pixels


# Cursor pixels: transparent, black, white, inverted screen.
CLEAR, INK, PAPER, INVERT = 0, 1, 2, 3


def cur_bytes(canvas, hot_x, hot_y):
    """A 32-by-32 monochrome cursor file with one image."""
    assert canvas.width == 32 and canvas.height == 32
    xor = Canvas(32, 32)
    mask = Canvas(32, 32)
    for y in range(32):
        for x in range(32):
            c = canvas.px[y][x]
            xor.px[y][x] = 1 if c in (PAPER, INVERT) else 0
            mask.px[y][x] = 1 if c in (CLEAR, INVERT) else 0
    info = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 1, 0, 0, 0, 0, 2, 0)
    table = struct.pack("<BBBBBBBB", 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0)
    image = info + table + _rows_bottom_up(xor, 1) + _rows_bottom_up(mask, 1)
    header = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", 32, 32, 2, 0, hot_x, hot_y, len(image), 6 + 16)
    return header + entry + image


def write_images_main(argv, build, doc):
    """The command line of the image generators: `--list` prints the names of the files
    `build()` makes; one folder argument writes them there."""
    import sys
    from pathlib import Path
    files = build()
    if argv[1:] == ["--list"]:
        print("\n".join(sorted(files)))
        return 0
    if len(argv) != 2:
        print(doc, file=sys.stderr)
        return 2
    out = Path(argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for name, data in files.items():
        (out / name).write_bytes(data)
    return 0
