#pragma once

// Plugs the search window and the full-screen recipe view into the main window.
void RegistraceOkenHledani();
