#!/usr/bin/env python3
"""Energy per serving of the check recipes, summed by hand from the foods table.

Each recipe file (DIR/*.tsv) has the rows "title", "servings" and "source", a header row
"line food grams note", then one row per ingredient line: the line as the cookbook writes it,
the food chosen by hand (its NDB number in data/rows/Potraviny.tsv, "-" for nothing) and the
weight judged by hand in grams. Nothing here uses the program's own matching.

    nutrition_check.py DIR                 prints: recipe, kcal per serving (by hand)
    nutrition_check.py DIR PROGRAM.tsv     compares with the program's figures (lines
                                           "recipe<TAB>kcal per serving", as nutritionrate
                                           --check prints them) and tells how many lie
                                           within 15 % of the hand-made figure
"""
import glob
import os
import sys

TOLERANCE = 0.15


def foods(path):
    energy = {}
    with open(path, encoding="utf-8") as f:
        next(f)
        for row in f:
            cols = row.rstrip("\n").split("\t")
            if cols[2] != "\\N":
                energy[cols[0]] = float(cols[2])
    return energy


def recipe(path, energy):
    servings = None
    kcal = 0.0
    in_lines = False
    with open(path, encoding="utf-8") as f:
        for row in f:
            cols = row.rstrip("\n").split("\t")
            if not in_lines:
                if cols[0] == "servings":
                    servings = int(cols[1])
                elif cols[0] == "line":
                    in_lines = True
                continue
            food, grams = cols[1], float(cols[2])
            if food == "-":
                continue
            if food not in energy:
                raise SystemExit(f"{path}: food {food} unknown or without energy")
            kcal += energy[food] * grams / 100.0
    if not servings:
        raise SystemExit(f"{path}: no servings")
    return kcal / servings


def main():
    if len(sys.argv) not in (2, 3):
        raise SystemExit(__doc__)
    folder = sys.argv[1]
    here = os.path.dirname(os.path.abspath(__file__))
    energy = foods(os.path.join(here, "..", "data", "rows", "Potraviny.tsv"))
    manual = {}
    for path in sorted(glob.glob(os.path.join(folder, "*.tsv"))):
        manual[os.path.basename(path)[:-4]] = recipe(path, energy)
    if len(sys.argv) == 2:
        for name, kcal in manual.items():
            print(f"{name}\t{kcal:.1f}")
        return
    program = {}
    with open(sys.argv[2], encoding="utf-8") as f:
        for row in f:
            cols = row.rstrip("\n").split("\t")
            if len(cols) >= 2 and cols[0] in manual:
                program[cols[0]] = float(cols[1])
    within = 0
    for name, kcal in manual.items():
        got = program.get(name)
        ok = got is not None and abs(got - kcal) <= TOLERANCE * kcal
        within += ok
        shown = "-" if got is None else f"{got:.0f}"
        print(f"{'  ' if ok else '! '}{name}\tby hand {kcal:.0f}\tprogram {shown}")
    print(f"{within} of {len(manual)} recipes within {TOLERANCE:.0%} ({100.0 * within / len(manual):.1f} %)")


if __name__ == "__main__":
    main()
