/*
 * Turns the captured texts into one row of table Recepty, and fills a text document from a file.
 * The import cleans the fields, asks about a duplicate, checks the numbers and the choices,
 * inserts the row and only then writes the picture, so an exit before that leaves no picture file
 * behind. The fields are changed in place: cleaned texts stay in them after a refusal, and they
 * are emptied only after success.
 */
#include "exchange/CaptureImport.h"

#include "core/BoundSql.h"
#include "core/Categories.h"
#include "core/Dialogs.h"
#include "core/FileUtils.h"
#include "core/Language.h"
#include "core/Pictures.h"
#include "core/ProgramFolder.h"
#include "core/RecipeRecords.h"
#include "core/Region.h"
#include "core/Settings.h"
#include "core/TextUtils.h"
#include "rtf/RichText.h"
#include "exchange/ExchangeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

namespace {
// Fields count from 0 and tabs from 1, so field 3 is reported on tab 4.
VysledekZachyceni chybneCislo(int hodnota, const std::function<void(int)>& ukazZalozku)
{
    VysledekZachyceni v;
    v.stav = VysledekZachyceni::ChybneCislo;
    v.zalozka = hodnota + 1;
    if (ukazZalozku)
        ukazZalozku(v.zalozka);
    const QString zalozka = TextLokalizace(QLatin1String(PopisyHodnotZachyceni()[size_t(hodnota)].zalozka));
    Dialogs::message(TextLokalizace(QStringLiteral("11402")) + QStringLiteral(" '") + zalozka + QStringLiteral("' ")
                         + TextLokalizace(QStringLiteral("11403")).toLower() + QLatin1Char('.'),
                     Msg::Critical, TextLokalizace(QStringLiteral("11400")));
    return v;
}

VysledekZachyceni neulozeno(const QString& titulek)
{
    Dialogs::message(TextLokalizace(QStringLiteral("11323")), Msg::Critical, titulek);
    return VysledekZachyceni();
}

void ulozeniObrazku(const QImage& obrazek, const QString& nazev)
{
    const QString slozka = ProgramPath(QStringLiteral("Pictures"));
    VytvoreniSlozky(slozka);
    const QString cesta = QDir(slozka).filePath(NazevSouboruObrazku(nazev));
    if (QFileInfo::exists(cesta))
        QFile::remove(cesta);
    UlozeniJPG(obrazek, cesta);
}
}

VysledekZachyceni ImportZachycenehoReceptu(PoleReceptu& pole, const QImage& obrazek, const QString& titulekOkna,
                                           const QDate& dnes, const std::function<void(int)>& ukazZalozku)
{
    using namespace Zachyceni;
    // Cleaned before the duplicate check, so that the comparison sees the same name and procedure
    // that would be stored.
    for (int i : {Nazev, Suroviny, Postup, Poznamka, Autor})
        pole[i] = UpravaTextu(pole[i]);
    if (pole[Prepocitavat].isEmpty())
        pole[Prepocitavat] = QStringLiteral("1");

    if (SettingOn(Setting::ImportDuplicitniRecepty) && ExistujeRecept(pole[Nazev], pole[Postup], QString())) {
        const QString otazka = TextLokalizace(QStringLiteral("11405")) + QStringLiteral(" '") + pole[Nazev]
                               + QStringLiteral("' ") + TextLokalizace(QStringLiteral("11406")).toLower()
                               + QStringLiteral(".\r\n") + TextLokalizace(QStringLiteral("11409")) + QLatin1Char('?');
        if (Dialogs::message(otazka, Msg::YesNo | Msg::Exclamation, TextLokalizace(QStringLiteral("11407"))) != Msg::Yes) {
            VysledekZachyceni v;
            v.stav = VysledekZachyceni::Zruseno;
            return v;
        }
    }

    qint64 porce = 0, cas = 0;
    // Servings are checked whatever the field holds, while a blank time skips the check and leaves
    // its column out of the row.
    if (!JeCeleCislo(pole[Zachyceni::Porce], &porce))
        return chybneCislo(Zachyceni::Porce, ukazZalozku);
    const bool maCas = !pole[DobaPripravy].trimmed().isEmpty();
    if (maCas && !JeCeleCislo(pole[DobaPripravy], &cas))
        return chybneCislo(DobaPripravy, ukazZalozku);

    // The looked-up value is read as a number here and must pass JeKategorie; an empty field or an
    // empty lookup result counts as no category and stops the import.
    const QVariant kategorie = NazevKategorie(QVariant(pole[Kategorie]));
    const bool maKategorii = !pole[Kategorie].isEmpty() && kategorie.isValid() && !kategorie.toString().isEmpty()
                             && JeKategorie(kategorie.toInt());
    // -1 stands for no rating and -2 for a refused one: an empty field gives -1 and its column is
    // left out, "3" gives 3, "4" gives -2.
    qint64 hodnoceni = -1;
    if (!pole[Hodnoceni].isEmpty() && (!JeCeleCislo(pole[Hodnoceni], &hodnoceni) || hodnoceni > 3))
        hodnoceni = -2;
    // Only the first character decides: "2" gives 2, "7" is refused. The null QChar of an empty
    // field is never converted, as the column is then skipped.
    const QChar cisloNarocnosti = pole[Narocnost].isEmpty() ? QChar() : pole[Narocnost].at(0);
    const bool narocnostOk = pole[Narocnost].isEmpty()
                             || (cisloNarocnosti >= QLatin1Char('0') && cisloNarocnosti <= QLatin1Char('3'));
    if (!maKategorii || hodnoceni == -2 || !narocnostOk)
        return neulozeno(titulekOkna);

    const QString id = NoveID();
    const bool sObrazkem = !obrazek.isNull();
    // The file name follows the new ID, so the row and the picture belong together; without a
    // picture the field is emptied and no column is written.
    pole[Obrazek] = sObrazkem ? id + QStringLiteral(".jpg") : QString();

    QStringList sloupce;
    QVariantList hodnoty;
    // Adds to both lists at once, since the column at a position must match the value bound at
    // that position.
    auto pridat = [&](const char* sloupec, const QVariant& hodnota) {
        sloupce << QLatin1String(sloupec);
        hodnoty << hodnota;
    };
    pridat("ID", id);
    pridat("Datum", qint64(Region::dayNumber(dnes)));
    pridat("Nazev", pole[Nazev]);
    pridat("Kategorie", qint64(kategorie.toInt()));
    if (maCas)
        pridat("CasovaNarocnost", cas);
    if (!pole[Narocnost].isEmpty())
        pridat("Narocnost", qint64(cisloNarocnosti.digitValue()));
    if (!pole[Autor].isEmpty())
        pridat("Autor", pole[Autor]);
    pridat("Puvod", qint64(0));
    if (hodnoceni >= 0)
        pridat("Hodnoceni", hodnoceni);
    if (!pole[Suroviny].isEmpty())
        pridat("Suroviny", pole[Suroviny]);
    if (!pole[Postup].isEmpty())
        pridat("Postup", pole[Postup]);
    if (!pole[Obrazek].isEmpty())
        pridat("Obrazek", pole[Obrazek]);
    pridat("PocetOsob", porce);
    if (!pole[Poznamka].isEmpty())
        pridat("Poznamka", pole[Poznamka]);
    pridat("Neprepocitavat", qint64(BoolNaCisloOpacne(pole[Prepocitavat] == QLatin1String("1"))));

    QString otazniky;
    for (int i = 0; i < hodnoty.size(); ++i)
        otazniky += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    const QVariant r = ProvedeniSQLHodnot(QStringLiteral("INSERT INTO Recepty (") + sloupce.join(QLatin1Char(','))
                                              + QStringLiteral(") VALUES (") + otazniky + QLatin1Char(')'),
                                          hodnoty);
    // Success is a bool that is true; a result of another type counts as failure too. The field
    // then gets its picture marker back, since the file name set above names no file.
    if (!(r.typeId() == QMetaType::Bool && r.toBool())) {
        pole[Obrazek] = sObrazkem ? QString::fromUtf8(kZnackaObrazku) : QString();
        return neulozeno(titulekOkna);
    }
    if (sObrazkem)
        ulozeniObrazku(obrazek, pole[Obrazek]);
    Dialogs::message(TextLokalizace(QStringLiteral("11322")), Msg::Information, titulekOkna);
    pole.vymazat();
    VysledekZachyceni v;
    v.stav = VysledekZachyceni::Ulozeno;
    v.id = id;
    return v;
}

bool NacteniZdrojeZachyceni(const QString& cesta, RezimZachyceni rezim, QTextDocument* dokument)
{
    const QString nazev = QFileInfo(cesta).fileName();
    // QFileInfo gives size 0 for a missing file, so that case passes here and is left to the
    // loaders.
    if (QFileInfo(cesta).size() > kNejvetsiTextovySoubor) {
        Dialogs::message(TextLokalizace(QStringLiteral("BA006")).arg(nazev), Msg::Exclamation);
        return false;
    }
    if (rezim == RezimZachyceni::TXT) {
        QString text;
        if (!NacteniTextovehoSouboru(cesta, text))
            return false;
        const bool zpet = dokument->isUndoRedoEnabled();
        // Switching undo off clears the document's history, so undo cannot bring back the text of
        // an earlier file; the setting is then put back as it was.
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
        Dialogs::message(chyba.isEmpty() ? TextLokalizace(QStringLiteral("BA007")).arg(nazev) : chyba, Msg::Exclamation);
        return false;
    }
    return true;
}
