#!/usr/bin/env python3
"""Draws the library's cursors, bitmaps, start-up pieces and the sound picture.

Usage: gen_art.py OUT_DIR      write every file
       gen_art.py --list       print the file names written, one a line

All artwork is drawn here from simple shapes; sizes, colour depths, hot spots and
cell layouts are the ones the program's readers rely on.
"""
import struct
import sys

sys.dont_write_bytecode = True   # keep the source tree clean
from resources.ui.data.tools.raster import (write_images_main, Canvas, VGA16, MONO, cur_bytes, bmp_bytes, CLEAR, INK, PAPER,
                    BLACK, MAROON, GREEN, NAVY, TEAL, SILVER, GRAY, RED, LIME, YELLOW, BLUE,
                    MAGENTA, WHITE)

CURSORS = {}   # group id -> (canvas, hot spot)
BITMAPS = {}   # id -> (canvas, bits per pixel, palette)
SPLASH = {}    # id -> (canvas, bits per pixel, palette)


# --- cursors --------------------------------------------------------------------------

def arrow(c, x, y):
    """The pointer: tip at (x, y), white with a black edge."""
    pts = [(0, 0), (0, 14), (3, 11), (6, 17), (8, 16), (5, 10), (10, 10)]
    c.polygon([(x + px, y + py) for px, py in pts], PAPER, outline=INK)


def cursor_hourglass(frame):
    c = Canvas(32, 32, CLEAR)
    c.fill(1, 0, 15, 1, INK)
    c.fill(1, 23, 15, 24, INK)
    glass = [(2, 2), (14, 2), (14, 5), (9, 12), (14, 19), (14, 22), (2, 22), (2, 19),
             (7, 12), (2, 5)]
    c.polygon(glass, PAPER, outline=INK)
    if frame == 0:   # sand still in the top bulb
        c.polygon([(4, 4), (13, 4), (8, 10)], INK)
        c.line(8, 11, 8, 20, INK)
        c.fill(7, 20, 9, 21, INK)
    else:            # sand run through
        c.polygon([(6, 5), (11, 5), (8, 8)], INK)
        c.line(8, 9, 8, 16, INK)
        c.polygon([(4, 21), (8, 16), (13, 21)], INK)
    # the Escape-key label
    c.fill(17, 19, 31, 29, PAPER)
    c.frame(17, 19, 31, 29, INK)
    c.text(19, 22, "Esc", INK)
    return c


def cursor_moving_arrows(frame):
    c = Canvas(32, 32, CLEAR)
    c.fill(0, 3, 29, 5, PAPER)
    c.line(0, 4, 29, 4, INK)
    for k in range(3):
        x = 3 + (k * 9 + frame * 2) % 27
        c.polygon([(x - 3, 0), (x + 2, 4), (x - 3, 8)], INK, outline=INK)
    c.set(0, 4, INK)
    return c


def cursor_page_arrow(frame):
    c = Canvas(32, 32, CLEAR)
    page = [(5, 8), (17, 8), (22, 13), (22, 29), (5, 29)]
    c.polygon(page, PAPER, outline=INK)
    c.polyline([(17, 8), (17, 13), (22, 13)], INK)
    for y in range(18, 28, 3):
        c.line(8, y, 19, y, INK)
    top = 0 + frame * 3
    c.fill(11, top, 15, top + 10, PAPER)
    c.frame(11, top, 15, top + 10, INK)
    c.polygon([(8, top + 10), (19, top + 10), (13, 18 + frame * 0)], INK)
    c.set(13, 18, INK)
    return c


def cursor_cup(frame):
    c = Canvas(32, 32, CLEAR)
    c.polygon([(8, 16), (25, 16), (23, 28), (10, 28)], PAPER, outline=INK)
    c.ellipse(24, 18, 29, 24, INK)
    c.ellipse(25, 19, 28, 23, CLEAR)
    c.fill(5, 29, 28, 30, INK)
    c.line(9, 17, 24, 17, INK)
    c.set(17, 17, INK)
    for k, x in enumerate((11, 16, 21)):
        phase = (frame + k) % 4
        for y in range(2, 14):
            dx = ((y + phase * 2) // 3) % 4
            dx = (0, 1, 0, -1)[dx]
            c.set(x + dx, y, INK)
    return c


def cursor_vertical_move():
    c = Canvas(32, 32, CLEAR)
    for y in (0, 18):
        c.fill(0, y, 14, y + 1, INK)
    c.polygon([(2, 8), (7, 3), (13, 8)], PAPER, outline=INK)
    c.polygon([(2, 10), (13, 10), (7, 15)], PAPER, outline=INK)
    c.fill(6, 7, 8, 11, PAPER)
    c.line(6, 8, 6, 10, INK)
    c.line(8, 8, 8, 10, INK)
    c.set(7, 9, INK)
    return c


def cursor_horizontal_move():
    v = cursor_vertical_move()
    c = Canvas(32, 32, CLEAR)
    for y in range(32):
        for x in range(32):
            c.px[y][x] = v.px[x][y]
    return c


def cursor_check():
    c = Canvas(32, 32, CLEAR)
    pts = [(0, 7), (2, 5), (4, 8), (11, 0), (13, 2), (4, 12)]
    c.polygon(pts, INK, outline=PAPER)
    c.set(4, 11, INK)
    return c


def cursor_arrow_triangle():
    c = Canvas(32, 32, CLEAR)
    arrow(c, 0, 0)
    c.polygon([(12, 15), (22, 15), (17, 21)], INK, outline=PAPER)
    return c


def cursor_arrow_plus():
    c = Canvas(32, 32, CLEAR)
    arrow(c, 0, 0)
    c.fill(11, 16, 21, 20, PAPER)
    c.fill(14, 13, 18, 23, PAPER)
    c.fill(12, 17, 20, 19, INK)
    c.fill(15, 14, 17, 22, INK)
    return c


def cursor_help():
    c = Canvas(32, 32, CLEAR)
    arrow(c, 1, 0)
    c.fill(12, 1, 22, 14, PAPER)
    c.art(13, 2, [
        "..#####..",
        ".##...##.",
        ".##...##.",
        "......##.",
        ".....##..",
        "....##...",
        "...##....",
        "...##....",
        ".........",
        "...##....",
        "...##....",
    ], {"#": INK})
    c.frame(12, 1, 22, 14, INK)
    return c


def add_cursors():
    for frame in range(2):
        CURSORS[1300 + frame] = (cursor_hourglass(frame), (0, 0))
    for frame in range(5):
        CURSORS[1500 + frame] = (cursor_moving_arrows(frame), (0, 4))
    for frame in range(2):
        CURSORS[1600 + frame] = (cursor_page_arrow(frame), (13, 18))
    for frame in range(4):
        CURSORS[1700 + frame] = (cursor_cup(frame), (17, 17))
    CURSORS[1800] = (cursor_vertical_move(), (7, 9))
    CURSORS[1900] = (cursor_horizontal_move(), (9, 7))
    CURSORS[2000] = (cursor_check(), (4, 11))
    CURSORS[2100] = (cursor_arrow_triangle(), (0, 0))
    CURSORS[2200] = (cursor_arrow_plus(), (0, 0))
    CURSORS[5000] = (cursor_help(), (1, 0))


# --- bitmaps: helpers -----------------------------------------------------------------

def color(w, h, fill=SILVER):
    return Canvas(w, h, fill)


def mono(w, h):
    return Canvas(w, h, 1)   # white ground, ink is 0


def add16(ident, canvas):
    BITMAPS[ident] = (canvas, 4, VGA16)


def add_mono(ident, canvas):
    BITMAPS[ident] = (canvas, 1, MONO)


def gray_ramp_palette():
    """256 colours: the 16 standard ones, then a warm grey ramp."""
    ramp = [(0xA0 + i * 95 // 239, 0xA0 + i * 95 // 239, 0x98 + i * 103 // 239)
            for i in range(240)]
    return VGA16 + ramp


def speaker(c, x, y, waves):
    c.fill(x + 1, y + 6, x + 3, y + 11, BLACK)
    c.polygon([(x + 3, y + 6), (x + 7, y + 2), (x + 7, y + 16), (x + 3, y + 12)], GRAY,
              outline=BLACK)
    cx, cy = x + 7, y + 9
    for k in range(waves):
        r = 4 + k * 3
        for dy in range(-r, r + 1):
            if abs(dy) <= min(7, r * 3 // 4):
                dx = int(round((r * r - dy * dy) ** 0.5))
                c.set(cx + dx, cy + dy, NAVY)
                c.set(cx + dx - 1, cy + dy, NAVY)


def button_face(c, x, y, w, h):
    c.bevel(x, y, x + w - 1, y + h - 1, WHITE, GRAY, SILVER)
    c.line(x + 1, y + h - 2, x + w - 2, y + h - 2, GRAY)
    c.line(x + w - 1, y, x + w - 1, y + h - 1, BLACK)
    c.line(x, y + h - 1, x + w - 1, y + h - 1, BLACK)


def check_mark(c, x, y, ink):
    """A 7-by-7 check mark with its top-left corner at (x, y)."""
    for i, (dx, dy) in enumerate(((0, 2), (1, 3), (2, 4), (3, 3), (4, 2), (5, 1), (6, 0))):
        c.line(x + dx, y + dy, x + dx, y + dy + 2, ink)


def document(c, x0, y0, x1, y1, ink, paper, corner=4):
    c.polygon([(x0, y0), (x1 - corner, y0), (x1, y0 + corner), (x1, y1), (x0, y1)], paper)
    c.polyline([(x0, y0), (x1 - corner, y0), (x1, y0 + corner), (x1, y1), (x0, y1), (x0, y0)],
               ink)
    c.polyline([(x1 - corner, y0), (x1 - corner, y0 + corner), (x1, y0 + corner)], ink)


# --- bitmaps: colour pictures ---------------------------------------------------------

def sound_strip():
    c = color(110, 18, MAGENTA)
    for i in range(5):
        speaker(c, i * 22 + 2, 0, i)
    return c


def recorder_buttons():
    c = color(72, 17)
    for i in range(4):
        x = i * 18
        button_face(c, x, 0, 18, 17)
        if i == 0:
            c.ellipse(x + 5, 4, x + 11, 10, RED, outline=MAROON)
        elif i == 1:
            c.fill(x + 5, 4, x + 11, 10, BLACK)
        elif i == 2:
            c.fill(x + 5, 4, x + 7, 11, BLACK)
            c.fill(x + 10, 4, x + 12, 11, BLACK)
        else:
            c.polygon([(x + 6, 3), (x + 12, 8), (x + 6, 13)], GREEN, outline=BLACK)
    return c


def check_boxes():
    c = color(70, 13, MAGENTA)
    for i in range(5):   # off, on, mixed, disabled off, disabled on
        x = i * 14
        ground = SILVER if i >= 3 else WHITE
        c.fill(x + 1, 0, x + 12, 12, ground)
        c.line(x, 0, x + 11, 0, GRAY)
        c.line(x, 0, x, 11, GRAY)
        c.line(x + 1, 1, x + 10, 1, BLACK)
        c.line(x + 1, 1, x + 1, 10, BLACK)
        c.line(x, 12, x + 12, 12, WHITE)
        c.line(x + 12, 0, x + 12, 12, WHITE)
        if i in (1, 4):
            check_mark(c, x + 3, 3, GRAY if i == 4 else BLACK)
        elif i == 2:
            for y in range(3, 10):
                for xx in range(x + 3, x + 10):
                    if (xx + y) % 2 == 0:
                        c.set(xx, y, GRAY)
    return c


def status_background():
    c = Canvas(58, 62, 16)
    for y in range(62):
        for x in range(58):
            c.px[y][x] = 16 + 100 + y * 2 + (x % 4 == 0)
    c.line(0, 0, 57, 0, WHITE)
    c.line(0, 0, 0, 61, WHITE)
    c.line(57, 0, 57, 61, GRAY)
    return c


def template_picture(w, h):
    """Stacked documents over a shaded band: the template chooser's picture."""
    c = color(w, h, TEAL)
    for y in range(h):
        c.line(0, y, w - 1, y, NAVY if y < h // 3 else TEAL)
    sheet_w, sheet_h = max(10, w // 4), max(14, h * 2 // 3)
    for k in range(3):
        x0 = w // 8 + k * sheet_w // 3
        y0 = h // 6 + k * 3
        document(c, x0, y0, x0 + sheet_w, min(h - 2, y0 + sheet_h), BLACK, WHITE,
                 corner=max(3, sheet_w // 5))
    bx0 = w // 8 + sheet_w + sheet_w // 2 + 4
    for y in range(h // 4, h - h // 6, max(3, h // 10)):
        c.fill(bx0, y, w - w // 10, y + max(1, h // 30), YELLOW)
    return c


def format_picture():
    c = color(151, 172, WHITE)
    c.frame(0, 0, 150, 171, GRAY)
    for row in range(6):
        y = 10 + row * 26
        c.fill(10, y, 58, y + 14, SILVER)
        c.frame(10, y, 58, y + 14, BLACK)
        c.fill(66, y + 2, 140, y + 12, WHITE)
        c.frame(66, y + 2, 140, y + 12, GRAY)
        c.line(70, y + 7, 70 + 10 * (row + 1), y + 7, NAVY)
    return c


def layout_tools():
    c = color(380, 17, MAGENTA)
    cells = [tool_pointer, tool_text, tool_line, tool_rect, tool_round_rect, tool_oval,
             tool_button, tool_field, tool_colour, tool_pattern, tool_width, tool_pen,
             bar_first, bar_prev, bar_next, bar_last, bar_zoom, no_pattern_fill,
             no_pattern_pen]
    assert len(cells) == 19
    for i, draw in enumerate(cells):
        draw(c, i * 20)
    return c


def tool_pointer(c, x):
    c.polygon([(x + 7, 2), (x + 7, 13), (x + 9, 11), (x + 11, 15), (x + 12, 14), (x + 11, 10),
               (x + 14, 10)], BLACK)


def tool_text(c, x):
    c.fill(x + 5, 3, x + 14, 4, BLACK)
    c.fill(x + 9, 3, x + 10, 13, BLACK)
    c.line(x + 7, 13, x + 12, 13, BLACK)


def tool_line(c, x):
    c.line(x + 4, 13, x + 15, 3, BLACK)


def tool_rect(c, x):
    c.frame(x + 4, 4, x + 15, 12, BLACK)


def tool_round_rect(c, x):
    c.polyline([(x + 6, 4), (x + 13, 4), (x + 15, 6), (x + 15, 10), (x + 13, 12), (x + 6, 12),
                (x + 4, 10), (x + 4, 6), (x + 6, 4)], BLACK)


def tool_oval(c, x):
    c.ellipse(x + 4, 3, x + 15, 13, SILVER, outline=BLACK)


def tool_button(c, x):
    button_face(c, x + 3, 4, 14, 9)


def tool_field(c, x):
    c.fill(x + 3, 5, x + 16, 11, WHITE)
    c.frame(x + 3, 5, x + 16, 11, BLACK)
    c.line(x + 5, 8, x + 11, 8, GRAY)


def tool_colour(c, x):
    for i, col in enumerate((RED, LIME, BLUE, YELLOW)):
        c.fill(x + 4 + (i % 2) * 6, 3 + (i // 2) * 6, x + 9 + (i % 2) * 6, 8 + (i // 2) * 6, col)


def tool_pattern(c, x):
    for y in range(3, 14):
        for xx in range(x + 4, x + 16):
            if (xx + y) % 3 == 0:
                c.set(xx, y, BLACK)


def tool_width(c, x):
    for i, t in enumerate((1, 2, 3)):
        y = 3 + i * 4
        c.fill(x + 4, y, x + 15, y + t - 1, BLACK)


def tool_pen(c, x):
    c.polygon([(x + 5, 13), (x + 6, 10), (x + 13, 3), (x + 15, 5), (x + 8, 12)], YELLOW,
              outline=BLACK)


def bar_arrow(c, x, pointing, stop):
    mid = x + 10
    if pointing < 0:
        c.polygon([(mid + 3, 4), (mid - 3, 8), (mid + 3, 12)], BLACK)
        if stop:
            c.fill(mid - 5, 4, mid - 4, 12, BLACK)
    else:
        c.polygon([(mid - 3, 4), (mid + 3, 8), (mid - 3, 12)], BLACK)
        if stop:
            c.fill(mid + 4, 4, mid + 5, 12, BLACK)


def bar_first(c, x):
    bar_arrow(c, x, -1, True)


def bar_prev(c, x):
    bar_arrow(c, x, -1, False)


def bar_next(c, x):
    bar_arrow(c, x, 1, False)


def bar_last(c, x):
    bar_arrow(c, x, 1, True)


def bar_zoom(c, x):
    c.ellipse(x + 4, 3, x + 12, 11, WHITE, outline=BLACK)
    c.line(x + 11, 11, x + 15, 15, BLACK)
    c.line(x + 12, 11, x + 16, 15, BLACK)


def no_pattern_fill(c, x):
    c.fill(x + 4, 3, x + 15, 13, WHITE)
    c.frame(x + 4, 3, x + 15, 13, BLACK)
    c.line(x + 4, 13, x + 15, 3, RED)


def no_pattern_pen(c, x):
    c.frame(x + 4, 3, x + 15, 13, GRAY)
    c.line(x + 4, 3, x + 15, 13, RED)
    c.line(x + 4, 13, x + 15, 3, RED)


def spinner_arrows():
    """A down arrow (pop-up buttons) and a right arrow, each centred in its cell."""
    c = color(14, 17, MAGENTA)
    c.art(0, 6, ["#######", ".#####.", "..###..", "...#..."], {"#": BLACK})
    c.art(9, 5, ["#...", "##..", "###.", "####", "###.", "##..", "#..."], {"#": BLACK})
    return c


def alignment_lines(c, x, y, kind, ink, width=14):
    """Five text lines aligned left, centre, right or justified."""
    lengths = (width, width * 2 // 3, width, width // 2, width * 3 // 4)
    for i, n in enumerate(lengths):
        if kind == 3:
            n = width
        if kind == 0:
            x0 = x
        elif kind == 1:
            x0 = x + (width - n) // 2
        elif kind == 2:
            x0 = x + width - n
        else:
            x0 = x
        c.line(x0, y + i * 3, x0 + n - 1, y + i * 3, ink)


def tab_marker(c, x, y, kind, ink):
    """Ruler tab stops: left, centre, right, decimal (about 7 by 6 pixels)."""
    if kind == 0:
        c.line(x + 1, y, x + 1, y + 5, ink)
        c.line(x + 1, y + 5, x + 6, y + 5, ink)
    elif kind == 1:
        c.line(x + 3, y, x + 3, y + 5, ink)
        c.line(x, y + 5, x + 6, y + 5, ink)
    elif kind == 2:
        c.line(x + 5, y, x + 5, y + 5, ink)
        c.line(x, y + 5, x + 5, y + 5, ink)
    else:
        c.line(x + 3, y, x + 3, y + 5, ink)
        c.line(x, y + 5, x + 6, y + 5, ink)
        c.set(x + 5, y + 2, ink)


def ruler_strip():
    c = color(220, 17, MAGENTA)
    for i in range(11):
        x = i * 20
        if i < 4:
            alignment_lines(c, x + 3, 2, i, BLACK)
        elif i < 8:
            tab_marker(c, x + 7, 5, i - 4, BLACK)
        else:
            glyph = "BIU"[i - 8]
            c.text(x + 7, 3, glyph, BLACK, scale=2)
            if glyph == "I":   # lean the italic letter
                c.fill(x + 6, 3, x + 13, 13, MAGENTA)
                for r in range(10):
                    c.set(x + 11 - r // 3, 3 + r, BLACK)
                    c.set(x + 12 - r // 3, 3 + r, BLACK)
                c.line(x + 9, 3, x + 13, 3, BLACK)
                c.line(x + 6, 12, x + 10, 12, BLACK)
            if glyph == "U":
                c.line(x + 6, 14, x + 13, 14, BLACK)
    return c


def down_marker(fill_colour):
    c = color(9, 8, MAGENTA)
    c.polygon([(0, 0), (9, 0), (4, 8)], fill_colour)
    c.polyline([(0, 0), (8, 0), (4, 7), (0, 0)], BLACK)
    return c


def document_picture():
    c = color(32, 32, MAGENTA)
    document(c, 6, 1, 25, 30, BLACK, WHITE, corner=6)
    for y in range(10, 27, 3):
        c.line(9, y, 22, y, NAVY if y < 13 else GRAY)
    return c


def two_squares_colour():
    c = color(15, 14, MAGENTA)
    c.fill(0, 0, 8, 8, WHITE)
    c.frame(0, 0, 8, 8, BLACK)
    c.fill(5, 4, 14, 13, SILVER)
    c.frame(5, 4, 14, 13, BLACK)
    return c


def font_symbol(w, h, kind):
    c = color(w, h, WHITE)
    if kind == 1:     # outline font: two overlapping letters T
        c.text(1, 1, "T", GRAY, scale=2)
        c.text(5, 3, "T", NAVY, scale=2)
    elif kind == 2:   # bitmap font: a letter on a dotted grid
        for y in range(0, h, 2):
            for x in range(0, w, 2):
                c.set(x, y, SILVER)
        c.text(3, 1, "A", BLACK, scale=2)
    else:             # device (printer) font: a small printer
        c.fill(2, 4, w - 3, 9, GRAY)
        c.frame(2, 4, w - 3, 9, BLACK)
        c.fill(4, 1, w - 5, 4, WHITE)
        c.frame(4, 1, w - 5, 4, BLACK)
        c.set(w - 5, 6, LIME)
    return c


def label_layout_picture():
    c = color(297, 77, WHITE)
    c.frame(0, 0, 296, 76, BLACK)
    # a page of labels on the left, one label enlarged on the right
    c.fill(8, 6, 78, 70, WHITE)
    c.frame(8, 6, 78, 70, BLACK)
    for row in range(5):
        for col in range(3):
            x0, y0 = 12 + col * 22, 10 + row * 12
            c.frame(x0, y0, x0 + 18, y0 + 9, GRAY)
    c.fill(12, 10, 30, 19, YELLOW)
    c.frame(12, 10, 30, 19, BLACK)
    c.line(31, 15, 110, 30, GRAY)
    c.fill(110, 14, 280, 64, YELLOW)
    c.frame(110, 14, 280, 64, BLACK)
    for i in range(3):
        c.fill(122, 24 + i * 12, 230 - i * 30, 28 + i * 12, NAVY)
    return c


def size_palette_piece(w, h, ident):
    c = color(w, h)
    if ident == 2730:   # the palette's arrow along its side
        c.line(w // 2, 2, w // 2, h - 3, BLACK)
        c.polygon([(1, 9), (w // 2, 1), (w - 1, 9)], BLACK)
        c.polygon([(1, h - 10), (w - 1, h - 10), (w // 2, h - 2)], BLACK)
        return c
    c.bevel(0, 0, w - 1, h - 1, WHITE, GRAY)
    fields = max(1, (h - 6) // 12)
    for i in range(fields):
        y = 4 + i * 12
        c.fill(4, y, w - 5, y + 8, WHITE)
        c.frame(4, y, w - 5, y + 8, GRAY)
        c.line(6, y + 4, 6 + (w - 14) * (i + 1) // (fields + 1), y + 4, NAVY)
    if ident in (2731, 2732):   # column order pictures: bars of falling height
        for k in range(4):
            x0 = 5 + k * (w - 10) // 4
            c.fill(x0, h - 5 - (k + 1) * (h - 10) // 5, x0 + (w - 10) // 4 - 2, h - 5, TEAL)
    return c


# --- bitmaps: monochrome symbols ------------------------------------------------------

def mono_from(rows):
    """A monochrome bitmap from rows of '#' (ink) and '.' (ground)."""
    c = mono(len(rows[0]), len(rows))
    c.art(0, 0, rows, {"#": 0})
    return c


def pattern_cell(pattern_rows):
    c = mono(10, 10)
    c.frame(0, 0, 9, 9, 0)
    for y in range(8):
        for x in range(8):
            if pattern_rows[y] & (0x80 >> x):
                c.set(1 + x, 1 + y, 0)
    return c


def m16():
    return mono(16, 16)


def mono_symbols():
    out = {}
    out[280] = pattern_cell([0x00] * 8)
    out[281] = pattern_cell([0xFF] * 8)
    for kind in range(4):
        c = m16()
        alignment_lines(c, 1, 2, kind, 0)
        out[401 + kind] = c
    # tab and indent markers of the text ruler
    for kind in range(4):
        c = mono(7, 8)
        tab_marker(c, 0, 1, kind, 0)
        out[420 + kind] = c
    c = mono(7, 6)   # first-line indent: a small downward triangle
    c.polygon([(0, 0), (7, 0), (3, 6)], 0)
    out[424] = c
    c = mono(9, 8)   # left indent: an upward triangle over a box
    c.polygon([(0, 5), (4, 0), (9, 5)], 0)
    c.fill(0, 5, 8, 7, 0)
    out[425] = c
    c = mono(9, 8)   # right indent: an upward triangle
    c.polygon([(0, 7), (4, 0), (9, 7)], 0)
    out[426] = c
    # row symbols
    c = m16()
    c.polygon([(4, 7), (8, 2), (12, 7)], 0)
    c.polygon([(4, 9), (12, 9), (8, 14)], 0)
    out[500] = c
    c = m16()
    c.polygon([(5, 3), (11, 8), (5, 13)], 0)
    out[501] = c
    c = m16()
    c.polygon([(3, 5), (13, 5), (8, 11)], 0)
    out[502] = c
    c = m16()
    c.polygon([(3, 11), (8, 5), (13, 11)], 0)
    out[503] = c
    c = m16()
    c.polyline([(8, 2), (13, 7), (10, 7), (10, 13), (6, 13), (6, 7), (3, 7), (8, 2)], 0)
    out[504] = c
    c = mono(10, 10)
    c.frame(0, 0, 5, 5, 0)
    c.fill(4, 4, 9, 9, 1)
    c.frame(4, 4, 9, 9, 0)
    out[506] = c
    # list row handles: fixed and movable
    c = m16()
    for y in (5, 8, 11):
        for x in range(4, 12, 2):
            c.set(x, y, 0)
    out[510] = c
    c = m16()
    c.polygon([(4, 6), (8, 1), (12, 6)], 0)
    c.polygon([(4, 10), (12, 10), (8, 15)], 0)
    c.fill(7, 6, 8, 10, 0)
    out[511] = c
    # sliding marks and their masks
    c = m16()
    c.polygon([(2, 4), (13, 4), (8, 11)], 0)
    out[520] = c
    c = m16()
    c.polygon([(2, 11), (8, 4), (13, 11)], 0)
    out[521] = c
    for src, dst in ((520, 522), (521, 523)):
        m = m16()
        for y in range(16):
            for x in range(16):
                near = any(0 <= x + dx < 16 and 0 <= y + dy < 16 and out[src].px[y + dy][x + dx] == 0
                           for dx in (-1, 0, 1) for dy in (-1, 0, 1))
                m.px[y][x] = 0 if near else 1
        out[dst] = m
    for pressed in (False, True):
        for up in (True, False):
            c = m16()
            if pressed:
                c.fill(0, 0, 15, 15, 0)
            c.frame(0, 0, 15, 15, 0)
            ink = 1 if pressed else 0
            if up:
                c.polygon([(3, 10), (8, 4), (13, 10)], ink)
            else:
                c.polygon([(3, 6), (13, 6), (8, 12)], ink)
            out[524 + (2 if pressed else 0) + (0 if up else 1)] = c
    c = m16()
    for x in range(1, 15, 2):
        c.set(x, 8, 0)
    out[530] = c
    c = m16()
    c.line(2, 8, 12, 8, 0)
    c.polygon([(9, 4), (14, 8), (9, 12)], 0)
    out[531] = c
    # check states: mixed, on, off
    for i in range(3):
        c = m16()
        c.frame(2, 2, 13, 13, 0)
        if i == 0:
            for y in range(4, 12):
                for x in range(4, 12):
                    if (x + y) % 2 == 0:
                        c.set(x, y, 0)
        elif i == 1:
            check_mark(c, 4, 4, 0)
        out[540 + i] = c
    out[550] = m16()
    c = m16()
    check_mark(c, 4, 4, 0)
    check_mark(c, 5, 4, 0)
    out[551] = c
    # order symbols: bars rising, falling, custom; two document-with-chart symbols
    for i in range(3):
        c = m16()
        for k in range(4):
            n = (k + 1) * 3 if i == 0 else (4 - k) * 3 if i == 1 else (3, 12, 6, 9)[k]
            c.fill(2 + k * 3, 14 - n, 3 + k * 3, 14, 0)
        out[560 + i] = c
    for i in range(2):
        c = m16()
        document(c, 2, 1, 13, 14, 0, 1, corner=3)
        if i == 0:
            for k in range(3):
                c.fill(4 + k * 3, 12 - (k + 1) * 2, 5 + k * 3, 12, 0)
        else:
            c.polyline([(4, 12), (6, 8), (8, 10), (11, 5)], 0)
        out[563 + i] = c
    # a computer, a dialog, a window and a file
    c = m16()
    c.frame(2, 1, 13, 10, 0)
    c.frame(4, 3, 11, 8, 0)
    c.fill(6, 11, 9, 12, 0)
    c.fill(2, 13, 13, 14, 0)
    out[570] = c
    c = m16()
    c.frame(1, 2, 14, 13, 0)
    c.fill(1, 2, 14, 4, 0)
    c.frame(9, 9, 12, 11, 0)
    c.line(3, 7, 10, 7, 0)
    out[571] = c
    c = m16()
    c.frame(1, 2, 14, 13, 0)
    c.line(1, 4, 14, 4, 0)
    c.fill(12, 5, 13, 12, 0)
    out[572] = c
    c = m16()
    c.polygon([(1, 4), (6, 4), (7, 3), (14, 3), (14, 13), (1, 13)], 1, outline=0)
    c.line(1, 6, 14, 6, 0)
    out[573] = c
    # a padlock
    c = m16()
    c.ellipse(4, 1, 11, 9, 1, outline=0)
    c.ellipse(6, 3, 9, 7, 1)
    c.fill(2, 7, 13, 14, 0)
    c.fill(7, 9, 8, 12, 1)
    out[600] = c
    return out


def add_bitmaps():
    add16(101, sound_strip())
    add16(102, recorder_buttons())
    add16(200, check_boxes())
    BITMAPS[300] = (status_background(), 8, gray_ramp_palette())
    add16(311, template_picture(84, 35))
    add16(312, template_picture(206, 63))
    add16(313, format_picture())
    add16(350, layout_tools())
    add16(380, spinner_arrows())
    add16(400, ruler_strip())
    add16(430, down_marker(BLUE))
    add16(431, down_marker(WHITE))
    add16(450, document_picture())
    add16(507, two_squares_colour())
    add16(901, font_symbol(14, 12, 1))
    add16(902, font_symbol(12, 12, 2))
    add16(903, font_symbol(14, 12, 3))
    add16(1400, label_layout_picture())
    for ident, (w, h) in zip(range(2730, 2736),
                             ((13, 101), (39, 34), (26, 47), (63, 38), (63, 46), (76, 38))):
        add16(ident, size_palette_piece(w, h, ident))
    for ident, canvas in mono_symbols().items():
        add_mono(ident, canvas)


def add_splash():
    """The start-up screen pieces, in a 256-colour and a 16-colour set."""
    palette = gray_ramp_palette()
    for ident, (w, h) in ((301, (84, 35)), (302, (205, 63)), (303, (164, 172))):
        picture = template_picture(w, h) if ident != 303 else format_picture_sized(w, h)
        SPLASH[ident] = (shade(picture), 8, palette)
    for ident, (w, h) in ((311, (84, 35)), (312, (206, 63)), (313, (151, 172))):
        picture = template_picture(w, h) if ident != 313 else format_picture()
        SPLASH[ident] = (picture, 4, VGA16)


def format_picture_sized(w, h):
    big = format_picture()
    c = Canvas(w, h, WHITE)
    c.blit(big, (w - big.width) // 2, (h - big.height) // 2)
    return c


def shade(canvas):
    """The 256-colour set: the background gets a soft grey ramp from the top."""
    out = Canvas(canvas.width, canvas.height)
    for y in range(canvas.height):
        for x in range(canvas.width):
            c = canvas.px[y][x]
            out.px[y][x] = 16 + y * 239 // max(1, canvas.height - 1) if c in (TEAL, NAVY) else c
    return out


# --- the sound picture ----------------------------------------------------------------

def sound_pict():
    """A version 2 picture, 19 by 19: a speaker drawn as a filled polygon with two
    arcs. The picture format is the Macintosh one, big-endian by definition."""
    ops = b""
    ops += struct.pack(">H", 0x0011) + struct.pack(">H", 0x02FF)          # version 2
    ops += struct.pack(">H", 0x0C00) + struct.pack(">hhIIhhhhI", -2, 0,     # header, 72 dpi
                                                   72 << 16, 72 << 16, 0, 0, 19, 19, 0)
    ops += struct.pack(">H", 0x001E)                                        # default highlight
    ops += struct.pack(">H", 0x0001) + struct.pack(">Hhhhh", 10, 0, 0, 19, 19)  # clip
    poly = [(2, 6), (5, 6), (10, 1), (10, 17), (5, 12), (2, 12), (2, 6)]   # (h, v)
    body = b"".join(struct.pack(">hh", v, h) for h, v in poly)
    ops += struct.pack(">H", 0x0071) + struct.pack(">Hhhhh", 10 + len(body), 1, 2, 17, 10) + body
    for r in (4, 7):   # sound waves: frame arcs to the right of the cone
        ops += struct.pack(">H", 0x0060) + struct.pack(">hhhhhh", 9 - r, 10 - r, 9 + r, 10 + r,
                                                       45, 90)
    ops += struct.pack(">H", 0x00FF)
    if len(ops) % 2:
        ops += b"\0"
    frame = struct.pack(">hhhh", 0, 0, 19, 19)
    return struct.pack(">H", (10 + len(ops)) & 0xFFFF) + frame + ops


# --- assembly -------------------------------------------------------------------------

def build():
    CURSORS.clear()
    BITMAPS.clear()
    SPLASH.clear()
    add_cursors()
    add_bitmaps()
    add_splash()
    files = {}
    for ident, (canvas, (hx, hy)) in CURSORS.items():
        files[f"data_cur_{ident}.cur"] = cur_bytes(canvas, hx, hy)
    for ident, (canvas, bpp, palette) in BITMAPS.items():
        files[f"data_bmp_{ident}.bmp"] = bmp_bytes(canvas, bpp, palette)
    for ident, (canvas, bpp, palette) in SPLASH.items():
        files[f"data_sbm_{ident}.bmp"] = bmp_bytes(canvas, bpp, palette)
    files["data_pict_270.bin"] = sound_pict()
    return files


def main(argv):
    return write_images_main(argv, build, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
