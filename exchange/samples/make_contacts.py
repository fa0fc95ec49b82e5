"""Writes contacts.csv beside this script: 300 lines of made-up people, one a line, in six
comma-separated columns (name, date of birth, city, member number, balance, a note that is
sometimes quoted because it holds a comma). The same seed gives the same file every time."""
import csv
import datetime
import os
import random

FIRST = ["Ada", "Bram", "Carla", "Dario", "Edith", "Felix", "Greta", "Hugo", "Ines", "Jonas",
         "Klara", "Lars", "Mira", "Nils", "Olga", "Pavel", "Quinn", "Rosa", "Sven", "Tilda",
         "Uwe", "Vera", "Wim", "Xenia", "Yara", "Zeno"]
LAST = ["Ambers", "Brook", "Castell", "Dorn", "Eckart", "Falk", "Gruber", "Holm", "Ivers",
        "Jaspers", "Kolb", "Lindqvist", "Marek", "Nordin", "Oster", "Pruett", "Quast", "Rosen",
        "Sandor", "Thiel", "Ulmer", "Varga", "Wendt", "Yilmaz", "Zoller"]
CITIES = ["Arlington", "Brookfield", "Cedar Falls", "Dunmore", "Eastwick", "Fairhaven",
          "Glenrock", "Harbor City", "Ivydale", "Juniper"]
NOTES = ["prefers mail", "call after 5 pm", "new member", "moved, new address pending",
         "renewal due", "", "volunteer", "asked for the newsletter, print copy",
         "paid in advance", "no calls on Sundays"]


def rows(count=300, seed=58):
    r = random.Random(seed)
    first_day = datetime.date(1940, 1, 1).toordinal()
    span = datetime.date(2005, 12, 31).toordinal() - first_day
    for n in range(count):
        born = datetime.date.fromordinal(first_day + r.randrange(span))
        yield [r.choice(FIRST) + " " + r.choice(LAST),
               "%d/%d/%d" % (born.month, born.day, born.year),
               r.choice(CITIES),
               str(1001 + n),
               "%.2f" % (r.randrange(-5000, 250000) / 100),
               r.choice(NOTES)]


def main():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "contacts.csv")
    with open(path, "w", newline="", encoding="ascii") as f:
        csv.writer(f).writerows(rows())


if __name__ == "__main__":
    main()
