#pragma once

// For the benchmarks that time the program as a user waits for it (bench/ProgramDriver.h). With
// MORVELINA_BENCH_DRIVER set to a number of recipes, the program writes "bench: painted rows=N"
// to standard output once the main window's grid holds that many recipes and has been painted.
// It then reads commands from standard input, one a line, fields separated by tabs:
//   search <name words> <ingredient words> <forbidden ingredients> <category number or empty>
//   find <the same fields>       (the search window filled and its Find button pressed)
//   toolbar <the same fields>    (the toolbar's Find button, the words typed into the search
//                                 window that opens, then Enter)
//   planner <ingredient words> <forbidden ingredients> <category number or empty>
//                                (the planner opened from the toolbar, the main course's
//                                 restrictions typed, the other courses set to none, then Next
//                                 until the proposal)
//   import <MealMaster file>     (File > Import: the wizard's type, file, read, categories and
//                                 save steps, then Close)
//   export <MealMaster file> <count>
//                                (the first count listed recipes marked, every one when empty,
//                                 then File > Export > MealMaster: its character set, file and
//                                 progress windows)
//   sort <column key>            (as a click on the column's header)
//   quit
// and answers each once the grid has been painted again: "bench: shown rows=N". On the way the
// user's paths write marks, each "bench: <mark> rows=N": "typed" right before the Enter or the
// Next that starts the search; the planner answers with "listed rows=<its candidates>" once the
// main course's list is painted (then closes); the import writes "chosen" once the file dialog has been answered,
// "read" when the categories step shows and "imported rows=<recipes listed>" when the wizard's
// last step shows; the export "chosen" and "exported rows=<marked recipes>" when its closing
// message shows. Dialogs on these paths are answered as a user would: the file dialog with the
// given file, messages with their Yes or OK. Without the variable nothing is installed.
void InstallBenchDriver();
