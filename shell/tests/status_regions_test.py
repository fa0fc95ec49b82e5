"""The status area's regions as the program scales them at 1.0 and 1.5 equal FILLRECTDATA
300 as pefile finds it in ZTRSRC.DLL and Python's struct unpacks it (44 rectangles of
four little-endian signed 16-bit values), each coordinate rounded half away from zero.

Usage: status_regions_test.py status_regions_dump.exe ZTRSRC.DLL
"""
import math
import os
import struct
import subprocess
import sys

import pefile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WINE_RUN = os.path.join(ROOT, "cmake", "wine-run.sh")


def fillrectdata(path, wanted):
    pe = pefile.PE(path)
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.name is None or str(kind.name) != "FILLRECTDATA":
            continue
        for named in kind.directory.entries:
            if named.name is None and named.id == wanted:
                lang = named.directory.entries[0]
                return pe.get_data(lang.data.struct.OffsetToData, lang.data.struct.Size)
    raise AssertionError("no FILLRECTDATA %d" % wanted)


def rounded(value, scale):
    x = value * scale
    return int(math.floor(abs(x) + 0.5)) * (1 if x >= 0 else -1)


def main():
    dump, library = sys.argv[1], sys.argv[2]
    out = subprocess.run([WINE_RUN, dump, library], capture_output=True, text=True,
                         timeout=120)
    assert out.returncode == 0, "status_regions_dump failed (%d): %s" % (out.returncode,
                                                                        out.stdout)
    shown = {}
    for line in out.stdout.splitlines():
        parts = line.split()
        if len(parts) == 6:
            shown[(parts[0], int(parts[1]))] = tuple(int(p) for p in parts[2:])
    data = fillrectdata(library, 300)
    failures = 0
    if len(data) != 352:
        failures += 1
        print("FILLRECTDATA 300 is %d bytes" % len(data))
    stored = [struct.unpack_from("<4h", data, 8 * i) for i in range(len(data) // 8)]
    for scale, name in ((1.0, "1.0"), (1.5, "1.5")):
        for i, rect in enumerate(stored):
            want = tuple(rounded(v, scale) for v in rect)
            if shown.get((name, i)) != want:
                failures += 1
                print("scale %s region %d: shown %s, expected %s"
                      % (name, i, shown.get((name, i)), want))
    # Spot checks from the table: the layout pop-up, the bottom bar's anchor at -1.
    if stored[0] != (2, 3, 66, 22) or stored[21][0] != -1:
        failures += 1
        print("unexpected regions: %s %s" % (stored[0], stored[21]))
    if shown.get(("1.5", 21), (0,))[0] != -2 or shown.get(("1.5", 0)) != (3, 5, 99, 33):
        failures += 1
        print("unexpected scaled regions: %s %s" % (shown.get(("1.5", 21)),
                                                    shown.get(("1.5", 0))))
    print("%d failures" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
