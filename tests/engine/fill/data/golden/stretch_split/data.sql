CREATE TABLE texty (id INTEGER PRIMARY KEY, nazev TEXT, obsah TEXT);
INSERT INTO texty VALUES
 (1, 'Krátký', 'Jedna věta, která se vejde na řádek.'),
 (2, 'Dlouhý', 'Příliš žluťoučký kůň úpěl ďábelské ódy. Tento odstavec je tak dlouhý, že se nevejde na jednu stranu, a proto ho sestava rozdělí mezi řádky na dvě nebo tři strany. ' ||
   'Každý řádek zůstane celý: dělí se jen mezi řádky, nikdy uprostřed písmen. Pokračování začíná nahoře na další straně pod záhlavím. ' ||
   'Další věty jen prodlužují text, aby bylo dělení vidět: jedna, dvě, tři, čtyři, pět, šest, sedm, osm, devět, deset, jedenáct, dvanáct, třináct, čtrnáct, patnáct, šestnáct, sedmnáct, osmnáct, devatenáct, dvacet. ' ||
   'A ještě jednou: jedna, dvě, tři, čtyři, pět, šest, sedm, osm, devět, deset, jedenáct, dvanáct, třináct, čtrnáct, patnáct, šestnáct, sedmnáct, osmnáct, devatenáct, dvacet. ' ||
   'Potřetí: jedna, dvě, tři, čtyři, pět, šest, sedm, osm, devět, deset, jedenáct, dvanáct, třináct, čtrnáct, patnáct, šestnáct, sedmnáct, osmnáct, devatenáct, dvacet. ' ||
   'Počtvrté: jedna, dvě, tři, čtyři, pět, šest, sedm, osm, devět, deset, jedenáct, dvanáct, třináct, čtrnáct, patnáct, šestnáct, sedmnáct, osmnáct, devatenáct, dvacet. ' ||
   'Popáté: jedna, dvě, tři, čtyři, pět, šest, sedm, osm, devět, deset, jedenáct, dvanáct, třináct, čtrnáct, patnáct, šestnáct, sedmnáct, osmnáct, devatenáct, dvacet, konec.'),
 (3, 'Střední', 'Tento text má několik řádků. Nevejde se do zbytku strany, ale vejde se na prázdnou stranu, a proto se celý přesune na další stranu a nerozdělí se. Aby byl dost vysoký, má ještě několik vět: první, druhou, třetí, čtvrtou, pátou, šestou, sedmou, osmou, devátou, desátou, jedenáctou a tu úplně poslední, dvanáctou.');
