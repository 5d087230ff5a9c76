CREATE TABLE platby (id INTEGER PRIMARY KEY, mesto TEXT);
INSERT INTO platby VALUES (1, 'Opava'), (2, 'Opava'), (3, 'Písek'), (4, 'Tábor'), (5, 'Tábor');
