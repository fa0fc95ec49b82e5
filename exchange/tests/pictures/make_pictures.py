"""Writes the picture fixtures of the container drawing tests with ImageMagick: a 4 x 2
picture of four colours (left half red, right half blue; bottom row green and white) as a
Macintosh picture, its 512-byte file header dropped (a container's 'PICT' part has none),
and the same pixels as a PPM, which the tests read as the expected colours."""
import pathlib
import subprocess
import sys

here = pathlib.Path(__file__).resolve().parent
ppm = b"P6\n4 2\n255\n" + bytes([255, 0, 0] * 2 + [0, 0, 255] * 2 + [0, 255, 0] * 2 + [255, 255, 255] * 2)
(here / "four_colours.ppm").write_bytes(ppm)
subprocess.run(["convert", str(here / "four_colours.ppm"), "PICT:" + str(here / "four_colours.pct")], check=True)
data = (here / "four_colours.pct").read_bytes()[512:]
(here / "four_colours.pict").write_bytes(data)
(here / "four_colours.pct").unlink()
print(len(data), file=sys.stderr)
