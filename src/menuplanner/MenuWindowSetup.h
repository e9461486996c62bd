#pragma once

// Registers the meal planner's window ("FMenu") and its unload with the window registry.
void RegistraceOknaMenu();
