/*
 * Stores the values gathered in the capture window as a new recipe, and loads a chosen text or RTF
 * file into the document those values are picked from. The import runs in a fixed order: clean the
 * texts, settle a duplicate, check the values, write the record with its picture, commit. A step
 * that stops it returns a result with its own state and message, and the values are cleared only
 * at the very end. The import hands its messages back to the caller, while the loader shows its
 * own.
 */
#include "capture/CaptureImport.h"

#include "core/BoundSql.h"
#include "core/Categories.h"
#include "core/Dialogs.h"
#include "core/FileUtils.h"
#include "core/Language.h"
#include "core/Pictures.h"
#include "core/ProgramFolder.h"
#include "core/RecipeIds.h"
#include "core/RecipeRecords.h"
#include "core/RecipeStore.h"
#include "core/Region.h"
#include "core/Settings.h"
#include "core/TextUtils.h"
#include "rtf/RichTextFile.h"
#include "core/ExchangeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

namespace {
// Tabs count from one, so the value at index 3 gives zalozka 4, and 0 stays free to mean no tab.
VysledekZachyceni chybneCislo(int hodnota)
{
    VysledekZachyceni v;
    v.stav = VysledekZachyceni::ChybneCislo;
    v.zalozka = hodnota + 1;
    const QString zalozka = TextLokalizace(QLatin1String(PopisyHodnotZachyceni()[size_t(hodnota)].zalozka));
    v.zprava = {TextLokalizace(QStringLiteral("11402")) + QStringLiteral(" '") + zalozka + QStringLiteral("' ")
                    + TextLokalizace(QStringLiteral("11403")).toLower() + QLatin1Char('.'),
                TextLokalizace(QStringLiteral("11400")), Msg::Critical};
    return v;
}

// The state stays at its default Neulozeno, so only the message is filled in.
VysledekZachyceni neulozeno(const QString& text, const QString& titulek)
{
    VysledekZachyceni v;
    v.zprava = {text, titulek, Msg::Critical};
    return v;
}
}

VysledekZachyceni ImportZachycenehoReceptu(PoleReceptu& pole, const QImage& obrazek, const QString& titulekOkna,
                                           const QDate& dnes,
                                           const std::function<bool(const ZpravaZachyceni&)>& potvrditDuplicitu)
{
    using namespace Zachyceni;
    // Cleaned in place before the duplicate check, so the comparison uses the same text that would
    // be stored. The caller's values stay cleaned even when the import stops later.
    for (int i : {Nazev, Suroviny, Postup, Poznamka, Autor})
        pole[i] = UpravaTextu(pole[i]);
    if (pole[Prepocitavat].isEmpty())
        pole[Prepocitavat] = QStringLiteral("1");

    if (SettingOn(Setting::ImportDuplicitniRecepty) && ExistujeRecept(pole[Nazev], pole[Postup], QString())) {
        const ZpravaZachyceni otazka{TextLokalizace(QStringLiteral("11405")) + QStringLiteral(" '") + pole[Nazev]
                                         + QStringLiteral("' ") + TextLokalizace(QStringLiteral("11406")).toLower()
                                         + QStringLiteral(".\r\n") + TextLokalizace(QStringLiteral("11409"))
                                         + QLatin1Char('?'),
                                     TextLokalizace(QStringLiteral("11407")), Msg::YesNo | Msg::Exclamation};
        // A missing callback counts as a refusal, so a duplicate is not stored without an answer.
        if (!potvrditDuplicitu || !potvrditDuplicitu(otazka)) {
            VysledekZachyceni v;
            v.stav = VysledekZachyceni::Zruseno;
            return v;
        }
    }

    // The values give back the record the user sees.
    const ZaznamZachyceni zachyceny = ZaznamZPoli(pole);
    // Tested before platny because a bad number has its own outcome that points to a tab. Index 0
    // is a real value, hence the comparison with >= 0.
    if (zachyceny.chybnaHodnota >= 0)
        return chybneCislo(zachyceny.chybnaHodnota);
    if (!zachyceny.platny)
        return neulozeno(TextLokalizace(QStringLiteral("11323")), titulekOkna);

    RecipeRecord r = zachyceny.zaznam;
    r.id = NoveID();
    r.datum = qint64(Region::dayNumber(dnes));
    const bool sObrazkem = !obrazek.isNull();
    // The file name is built from the ID, so the ID has to be assigned first.
    if (sObrazkem)
        r.obrazek = r.id + QStringLiteral(".jpg");

    // The picture is in place before the commit that names it; a picture that cannot be written
    // stores nothing, as the recipe would lack what the user captured.
    RecipeStore::Writer zapis;
    bool bezObrazku = false;
    const RecipeStore::Result vysledek = zapis.insert(r, sObrazkem ? RecipePicture::written(obrazek) : RecipePicture(),
                                                      &bezObrazku);
    // The record itself was accepted here, but returning before commit() leaves the insert
    // uncommitted.
    if (vysledek == RecipeStore::Result::Stored && bezObrazku)
        return neulozeno(TextLokalizace(QStringLiteral("ZC001")), titulekOkna);
    if (vysledek == RecipeStore::Result::Refused)
        return neulozeno(TextLokalizace(QStringLiteral("11323")), titulekOkna);
    // The || makes commit() run only after a Stored insert; either failure reports the
    // transaction's own text.
    if (vysledek != RecipeStore::Result::Stored || !zapis.commit())
        return neulozeno(zapis.transaction().textSelhani(), titulekOkna);

    // Cleared only after a successful commit, so after a failure the user can correct the values
    // and import again.
    pole.vymazat();
    VysledekZachyceni v;
    v.stav = VysledekZachyceni::Ulozeno;
    v.id = r.id;
    v.zprava = {TextLokalizace(QStringLiteral("11322")), titulekOkna, Msg::Information};
    return v;
}

bool NacteniZdrojeZachyceni(const QString& cesta, RezimZachyceni rezim, QTextDocument* dokument)
{
    const QString nazev = QFileInfo(cesta).fileName();
    // A file that does not exist has size 0 and passes this test; the loaders below deal with it.
    if (QFileInfo(cesta).size() > kNejvetsiTextovySoubor) {
        Dialogs::message(TextLokalizace(QStringLiteral("BA006")).arg(nazev), Msg::Exclamation);
        return false;
    }
    if (rezim == RezimZachyceni::TXT) {
        QString text;
        if (!NacteniTextovehoSouboru(cesta, text))
            return false;
        // Switching undo off also drops the undo history, so the user cannot step back into the
        // previous file's text. The earlier setting is put back afterwards.
        const bool zpet = dokument->isUndoRedoEnabled();
        dokument->setUndoRedoEnabled(false);
        dokument->setPlainText(text);
        dokument->setUndoRedoEnabled(zpet);
        dokument->setModified(false);
        return true;
    }
    if (rezim != RezimZachyceni::RTF)
        return false;
    QString chyba;
    if (!RichText::loadFile(cesta, RichText::FileType::Rtf, dokument, &chyba)) {
        // The loader's own reason is preferred; the general text with the file name stands in when
        // it gives none.
        Dialogs::message(chyba.isEmpty() ? TextLokalizace(QStringLiteral("BA007")).arg(nazev) : chyba, Msg::Exclamation);
        return false;
    }
    return true;
}
