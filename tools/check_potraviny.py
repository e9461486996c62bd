#!/usr/bin/env python3
"""Checks data/rows/PotravinyCesky.tsv, the Czech names of foods.

usage: check_potraviny.py [--list] TABLE [SR24_FOLDER]

SR24_FOLDER is the extracted usda_sr24 folder of Debian's cronometer package
(one XML file per food, named by its NDB number); without it the NDB numbers
are only checked for their form. --list prints every row beside the English
name and energy of its food, for reviewing the table line by line.
"""
import os
import re
import sys
import unicodedata
import xml.etree.ElementTree as ET

HEADER = ["Nazev", "Tvary", "NDB", "Kus", "Miry", "Poznamka"]
MEASURES = {
    "lžíce", "lžička", "hrnek", "hrst", "špetka", "stroužek", "kostka",
    "sáček", "balíček", "plátek", "svazek", "svazeček", "snítka", "list",
    "kelímek", "plechovka", "konzerva", "tableta", "kulička", "lusk",
    "palice", "hlávka", "trs", "tabulka", "kousek", "láhev", "vanička",
    "kapka", "kostička", "lahvička", "tuba", "hlavička", "palička",
    "stonek", "balení", "sklenice", "krabice", "krajíc", "role", "kopeček",
}
NUMBER = re.compile(r"^[0-9]+(\.[0-9]+)?$")


def fold(text):
    # The program matches without diacritics, so two forms that differ only
    # in them are one form.
    nfd = unicodedata.normalize("NFD", text)
    return "".join(c for c in nfd if not unicodedata.combining(c))


def food(folder, ndb):
    path = os.path.join(folder, ndb + ".xml")
    if not os.path.isfile(path):
        return None
    root = ET.parse(path).getroot()
    kcal = next((n.get("amount") for n in root.findall("nutrient")
                 if n.get("name") == "Energy"), "?")
    return root.get("name"), kcal


def main():
    args = sys.argv[1:]
    listing = bool(args) and args[0] == "--list"
    if listing:
        args = args[1:]
    if len(args) not in (1, 2):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    table = args[0]
    folder = args[1] if len(args) == 2 else None
    errors = []
    owner = {}
    rows = 0
    with open(table, encoding="utf-8", newline="") as f:
        lines = f.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    if not lines or lines[0].split("\t") != HEADER:
        errors.append("1: header must be " + "\\t".join(HEADER))
    for number, line in enumerate(lines[1:], start=2):
        where = f"{number}: "
        if line.endswith("\r"):
            errors.append(where + "CR line end")
            line = line[:-1]
        cols = line.split("\t")
        if len(cols) != 6:
            errors.append(where + f"{len(cols)} columns instead of 6")
            continue
        rows += 1
        name, forms, ndb, piece, measures, _note = cols
        if not name or name != name.strip() or name != name.lower():
            errors.append(where + f"name '{name}' empty, padded or not lower case")
        all_forms = [name] + (forms.split("|") if forms else [])
        for form in all_forms:
            if not form or form != form.strip() or "  " in form:
                errors.append(where + f"empty or padded form '{form}'")
                continue
            if form != form.lower():
                errors.append(where + f"form '{form}' not lower case")
            key = fold(form)
            if key in owner and owner[key] != number:
                errors.append(where + f"form '{form}' also on line {owner[key]}")
            elif key in owner:
                errors.append(where + f"form '{form}' twice on the line")
            owner[key] = number
        if not re.fullmatch(r"[0-9]{5}", ndb):
            errors.append(where + f"NDB '{ndb}' is not 5 digits")
        elif folder:
            found = food(folder, ndb)
            if found is None:
                errors.append(where + f"NDB {ndb} not in SR24")
            elif listing:
                print(f"{name}\t{ndb}\t{found[0]}\t{found[1]} kcal\t"
                      f"kus={piece}\t{measures}\t{_note}")
        if piece and (not NUMBER.match(piece) or float(piece) <= 0):
            errors.append(where + f"piece weight '{piece}' is not a positive number")
        if measures:
            seen = set()
            for item in measures.split(";"):
                unit, sep, grams = item.partition("=")
                if not sep or unit not in MEASURES:
                    errors.append(where + f"unknown measure '{item}'")
                elif unit in seen:
                    errors.append(where + f"measure '{unit}' twice")
                elif not NUMBER.match(grams) or float(grams) <= 0:
                    errors.append(where + f"weight of '{unit}' is not a positive number: '{grams}'")
                seen.add(unit)
    for e in errors:
        print(e)
    print(f"{rows} foods, {len(owner)} forms, {len(errors)} errors")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
