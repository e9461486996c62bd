#pragma once
#include "core/NutritionStore.h"

// The nutrition values of the main connection's file kept up while the program runs, as the
// file check allows: above the store of the values (NutritionStore.h), which works on any file.
namespace Vyziva {
// The main connection's file: catches up in slices between events, and again whenever recipes
// change, while the program runs.
void UdrzovatHlavniSpojeni();
// The tables of the main connection's file, loaded once and reloaded after a choice changed.
const Tabulka& TabulkaHlavnihoSpojeni();
// Loads them again at the next use (their rows changed).
void ZapomenoutTabulku();
// Keeps a choice in the main connection's file, reloads its tables and schedules the catching up.
bool UlozitVolbuHlavnihoSpojeni(const QString& zneni, const Volba& volba);
}
