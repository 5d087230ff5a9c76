CREATE TABLE osoby (id INTEGER PRIMARY KEY, jmeno TEXT, poznamka TEXT);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6)
INSERT INTO osoby SELECT i, 'Osoba ' || i, 'Poznámka k osobě ' || i FROM n;
