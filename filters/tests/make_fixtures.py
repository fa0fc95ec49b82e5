"""Makes the picture filters' fixtures and ImageMagick's decode of each.

Usage: make_fixtures.py OUT_DIR. GIF files are written by ImageMagick; MacPaint files,
which it only reads, are packed here and decoded by it. For every picture NAME the folder
gets NAME.<ext>, NAME.rgb (ImageMagick's pixels, 8-bit RGB) and a line "NAME.ext W H" in
manifest.txt.
"""
import os
import re
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def run(*args):
    subprocess.run(args, check=True)


def size_of(path):
    out = subprocess.run(["identify", "-format", "%w %h\n", path], check=True,
                         capture_output=True, text=True).stdout.split("\n")[0]
    return out.split()


def oracle(out, name, reader_prefix=""):
    path = os.path.join(out, name)
    run("convert", reader_prefix + path + "[0]", "-depth", "8",
        "rgb:" + os.path.join(out, os.path.splitext(name)[0] + ".rgb"))
    w, h = size_of(reader_prefix + path + "[0]")
    return "%s %s %s\n" % (name, w, h)


def gifs(out):
    art = ["-fill", "yellow", "-draw", "circle 18,22 18,5",
           "-fill", "black", "-draw", "line 0,44 36,0"]
    made = [
        ("colours8.gif", ["-size", "37x45", "gradient:red-blue"] + art + ["-colors", "200"]),
        ("colours6bit.gif", ["-size", "37x45", "gradient:green-navy", "-fill", "yellow", "-draw",
                             "circle 18,22 18,5", "-fill", "red", "-draw", "line 0,44 36,0",
                             "-colors", "60"]),
        ("colours5bit.gif", ["-size", "37x45", "gradient:green-navy"] + art + ["-colors", "30"]),
        ("colours3bit.gif", ["-size", "23x21", "gradient:white-red"] + art + ["-colors", "6"]),
        ("bilevel.gif", ["-size", "33x21", "xc:white", "-fill", "black", "-draw",
                         "rectangle 3,3 12,17", "-draw", "line 0,20 32,0", "-monochrome"]),
        ("interlaced7.gif", ["-size", "20x7", "gradient:white-black", "-interlace", "GIF"]),
        ("interlaced23.gif", ["-size", "30x23", "gradient:red-blue"] + art
         + ["-colors", "120", "-interlace", "GIF"]),
        ("wide.gif", ["-size", "700x3", "gradient:red-blue", "-colors", "40"]),
    ]
    lines = []
    for name, args in made:
        run("convert", *args, "GIF87:" + os.path.join(out, name))
        lines.append(oracle(out, name))
    # Two images in one file: the second, with a local table, follows the first.
    first = open(os.path.join(out, "colours3bit.gif"), "rb").read()
    second = open(os.path.join(out, "bilevel.gif"), "rb").read()
    table_bits = (second[10] & 7) + 1
    table = second[13:13 + 3 * (1 << table_bits)]
    image = second[13 + len(table):]
    assert image[0:1] == b","
    descriptor = bytearray(image[0:10])
    descriptor[9] = 0x80 | (table_bits - 1)
    multi = first[:-1] + bytes(descriptor) + table + image[10:]
    open(os.path.join(out, "two_images.gif"), "wb").write(multi)
    lines.append(oracle(out, "two_images.gif"))
    run("convert", "-size", "8x8", "xc:red", "GIF:" + os.path.join(out, "version89.gif"))
    return lines


def tiffs(out):
    art = os.path.join(out, "tiff_art.png")
    run("convert", "-size", "29x37", "gradient:red-blue", "-fill", "yellow", "-draw",
        "circle 14,18 14,4", "-fill", "black", "-draw", "line 0,36 28,0", art)
    made = [
        ("none", ["-depth", "8", "-compress", "None"]),
        ("lzw", ["-depth", "8", "-compress", "LZW", "-define", "tiff:predictor=1"]),
        ("predictor", ["-depth", "8", "-compress", "LZW", "-define", "tiff:predictor=2"]),
        ("packbits", ["-depth", "8", "-compress", "RLE"]),
        ("planar", ["-depth", "8", "-compress", "LZW", "-interlace", "Plane"]),
        ("strips", ["-depth", "8", "-compress", "LZW", "-define", "tiff:rows-per-strip=5"]),
        ("motorola", ["-depth", "8", "-compress", "LZW", "-define", "tiff:endian=msb"]),
        ("palette4", ["-type", "Palette", "-colors", "16", "-depth", "8", "-compress", "None"]),
        ("palette8", ["-type", "Palette", "-colors", "200", "-depth", "8", "-compress", "LZW"]),
        ("grey8", ["-type", "Grayscale", "-depth", "8", "-compress", "None"]),
        ("grey4", ["-type", "Grayscale", "-depth", "4", "-compress", "None"]),
        ("grey_white_zero", ["-type", "Grayscale", "-depth", "8", "-define",
                             "quantum:polarity=min-is-white", "-compress", "RLE"]),
        ("black_white", ["-type", "Bilevel", "-depth", "1", "-compress", "None"]),
        ("black_white_zero", ["-type", "Bilevel", "-depth", "1", "-define",
                                "quantum:polarity=min-is-white", "-compress", "None"]),
        ("centimetres", ["-depth", "8", "-compress", "None", "-units", "PixelsPerCentimeter",
                         "-density", "300"]),
        ("jpeg", ["-depth", "8", "-compress", "JPEG"]),
    ]
    lines = []
    for name, args in made:
        run("convert", art, *args, os.path.join(out, name + ".tif"))
        lines.append(oracle(out, name + ".tif"))
    run("convert", art, "(", art, "-rotate", "90", ")", "-depth", "8", "-compress", "None",
        os.path.join(out, "two_directories.tif"))
    lines.append(oracle(out, "two_directories.tif"))
    os.remove(art)
    return lines


def fax_tables():
    """The reader's own code tables; libtiff's decode of what they encode checks them."""
    text = open(os.path.join(HERE, "..", "tiff", "tiff_fax_codes.h")).read()
    tables = {}
    for name in ("kWhiteCodes", "kBlackCodes", "kSharedMakeUpCodes"):
        body = text.split(name)[1].split("};")[0]
        tables[name] = {int(run): code for run, bits, code in
                        re.findall(r'\{(\d+), (\d+), "([01]+)"\}', body)
                        if len(code) == int(bits)}
    white = {**tables["kWhiteCodes"], **tables["kSharedMakeUpCodes"]}
    black = {**tables["kBlackCodes"], **tables["kSharedMakeUpCodes"]}
    assert len(white) == len(black) == 64 + 27 + 13
    return white, black


def fax_tiff(out):
    """A bilevel TIFF of one-dimensional fax runs (compression 2), strips of 30 rows."""
    white, black = fax_tables()
    width = 2600

    def encode(run, table):
        bits = ""
        while run > 2560:
            bits += table[2560]
            run -= 2560
        if run >= 64:
            bits += table[run // 64 * 64]
            run %= 64
        return bits + table[run]

    rows = []
    for length in range(1, 64):
        rows.append([length] * (width // length) + [width % length])
    for k in range(1, 41):
        run = 64 * k + k % 64
        rows.append([run, width - run] if run < width else [width])
    for k in range(1, 28):  # black make-up runs
        run = 64 * k + (63 - k)
        rows.append([0, run, width - run])
    rows.append([width])
    rows.append([0, width])
    rows.append([0, 3, width - 3])
    pixels, strips = [], []
    for index, runs in enumerate(rows):
        runs = [r for i, r in enumerate(runs) if r > 0 or i == 0]
        bits, row = "", []
        for i, run in enumerate(runs):
            bits += encode(run, black if i % 2 else white)
            row += [i % 2] * run
        assert len(row) == width
        bits += "0" * (-len(bits) % 8)
        data = bytes(int(bits[j:j + 8], 2) for j in range(0, len(bits), 8))
        if index % 30 == 0:
            strips.append(b"")
        strips[-1] += data
        pixels.append(row)
    height = len(rows)
    body = b"".join(strips)
    offsets, at = [], 8
    for strip in strips:
        offsets.append(at)
        at += len(strip)
    arrays_at = 8 + len(body)
    arrays = struct.pack("<%dI" % len(strips), *offsets)
    arrays += struct.pack("<%dI" % len(strips), *[len(s) for s in strips])
    ifd_at = arrays_at + len(arrays)
    entries = [(256, 4, 1, width), (257, 4, 1, height), (258, 3, 1, 1), (259, 3, 1, 2),
               (262, 3, 1, 0), (273, 4, len(strips), arrays_at), (277, 3, 1, 1),
               (278, 4, 1, 30), (279, 4, len(strips), arrays_at + 4 * len(strips))]
    ifd = struct.pack("<H", len(entries))
    for tag, kind, count, value in entries:
        ifd += struct.pack("<HHII", tag, kind, count, value)
    ifd += struct.pack("<I", 0)
    data = b"II*\0" + struct.pack("<I", ifd_at) + body + arrays + ifd
    open(os.path.join(out, "fax.tif"), "wb").write(data)
    return [oracle(out, "fax.tif")]


def pack_row(row):
    """PackBits as MacPaint writers do: runs of three or more equal bytes repeat."""
    out = bytearray()
    i = 0
    literal = bytearray()
    while i < len(row):
        j = i
        while j < len(row) and row[j] == row[i] and j - i < 128:
            j += 1
        if j - i >= 3:
            if literal:
                out += bytes([len(literal) - 1]) + literal
                literal = bytearray()
            out += bytes([(257 - (j - i)) & 0xFF, row[i]])
            i = j
        else:
            literal.append(row[i])
            i += 1
            if len(literal) == 128:
                out += bytes([127]) + literal
                literal = bytearray()
    if literal:
        out += bytes([len(literal) - 1]) + literal
    return bytes(out)


def macpaint(rows_bytes):
    header = bytearray(512)
    header[3] = 2
    return bytes(header) + b"".join(rows_bytes)


def mac_files(out):
    blank = bytes(72)

    def picture(pixels):
        rows = []
        for y in range(720):
            row = bytearray(72)
            for x in pixels.get(y, ()):
                row[x // 8] |= 0x80 >> (x % 8)
            rows.append(pack_row(bytes(row)))
        return macpaint(rows)

    shapes = {}
    for y in range(100, 161):
        shapes[y] = list(range(41, 120)) if y in (100, 160) else [41, 119, 41 + (y - 100)]
    for y in range(200, 230):
        shapes[y] = [x for x in range(20, 500) if (x + y) % 7 == 0]
    files = {
        "shapes.mac": picture(shapes),
        "dot.mac": picture({10: [300]}),
        "white.mac": picture({}),
    }
    # A row that starts with a literal run of two zero bytes, then black bytes.
    rows = [pack_row(blank)] * 720
    rows[5] = bytes([1, 0, 0, 0xFD, 0xFF]) + pack_row(bytes(66))
    files["literal_zero.mac"] = macpaint(rows)
    lines = []
    for name, data in files.items():
        open(os.path.join(out, name), "wb").write(data)
        # ImageMagick's reader expects the 128-byte MacBinary header before the file.
        binary = os.path.join(out, name + ".bin")
        open(binary, "wb").write(bytes(128) + data)
        lines.append(oracle(out, name + ".bin", "MAC:").replace(".bin", "", 1))
        os.rename(os.path.join(out, name + ".rgb"), os.path.join(out, name[:-4] + ".rgb"))
        os.remove(binary)
    return lines


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    lines = gifs(out) + mac_files(out) + tiffs(out) + fax_tiff(out)
    with open(os.path.join(out, "manifest.txt"), "w") as f:
        f.writelines(lines)


if __name__ == "__main__":
    main()
