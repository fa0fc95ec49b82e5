#!/usr/bin/python3
"""Writes tb_charset_tables.cpp: the byte tables behind MapText, case conversion and
the international order. Run from platform/toolbox:

    python3 tools/gen_charset_tables.py > tb_charset_tables.cpp

Character-set pairs come from glibc iconv (iconv -f X -t Y, one byte at a time);
bytes that iconv cannot carry across are paired among themselves in ascending order,
so every table is a permutation and every byte round-trips.
Case and diacritic data come from Python's mac_roman codec and unicodedata."""
import subprocess, unicodedata

def iconv_byte(b, src, dst):
    r = subprocess.run(["iconv", "-f", src, "-t", dst], input=bytes([b]),
                       capture_output=True)
    if r.returncode != 0 or len(r.stdout) != 1:
        return None
    return r.stdout[0]

def pair_tables(mac, other):
    fwd = [None] * 256  # mac -> other
    for b in range(256):
        t = iconv_byte(b, mac, other)
        if t is not None and iconv_byte(t, other, mac) == b:
            fwd[b] = t
    used = set(x for x in fwd if x is not None)
    free_src = [b for b in range(256) if fwd[b] is None]
    free_dst = [b for b in range(256) if b not in used]
    for s, d in zip(free_src, free_dst):
        fwd[s] = d
    back = [0] * 256
    for s, d in enumerate(fwd):
        back[d] = s
    return fwd, back

def emit(name, table):
    print(f"extern const uint8_t {name}[256] = {{")
    for i in range(0, 256, 16):
        print("    " + ", ".join(f"0x{v:02X}" for v in table[i:i + 16]) + ",")
    print("};")

mac_win, win_mac = pair_tables("MACINTOSH", "CP1252")
mac_dos, dos_mac = pair_tables("MACINTOSH", "CP437")
# LICS is close to Latin-1 in its upper half; Latin-1 stands in for it.
mac_lics, lics_mac = pair_tables("MACINTOSH", "ISO-8859-1")

chars = [bytes([b]).decode("mac_roman") for b in range(256)]
def enc(c):
    try:
        e = c.encode("mac_roman")
        return e[0] if len(e) == 1 else None
    except UnicodeEncodeError:
        return None

upper = list(range(256)); lower = list(range(256))
for b, c in enumerate(chars):
    u = enc(c.upper()) if len(c.upper()) == 1 else None
    l = enc(c.lower()) if len(c.lower()) == 1 else None
    if u is not None: upper[b] = u
    if l is not None: lower[b] = l

# base letter without diacritics (same case), or the byte itself
base = list(range(256))
for b, c in enumerate(chars):
    d = unicodedata.normalize("NFD", c)
    if len(d) > 1 and enc(d[0]) is not None and d[0].isalpha():
        base[b] = enc(d[0])
# The stroke letters count as accented forms of their base letter.
for c, b0 in (("Ø", "O"), ("ø", "o")):
    base[enc(c)] = enc(b0)

# Primary weights: 1..: control and space, symbols and punctuation by code, digits,
# letters a..z (case and diacritics folded), other letters and symbols above 0x7F by code.
LIG = {"æ": "ae", "Æ": "AE", "œ": "oe", "Œ": "OE", "ß": "ss", "ﬁ": "fi", "ﬂ": "fl"}
prim = [0] * 256; exp2 = [0] * 256
def letter_rank(ch):
    return ord(ch.lower()) - ord('a')
order = []
others = [b for b in range(256) if not chars[base[b]].isalnum() or base[b] >= 0x80]
w = 1
weight_of_other = {}
for b in range(256):
    ch = chars[base[b]]
    if b in [x for x in others] and chars[b] not in LIG:
        weight_of_other[b] = None
sym = [b for b in range(256) if b < 0x80 and not chars[b].isalnum()]
for b in sym:
    prim[b] = w; w += 1
digit0 = w; w += 10
letter0 = w; w += 26
for b in range(256):
    ch = chars[base[b]]
    if chars[b] in LIG:
        s = LIG[chars[b]]
        prim[b] = letter0 + letter_rank(s[0]); exp2[b] = letter0 + letter_rank(s[1])
    elif base[b] < 0x80 and ch.isdigit():
        prim[b] = digit0 + int(ch)
    elif base[b] < 0x80 and ch.isalpha():
        prim[b] = letter0 + letter_rank(ch)
for b in range(0x80, 256):
    if prim[b] == 0:
        prim[b] = w; w += 1
assert w < 256
# Secondary: 0 plain letter, else 1 + position of the accented form by code.
sec = [0] * 256
for b in range(256):
    if base[b] != b:
        sec[b] = 1 + b - 0x80 if b >= 0x80 else 1
# Tertiary: 0 lower case (or no case), 1 upper case.
ter = [1 if chars[b].isupper() else 0 for b in range(256)]

print("// Generated from glibc iconv and Python's mac_roman codec; do not edit by hand.")
print("// Made in platform/toolbox with:  python3 tools/gen_charset_tables.py > tb_charset_tables.cpp")
print("// which runs, for every byte b, iconv -f MACINTOSH -t CP1252 (and -t CP437, -t ISO-8859-1)")
print("// and back; bytes iconv cannot carry across are paired among themselves in ascending order.")
print("#include <cstdint>\n")
print("namespace tb {")
emit("kMacToWin", mac_win); emit("kWinToMac", win_mac)
emit("kMacToDos", mac_dos); emit("kDosToMac", dos_mac)
emit("kMacToLics", mac_lics); emit("kLicsToMac", lics_mac)
emit("kMacUpper", upper); emit("kMacLower", lower); emit("kMacBase", base)
emit("kMacPrimary", prim); emit("kMacExpansion", exp2)
emit("kMacSecondary", sec); emit("kMacTertiary", ter)
print("}  // namespace tb")
