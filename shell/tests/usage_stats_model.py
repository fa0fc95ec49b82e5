"""The usage statistics a file holds after an opening and a closing equal a model of their
arithmetic over Python's struct ('>59I': 59 big-endian unsigned words), step by step from
the record the program wrote before.

Usage: usage_stats_model.py shell_documents_test
"""
import json
import os
import struct
import subprocess
import sys
import tempfile

LARGEST = 2147483647
MASK = 0xFFFFFFFF


def new_record(now):
    words = [0] * 59
    words[13] = LARGEST
    words[15] = LARGEST
    words[11] = now
    return words


def model(words, step, session_start):
    w = list(words)
    platform = step["platform"]
    if step["opening"]:
        if not step["known"]:
            w[8] += 1
        w[4] = (w[4] + w[5]) & MASK
        w[5] = 0
        w[15] = min(w[15], step["version"])
        w[16] = max(w[16], step["version"])
        w[17 + platform] += 1
    else:
        elapsed = (step["now"] - session_start) & MASK
        w[1] += 1
        w[0] = (w[0] + elapsed) & MASK
        w[2] = max(w[2], elapsed)
        w[38 + platform] = (w[38 + platform] + elapsed) & MASK
    if step["count"] >= 0:
        w[7] = max(w[7], step["count"])
    return w


def main():
    test = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "stats.json")
        env = dict(os.environ, TESSORY_STATS_DUMP=out)
        subprocess.run([test, "--gtest_filter=FileSettings.StatisticsAfterAnOpenAndACloseForTheModel"],
                       check=True, env=env, cwd=folder, stdout=subprocess.DEVNULL)
        with open(out) as f:
            steps = json.load(f)["steps"]
    assert len(steps) == 4, steps
    session_start = None
    for n, step in enumerate(steps):
        before = bytes.fromhex(step["before"])
        words = list(struct.unpack(">59I", before)) if before else new_record(step["now"])
        if step["opening"]:
            session_start = step["now"]
        expected = struct.pack(">59I", *model(words, step, session_start))
        after = bytes.fromhex(step["after"])
        if after != expected:
            got = struct.unpack(">59I", after)
            want = struct.unpack(">59I", expected)
            diffs = [(i * 4, g, e) for i, (g, e) in enumerate(zip(got, want)) if g != e]
            raise AssertionError("step %d: (offset, stored, model) %r" % (n, diffs))
    print("usage statistics match the model over %d steps" % len(steps))


if __name__ == "__main__":
    main()
