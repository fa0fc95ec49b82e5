"""Reads the resources of the library from ZTRSRC.dll (pefile) or ZTRSRC.res.

resources(path) -> {(type, name): bytes}; type and name are ints or upper-case strings.
"""
import os
import struct
import sys

from resources.tools import resfile

RT_MENU, RT_DIALOG, RT_ACCELERATOR = 4, 5, 9


def resources(path):
    return {key: data for key, (_language, data) in resfile.load(path).items()}


def _utf16z(data, pos):
    """A zero-terminated UTF-16 text from pos, and the position behind it."""
    end = pos
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[pos:end].decode("utf-16-le"), end + 2


def pstrings(data, pos, count):
    """count length-prefixed strings from pos; checks every length against the end."""
    out = []
    for _ in range(count):
        if pos >= len(data) or pos + 1 + data[pos] > len(data):
            raise ValueError("string runs past the end of the resource")
        n = data[pos]
        out.append(data[pos + 1:pos + 1 + n].decode("cp1252"))
        pos += 1 + n
    return out, pos


def toolbox_menu(res, ident):
    """(title, enable mask, [(text, suffix, key, mark, style)], extra suffix pairs)."""
    texts = res[("MENU_STR_", ident)]
    attrs = res[("MAC_MENU", ident)]
    count = struct.unpack_from("<H", texts, 0)[0]
    strings, end = pstrings(texts, 2, count)
    if end != len(texts):
        raise ValueError("MENU_STR_ %d has trailing bytes" % ident)
    mid, mask, one, nitems = struct.unpack_from("<HIHH", attrs, 0)
    if mid != ident or one != 1 or len(attrs) != 10 + 6 * nitems:
        raise ValueError("MAC_MENU %d malformed" % ident)
    items = []
    for n in range(1, nitems + 1):
        key, mark, style = struct.unpack_from("<HHH", attrs, 10 + 6 * (n - 1))
        items.append((strings[2 * n - 1], strings[2 * n], key, mark, style))
    extra = [(strings[k], strings[k + 1]) for k in range(2 * nitems + 1, count, 2)]
    return strings[0], mask, items, extra


def accelerators(data):
    """[(flags, key, command)] of an RT_ACCELERATOR table."""
    out = []
    for pos in range(0, len(data), 8):
        flags, key, cmd, _pad = struct.unpack_from("<HHHH", data, pos)
        out.append((flags & 0x7F, key, cmd))
        if flags & 0x80:
            break
    return out


def menu_template(data):
    """Nested [(flags, id, text, children)] of a standard RT_MENU template."""
    version, offset = struct.unpack_from("<HH", data, 0)
    if version != 0:
        raise ValueError("not a standard menu template")
    pos = 4 + offset

    def level(pos):
        items = []
        while True:
            flags = struct.unpack_from("<H", data, pos)[0]
            pos += 2
            ident = None
            if not flags & 0x10:
                ident = struct.unpack_from("<H", data, pos)[0]
                pos += 2
            text, pos = _utf16z(data, pos)
            children = []
            if flags & 0x10:
                children, pos = level(pos)
            items.append((flags & ~0x80, ident, text, children))
            if flags & 0x80:
                return items, pos
    return level(pos)[0]
