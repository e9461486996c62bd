#pragma once

// Plugs the recipe window (view, edit, new) and the unit converter into the window registry.
void RegistraceOknaReceptu();
