CREATE TABLE platby (id INTEGER PRIMARY KEY, jmeno TEXT, castka NUMERIC, zaplaceno INTEGER);
INSERT INTO platby VALUES (1, 'Adam', 50, 1), (2, 'Božena', 150, 0), (3, 'Cyril', 250, 1),
 (4, 'Dana', 350, 1), (5, 'Emil', 99, 1), (6, 'František', 1000, 0);
