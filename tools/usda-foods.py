#!/usr/bin/env python3
"""Makes data/rows/Potraviny.tsv, the foods the nutrition values are worked out from.

Source: USDA National Nutrient Database for Standard Reference, Release 24 (SR24), as Debian's
package `cronometer` ships it (usda_sr24.jar: one XML file per food). The USDA's food
composition data is in the public domain. Only this generated table goes into the repository;
the build needs neither the package nor Java.

    apt-get download cronometer
    dpkg-deb -x cronometer_*.deb pkg
    tools/usda-foods.py pkg/usr/share/cronometer/usda_sr24.jar data/rows/Potraviny.tsv

Values per 100 g; salt is sodium x 2.5. A value the table does not give stays empty (unknown,
not zero).
"""
import sys
import xml.etree.ElementTree as ET
import zipfile

COLUMNS = [
    ("Energie", "Energy", 1.0),
    ("Bilkoviny", "Protein", 1.0),
    ("Tuky", "Fat", 1.0),
    ("NasyceneTuky", "Saturated", 1.0),
    ("Sacharidy", "Carbs", 1.0),
    ("Cukry", "Sugars", 1.0),
    ("Vlaknina", "Fiber", 1.0),
    ("Sul", "Sodium", 2.5 / 1000.0),  # mg of sodium in 100 g -> g of salt
]


def number(value):
    text = ("%.3f" % value).rstrip("0").rstrip(".")
    return "0" if text in ("", "-0") else text


def main(jar, output):
    rows = []
    with zipfile.ZipFile(jar) as z:
        for name in sorted(z.namelist()):
            if not name.endswith(".xml"):
                continue
            food = ET.fromstring(z.read(name))
            ndb = food.get("uid")
            nutrients = {n.get("name"): float(n.get("amount")) for n in food.iter("nutrient")}
            fields = [ndb, " ".join(food.get("name").split())]
            for _, key, factor in COLUMNS:
                fields.append(number(nutrients[key] * factor) if key in nutrients else "\\N")
            rows.append(fields)
    rows.sort(key=lambda r: r[0])
    with open(output, "w", encoding="utf-8", newline="\n") as out:
        out.write("\t".join(["NDB", "Nazev"] + [c[0] for c in COLUMNS]) + "\n")
        for r in rows:
            out.write("\t".join(f.replace("\\", "\\\\").replace("\t", " ") if i == 1 else f for i, f in enumerate(r)) + "\n")
    print("%d foods" % len(rows))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: usda-foods.py usda_sr24.jar Potraviny.tsv")
    main(sys.argv[1], sys.argv[2])
