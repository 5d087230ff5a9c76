CREATE TABLE zakaznici (id INTEGER PRIMARY KEY, jmeno TEXT);
CREATE TABLE faktury (id INTEGER PRIMARY KEY, zakaznik INTEGER, cislo TEXT);
CREATE TABLE polozky (id INTEGER PRIMARY KEY, faktura INTEGER, nazev TEXT, cena NUMERIC);
INSERT INTO zakaznici VALUES (1, 'Řezník s.r.o.'), (2, 'Šťastná a syn'), (3, 'Bez faktur');
INSERT INTO faktury VALUES (10, 1, '2024-001'), (11, 1, '2024-002'), (12, 2, '2024-003');
INSERT INTO polozky VALUES
 (100, 10, 'Šroubky', 12.5), (101, 10, 'Matky', 7.25),
 (102, 11, 'Čepy', 100),
 (103, 12, 'Hřebíky', 3), (104, 12, 'Pružiny', 4), (105, 12, 'Kolíky', 5);
