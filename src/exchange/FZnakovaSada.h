#pragma once
#include <QString>

class QComboBox;
class QWidget;

// A list of the character sets of recipe files, each shown as people write it and holding the
// set's own name; the set chosen; choosing a set by any of its names.
void NaplnitZnakoveSady(QComboBox* seznam);
// A set's name as the help and the texts write it ("Windows-1250").
QString NazevZnakoveSady(const QString& sada);
QString ZvolenaZnakovaSada(const QComboBox* seznam);
void VybratZnakovouSadu(QComboBox* seznam, const QString& sada);

// Asks for the character set of a MealMaster export of the recipes of VybraneID()
// (ZnakovaSadaExportuMM takes the answer, UTF-8 offered first). When the set chosen lacks
// letters of those recipes, says in how many of them before anything is written: the user
// writes anyway or chooses another set. False when the user cancelled. In test mode the dialog
// is not shown and the set stays as it is; the question about lost letters is still asked.
bool VolbaZnakoveSadyExportu(QWidget* parent);
