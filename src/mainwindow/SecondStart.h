#pragma once

class QWidget;
namespace PredaniSouboru {
class Prijemce;
}

// A second start of the program (from the desktop entry, or with a package to import) brings the
// running copy's main window to the front.

// Shows `window` again when it is minimised, keeping it maximised or full screen as it was, and
// raises and activates it.
void DopreduOkno(QWidget* window);

// Every hand-over that `receiver` takes, with files or none, brings the main window to the front
// (the files themselves go to the receiver's own handler).
void DopreduPriPredani(PredaniSouboru::Prijemce& receiver);
