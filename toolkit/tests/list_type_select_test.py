"""Type-select of the list control over 2000 lower-case words of Debian's wamerican list,
judged by grep and by Python's bisect: a cyclic prefix search finds what
`grep -n -m1 '^prefix'` finds from the selection on, a repeated letter steps through the
words that begin with it, and halving in the sorted list finds bisect_left's row.

Usage: list_type_select_test.py PROBE"""
import bisect
import random
import re
import subprocess
import sys
import tempfile

WORDS = "/usr/share/dict/american-english"


def grep_first(lines, start, prefix):
    """The first row at or after start (wrapping) whose word begins with prefix, by grep."""
    order = list(range(start, len(lines))) + list(range(0, start))
    text = "".join(lines[i] + "\n" for i in order)
    r = subprocess.run(["grep", "-n", "-m1", "^" + prefix], input=text, capture_output=True, text=True)
    if r.returncode != 0:
        return -1
    return order[int(r.stdout.split(":", 1)[0]) - 1]


def main():
    probe = sys.argv[1]
    with open(WORDS, encoding="utf-8", errors="replace") as f:
        everything = [w.strip() for w in f if re.fullmatch(r"[a-z]+", w.strip())]
    rng = random.Random(31)
    words = sorted(set(rng.sample(everything, 2000)))  # byte order is international order here
    unsorted = words[:]
    rng.shuffle(unsorted)

    requests, expected = [], []
    for _ in range(150):
        w = rng.choice(unsorted)
        prefix = w[: rng.randint(1, min(4, len(w)))]
        selected = rng.choice([-1, rng.randrange(2000)])
        start = 0 if selected < 0 else (selected + 1) % 2000 if len(prefix) == 1 else selected
        requests.append(("cyclic %d %s" % (selected, prefix), "u"))
        expected.append(str(grep_first(unsorted, start, prefix)))
    for prefix in ["zzz", "qx"]:
        requests.append(("cyclic 5 %s" % prefix, "u"))
        expected.append(str(grep_first(unsorted, 5, prefix)))
    for letter in "abcmst":
        selected = rng.randrange(2000)
        rows, at = [], selected
        for _ in range(5):
            found = grep_first(unsorted, (at + 1) % 2000, letter)
            rows.append(found)
            at = found
        requests.append(("repeat %d %s 5" % (selected, letter), "u"))
        expected.append(" ".join(map(str, rows)))
    sorted_requests = []
    for _ in range(150):
        w = rng.choice(everything)
        text = w[: rng.randint(1, len(w))]
        sorted_requests.append("sorted " + text)
        expected_row = min(bisect.bisect_left(words, text), len(words) - 1)
        sorted_requests_expect = str(expected_row)
        expected.append(sorted_requests_expect)

    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        for rows, reqs in ((unsorted, [r for r, _ in requests]), (words, sorted_requests)):
            path = tmp + "/rows.txt"
            with open(path, "w") as f:
                f.write("".join(w + "\n" for w in rows))
            out = subprocess.run([probe, path], input="".join(r + "\n" for r in reqs),
                                 capture_output=True, text=True, timeout=240)
            if out.returncode != 0:
                print("probe failed:", out.returncode, out.stderr[-2000:])
                return 1
            got = out.stdout.splitlines()
            want = expected[: len(reqs)]
            del expected[: len(reqs)]
            if len(got) != len(want):
                print("answers:", len(got), "requests:", len(want))
                return 1
            for r, g, w in zip(reqs, got, want):
                if g != w:
                    failures += 1
                    print("%s: got %s, want %s" % (r, g, w))
    print("type-select cases checked; failures:", failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
