#!/usr/bin/env python3
"""Writes the dialog templates of dialog_table.py as a resource script.

usage: gen_dialogs.py OUTPUT_DIR
       gen_dialogs.py --list OUTPUT_DIR   (prints the files it writes, one a line)
Writes dialog_<id>.bin (standard templates, texts in UTF-16 from the Windows
character set) and dialogs_gen.rc, which names them.

Controls are laid out from the table: push buttons in a row along the bottom (alerts
and small dialogs) or in a column on the right, the other items flowing down the left
area, a label ending in ":" sharing its row with the edit or combo box after it.
"""
import math
import os
import re
import struct
import sys

from resources.ui.dialogs.dialog_items import PLAIN, CHILD, PANEL
from resources.ui.dialogs.dialog_table import DIALOGS

MARGIN = 7
BUTTON_H = 14
LINE_H = 8
CHAR_W = 4.4          # a generous average width of one character, in dialog units
ICON_SPACE = 30       # room for the alert icon the dialog manager adds

DIGIT = {"push": "4", "check": "5", "radio": "6", "group": "0", "static": "8", "staticedit": "9",
         "edit": "9", "textbox": "9", "combo": "0", "dropcombo": "0", "listbox": "0", "list": "0", "progress": "0",
         "user": "0", "userbox": "0", "icon": "0", "roedit": "9", "odcombo": "0",
         "hiddenpush": "4"}

# Control ids of the common file dialogs' own templates.
FILE_IDS = {"edit": [1152], "listbox": [1120, 1121], "combo": [1136, 1137, 1138]}
FILE_STATIC = {"File &Name:": 1090, "&Directories:": -1}


def text_width(text):
    return int(math.ceil(len(text.replace("&", "")) * CHAR_W)) + 2


def text_height(text, width):
    lines = 0
    for part in text.replace("\r", "\n").split("\n"):
        lines += max(1, int(math.ceil(text_width(part) / max(width, 1))))
    return lines * LINE_H + 1


def is_alert(d):
    others = [i for i in d.items if i.kind not in ("push", "static")]
    pushes = [i for i in d.items if i.kind == "push"]
    return not others and len(pushes) <= 4


def button_width(items):
    return max([50] + [text_width(i.text) + 10 for i in items])


def layout_alert(d):
    pushes = [i for i in d.items if i.kind == "push"]
    statics = [i for i in d.items if i.kind == "static"]
    bw = button_width(pushes)
    left = MARGIN + (ICON_SPACE if not d.caption else 0)
    width = d.width - left - MARGIN
    by = d.height - MARGIN - BUTTON_H
    bottom = (by - 4) if pushes else d.height - MARGIN
    heights = [text_height(s.text, width) if s.text else LINE_H + 1 for s in statics]
    if sum(heights) + 3 * max(0, len(statics) - 1) > bottom - MARGIN:
        layout_general(d)  # too much text above a row of buttons
        return
    x = d.width - MARGIN - bw
    for b in reversed(pushes):
        b.rect = (x, by, bw, BUTTON_H)
        x -= bw + 6
    top = MARGIN
    for n, (s, h) in enumerate(zip(statics, heights)):
        # A text that is only a parameter ("^0") can be of any length: the last one takes
        # the room left above the buttons.
        if n == len(statics) - 1 and re.fullmatch(r"(\^\d)+", s.text or ""):
            h = max(h, bottom - top)
        s.rect = (left, top, width, h)
        top += h + 3


def number_file_items(d):
    """Standard ids for a file template whose table entry gives none."""
    ids = {k: list(v) for k, v in FILE_IDS.items()}
    # OK, Cancel, Help and Network are push buttons; a fifth button is the check box
    buttons = [i for i in d.items if i.kind in ("push", "check")]
    for n, b in enumerate(buttons):
        b.kind = "check" if n == 4 else "push"
    pushes = [i for i in d.items if i.kind == "push"]
    checks = [i for i in d.items if i.kind == "check"]
    statics = [i for i in d.items if i.kind == "static"]
    for b, cid in zip(pushes, [1, 2, 1038, 1037]):
        b.ctl_id = cid
        if not b.text:
            b.text = {1: "OK", 2: "Cancel", 1038: "&Help", 1037: "Net&work..."}.get(cid, "")
    for c in checks:
        c.ctl_id = 1040
    for k in ("edit", "listbox", "combo"):
        for i in d.items:
            if i.kind == k:
                i.ctl_id = ids[k].pop(0)
    free = []
    for s in statics:
        if s.text in FILE_STATIC:
            s.ctl_id = FILE_STATIC[s.text]
        elif "&Type:" in s.text:
            s.ctl_id = 1089
        elif s.text:
            s.ctl_id = -1
        else:
            free.append(s)
    for s, cid in zip(free, [1088, 1091, 1089, -1]):
        s.ctl_id = cid


def layout_file(d):
    """The classic file dialog arrangement, with the standard control ids."""
    if not all(i.ctl_id for i in d.items):
        number_file_items(d)
    pushes = [i for i in d.items if i.kind == "push"]
    checks = [i for i in d.items if i.kind == "check"]
    statics = [i for i in d.items if i.kind == "static"]
    col2 = 110
    place = {1090: (6, 6, 90, 9), 1152: (6, 16, 90, 12), 1120: (6, 32, 90, 68),
             1088: (col2, 18, 92, 9), 1121: (col2, 32, 92, 68), 1089: (6, 104, 90, 9),
             1136: (6, 114, 90, 60), 1091: (col2, 104, 92, 9), 1137: (col2, 114, 92, 68),
             1138: (6, 134, 90, 60)}
    for i in d.items:
        if i.ctl_id in place:
            i.rect = place[i.ctl_id]
    for s in statics:
        if s.text == "&Directories:":
            s.rect = (col2, 6, 92, 9)
    # a third pop-up (the kind of copy to save) goes below the file types, with its label
    extra = [s for s in statics if s.rect is None]
    for n, s in enumerate(extra):
        s.rect = (6, 130 + 10 * n, 90, 9)
    for i in d.items:
        if i.ctl_id == 1138:
            i.rect = (6, 130 + 10 * len(extra), 90, 60)
    bx = d.width - MARGIN - 50
    for n, b in enumerate(pushes):
        b.rect = (bx, 6 + 18 * n, 50, BUTTON_H)
    for n, c in enumerate(checks):
        c.rect = (bx, 6 + 18 * len(pushes) + 12 * n, 50, 12)


def natural(i, width):
    """Height and width an item wants in a column of the given width."""
    k = i.kind
    if k == "static":
        # the whole width: parameter texts grow when they are filled in
        return (text_height(i.text, width) if i.text else LINE_H + 1), width
    if k in ("check", "radio"):
        return 10, min(width, text_width(i.text) + 14) if i.text else min(width, 60)
    if k == "group":
        return 10, width
    if k in ("edit", "combo"):
        return 12, width
    if k in ("progress", "user", "userbox"):
        return 10, width
    return None, width  # lists share what is left


def pair_rows(items, area_w):
    """Rows of the left area: a label ending in ':' shares its row with the edit, combo
    box or value text that follows it."""
    rows = []
    n = 0
    while n < len(items):
        i = items[n]
        nxt = items[n + 1] if n + 1 < len(items) else None
        if (i.kind == "static" and i.text.rstrip().endswith(":") and nxt is not None
                and (nxt.kind in ("edit", "combo") or (nxt.kind == "static" and not nxt.text))
                and text_width(i.text) < area_w * 0.6):
            rows.append([i, nxt])
            n += 2
        else:
            rows.append([i])
            n += 1
    return rows


def row_height(row, width, gap):
    h = natural(row[0], width)[0]
    if len(row) == 2:
        return 12
    return h


def fill_columns(rows, columns, col_w, avail, gap):
    """Splits the rows into at most `columns` columns of height `avail`, or None."""
    cols = [[]]
    used = 0
    for r in rows:
        h = row_height(r, col_w, gap)
        h = 24 if h is None else h
        if cols[-1] and used + h > avail:
            cols.append([])
            used = 0
        if h > avail or len(cols) > columns:
            return None
        cols[-1].append(r)
        used += h + gap
    return cols


def layout_general(d):
    pushes = [i for i in d.items if i.kind == "push"]
    rest = [i for i in d.items if i.kind != "push"]
    bw = button_width(pushes)
    avail_h = d.height - 2 * MARGIN
    right = d.width - MARGIN
    bottom = d.height - MARGIN
    column = pushes and len(pushes) * (BUTTON_H + 4) - 4 <= avail_h and d.width >= 150
    if column:
        x = right - bw
        for n, b in enumerate(pushes):
            b.rect = (x, MARGIN + n * (BUTTON_H + 4), bw, BUTTON_H)
        right = x - 6
    elif pushes:
        # one or more rows along the bottom, right-aligned
        per_row = max(1, (d.width - 2 * MARGIN + 6) // (bw + 6))
        rows = [pushes[n:n + per_row] for n in range(0, len(pushes), per_row)]
        y = d.height - MARGIN - BUTTON_H - (len(rows) - 1) * (BUTTON_H + 4)
        bottom = y - 4
        for row in rows:
            x = d.width - MARGIN - bw
            for b in reversed(row):
                b.rect = (x, y, bw, BUTTON_H)
                x -= bw + 6
            y += BUTTON_H + 4
    if not rest:
        return
    area_w = right - MARGIN
    top = MARGIN
    cols = None
    for gap, top in ((3, MARGIN), (1, MARGIN), (1, 3)):
        avail = bottom - top
        for columns in range(1, 7):
            col_w = (area_w - (columns - 1) * 6) // columns
            cols = fill_columns(pair_rows(rest, col_w), columns, col_w, avail, gap)
            if cols:
                break
        if cols:
            break
    if not cols and len(rest) == 1 and rest[0].kind == "static":
        # a one-line band of text (child templates above a file dialog)
        rest[0].rect = (MARGIN, 2, area_w, bottom - 2 if pushes else d.height - 4)
        return
    if not cols:
        raise ValueError("dialog %s: the items do not fit" % d.ident)
    for c, crow in enumerate(cols):
        x0 = MARGIN + c * (col_w + 6)
        fixed = sum((row_height(r, col_w, gap) or 0) + gap for r in crow)
        nlist = sum(1 for r in crow if row_height(r, col_w, gap) is None)
        list_h = max(24, (avail - fixed - gap * nlist) // nlist + gap) if nlist else 0
        y = top
        for r in crow:
            h, w = natural(r[0], col_w)
            if len(r) == 2:
                lw = text_width(r[0].text)
                r[0].rect = (x0, y + 2, lw, LINE_H + 1)
                r[1].rect = (x0 + lw + 3, y + (2 if r[1].kind == "static" else 0),
                             col_w - lw - 3, LINE_H + 1 if r[1].kind == "static" else 12)
                h = 12
            else:
                if h is None:
                    h = list_h
                r[0].rect = (x0, y, w, h)
            y += h + gap


TAB_STRIP = 17   # room for the host's tab headers above a page
PANEL_FIRST_ID = 16


def layout_panel(d):
    """A tab page, in its host's coordinates below the tab headers."""
    height = d.height
    d.height -= TAB_STRIP
    if not all(i.rect for i in d.items):
        layout_general(d)
    d.height = height
    for n, i in enumerate(d.items):
        x, y, w, h = i.rect
        i.rect = (x, y + TAB_STRIP, w, h)
        if not i.ctl_id:
            i.ctl_id = PANEL_FIRST_ID + n


WS_POPUP, WS_CHILD, WS_VISIBLE = 0x80000000, 0x40000000, 0x10000000
WS_CAPTION, WS_SYSMENU, WS_CLIPSIBLINGS = 0x00C00000, 0x00080000, 0x04000000
WS_BORDER, WS_VSCROLL, WS_TABSTOP = 0x00800000, 0x00200000, 0x00010000
DS_3DLOOK, DS_SETFONT, DS_MODALFRAME, DS_CONTROL = 0x4, 0x40, 0x80, 0x400
BUTTON, EDIT, STATIC, LISTBOX, COMBOBOX = 0x80, 0x81, 0x82, 0x83, 0x85

# class, style of each item kind
CONTROL = {
    "push": (BUTTON, WS_TABSTOP),                 # BS_PUSHBUTTON; the first is the default
    "check": (BUTTON, 0x3 | WS_TABSTOP),          # BS_AUTOCHECKBOX
    "radio": (BUTTON, 0x9),                       # BS_AUTORADIOBUTTON
    "group": (BUTTON, 0x7),                       # BS_GROUPBOX
    "static": (STATIC, 0),                        # SS_LEFT
    "staticedit": (STATIC, 0),                    # made an edit by the dialog layer
    "edit": (EDIT, 0x80 | WS_BORDER | WS_TABSTOP),  # ES_AUTOHSCROLL
    # ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN: Return starts a new line
    "textbox": (EDIT, 0x1044 | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
    "combo": (COMBOBOX, 0x3 | WS_VSCROLL | WS_TABSTOP),  # CBS_DROPDOWNLIST
    "dropcombo": (COMBOBOX, 0x2 | 0x40 | WS_VSCROLL | WS_TABSTOP),  # CBS_DROPDOWN | CBS_AUTOHSCROLL
    "listbox": (LISTBOX, 0x3 | WS_VSCROLL | WS_BORDER | WS_TABSTOP),  # LBS_NOTIFY | LBS_SORT
    "list": ("ZT3List", WS_BORDER | WS_TABSTOP),
    "progress": ("msctls_progress32", WS_BORDER),
    "user": (STATIC, 0),
    "userbox": (BUTTON, 0xB),                     # BS_OWNERDRAW
    "hiddenpush": (BUTTON, 0),
    "icon": (STATIC, 0x3),                        # SS_ICON
    "roedit": (EDIT, 0x880),                      # ES_READONLY | ES_AUTOHSCROLL
    "odcombo": (COMBOBOX, 0x13 | WS_VSCROLL | WS_TABSTOP),  # CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED
}


def utf16(text):
    text.encode("cp1252")  # every text must exist in the Windows character set
    return text.encode("utf-16-le") + b"\0\0"


def sz_or_ord(value):
    if isinstance(value, int):
        return struct.pack("<HH", 0xFFFF, value)
    return utf16(value)


def align4(data):
    return data + b"\0" * (-len(data) % 4)


def template(d):
    """The standard (not extended) dialog template of one table entry."""
    plain = bool(d.flags & PLAIN)
    child = bool(d.flags & CHILD)
    if d.flags & PANEL:
        layout_panel(d)
    elif not all(i.rect for i in d.items):
        kinds = {i.kind for i in d.items}
        if plain and "listbox" in kinds and "edit" in kinds and len(d.items) > 10:
            layout_file(d)
        elif is_alert(d):
            layout_alert(d)
        else:
            layout_general(d)
    if child:
        style = DS_SETFONT | DS_CONTROL | DS_3DLOOK | WS_CHILD | WS_CLIPSIBLINGS
    else:
        style = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
    out = struct.pack("<IIHhhhh", style, 0, len(d.items), 0, 0, d.width, d.height)
    out += b"\0\0"  # no menu
    out += b"\0\0"                                   # the standard dialog class
    out += utf16(d.caption)
    out += struct.pack("<H", 8) + utf16("MS Sans Serif")
    # the default button: item 1 when it is a push button, else the first push button
    ids = [(i.ctl_id or n) & 0xFFFF for n, i in enumerate(d.items, 1)]
    has_one = any(i.kind == "push" and cid == 1 for i, cid in zip(d.items, ids))
    default_done = False
    for n, i in enumerate(d.items, 1):
        cls, istyle = CONTROL[i.kind]
        cid = (i.ctl_id or n) & 0xFFFF
        if i.kind == "push" and not default_done and (cid == 1 or not has_one):
            istyle |= 0x1  # BS_DEFPUSHBUTTON
            default_done = True
        x, y, w, h = i.rect
        if i.kind in ("check", "radio") and h > 12:
            istyle |= 0x2000  # BS_MULTILINE: a long label wraps onto a second line
        if i.kind in ("combo", "dropcombo", "odcombo"):
            h = max(h, 60)  # room for the drop-down list
        cid = (i.ctl_id or n) & 0xFFFF
        text = ("" if plain else DIGIT[i.kind]) + i.text
        out = align4(out)
        shown = 0 if i.kind == "hiddenpush" else WS_VISIBLE
        out += struct.pack("<IIhhhhH", WS_CHILD | shown | istyle, 0, x, y, w, h, cid)
        out += sz_or_ord(cls) + utf16(text) + b"\0\0"
    return out


def file_name(ident):
    return "dialog_%s.bin" % ident


def outputs(out):
    names = ["dialogs_gen.rc"] + [file_name(d.ident) for d in DIALOGS]
    return [os.path.join(out, n) for n in names]


def main():
    args = sys.argv[1:]
    if len(args) == 2 and args[0] == "--list":
        print("\n".join(outputs(args[1])))
        return 0
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    out = args[0]
    lines = ["// Generated by gen_dialogs.py from dialog_table.py; edit the table.",
             "LANGUAGE 9, 1"]
    for d in DIALOGS:
        write(os.path.join(out, file_name(d.ident)), template(d))
        lines.append('%s 5 "%s"' % (d.ident, file_name(d.ident)))  # 5: RT_DIALOG
    write(os.path.join(out, "dialogs_gen.rc"), ("\r\n".join(lines) + "\r\n").encode("ascii"))
    return 0


def write(path, data):
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


if __name__ == "__main__":
    sys.exit(main())
