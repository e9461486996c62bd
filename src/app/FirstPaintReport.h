#pragma once

// For the start-up benchmark (bench/bench_startup): with MORVELINA_FIRST_PAINT_REPORT set to a
// number of milliseconds, the program writes one line to standard output when the recipe grid of
// the main window is first painted (processor time and memory so far), stays that long, writes
// the memory once more and ends. Without the variable nothing is installed.
void InstallFirstPaintReport();
