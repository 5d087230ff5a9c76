CREATE TABLE obce (id INTEGER PRIMARY KEY, kraj TEXT, obec TEXT, obyvatel INTEGER);
INSERT INTO obce VALUES
 (1, 'Jihomoravský', 'Brno', 380), (2, 'Jihomoravský', 'Brno', 20), (3, 'Jihomoravský', 'Znojmo', 33),
 (4, 'Jihomoravský', 'Znojmo', 1), (5, 'Jihomoravský', 'Znojmo', 2),
 (6, 'Zlínský', 'Kroměříž', 28), (7, 'Zlínský', 'Vsetín', 25), (8, 'Zlínský', 'Zlín', 74), (9, 'Zlínský', 'Zlín', 1);
