CREATE TABLE adresy (id INTEGER PRIMARY KEY, jmeno TEXT, obec TEXT);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 14)
INSERT INTO adresy SELECT i, 'Adresát ' || i, CASE i % 3 WHEN 0 THEN 'Kroměříž' WHEN 1 THEN 'Šumperk' ELSE 'Třebíč' END FROM n;
