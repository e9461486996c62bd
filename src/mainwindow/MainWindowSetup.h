#pragma once

// Plugs the main window and the splash into start-up and shutdown.
void RegistraceHlavnihoOknaProgramu();
