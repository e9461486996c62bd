#pragma once
class QWidget;

// Asks for the character set of a MealMaster export (ZnakovaSadaExportuMM takes the answer).
// False when the user cancelled. In test mode nothing is shown and the set stays as it is.
bool VolbaZnakoveSadyExportu(QWidget* parent);
