CREATE TABLE platby (id INTEGER PRIMARY KEY, jmeno TEXT, mesto TEXT, castka NUMERIC);
INSERT INTO platby VALUES
 (1, 'Jiří Novák', 'Brno', 10), (2, 'Eva Černá', 'Brno', 20), (3, 'Petr Dvořák', 'Brno', 30),
 (4, 'Jana Malá', 'Brno', 40), (5, 'Tomáš Král', 'Brno', 50),
 (6, 'Věra Žáková', 'Cheb', 1), (7, 'Lukáš Beneš', 'Cheb', 2), (8, 'Hana Fialová', 'Cheb', 3),
 (9, 'Jakub Šimek', 'Cheb', 4), (10, 'Marie Kříž', 'Cheb', 5), (11, 'Ondřej Hájek', 'Cheb', 6),
 (12, 'Alena Tůmová', 'Děčín', 100), (13, 'Zdeněk Řezníček', 'Děčín', 200);
INSERT INTO platby VALUES
 (14, 'Most 1', 'Most', 1), (15, 'Most 2', 'Most', 1), (16, 'Most 3', 'Most', 1), (17, 'Most 4', 'Most', 1),
 (18, 'Most 5', 'Most', 1), (19, 'Most 6', 'Most', 1), (20, 'Most 7', 'Most', 1), (21, 'Most 8', 'Most', 1),
 (22, 'Most 9', 'Most', 1), (23, 'Most 10', 'Most', 1), (24, 'Most 11', 'Most', 1), (25, 'Most 12', 'Most', 1),
 (26, 'Most 13', 'Most', 1), (27, 'Most 14', 'Most', 1);
