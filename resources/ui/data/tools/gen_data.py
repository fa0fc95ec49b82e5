#!/usr/bin/env python3
"""Builds the binary configuration and data resources from the readable tables.

Usage: gen_data.py TABLES_DIR OUT_DIR     write every file
       gen_data.py --list                 print the file names written, one a line

Every number is written little-endian; texts are written in code page 1252.
A table that does not hold what its resource needs stops the build with a message.
"""
import struct
import sys
from pathlib import Path


class TableError(Exception):
    pass


def rows(path, trailing_comments=True):
    """The non-blank, non-comment lines of a table, with trailing comments removed."""
    out = []
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        text = line.split(" #", 1)[0].rstrip() if trailing_comments else line.rstrip()
        if text.strip() and not text.lstrip().startswith("#"):
            out.append((number, text))
    return out


def need(cond, path, number, what):
    if not cond:
        raise TableError(f"{path.name}:{number}: {what}")


def num(text):
    return int(text, 0)


# --- script steps ------------------------------------------------------------------

def step_table(tables):
    path = tables / "steps.txt"
    entries = []
    for number, line in rows(path):
        fields = line.split(None, 3)
        need(len(fields) == 4, path, number, "expected code, menu, flags and name")
        code = num(fields[0])
        need(code == len(entries) + 1, path, number, f"step code {len(entries) + 1} expected")
        if fields[1] == "-":
            menu, item = 0, 0
        else:
            menu_text, item_text = fields[1].split(".")
            menu, item = int(menu_text), int(item_text)
        entries.append(struct.pack("<HHI", menu, item, num(fields[2])))
    need(len(entries) == 110, path, 0, "110 step codes expected")
    return b"".join(entries)


def step_order(tables):
    path = tables / "step_order.txt"
    codes = [int(v) for _, line in rows(path) for v in line.split()]
    need(len(codes) == 113, path, 0, "113 positions expected")
    need(all(0 <= c <= 110 for c in codes), path, 0, "codes 0 to 110 expected")
    return bytes(codes)


# --- status area and ruler ------------------------------------------------------------

def rect_rows(path, count, extra):
    rects, more = [], []
    for number, line in rows(path):
        fields = line.split()
        need(len(fields) == 5 + extra, path, number, "wrong number of columns")
        need(int(fields[0]) == len(rects), path, number, f"index {len(rects)} expected")
        rects.append(struct.pack("<4h", *(int(v) for v in fields[1:5])))
        more.append(fields[5:])
    need(len(rects) == count, path, 0, f"{count} rectangles expected")
    return b"".join(rects), more


def status_area(tables):
    rects, kinds = rect_rows(tables / "status_area.txt", 44, 1)
    help_kinds = bytes(int(k[0]) for k in kinds[:37])
    need(all(k[0] == "-" for k in kinds[37:]), tables / "status_area.txt", 0,
         "the tool buttons have no help kind")
    return rects, help_kinds


def text_ruler(tables):
    return rect_rows(tables / "text_ruler.txt", 19, 0)[0]


# --- colours and patterns -------------------------------------------------------------

def sections(path):
    """[name] headed groups of row values."""
    groups, current = {}, None
    for number, line in rows(path):
        if line.startswith("["):
            current = line[1:line.index("]")]
            groups[current] = (number, [], line[line.index("]") + 1:].strip())
        else:
            need(current is not None, path, number, "value before any section")
            groups[current][1].append((number, line))
    return groups


def colour_tables(tables):
    path = tables / "colours.txt"
    groups = sections(path)
    out = {}
    for name, count in (("CLUT500", 88), ("CLUT501", 16)):
        values = [v for _, line in groups[name][1] for v in line.split()]
        need(len(values) == count, path, groups[name][0], f"{count} colours expected")
        body = b"".join(bytes.fromhex(v) + b"\0" for v in values)
        out[name] = struct.pack("<HH", 0x0300, count) + body
    for name, count in (("PLTX8", 8), ("PLTX16", 16)):
        values = [int(v) for _, line in groups[name][1] for v in line.split()]
        need(len(values) == count and all(v < 88 for v in values), path,
             groups[name][0], f"{count} indexes into the 88 colours expected")
        out[name] = bytes(values)
    return out


def patterns(tables):
    path = tables / "patterns.txt"
    values = [v for _, line in rows(path) for v in line.split()]
    need(len(values) == 64 and all(len(v) == 16 for v in values), path, 0,
         "64 patterns of 16 hex digits expected")
    return struct.pack("<H", 64) + b"".join(bytes.fromhex(v) for v in values)


# --- small fixed records --------------------------------------------------------------

PACK = {"i16": "<h", "u16": "<H", "u8": "<B"}


def settings(tables):
    path = tables / "settings.txt"
    out = {}
    for number, line in rows(path):
        fields = line.split()
        need(len(fields) >= 4 and fields[2] in PACK, path, number, "TYPE id kind values")
        fmt = PACK[fields[2]]
        out[(fields[0], int(fields[1]))] = b"".join(struct.pack(fmt, num(v)) for v in fields[3:])
    return out


def panels(tables):
    path = tables / "panels.txt"
    out = {}
    for name, (number, body, titles) in sections(path).items():
        entries = [tuple(int(v) for v in line.split()) for _, line in body]
        need(entries and all(len(e) == 2 for e in entries), path, number, "value dialog pairs")
        data = struct.pack("<HHHH", 0, 0, len(entries), int(titles))
        data += b"".join(struct.pack("<HHI", value, dialog, 0) for value, dialog in entries)
        out[int(name)] = data
    return out


# --- labels ---------------------------------------------------------------------------

def measurement(text, path, number):
    need(len(text) <= 7, path, number, f"measurement {text!r} longer than 7 characters")
    float(text)  # must read as a decimal number
    return bytes([len(text)]) + text.encode("cp1252").ljust(7, b" ")


def label_formats(tables):
    path = tables / "label_formats.txt"
    entries = []
    for number, line in rows(path):
        f = line.split(None, 9)
        need(len(f) >= 9, path, number, "entry and eight values expected")
        need(int(f[0]) == len(entries) + 1, path, number, f"entry {len(entries) + 1} expected")
        across = int(f[3])
        need(1 <= across <= 5, path, number, "1 to 5 labels across")
        data = (measurement(f[1], path, number) + measurement(f[2], path, number)
                + struct.pack("<H", across)
                + b"".join(measurement(v, path, number) for v in f[4:7])
                + struct.pack("<HH", int(f[7]), int(f[8])))
        assert len(data) == 46
        entries.append(data)
    need(len(entries) == 120, path, 0, "120 entries expected")
    # Name positions 1 to 8 come in pairs on entries 1 to 4; every later position i
    # uses entry i - 4, so each entry is named at least once.
    index = [1, 1, 2, 2, 3, 3, 4, 4] + [i - 4 for i in range(9, 125)]
    return b"".join(entries), bytes(index)


# --- texts ----------------------------------------------------------------------------

def file_filters(tables):
    path = tables / "file_filters.txt"
    out = {}
    for name, (number, body, _) in sections(path).items():
        data = b""
        for n, line in body:
            need(" | " in line, path, n, "description | patterns")
            description, pattern = line.split(" | ")
            data += description.encode("cp1252") + b"\0" + pattern.encode("cp1252") + b"\0"
        out[int(name)] = data + b"\0"
    return out


def init_template(tables):
    path = tables / "init_template.txt"
    lines = path.read_text(encoding="utf-8").splitlines()
    while lines and lines[0].startswith("#"):
        lines.pop(0)
    data = "".join(line + "\r\n" for line in lines).encode("cp1252")
    need(len(data) == 1320, path, 0, f"1320 bytes expected, {len(data)} made")
    return data


def text_blocks(tables):
    path = tables / "text_blocks.txt"
    out, current = {}, None
    for line in path.read_text(encoding="utf-8").splitlines():
        if line.startswith("#") and current is None:
            continue
        if line.startswith("[") and line.endswith("]"):
            current = int(line[1:-1])
            out[current] = []
        else:
            out[current].append(line)
    result = {}
    for ident, lines in out.items():
        text = "\r\n".join(lines)
        for code in "1234":
            text = text.replace("\\" + code, chr(int(code)))
        result[ident] = text.encode("cp1252") + b"\0"
    return result


def sylk_chars(tables):
    path = tables / "sylk_chars.txt"
    data = b""
    for number, line in rows(path, trailing_comments=False):
        cls, char, mac = line.split()
        need(cls == "0" or (len(cls) == 1 and cls in "ABCDHJK"), path, number, "accent class")
        char = " " if char == "blank" else char
        data += bytes([0 if cls == "0" else ord(cls), ord(char), int(mac, 16)])
    need(len(data) == 87 * 3, path, 0, "87 entries expected")
    return data


def char_tables(tables):
    path = tables / "char_tables.txt"
    out = {}
    for name, (number, body, _) in sections(path).items():
        ident = int(name)
        table = bytearray(256)
        tail = b""
        for n, line in body:
            if line.startswith("tail:"):
                for token in line[5:].split():
                    value, _, times = token.partition("*")
                    tail += bytes([int(value, 16)]) * (int(times) if times else 1)
                continue
            key, value = (s.strip() for s in line.split("="))
            first, _, last = key.partition("-")
            lo, hi = int(first, 16), int(last or first, 16)
            base = 10 if ident == 3 else 16
            for i, code in enumerate(range(lo, hi + 1)):
                if value == "self":
                    table[code] = code
                elif value.endswith("*"):
                    table[code] = int(value[:-1], base)
                else:
                    table[code] = int(value, base) + i
        out[ident] = bytes(table) + tail
    need(len(out[1]) == 256 and len(out[2]) == 256 and len(out[3]) == 326, path, 0,
         "tables of 256, 256 and 326 bytes expected")
    return out


# --- assembly -------------------------------------------------------------------------

def build(tables):
    """Every generated file name and its bytes."""
    files = {}
    files["data_vrb_60.bin"] = step_table(tables)
    files["data_vrbx_60.bin"] = step_order(tables)
    rects, help_kinds = status_area(tables)
    files["data_fillrect_300.bin"] = rects
    files["data_hlpx_1100.bin"] = help_kinds
    files["data_fillrect_400.bin"] = text_ruler(tables)
    for name, data in colour_tables(tables).items():
        files[f"data_{name.lower()}.bin"] = data
    files["data_pat_128.bin"] = patterns(tables)
    for (kind, ident), data in settings(tables).items():
        files[f"data_{kind.lower()}_{ident}.bin"] = data
    for ident, data in panels(tables).items():
        files[f"data_panl_{ident}.bin"] = data
    labels, label_index = label_formats(tables)
    files["data_lbl_70.bin"] = labels
    files["data_lblx_70.bin"] = label_index
    for ident, data in file_filters(tables).items():
        files[f"data_filter_{ident}.bin"] = data
    files["data_template_1.bin"] = init_template(tables)
    for ident, data in text_blocks(tables).items():
        files[f"data_textblock_{ident}.bin"] = data
    files["data_sylk_1.bin"] = sylk_chars(tables)
    for ident, data in char_tables(tables).items():
        files[f"data_conv_{ident}.bin"] = data
    return files


def main(argv):
    here = Path(__file__).resolve().parent
    if argv[1:] == ["--list"]:
        print("\n".join(sorted(build(here.parent / "tables"))))
        return 0
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        files = build(Path(argv[1]))
    except (TableError, ValueError, KeyError) as error:
        print(f"gen_data: {error}", file=sys.stderr)
        return 1
    out = Path(argv[2])
    out.mkdir(parents=True, exist_ok=True)
    for name, data in files.items():
        (out / name).write_bytes(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
