CREATE TABLE platby (id INTEGER PRIMARY KEY, jmeno TEXT, mesto TEXT, castka NUMERIC);
INSERT INTO platby VALUES
 (1, 'Jiří Novák', 'Brno', 100.50), (2, 'Eva Černá', 'Brno', 200.25), (3, 'Petr Dvořák', 'Brno', 300),
 (4, 'Jana Malá', 'Brno', 10), (5, 'Tomáš Král', 'Brno', 20), (6, 'Věra Žáková', 'Brno', 30),
 (7, 'Lukáš Beneš', 'Brno', 40), (8, 'Hana Fialová', 'Brno', 50), (9, 'Jakub Šimek', 'Brno', 60),
 (10, 'Marie Kříž', 'Brno', 70), (11, 'Ondřej Hájek', 'Brno', 80), (12, 'Alena Tůmová', 'Brno', 90.25),
 (13, 'Zdeněk Řezníček', 'Praha', 1000), (14, 'Šárka Bláhová', 'Praha', 2000.75);
