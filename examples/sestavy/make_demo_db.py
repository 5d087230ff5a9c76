#!/usr/bin/python3
"""Builds the demo database of the example reports.

Usage: make_demo_db.py OUT.sqlite [--sql OUT.sql]

The data are made by a seeded splitmix64 generator, so every run writes the
same rows. The SQL script (schema and INSERTs) is the one description of the
database: it is executed into OUT.sqlite and, with --sql, also written out
(demo_data.sql beside this script is that output, kept for reading and diffs).
The database is written to a temporary file first and renamed, so parallel
builds never see half a file.
"""
import datetime
import os
import sqlite3
import sys
import tempfile

SEED = 20240305
MASK = (1 << 64) - 1


class SplitMix64:
    def __init__(self, seed):
        self.s = seed & MASK

    def next(self):
        self.s = (self.s + 0x9E3779B97F4A7C15) & MASK
        z = self.s
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
        return z ^ (z >> 31)

    def below(self, n):
        return self.next() % n

    def pick(self, items):
        return items[self.below(len(items))]


CITIES = [  # city, first digits of its post codes
    ("Praha", "110"), ("Brno", "602"), ("Ostrava", "702"), ("Plzeň", "301"),
    ("České Budějovice", "370"), ("Hradec Králové", "500"), ("Ústí nad Labem", "400"),
    ("Olomouc", "779"),
]
STREETS = ["Masarykova", "Husova", "Žižkova", "Nádražní", "Komenského", "Palackého",
           "Smetanova", "Jiráskova", "Tylova", "Školní", "Zahradní", "Dvořákova",
           "Křižíkova", "Lidická", "Sokolská", "Třída Svobody", "Čechova", "Šumavská"]
FIRST_M = ["Jiří", "Petr", "Tomáš", "Lukáš", "Ondřej", "Václav", "Zdeněk", "Radek",
           "Bořivoj", "Miroslav", "Štěpán", "Matěj"]
FIRST_F = ["Jana", "Kateřina", "Věra", "Markéta", "Božena", "Šárka", "Ludmila",
           "Zuzana", "Dagmar", "Hana", "Jitka", "Růžena"]
LAST = [("Novák", "Nováková"), ("Dvořák", "Dvořáková"), ("Černý", "Černá"),
        ("Procházka", "Procházková"), ("Kučera", "Kučerová"), ("Veselý", "Veselá"),
        ("Růžička", "Růžičková"), ("Šimek", "Šimková"), ("Kříž", "Křížová"),
        ("Štěpánek", "Štěpánková"), ("Řezníček", "Řezníčková"), ("Čermák", "Čermáková"),
        ("Šťastný", "Šťastná"), ("Tůma", "Tůmová"), ("Ševčík", "Ševčíková"),
        ("Hájek", "Hájková")]
FIRMS = ["Pekárna", "Truhlářství", "Zámečnictví", "Kavárna", "Knihkupectví",
         "Čistírna", "Železářství", "Květinářství"]
GOODS = [  # description, unit price without VAT, VAT rate
    ("Kancelářský papír A4, 500 listů", 109.00, 21), ("Tonerová kazeta černá", 1890.00, 21),
    ("Sešívačka kovová", 245.50, 21), ("Desky s drukem, 10 ks", 89.90, 21),
    ("Kávovar překapávací", 1299.00, 21), ("Instalace a zaškolení (hod.)", 650.00, 21),
    ("Mléko plnotučné 1 l", 24.90, 12), ("Káva zrnková 1 kg", 389.00, 12),
    ("Čaj ovocný, 20 sáčků", 45.50, 12), ("Sušenky máslové", 32.00, 12),
    ("Odborná kniha: Účetnictví 2024", 590.00, 0), ("Poštovné a balné", 99.00, 0),
]
EMAIL_ASCII = str.maketrans("áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ", "acdeeinorstuuyzACDEEINORSTUUYZ")

SCHEMA = """-- Demo database of the example reports (made by make_demo_db.py; do not edit).
CREATE TABLE zakaznici (
  id INTEGER PRIMARY KEY,
  jmeno TEXT NOT NULL,
  ulice TEXT NOT NULL,
  mesto TEXT NOT NULL,
  psc TEXT NOT NULL,
  email TEXT NOT NULL
);
CREATE TABLE faktury (
  cislo TEXT PRIMARY KEY,
  zakaznik INTEGER NOT NULL REFERENCES zakaznici(id),
  datum TEXT NOT NULL,
  splatnost TEXT NOT NULL
);
CREATE TABLE polozky (
  id INTEGER PRIMARY KEY,
  faktura TEXT NOT NULL REFERENCES faktury(cislo),
  popis TEXT NOT NULL,
  mnozstvi INTEGER NOT NULL,
  cena_bez_dph NUMERIC NOT NULL,
  sazba_dph INTEGER NOT NULL CHECK (sazba_dph IN (0, 12, 21))
);
"""


def sql_text(value):
    if isinstance(value, str):
        return "'" + value.replace("'", "''") + "'"
    if isinstance(value, float):
        return f"{value:.2f}"
    return str(value)


def insert(table, row):
    return f"INSERT INTO {table} VALUES ({', '.join(sql_text(v) for v in row)});"


def customers(rng):
    rows = []
    for i in range(1, 61):
        city, psc = CITIES[(i * 5 + rng.below(3)) % len(CITIES)]
        if rng.below(4) == 0:
            name = f"{rng.pick(FIRMS)} {rng.pick(LAST)[0]} s.r.o."
            mail = "info"
        elif rng.below(2) == 0:
            first, last = rng.pick(FIRST_M), rng.pick(LAST)[0]
            name, mail = f"{first} {last}", f"{first}.{last}"
        else:
            first, last = rng.pick(FIRST_F), rng.pick(LAST)[1]
            name, mail = f"{first} {last}", f"{first}.{last}"
        street = f"{rng.pick(STREETS)} {1 + rng.below(180)}"
        postcode = f"{psc[:3]} {rng.below(100):02d}"
        if mail == "info":  # info@pekarna-kucera.cz
            mail = "info@" + "-".join(name.split()[:2]) + ".cz"
        else:               # jana.novakova@demo.cz
            mail = mail + "@demo.cz"
        email = mail.translate(EMAIL_ASCII).lower()
        rows.append((i, name, street, city, postcode, email))
    return rows


def distinct(rng, items, count):
    """`count` different items in a seeded order (a partial Fisher-Yates shuffle)."""
    pool = list(items)
    for i in range(count):
        j = i + rng.below(len(pool) - i)
        pool[i], pool[j] = pool[j], pool[i]
    return pool[:count]


def invoices(rng, customer_count):
    rows, items = [], []
    day = datetime.date(2024, 1, 2)
    item_id = 0
    for k in range(1, 121):
        number = f"FA-2024-{k:03d}"
        day += datetime.timedelta(days=rng.below(4))
        rows.append((number, 1 + rng.below(customer_count), day.isoformat(),
                     (day + datetime.timedelta(days=14)).isoformat()))
        # The first invoice is the templates' default: give it every VAT rate.
        count = 7 if k == 1 else 1 + rng.below(8)
        for text, price, rate in distinct(rng, GOODS, count):
            item_id += 1
            items.append((item_id, number, text, 1 + rng.below(12), price, rate))
    return rows, items


def script():
    rng = SplitMix64(SEED)
    lines = [SCHEMA.rstrip("\n"), "BEGIN;"]
    cust = customers(rng)
    lines += [insert("zakaznici", r) for r in cust]
    inv, items = invoices(rng, len(cust))
    lines += [insert("faktury", r) for r in inv]
    lines += [insert("polozky", r) for r in items]
    lines.append("COMMIT;")
    return "\n".join(lines) + "\n"


def write_database(path, sql):
    folder = os.path.dirname(os.path.abspath(path))
    os.makedirs(folder, exist_ok=True)
    fd, tmp = tempfile.mkstemp(prefix=".demo-", suffix=".sqlite", dir=folder)
    os.close(fd)
    try:
        con = sqlite3.connect(tmp)
        con.executescript(sql)
        con.close()
        os.chmod(tmp, 0o644)  # mkstemp makes it private; the database is not
        os.replace(tmp, path)
    finally:
        if os.path.exists(tmp):
            os.remove(tmp)


def main(argv):
    args = argv[1:]
    sql_out = None
    if "--sql" in args:
        k = args.index("--sql")
        if k + 1 >= len(args):
            sys.exit("make_demo_db.py: --sql chce název souboru")
        sql_out = args[k + 1]
        del args[k:k + 2]
    if len(args) != 1:
        sys.exit("použití: make_demo_db.py VÝSTUP.sqlite [--sql VÝSTUP.sql]")
    sql = script()
    write_database(args[0], sql)
    if sql_out:
        with open(sql_out, "w", encoding="utf-8", newline="\n") as f:
            f.write(sql)


if __name__ == "__main__":
    main(sys.argv)
