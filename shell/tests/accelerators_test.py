"""The message loop's accelerator tables equal the resource library's, as pefile reads
them from ZTRSRC.DLL, with each command renumbered for the dispatcher by the rules below
(written here from the menus, independently of the program's own table), and entries
without a command left out.

Usage: accelerators_test.py accelerator_dump.exe ZTRSRC.DLL
"""
import os
import subprocess
import sys

import pefile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, ROOT)  # the reader imports resources.tools from the root
sys.path.insert(0, os.path.join(ROOT, "resources", "ui", "menus", "tests"))
import resource_reader  # noqa: E402  the resource tests' reader of accelerator bytes
WINE_RUN = os.path.join(ROOT, "cmake", "wine-run.sh")
RT_ACCELERATOR = 9

# Runtime File menu item -> dispatcher item (Exit is item 17 of the full File menu...).
FILE_ITEMS = {1: 7, 2: 9, 3: 10, 4: 11, 5: 12, 6: 13, 7: 14, 8: 16, 9: 17,
              21: 1, 22: 2, 23: 3, 24: 5, 25: 6, 26: 8, 27: 15}


def dispatcher_command(command):
    menu, item = command >> 8, command & 0xFF
    if menu == 2:
        item = FILE_ITEMS.get(item, 0)
    elif menu == 3 and item >= 9:     # the full Edit menu has one more item before Select All
        item += 1
    elif menu == 4 and item >= 3:     # ... and the full Mode menu has Layout as item 3
        item += 1
    return 0 if item == 0 else (menu << 8) | item


def library_tables(path):
    pe = pefile.PE(path)
    tables = {}
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.id != RT_ACCELERATOR:
            continue
        for named in kind.directory.entries:
            name = str(named.name) if named.name is not None else str(named.id)
            lang = named.directory.entries[0]
            data = pe.get_data(lang.data.struct.OffsetToData, lang.data.struct.Size)
            tables[name] = resource_reader.accelerators(data)
    return tables


def main():
    dump, library = sys.argv[1], sys.argv[2]
    out = subprocess.run([WINE_RUN, dump, library], capture_output=True, text=True,
                         timeout=120)
    assert out.returncode == 0, "accelerator_dump failed: %s" % out.stdout
    loaded = {}
    current = None
    for line in out.stdout.splitlines():
        parts = line.split()
        if not parts:
            continue
        if parts[0] == "current":
            current = parts[1]
        elif parts[1] == "none":
            loaded[parts[0]] = None
        elif parts[0] in ("BRWSACCELS", "LAYOUTACCELS", "IPACCELS"):
            loaded.setdefault(parts[0], []).append(tuple(int(p) for p in parts[1:4]))
    tables = library_tables(library)
    failures = 0
    for name in ("BRWSACCELS", "IPACCELS"):
        expected = [(f, k, dispatcher_command(c)) for f, k, c in tables[name]
                    if dispatcher_command(c) != 0]
        if loaded.get(name) != expected:
            failures += 1
            print("%s differs:\n  loaded   %s\n  expected %s" % (name, loaded.get(name), expected))
    # Spot checks against the menus themselves.
    browse = {(f, k): c for f, k, c in loaded["BRWSACCELS"]}
    checks = {(0x09, ord("P")): 0x20B,   # Ctrl+P: Print
              (0x09, ord("Q")): 0x211,   # Ctrl+Q: Exit
              (0x09, ord("A")): 0x30A,   # Ctrl+A: Select All
              (0x09, ord("B")): 0x401}   # Ctrl+B: Browse
    for accel, command in checks.items():
        if browse.get(accel) != command:
            failures += 1
            print("accelerator %s gives %s, not %s" % (accel, browse.get(accel), hex(command)))
    if (0x0D, ord("T")) in browse:
        failures += 1
        print("Ctrl+Shift+T has no command and must be left out")
    if "LAYOUTACCELS" in tables or loaded.get("LAYOUTACCELS") is not None:
        failures += 1
        print("the runtime library has no Layout table")
    if current != "BRWSACCELS":
        failures += 1
        print("the loop starts with %s, not the Browse table" % current)
    print("accelerator tables: %d entries checked, %d failures"
          % (len(loaded.get("BRWSACCELS") or []) + len(loaded.get("IPACCELS") or []), failures))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
