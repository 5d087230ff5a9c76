CREATE TABLE radky (id INTEGER PRIMARY KEY, text TEXT);
INSERT INTO radky VALUES (1, 'první'), (2, 'druhý'), (3, 'třetí'), (4, 'čtvrtý');
