"""Readers of the two readable text tables (lists.txt and stringtable.txt).

Used by the build (gen_strings.py) and by the tests that check the built library.
"""
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
LISTS_FILE = os.path.join(HERE, "lists.txt")
TABLE_FILE = os.path.join(HERE, "stringtable.txt")

_ESCAPES = {"r": b"\r", "t": b"\t", "n": b"\n"}


class TableError(Exception):
    pass


def decode_text(text, where):
    """A table text (UTF-8, with \\r \\t \\n \\xNN escapes) as its code page 1252 bytes."""
    out = bytearray()
    i = 0
    while i < len(text):
        c = text[i]
        if c != "\\":
            try:
                out += c.encode("cp1252")
            except UnicodeEncodeError:
                raise TableError("%s: %r has no code page 1252 form" % (where, c))
            i += 1
            continue
        k = text[i + 1:i + 2]
        if k in _ESCAPES:
            out += _ESCAPES[k]
            i += 2
        elif k == "x" and re.fullmatch(r"[0-9a-fA-F]{2}", text[i + 2:i + 4]):
            out.append(int(text[i + 2:i + 4], 16))
            i += 4
        else:
            raise TableError("%s: unknown escape %r" % (where, text[i:i + 4]))
    return bytes(out)


def _byte_ranges(ranges, where):
    """The bytes of a comma-separated list of byte ranges ("0-31, 127")."""
    out = bytearray()
    for part in ranges.split(","):
        m = re.fullmatch(r"\s*(\d+)(?:-(\d+))?\s*", part)
        if not m:
            raise TableError("%s: bad byte range %r" % (where, part))
        lo = int(m.group(1))
        hi = int(m.group(2) or lo)
        if not 0 <= lo <= hi <= 255:
            raise TableError("%s: byte range %r out of 0..255" % (where, part))
        out += bytes(range(lo, hi + 1))
    return bytes(out)


def _quoted(line, where):
    first = line.find('"')
    last = line.rfind('"')
    if first < 0 or last == first:
        raise TableError("%s: text not in double quotes" % where)
    if line[last + 1:].strip():
        raise TableError("%s: characters after the closing quote" % where)
    return line[first + 1:last]


def read_lists(path=LISTS_FILE):
    """{list id: {"count": n, "role": text, "items": {item number: bytes}}}, in file order."""
    lists = {}
    current = None
    last_item = 0
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            where = "%s:%d" % (os.path.basename(path), number)
            if not line.strip() or line.startswith("#"):
                continue
            m = re.fullmatch(r"list (\d+) (\d+)\s+(.*)", line)
            if m:
                lid, count = int(m.group(1)), int(m.group(2))
                if lid in lists or not 1 <= lid <= 32767 or count > 65535:
                    raise TableError("%s: duplicate or invalid list %d" % (where, lid))
                current = lists[lid] = {"count": count, "role": m.group(3), "items": {}}
                last_item = 0
                continue
            m = re.fullmatch(r"(\d+) (.*)", line)
            if not m or current is None:
                raise TableError("%s: not a list header or an item" % where)
            item = int(m.group(1))
            if item <= last_item or item > current["count"]:
                raise TableError("%s: item %d out of order or beyond the count" % (where, item))
            last_item = item
            rest = m.group(2)
            if rest.startswith("bytes "):
                data = _byte_ranges(rest[len("bytes "):], where)
            else:
                data = decode_text(_quoted(rest, where), where)
            if len(data) > 255:
                raise TableError("%s: item longer than 255 bytes" % where)
            current["items"][item] = data
    return lists


def list_items(entry):
    """Every item of a list in order, the ones not written as empty texts."""
    return [entry["items"].get(i, b"") for i in range(1, entry["count"] + 1)]


def list_resource(entry):
    """The stored form: u16 little-endian count, then a length byte and the text per item."""
    out = bytearray(entry["count"].to_bytes(2, "little"))
    for data in list_items(entry):
        out.append(len(data))
        out += data
    return bytes(out)


def read_table(path=TABLE_FILE):
    """{string id: text} of the string table, in file order."""
    table = {}
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            where = "%s:%d" % (os.path.basename(path), number)
            if not line.strip() or line.startswith("#"):
                continue
            m = re.fullmatch(r"(\d+) (.*)", line)
            if not m:
                raise TableError("%s: not a string" % where)
            sid = int(m.group(1))
            if sid in table or not 0 <= sid <= 65535:
                raise TableError("%s: duplicate or invalid id %d" % (where, sid))
            text = decode_text(_quoted(m.group(2), where), where).decode("cp1252")
            if not text:
                raise TableError("%s: empty string" % where)
            table[sid] = text
    return table
