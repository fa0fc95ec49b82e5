"""Day of year, week of year and fiscal week (every starting day) of every day from 1900 to
2100, from Python's own calendar: one line per day, "year month day doy week f1 .. f7"."""
import datetime
import sys


def sunday_based(d):
    return d.isoweekday() % 7  # Sunday 0 .. Saturday 6


def week_one_start(year, start):
    # The week beginning on the starting day that holds at least four days of January.
    jan4 = datetime.date(year, 1, 4)
    return jan4 - datetime.timedelta(days=(sunday_based(jan4) - start) % 7)


def fiscal_week(d, start):
    f = week_one_start(d.year, start)
    if d < f:
        f = week_one_start(d.year - 1, start)
    elif d >= week_one_start(d.year + 1, start):
        f = week_one_start(d.year + 1, start)
    return (d - f).days // 7 + 1


def main(out_path):
    day = datetime.date(1900, 1, 1)
    last = datetime.date(2100, 12, 31)
    one = datetime.timedelta(days=1)
    with open(out_path, "w") as out:
        while day <= last:
            doy = day.timetuple().tm_yday
            week = (doy - 1 + sunday_based(datetime.date(day.year, 1, 1))) // 7 + 1
            fiscal = [fiscal_week(day, s) for s in range(7)]
            # Monday as the starting day is the ISO week.
            assert fiscal[1] == day.isocalendar()[1], day
            out.write("%d %d %d %d %d %s\n" % (day.year, day.month, day.day, doy, week,
                                               " ".join(map(str, fiscal))))
            day += one


if __name__ == "__main__":
    main(sys.argv[1])
