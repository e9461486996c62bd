#pragma once
class QWidget;

// Asks for the character set of a MealMaster export of the recipes of VybraneID()
// (ZnakovaSadaExportuMM takes the answer, UTF-8 offered first). When the set chosen lacks
// letters of those recipes, says in how many of them before anything is written: the user
// writes anyway or chooses another set. False when the user cancelled. In test mode the dialog
// is not shown and the set stays as it is; the question about lost letters is still asked.
bool VolbaZnakoveSadyExportu(QWidget* parent);
