#pragma once

// For the benchmarks that time the program as a user waits for it (bench/ProgramDriver.h). With
// MORVELINA_BENCH_DRIVER set to a number of recipes, the program writes "bench: painted rows=N"
// to standard output once the main window's grid holds that many recipes and has been painted.
// It then reads commands from standard input, one a line, fields separated by tabs:
//   search <name words> <ingredient words> <forbidden ingredients> <category number or empty>
//   sort <column key>            (as a click on the column's header)
//   quit
// and answers each once the grid has been painted again: "bench: shown rows=N". Without the
// variable nothing is installed.
void InstallBenchDriver();
