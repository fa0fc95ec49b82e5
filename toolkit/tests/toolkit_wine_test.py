#!/usr/bin/env python3
"""Runs the toolkit probe under Wine and checks what it leaves with tools nobody here
wrote: ImageMagick's compare against the approved drawings (primitives; 3-D controls
and palette cells, controls_3d.png beside the first baseline; the line-width menu,
line_widths.png), crudini on HALVARD.INI,
and wrestool's listing of the resource library's cursors.

usage: toolkit_wine_test.py toolkit_probe.exe ZTRSRC.dll baseline.png
"""
import os
import re
import subprocess
import sys
import tempfile

probe, library, baseline = sys.argv[1:4]
source = os.environ.get("TESSORY_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
build = os.environ["TESSORY_BUILD_DIR"]
wine_run = os.path.join(source, "cmake", "wine-run.sh")
prefix = os.environ.get("TESSORY_WINEPREFIX", os.path.join(build, "wineprefix"))
failures = []


def run_probe(*args):
    return subprocess.run([wine_run, probe, *args], capture_output=True, text=True,
                          cwd=os.path.dirname(probe), timeout=120)


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


# 1. Every primitive, and every 3-D control kind and state with the palette cells, drawn
# into bitmaps, equal the approved pictures pixel for pixel.
def check_drawing(mode, name, approved):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(os.path.dirname(probe), name + ".bmp")
        r = run_probe(mode, name + ".bmp")
        check(r.returncode == 0 and os.path.exists(out), "probe draws %s (rc %d)" % (mode, r.returncode))
        if not os.path.exists(out):
            return
        png = os.path.join(tmp, "drawn.png")
        subprocess.run(["convert", out, png], check=True)
        if not os.path.exists(approved):
            print("no baseline yet; drawn picture left at", approved + ".new")
            subprocess.run(["cp", png, approved + ".new"])
            failures.append("baseline missing: " + approved)
            return
        c = subprocess.run(["compare", "-metric", "AE", approved, png, "null:"],
                           capture_output=True, text=True)
        differing = c.stderr.strip()
        check(differing == "0", "%s equals the baseline (differing pixels: %s)" % (mode, differing))


check_drawing("draw", "toolkit_primitives", baseline)
check_drawing("controls", "toolkit_controls_3d", os.path.join(os.path.dirname(baseline), "controls_3d.png"))
check_drawing("line-widths", "toolkit_line_widths",
              os.path.join(os.path.dirname(baseline), "line_widths.png"))

# 2. SeedProfileSection on an empty HALVARD.INI: exactly TEMPLATE 1's keys, once.
ini = os.path.join(prefix, "drive_c", "windows", "HALVARD.INI")
if os.path.exists(ini):
    os.remove(ini)
open(ini, "w").close()
section = "3.0 Network"
template = os.path.join(source, "resources", "ui", "data", "tables", "init_template.txt")
expected, inside = [], False
for line in open(template, encoding="cp1252"):
    line = line.strip()
    if line.startswith("#") and not inside:
        continue
    if line.startswith("["):
        inside = line[1:line.index("]")].strip().lower() == section.lower()
        continue
    if inside and "=" in line:
        expected.append(line.split("=", 1)[0].strip())
r = run_probe("seed", section)
check(r.returncode == 0, "seed succeeds (rc %d)" % r.returncode)
listed = subprocess.run(["crudini", "--get", ini, section], capture_output=True, text=True)
keys = [k for k in listed.stdout.splitlines() if k]
check(sorted(k.lower() for k in keys) == sorted(k.lower() for k in expected),
      "crudini lists the template's keys %s (got %s)" % (expected, keys))
before = open(ini, "rb").read()
r = run_probe("seed", section)
check(r.returncode == 0 and open(ini, "rb").read() == before, "a second seed writes nothing")
os.remove(ini)

# 3. The cursor kind table's frame counts equal the cursors wrestool lists.
listing = subprocess.run(["wrestool", "-l", "--type=12", library], capture_output=True,
                         text=True).stdout
ids = {int(m.group(1)) for m in re.finditer(r"--name=(\d+)", listing)}
r = run_probe("cursor-kinds")
check(r.returncode == 0, "probe lists cursor kinds")
system = {0, 1, 2, 4}
for line in r.stdout.split("\n"):
    parts = line.split()
    if len(parts) != 3:
        continue
    kind, frames, first = map(int, parts)
    if kind in system:
        check(frames == 1 and first >= 0x7F00, "kind %d is one system cursor" % kind)
        continue
    want = 0
    while (1000 + 100 * kind + want) in ids:
        want += 1
    check(frames == want and first == 1000 + 100 * kind,
          "kind %d: %d frames from %d (wrestool: %d)" % (kind, frames, first, want))

sys.exit(1 if failures else 0)
