"""The test transports' export tables as objdump -p reads them: ordinals 1 to 20 in each,
17021 in all but the one built without it."""
import re
import subprocess
import sys


def ordinals(path):
    out = subprocess.run(["i686-w64-mingw32-objdump", "-p", path], capture_output=True, text=True,
                         check=True).stdout
    base = int(re.search(r"Ordinal Base\s+(\d+)", out).group(1))
    table = out.split("[Ordinal/Name Pointer] Table", 1)[1]
    found = {}
    for m in re.finditer(r"^\s*\[\s*(\d+)\]\s+(\S+)\s*$", table, re.M):
        found[int(m.group(1)) + base] = m.group(2)
    return found


def main():
    good, no_version, refuses = sys.argv[1:4]
    failures = []
    for path, has_version in ((good, True), (no_version, False), (refuses, True)):
        found = ordinals(path)
        if not all(i in found for i in range(1, 21)):
            failures.append(f"{path}: ordinals 1-20 incomplete: {sorted(found)}")
        if (17021 in found) != has_version:
            failures.append(f"{path}: ordinal 17021 {'missing' if has_version else 'present'}")
        if found.get(1) != "NS_NetworkInit" or found.get(20) != "NS_CallSessionReceived":
            failures.append(f"{path}: names by ordinal wrong: {found.get(1)}, {found.get(20)}")
    for f in failures:
        print(f)
    print("ok" if not failures else "FAILED")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
