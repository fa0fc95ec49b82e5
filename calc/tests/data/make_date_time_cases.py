#!/usr/bin/env python3
"""Writes date and time text cases judged by Python's datetime.

Lines:
  date <order> <text> <days>   a date text of a file whose date order is <order> (0 month day
                               year with "/", 1 day month year with "."); <days> is
                               date.toordinal() (day 1 = 1 January of year 1), or "no" when
                               datetime refuses the date.
  shown <order> <days> <text>  the date text of that day in the file's form (four-digit
                               years; the day-month-year form with leading zeros).
  time <text> <seconds>        a 24-hour time text and its seconds, or "no" when datetime
                               refuses its minutes or seconds (hours may pass 23).
"""
import datetime
import random
import sys


def date_text(order, month, day, year, width):
    y = "%0*d" % (width, year)
    if order == 0:
        return "%d/%d/%s" % (month, day, y)
    return "%02d.%02d.%s" % (day, month, y)


def main(path):
    rng = random.Random(20261227)
    lines = []
    first, last = datetime.date(1, 1, 1).toordinal(), datetime.date(3000, 12, 31).toordinal()
    for _ in range(2000):
        order = rng.randrange(2)
        if rng.random() < 0.8:
            d = datetime.date.fromordinal(rng.randint(first, last))
            lines.append("date %d %s %d" % (order, date_text(order, d.month, d.day, d.year, 4),
                                            d.toordinal()))
        else:  # a day that may not exist in its month
            year, month, day = rng.randint(1, 3000), rng.randint(1, 12), rng.randint(28, 31)
            try:
                days = str(datetime.date(year, month, day).toordinal())
            except ValueError:
                days = "no"
            lines.append("date %d %s %s" % (order, date_text(order, month, day, year, 4), days))
    for _ in range(200):  # two-digit years are in the 1900s
        d = datetime.date.fromordinal(rng.randint(datetime.date(1900, 1, 1).toordinal(),
                                                  datetime.date(1999, 12, 31).toordinal()))
        lines.append("date 0 %d/%d/%02d %d" % (d.month, d.day, d.year % 100, d.toordinal()))
    for _ in range(1000):
        order = rng.randrange(2)
        d = datetime.date.fromordinal(rng.randint(first, last))
        lines.append("shown %d %d %s" % (order, d.toordinal(),
                                         date_text(order, d.month, d.day, d.year, 4)))
    for _ in range(1000):
        h, m, s = rng.randint(0, 40), rng.randint(0, 65), rng.randint(0, 65)
        try:
            datetime.time(0, m, s)
            seconds = str(int(datetime.timedelta(hours=h, minutes=m, seconds=s).total_seconds()))
        except ValueError:
            seconds = "no"
        lines.append("time %d:%02d:%02d %s" % (h, m, s, seconds))
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
