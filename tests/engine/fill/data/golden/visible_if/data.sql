CREATE TABLE zbozi (id INTEGER PRIMARY KEY, nazev TEXT, sklad INTEGER, poznamka TEXT);
INSERT INTO zbozi VALUES (1, 'Kladivo', 5, NULL), (2, 'Pilka', 0, 'Objednáno'), (3, 'Šroubovák', 12, NULL), (4, 'Vrták', 0, NULL);
