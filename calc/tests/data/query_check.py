"""Finds, sorts and summaries of query_check_tool judged by tools nobody here wrote.

Generates a CSV of 100000 records in the temporary directory, has the tool run finds, sorts
and summaries over it, and compares each answer with Python's own filter, sort(1) (numbers
with -g, texts with LC_ALL=C, stable) or Python's sorted, and GNU datamash (to 15 digits).
A smaller CSV is searched a second time with every field marked unindexable, so that each
criterion is judged record by record: it must give the same sets as the index.

    query_check.py <query_check_tool> finds|sorts|summaries|scan [records]

Each part is a test of its own (they run side by side); every part makes the same CSV.
"""
import datetime
import fractions
import math
import os
import random
import subprocess
import sys
import tempfile

FIRST = ["anna", "bert", "carla", "dieter", "emma", "felix", "greta", "hans", "ida", "jan",
         "karl", "lena", "max", "nina", "otto", "paula", "quirin", "rosa", "sven", "tina"]
LAST = ["smith", "smithson", "schmidt", "miller", "muller", "baker", "becker", "fisher",
        "fischer", "wagner", "weber", "meyer", "keith", "smitty", "roth", "rothman"]
CITIES = ["paris", "berlin", "new york", "rome", "oslo", "new delhi", "bern", "york", "lima",
          "los angeles"]
TAGS = ["red", "green", "blue", "amber", "ruby", "jade"]
GROUPS = ["alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta"]
COLUMNS = ["name:t", "city:t", "amount:n", "qty:n", "day:d", "tag:t", "grp:t", "weight:n"]
NAME, CITY, AMOUNT, QTY, DAY, TAG, GRP, WEIGHT = range(1, 9)


def generate(path, count, seed):
    rnd = random.Random(seed)
    rows = []
    start = datetime.date(2018, 1, 1).toordinal()
    for i in range(count):
        name = rnd.choice(FIRST) + " " + rnd.choice(LAST)
        city = rnd.choice(CITIES)
        amount = "%.2f" % rnd.uniform(-500, 1500)
        qty = str(rnd.randint(0, 50))
        day = "" if rnd.random() < 0.05 else datetime.date.fromordinal(start + rnd.randint(0, 1500))
        day = "" if day == "" else "%d/%d/%d" % (day.month, day.day, day.year)
        tag = "" if rnd.random() < 0.3 else rnd.choice(TAGS)
        if rnd.random() < 0.001:
            tag = "unique%d" % i
        grp = rnd.choice(GROUPS)
        weight = str(rnd.randint(1, 9))
        rows.append([name, city, amount, qty, day, tag, grp, weight])
    with open(path, "w") as f:
        f.write(",".join(COLUMNS) + "\n")
        for r in rows:
            f.write(",".join(r) + "\n")
    return rows


def date_of(text):
    m, d, y = (int(x) for x in text.split("/"))
    return datetime.date(y, m, d)


def words(text):
    return text.upper().split()


# Each find case: its requests and the filter that judges a row (None for an omit request's
# criteria handled by the combination below).
def find_cases():
    d = date_of
    return [
        ("equals_word", ["%d==smith" % NAME], lambda r: "SMITH" in words(r[0])),
        ("begins_with", ["%d=smi" % NAME], lambda r: any(w.startswith("SMI") for w in words(r[0]))),
        ("two_terms", ["%d=an sm" % NAME],
         lambda r: any(w.startswith("AN") for w in words(r[0])) and any(w.startswith("SM") for w in words(r[0]))),
        ("wild_suffix", ["%d=*son" % NAME], lambda r: any(w.endswith("SON") for w in words(r[0]))),
        ("wild_contains", ["%d=*mit*" % NAME], lambda r: any("MIT" in w for w in words(r[0]))),
        ("wild_one", ["%d=m@ller" % NAME], lambda r: any(len(w) == 6 and w[0] == "M" and w[2:] == "LLER" for w in words(r[0]))),
        ("phrase", ['%d="new york"' % CITY], lambda r: "NEW YORK" in r[1].upper()),
        ("word_in_city", ["%d==york" % CITY], lambda r: "YORK" in words(r[1])),
        ("number_range", ["%d=100...200" % AMOUNT], lambda r: 100 <= float(r[2]) <= 200),
        ("number_less", ["%d=<0" % AMOUNT], lambda r: float(r[2]) < 0),
        ("number_at_least", ["%d=>=1400.5" % AMOUNT], lambda r: float(r[2]) >= 1400.5),
        ("number_more", ["%d=>49" % QTY], lambda r: int(r[3]) > 49),
        ("number_exact", ["%d==7" % QTY], lambda r: int(r[3]) == 7),
        ("date_range", ["%d=1/1/2020...6/30/2020" % DAY],
         lambda r: r[4] != "" and d("1/1/2020") <= d(r[4]) <= d("6/30/2020")),
        ("date_before", ["%d=<3/1/2018" % DAY], lambda r: r[4] != "" and d(r[4]) < d("3/1/2018")),
        ("date_at_most", ["%d=<=3/1/2018" % DAY], lambda r: r[4] != "" and d(r[4]) <= d("3/1/2018")),
        ("date_exact", ["%d=5/17/2021" % DAY], lambda r: r[4] != "" and d(r[4]) == d("5/17/2021")),
        ("date_empty", ["%d==" % DAY], lambda r: r[4] == ""),
        ("text_empty", ["%d==" % TAG], lambda r: r[5] == ""),
        ("duplicates", ["%d=!" % TAG], None),
        ("and_fields", ["%d=<10;%d=>0" % (QTY, AMOUNT)], lambda r: int(r[3]) < 10 and float(r[2]) > 0),
        ("union", ["%d==paris" % CITY, "%d=>48" % QTY], lambda r: r[1] == "paris" or int(r[3]) > 48),
        ("omit_after", ["%d==paris" % CITY, "!%d=<25" % QTY], lambda r: r[1] == "paris" and not int(r[3]) < 25),
        ("omit_first", ["!%d==paris" % CITY], lambda r: r[1] != "paris"),
        ("nothing", ["%d==nobody" % NAME], lambda r: False),
        ("empty_first_criterion", ["%d==nobody;%d=>0" % (NAME, AMOUNT)], lambda r: False),
    ]


def expected_find(rows, label, judge):
    if label == "duplicates":
        counts = {}
        for r in rows:
            if r[5]:
                counts[r[5].upper()] = counts.get(r[5].upper(), 0) + 1
        judge = lambda r: r[5] != "" and counts[r[5].upper()] > 1
    return ",".join(str(i + 1) for i, r in enumerate(rows) if judge(r))


def run_tool(tool, csv, commands, out, scan=False):
    path = os.path.join(os.path.dirname(out), commands + ".txt")
    with open(path, "w") as f:
        f.write("\n".join(commands_lines[commands]) + "\n")
    args = [tool, csv, path, out] + (["scan"] if scan else [])
    subprocess.run(args, check=True)
    answers = {}
    with open(out) as f:
        for line in f:
            label, result, value = line.rstrip("\n").split("\t")
            answers[label] = (int(result), value)
    return answers


commands_lines = {}
failures = []


def check(label, got, want):
    if got != want:
        g, w = got.split(","), want.split(",")
        first = next((i for i in range(min(len(g), len(w))) if g[i] != w[i]), min(len(g), len(w)))
        failures.append("%s: %d answers, %d expected; first difference at %d: %s / %s" % (
            label, len(g), len(w), first, g[first:first + 3], w[first:first + 3]))


def sort_tool(csv, column, flags):
    """Record ids in the order of sort(1) on one column (stable: ties keep file order)."""
    with open(csv) as f:
        lines = f.read().splitlines()[1:]
    keyed = "\n".join("%s\t%d" % (l.split(",")[column - 1], i + 1) for i, l in enumerate(lines)) + "\n"
    env = dict(os.environ, LC_ALL="C")
    out = subprocess.run(["sort", "-s", "-t", "\t", "-k1,1" + flags], input=keyed, capture_output=True,
                         text=True, env=env, check=True).stdout
    return ",".join(l.split("\t")[1] for l in out.splitlines())


def fifteen(text):
    """The digits the number text shows: 15 significant digits, and below 1 the first
    min(14, p + 14) of them (p: the place of the separator)."""
    try:
        x = float(text)
    except (TypeError, ValueError):
        return "not a number: %r" % (text,)
    m, e = ("%.14e" % x).split("e")
    if abs(x) >= 1 or x == 0:
        return m + "e" + e
    sign, digits = ("-", m[1:]) if m[0] == "-" else ("", m)
    digits = digits.replace(".", "")
    keep = min(14, int(e) + 1 + 14)
    return sign + digits[:keep] + "e" + e


def datamash(csv, args):
    out = subprocess.run(["datamash", "-t", ",", "--header-in", "-R", "20"] + args, stdin=open(csv),
                         capture_output=True, text=True, check=True, env=dict(os.environ, LC_ALL="C")).stdout
    return [l.split(",") for l in out.splitlines()]


def main():
    tool = sys.argv[1]
    part = sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 100000
    with tempfile.TemporaryDirectory(prefix="query_check_") as work:
        run_part(tool, part, count, work)
    for f in failures:
        print("FAIL", f)
    print("%s over %d records: %d failures" % (part, count, len(failures)))
    return 1 if failures else 0


def run_part(tool, part, count, work):
    csv = os.path.join(work, "records.csv")
    rows = generate(csv, count, 20261227)

    # The commands of this part.
    cases = find_cases()
    lines = []
    if part == "finds":
        lines = ["find\t%s\t%s" % (label, "\t".join(requests)) for label, requests, _ in cases]
    sorts = [
        ("sort_number", "%d:a" % AMOUNT), ("sort_number_desc", "%d:d" % AMOUNT),
        ("sort_text", "%d:a" % NAME), ("sort_text_desc", "%d:d" % NAME),
        ("sort_date", "%d:a" % DAY), ("sort_date_desc", "%d:d" % DAY),
        ("sort_custom", "%d:c:rome|new york|oslo|paris" % CITY),
        ("sort_two", "%d:a,%d:d" % (QTY, NAME)),
    ]
    if part == "sorts":
        lines += ["sort\t%s\t%s" % s for s in sorts]
    summary_types = [("total", 1, 0), ("average", 2, 0), ("count", 3, 0), ("minimum", 4, 0),
                     ("maximum", 5, 0), ("sdev", 6, 0), ("pdev", 6, 1), ("fraction", 7, 0)]
    if part == "summaries":
        for name, t, o in summary_types:
            if t != 7:
                lines.append("summary\tgrand_%s\t%d\t%d\t%d\t0\t0\t2" % (name, t, o, AMOUNT))
        lines.append("sort\tby_group\t%d:a" % GRP)
        for name, t, o in summary_types:
            lines.append("summary\tsub_%s\t%d\t%d\t%d\t0\t1\t2" % (name, t, o, AMOUNT))
        lines.append("summary\tgrand_weighted\t2\t1\t%d\t%d\t0\t2" % (AMOUNT, WEIGHT))
    if part == "scan":
        scan_part(tool, count, work, cases)
        return
    commands_lines["main"] = lines
    answers = run_tool(tool, csv, "main", os.path.join(work, "main.out"))
    if part == "finds":
        finds_part(rows, answers, cases)
    elif part == "sorts":
        sorts_part(csv, rows, count, answers, sorts)
    else:
        summaries_part(tool, csv, rows, work, answers, summary_types)


def finds_part(rows, answers, cases):
    for label, requests, judge in cases:
        result, got = answers[label]
        want = expected_find(rows, label, judge)
        check(label, got, want)


def sorts_part(csv, rows, count, answers, sorts):
    ids = list(range(1, count + 1))
    def by(key, reverse=False):
        return ",".join(str(i) for i in sorted(ids, key=key, reverse=reverse))
    def day_key(i):
        t = rows[i - 1][4]
        return date_of(t).toordinal() if t else 0
    custom = ["ROME", "NEW YORK", "OSLO", "PARIS"]
    def custom_key(i):
        c = rows[i - 1][1].upper()
        return (custom.index(c), "") if c in custom else (len(custom), c)
    expected_sorts = {
        "sort_number": sort_tool(csv, AMOUNT, "g"),
        "sort_number_desc": sort_tool(csv, AMOUNT, "gr"),
        "sort_text": sort_tool(csv, NAME, ""),
        "sort_text_desc": sort_tool(csv, NAME, "r"),
        "sort_date": by(day_key),
        # Empty dates come first either way.
        "sort_date_desc": ",".join(str(i) for i in [i for i in ids if not rows[i - 1][4]] +
                                   sorted([i for i in ids if rows[i - 1][4]], key=day_key, reverse=True)),
        "sort_custom": by(custom_key),
        "sort_two": ",".join(str(i) for i in sorted(sorted(ids, key=lambda i: rows[i - 1][0], reverse=True),
                                                   key=lambda i: int(rows[i - 1][3]))),
    }
    for label, want in expected_sorts.items():
        check(label, answers[label][1], want)


def summaries_part(tool, csv, rows, work, answers, summary_types):
    ops = ["sum", "mean", "count", "min", "max", "sstdev", "pstdev"]
    grand = datamash(csv, [a for op in ops for a in (op, str(AMOUNT))])[0]
    names = ["total", "average", "count", "minimum", "maximum", "sdev", "pdev"]
    for name, want in zip(names, grand):
        got = answers["grand_" + name][1]
        if fifteen(got) != fifteen(want):
            failures.append("grand %s: %s, datamash %s" % (name, got, want))
    groups = {r[0]: r[1:] for r in datamash(csv, ["-s", "-g", str(GRP)] + [a for op in ops for a in (op, str(AMOUNT))])}
    first_of = {}
    for i, r in enumerate(rows):
        first_of.setdefault(r[6], i + 1)
    for name in names + ["fraction"]:
        got = dict(p.split("=") for p in answers["sub_" + name][1].split(","))
        for group, values in groups.items():
            want = values[names.index(name)] if name != "fraction" else repr(float(values[0]) / float(grand[0]))
            g = got.get(str(first_of[group]))
            if name == "fraction":
                # Below 1 the number text keeps the first 14 of 15 digits: within two units of
                # the 14th.
                unit = 10 ** (math.floor(math.log10(abs(float(want)))) - 13)
                if g is None or abs(float(g) - float(want)) > 2 * unit:
                    failures.append("sub %s of %s: %s, datamash %s" % (name, group, g, want))
                continue
            if g is None or fifteen(g) != fifteen(want):
                failures.append("sub %s of %s: %s, datamash %s" % (name, group, g, want))
    # Exactly, from the decimal texts.
    weighted = float(sum(fractions.Fraction(r[2]) * int(r[7]) for r in rows) / sum(int(r[7]) for r in rows))
    if fifteen(answers["grand_weighted"][1]) != fifteen(repr(weighted)):
        failures.append("weighted average: %s, expected %r" % (answers["grand_weighted"][1], weighted))

    # The examples: deviations of 2,4,4,4,5,5,7,9; a weighted average of 10 (1) and 20 (3);
    # equal values whose variance rounds below zero.
    small = os.path.join(work, "small.csv")
    with open(small, "w") as f:
        f.write(",".join(COLUMNS) + "\n")
        for v, w in [("2", "1"), ("4", "1"), ("4", "1"), ("4", "1"), ("5", "1"), ("5", "1"), ("7", "1"), ("9", "1")]:
            f.write("a b,rome,%s,1,1/1/2020,,alpha,%s\n" % (v, w))
    commands_lines["small"] = ["summary\tpdev\t6\t1\t%d\t0\t0\t2" % AMOUNT, "summary\tsdev\t6\t0\t%d\t0\t0\t2" % AMOUNT]
    small_answers = run_tool(tool, small, "small", os.path.join(work, "small.out"))
    if small_answers["pdev"][1] != "2":
        failures.append("population deviation of the example: %s" % small_answers["pdev"][1])
    if fifteen(small_answers["sdev"][1]) != fifteen(repr(math.sqrt(32 / 7))):
        failures.append("sample deviation of the example: %s" % small_answers["sdev"][1])
    with open(small, "w") as f:
        f.write(",".join(COLUMNS) + "\n")
        f.write("a b,rome,10,1,1/1/2020,,alpha,1\na b,rome,20,1,1/1/2020,,alpha,3\n")
        for _ in range(3):
            f.write("a b,rome,0.1,1,1/1/2020,,alpha,\n")
    commands_lines["small"] = ["find\tfirst_two\t%d=>=10" % AMOUNT,
                               "summary\tweighted\t2\t1\t%d\t%d\t0\t2" % (AMOUNT, WEIGHT),
                               "find\tequal\t%d=<1" % AMOUNT,
                               "summary\tequal_pdev\t6\t1\t%d\t0\t0\t2" % AMOUNT,
                               "summary\tequal_sdev\t6\t0\t%d\t0\t0\t2" % AMOUNT]
    small_answers = run_tool(tool, small, "small", os.path.join(work, "small.out"))
    if small_answers["weighted"][1] != "17.5":
        failures.append("weighted average of the example: %s" % small_answers["weighted"][1])
    for label in ("equal_pdev", "equal_sdev"):
        if small_answers[label][1] != "0":
            failures.append("%s of three equal values: %s" % (label, small_answers[label][1]))



def scan_part(tool, count, work, cases):
    """The record-by-record scan against the index, on a smaller file."""
    scan_csv = os.path.join(work, "scan.csv")
    scan_rows = generate(scan_csv, min(count, 3000), 7)
    commands_lines["scan"] = ["find\t%s\t%s" % (label, "\t".join(requests)) for label, requests, _ in cases
                              if label != "duplicates"]
    indexed = run_tool(tool, scan_csv, "scan", os.path.join(work, "indexed.out"))
    scanned = run_tool(tool, scan_csv, "scan", os.path.join(work, "scanned.out"), scan=True)
    for label, requests, judge in cases:
        if label == "duplicates":
            continue
        want = expected_find(scan_rows, label, judge)
        check("indexed " + label, indexed[label][1], want)
        check("scanned " + label, scanned[label][1], want)


if __name__ == "__main__":
    sys.exit(main())
