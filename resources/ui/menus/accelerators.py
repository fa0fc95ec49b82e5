"""Reads accelerators.txt: one line per key, 'TABLE KEYS MENU.ITEM [# comment]'.

read(path) gives {table: [(virtual-key flags, virtual key, command)]} in file order, with
the flags of an ACCELERATORS resource (FVIRTKEY always, FSHIFT, FCONTROL, FALT). An
error names the file and the line.
"""
import re

FVIRTKEY, FSHIFT, FCONTROL, FALT = 0x01, 0x04, 0x08, 0x10
MODIFIERS = {"Ctrl": FCONTROL, "Shift": FSHIFT, "Alt": FALT}
# Named keys and the US keyboard's punctuation (VK_OEM_*).
NAMED_KEYS = {
    "Backspace": 0x08, "Delete": 0x2E, "Insert": 0x2D, "Page Up": 0x21, "Page Down": 0x22,
    "Up": 0x26, "Down": 0x28, "Left": 0x25, "Right": 0x27, "Home": 0x24, "End": 0x23,
    "'": 0xDE, "-": 0xBD, ";": 0xBA, "=": 0xBB, "[": 0xDB, "\\": 0xDC, "]": 0xDD,
    ".": 0xBE, ",": 0xBC, "/": 0xBF, "`": 0xC0,
}
NAMED_KEYS.update({"F%d" % n: 0x6F + n for n in range(1, 13)})

LINE = re.compile(r"^(\w+)\s+(.+?)\s+(\d+)\.(\d+)$")


class TableError(ValueError):
    pass


def virtual_key(name):
    if name in NAMED_KEYS:
        return NAMED_KEYS[name]
    if len(name) == 1 and (name.isupper() or name.isdigit()):
        return ord(name)
    return None


def parse_keys(keys):
    """'Ctrl+Shift+P' as (flags, virtual key); None when it is not a key."""
    parts = keys.split("+")
    flags = FVIRTKEY
    for m in parts[:-1]:
        if m not in MODIFIERS or flags & MODIFIERS[m]:
            return None
        flags |= MODIFIERS[m]
    key = virtual_key(parts[-1])
    return None if key is None else (flags, key)


def read(path):
    tables = {}
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            text = raw.split(" # ", 1)[0].strip()
            if not text or text.startswith("#"):
                continue
            m = LINE.match(text)
            where = "%s:%d" % (path, number)
            if not m:
                raise TableError("%s: expected 'TABLE KEYS MENU.ITEM', got %r" % (where, text))
            table, keys, menu, item = m.group(1), m.group(2), int(m.group(3)), int(m.group(4))
            key = parse_keys(keys)
            if key is None:
                raise TableError("%s: not a key: %r" % (where, keys))
            if not (1 <= menu <= 255 and 1 <= item <= 255):
                raise TableError("%s: no such command %d.%d" % (where, menu, item))
            tables.setdefault(table, []).append((key[0], key[1], menu * 256 + item))
    return tables
