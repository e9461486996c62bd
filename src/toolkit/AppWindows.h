#pragma once
#include <functional>

// Where the windows of the program plug in. The main window's subsystem registers how it is
// shown; start-up calls it once the texts and settings are loaded.
void RegistraceHlavnihoOkna(std::function<void()> show, std::function<void()> shutdown);
void ZobrazeniHlavnihoOkna();
// Runs once after the event loop has ended.
void UkonceniAplikace();
