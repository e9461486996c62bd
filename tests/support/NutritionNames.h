#pragma once
// The tests' small Czech food names table (tests/fixtures/nutrition/PotravinyCesky.tsv) put into
// table PotravinyCesky of the live database in place of the shipped rows.
void LoadTestFoodNames();
