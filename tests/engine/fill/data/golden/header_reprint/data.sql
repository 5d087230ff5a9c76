CREATE TABLE platby (id INTEGER PRIMARY KEY, jmeno TEXT, mesto TEXT);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 16)
INSERT INTO platby SELECT i, 'Osoba č. ' || i, CASE WHEN i <= 13 THEN 'Ústí nad Labem' ELSE 'Zlín' END FROM n;
