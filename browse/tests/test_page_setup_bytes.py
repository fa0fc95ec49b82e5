"""The stored page setup, byte for byte, against Python's struct (big-endian)."""
import struct
import subprocess
import sys

HEADER = ">iBB6shhhhBBBB"  # 24 bytes
DEVICE_HEAD = ">B4hB16s"   # 26 bytes; a stored rectangle is top, left, bottom, right


def expected():
    default = (struct.pack(HEADER, 0, 1, 1, b"\0" * 6, 1, 9999, 1, 100, 1, 1, 0, 1),
               struct.pack(DEVICE_HEAD, 0, 0, 0, 720, 540, 0, b"\0" * 16))
    changed = (struct.pack(HEADER, 4, 4, 3, b"\x02AB\0\0\0", 2, 300, 3, -80, 0, 0, 1, 0),
               struct.pack(DEVICE_HEAD, 1, 12, -18, 756, 576, 1, b"\0" * 16))
    return [default, changed]


def main():
    assert struct.calcsize(HEADER) == 24 and struct.calcsize(DEVICE_HEAD) == 26
    lines = subprocess.run([sys.argv[1]], check=True, capture_output=True,
                           text=True).stdout.split("\n")
    failures = 0
    for line, (header, head) in zip(lines, expected()):
        got_header, got_head = (bytes.fromhex(part) for part in line.split())
        for name, got, want in (("header", got_header, header), ("device head", got_head, head)):
            if got != want:
                print(f"{name}: got {got.hex()} want {want.hex()}")
                failures += 1
    if len([line for line in lines if line]) != 2:
        print("expected two lines, got", lines)
        failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
