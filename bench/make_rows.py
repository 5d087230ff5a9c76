#!/usr/bin/python3
"""Seeded data for the W1 benchmark: the SQLite table `rows` (id, name, city,
date, amount) and the group sums the report must print.

Usage: bench/make_rows.py N DIR [--seed S]

Writes DIR/rows_N.sqlite and DIR/expected_N.json: per city the row count and
the sum ("12 345,67"), and the grand total. The random numbers come from a
xorshift64* generator written out here, so the same N and seed give the same
rows on every machine and Python version.
"""
import datetime
import json
import os
import sqlite3
import sys

GIVEN = ["Adam", "Aleš", "Antonín", "Bohumil", "Dušan", "Filip", "František",
         "Jaroslav", "Jindřich", "Josef", "Karel", "Ladislav", "Milan", "Přemysl",
         "Vojtěch", "Anna", "Blanka", "Dana", "Ivana", "Jarmila", "Libuše", "Magda",
         "Milena", "Olga", "Pavla", "Renata", "Růžena", "Simona", "Taťána", "Žaneta"]
FAMILY = ["Adámek", "Bartoš", "Bureš", "Čech", "Doležal", "Dušek", "Fišer",
          "Holub", "Hruška", "Janda", "Kadlec", "Kolář", "Konečný", "Kopecký",
          "Kratochvíl", "Krejčí", "Láska", "Malý", "Marek", "Matoušek", "Navrátil",
          "Pešek", "Polák", "Říha", "Sedláček", "Skála", "Šebesta", "Šindelář",
          "Toman", "Urban", "Vacek", "Vlček", "Zeman", "Žižka", "Ženíšková"]
TOWNS = ["Benešov", "Beroun", "Blansko", "Bruntál", "Česká Třebová", "Český Krumlov",
         "Domažlice", "Dvůr Králové nad Labem", "Havlíčkův Brod", "Hlučín", "Holešov",
         "Hranice", "Chrudim", "Jeseník", "Jindřichův Hradec", "Kadaň", "Klatovy",
         "Kopřivnice", "Kutná Hora", "Louny", "Mělník", "Mikulov", "Náchod",
         "Nový Jičín", "Nymburk", "Otrokovice", "Pelhřimov", "Poděbrady", "Rakovník",
         "Rokycany", "Rožnov pod Radhoštěm", "Rychnov nad Kněžnou", "Slaný", "Strakonice",
         "Studénka", "Svitavy", "Šternberk", "Tachov", "Telč", "Turnov", "Uherský Brod",
         "Ústí nad Orlicí", "Vimperk", "Vyškov", "Vrchlabí", "Žatec", "Frýdlant nad Ostravicí",
         "Frenštát pod Radhoštěm", "Bílina", "Říčany"]
assert len(TOWNS) == 50 and len(set(TOWNS)) == 50

FIRST_DAY = datetime.date(2020, 1, 1)
DAYS = (datetime.date(2024, 12, 31) - FIRST_DAY).days + 1
MIN_CENTS, MAX_CENTS = 100, 4_999_999  # 1,00 .. 49 999,99
MASK = (1 << 64) - 1


class XorShift64Star:
    def __init__(self, seed):
        self.state = (seed * 0x2545F4914F6CDD1D + 1) & MASK or 1

    def below(self, n):
        x = self.state
        x ^= x >> 12
        x ^= (x << 25) & MASK
        x ^= x >> 27
        self.state = x
        return ((x * 0x2545F4914F6CDD1D) & MASK) % n


def rows(n, seed):
    rng = XorShift64Star(seed)
    for i in range(1, n + 1):
        # Given name, second given name and surname: 14 to 30 characters.
        name = " ".join((GIVEN[rng.below(len(GIVEN))], GIVEN[rng.below(len(GIVEN))],
                         FAMILY[rng.below(len(FAMILY))]))
        town = TOWNS[rng.below(len(TOWNS))]
        day = (FIRST_DAY + datetime.timedelta(days=rng.below(DAYS))).isoformat()
        cents = MIN_CENTS + rng.below(MAX_CENTS - MIN_CENTS + 1)
        yield i, name, town, day, cents


def czech_amount(cents):
    """12 345,67 as the report prints it (plain spaces between thousands)."""
    return f"{cents // 100:,}".replace(",", " ") + f",{cents % 100:02d}"


def write(n, folder, seed):
    os.makedirs(folder, exist_ok=True)
    db = os.path.join(folder, f"rows_{n}.sqlite")
    if os.path.exists(db):
        os.remove(db)
    groups = {}
    con = sqlite3.connect(db)
    con.execute("CREATE TABLE rows (id INTEGER PRIMARY KEY, name TEXT NOT NULL, city TEXT NOT NULL, "
                "date TEXT NOT NULL, amount NUMERIC NOT NULL)")

    def stored():
        for i, name, town, day, cents in rows(n, seed):
            group = groups.setdefault(town, [0, 0])
            group[0] += 1
            group[1] += cents
            # Two decimals exactly: SQLite keeps them as a REAL.
            yield i, name, town, day, cents / 100

    con.executemany("INSERT INTO rows VALUES (?, ?, ?, ?, ?)", stored())
    con.execute("CREATE INDEX rows_city_id ON rows(city, id)")
    con.commit()
    con.close()

    total = sum(cents for _, cents in groups.values())
    expected = {"n": n, "seed": seed,
                "groups": [{"city": town, "count": count, "sum": czech_amount(cents)}
                           for town, (count, cents) in sorted(groups.items())],
                "grand_total": czech_amount(total)}
    with open(os.path.join(folder, f"expected_{n}.json"), "w", encoding="utf-8") as f:
        json.dump(expected, f, ensure_ascii=False, indent=1)


def main(argv):
    seed = 20261218
    if "--seed" in argv:
        k = argv.index("--seed")
        seed = int(argv[k + 1])
        del argv[k:k + 2]
    if len(argv) != 2 or not argv[0].isdigit():
        sys.exit(__doc__)
    write(int(argv[0]), argv[1], seed)


if __name__ == "__main__":
    main(sys.argv[1:])
