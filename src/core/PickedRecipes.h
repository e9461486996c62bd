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
// The recipe window saved the shown recipe (or dropped a missing picture's reference).
bool& ZmenaReceptu();
