#pragma once

// Registers the settings dialog and the three tools (body-mass index, blood alcohol, E-numbers)
// by name, with their unloads.
void RegistraceOkenNastaveni();
