#pragma once
#include <QString>

// The queue of picked recipes and the lists of recipes already in the two shared documents:
// recipe IDs joined by "," (IDs never hold a comma).
QString& VybraneID();
QString& TiskFrontaID();
QString& KosikFrontaID();
// True when `id` is a whole element of the basket list (`basket`) or of the print list.
bool JeVSeznamu(const QString& id, bool basket);
// Set while a print or RTF document is being built: the documents' change handlers wait.
bool& VytvareniDokumentu();
// A print command filled the empty print document for one print: the print window takes the
// fill as its own temporary document, emptied again when it closes.
bool& DocasnyTisk();
// The recipe window saved the shown recipe (or dropped a missing picture's reference).
bool& ZmenaReceptu();
