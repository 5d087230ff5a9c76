CREATE TABLE texty (id INTEGER PRIMARY KEY, nazev TEXT, obsah TEXT, poznamka TEXT);
INSERT INTO texty VALUES
 (1, 'Dlouhý', 'Příliš žluťoučký kůň úpěl ďábelské ódy a text pokračuje na další dva řádky, protože se do šířky nevejde.', 'Poznámka pod textem'),
 (2, 'Krátký', 'Jeden řádek.', ''),
 (3, 'Střední', 'Text, který se vejde na dva řádky, ale ne na jeden.', '');
