#pragma once
#include "formats/RecipeFileTypes.h"

// The DOS recipe program's text files as one of the recipe file formats: recognised by a
// header line among the first bytes (or by the name's ending and a header further on), read
// piece by piece so that a file of any size needs no more than one piece of it in memory.

bool PoznaniMM(const QByteArray& zacatek, const QString& nazevSouboru);
// `sada` as ZnakovaSadaMM names it; a file that is valid UTF-8 as a whole is read as UTF-8, and
// one that is not in `sada`, or with "", "UTF-8" or an unknown name in the set its bytes look
// like (OdhadZnakoveSadySouboruMM).
StavCteni CteniSouboruMM(const QString& cesta, const QString& sada, const PrijemReceptu& recept,
                         const PrijemOdmitnuti& odmitnuty);

// The set of the file at `cesta`, as OdhadZnakoveSadyMM guesses it from all its bytes; "" when
// it cannot be read.
QString OdhadZnakoveSadySouboruMM(const QString& cesta);

// The bytes of a piece handed to the reader at once (a piece ends before a header line).
inline constexpr qint64 kKusSouboruMM = 1024 * 1024;
// The same with pieces of `kus` bytes; a record longer than 16 pieces is cut where the 16th ends.
StavCteni CteniSouboruMM(const QString& cesta, const QString& sada, const PrijemReceptu& recept,
                         const PrijemOdmitnuti& odmitnuty, qint64 kus);

// The load step's survey: every recipe with its fields alone (title, categories, yield and
// servings; no ingredients or directions) and every refused record, as CteniSouboruMM finds them.
StavCteni PrehledSouboruMM(const QString& cesta, const QString& sada, const PrijemReceptu& recept,
                           const PrijemOdmitnuti& odmitnuty);
StavCteni PrehledSouboruMM(const QString& cesta, const QString& sada, const PrijemReceptu& recept,
                           const PrijemOdmitnuti& odmitnuty, qint64 kus);
