#pragma once

#include <QStringList>

class QComboBox;

// Adds the items of a category drop-down list. An item beginning with "==" heads a group
// (or the whole list): it stays visible, in bold, but can be neither clicked nor reached with
// the keys. The windows' own checks still refuse one that code makes current.
void NaplnitSeznamKategorii(QComboBox* seznam, const QStringList& polozky);

// Whether a category list's item is a heading rather than a category.
bool JeNadpisKategorie(const QString& polozka);
