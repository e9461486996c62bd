#pragma once

class QWidget;

// What a screen reader hears. Qt gives the accessibility tree its interfaces; the program adds
// those of its own picture button (a button with its caption or tooltip as name, its state and
// its access key) and of the drop-down list (named by its label, not by its value, which Qt
// does on Linux), and names the controls of every window when it shows (PojmenovaniOvladacu).
void InstallAccessibility();

// Ties each label of `window` to the field beside it (right of it in its row, else below it),
// so that the field is called by the label's text, and gives a button that shows only a
// picture or a sign its tooltip as name. Names set by the window itself are kept.
void PojmenovaniOvladacu(QWidget* window);
