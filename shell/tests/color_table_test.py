"""The program's colour table equals CLUT500 as pefile finds it in ZTRSRC.DLL and Python's
struct unpacks it (a logical palette: version, count, then red, green, blue, flags), and
the basic colours are the entries PLTX8 names.

Usage: color_table_test.py color_table_dump.exe ZTRSRC.DLL
"""
import os
import struct
import subprocess
import sys

import pefile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WINE_RUN = os.path.join(ROOT, "cmake", "wine-run.sh")
RT_RCDATA = 10


def rcdata(path, wanted):
    pe = pefile.PE(path)
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.id != RT_RCDATA:
            continue
        for named in kind.directory.entries:
            if named.name is not None and str(named.name) == wanted:
                lang = named.directory.entries[0]
                return pe.get_data(lang.data.struct.OffsetToData, lang.data.struct.Size)
    raise AssertionError("no RCDATA %s" % wanted)


def main():
    dump, library = sys.argv[1], sys.argv[2]
    out = subprocess.run([WINE_RUN, dump, library], capture_output=True, text=True,
                         timeout=120)
    assert out.returncode == 0, "color_table_dump failed: %s" % out.stdout
    loaded, basic, count = [], [], None
    for line in out.stdout.splitlines():
        parts = line.split()
        if not parts:
            continue
        if parts[0] == "count":
            count = int(parts[1])
        elif parts[0] == "basic":
            basic.append(int(parts[2], 16))
        else:
            loaded.append(int(parts[1], 16))
    clut = rcdata(library, "CLUT500")
    version, entries = struct.unpack_from("<HH", clut, 0)
    assert version == 0x300, hex(version)
    expected = []
    for i in range(entries):
        r, g, b, _flags = struct.unpack_from("<BBBB", clut, 4 + 4 * i)
        expected.append(r << 16 | g << 8 | b)
    failures = 0
    if count != entries or loaded != expected:
        failures += 1
        print("colour table differs:\n  loaded   %s\n  expected %s" % (loaded, expected))
    indexes = struct.unpack_from("<8B", rcdata(library, "PLTX8"), 0)
    if basic != [expected[i] for i in indexes]:
        failures += 1
        print("basic colours differ: %s" % basic)
    # Spot checks: white and black first, 88 entries.
    if entries != 88 or expected[0] != 0xFFFFFF or expected[1] != 0:
        failures += 1
        print("unexpected table: %d entries" % entries)
    print("%d failures" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
