#pragma once

// Registers the windows and commands of every subsystem with the window registry
// (core/WindowRegistry.h), in the order the program starts them. The program and the tests that
// walk every window call this one list, so a new window is never left out of either.
void RegisterAllWindows();
