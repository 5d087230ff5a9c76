CREATE TABLE platby (id INTEGER PRIMARY KEY, jmeno TEXT, mesto TEXT, castka NUMERIC);
INSERT INTO platby VALUES
 (1, 'Jiří Novák', 'Brno', 10), (2, 'Eva Černá', 'Brno', 20), (3, 'Petr Dvořák', 'Brno', 30),
 (4, 'Jana Malá', 'Brno', 40), (5, 'Tomáš Král', 'Brno', 50),
 (6, 'Věra Žáková', 'Cheb', 1), (7, 'Lukáš Beneš', 'Cheb', 2), (8, 'Hana Fialová', 'Cheb', 3),
 (9, 'Jakub Šimek', 'Cheb', 4), (10, 'Marie Kříž', 'Cheb', 5), (11, 'Ondřej Hájek', 'Cheb', 6),
 (12, 'Alena Tůmová', 'Děčín', 100), (13, 'Zdeněk Řezníček', 'Děčín', 200);
