/*
 * Unpacks the downloaded packages into one work folder, stores the records of their data files as
 * recipes and words the outcome. ImportStazenychBalicku runs the chain: UnzipRecepty fills TmpZip,
 * ImportReceptuNet gives each .mvd file there a writer of its own and passes it to
 * UlozeniReceptuNet, and TextVysledkuNet turns the counts into text. The steps hand data on
 * through the folder as well as through their results, so TmpZip must stay untouched from the
 * unpacking until the last picture has been copied.
 */
#include "online/NetImport.h"

#include "core/BoundSql.h"
#include "core/Categories.h"
#include "core/Database.h"
#include "core/Language.h"
#include "core/Pictures.h"
#include "core/ProgramFolder.h"
#include "core/RecipeRecords.h"
#include "core/RecipeStore.h"
#include "core/Region.h"
#include "core/SafeFile.h"
#include "core/Settings.h"
#include "formats/ExchangeDataFile.h"
#include "core/ExchangeFiles.h"
#include "archives/Packages.h"
#include "imports/RecipeMapping.h"
#include "online/NetExchange.h"
#include "online/PrubehNet.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <limits>

namespace {
// Gives bare names without the folder, sorted by name and with hidden files included. The ending
// is compared in any letter case, so "A.MVD" is found by ".mvd".
QStringList souboryVeSlozce(const QString& slozka, const QString& pripona)
{
    QStringList vysledek;
    const QStringList soubory = QDir(slozka).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& s : soubory)
        if (s.endsWith(pripona, Qt::CaseInsensitive))
            vysledek << s;
    return vysledek;
}

// A whole number of a numeric text, or nothing when the text is no number (or none of 32 bits).
bool celeCislo(const QString& text, qint64* cislo)
{
    bool ok = false;
    const double d = Region::toNumber(text, 0.0, &ok);
    if (!ok)
        return false;
    // The range is tested after rounding, so 2147483647.2 still passes as 2147483647. On failure
    // `*cislo` keeps its old value, and the callers supply their own default.
    const qint64 n = Region::roundHalfEven(d);
    if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        return false;
    *cislo = n;
    return true;
}

// An empty text becomes an invalid QVariant, so the column receives no value rather than a text of
// length zero.
QVariant textNeboNull(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QString dnesniDen(const QDate& dnes)
{
    return QString::number(static_cast<qint64>(Region::dayNumber(dnes)));
}
}

RozbaleniNet UnzipRecepty(PrubehNet* prubeh)
{
    // Takes the place of a missing `prubeh`, so the calls below need no null test.
    PrubehNet zadny;
    PrubehNet& p = prubeh ? *prubeh : zadny;
    RozbaleniNet v;
    // The import takes every .mvd file it finds in this folder, so files left by an earlier run
    // would be imported again.
    VycisteniTmpZip();
    p.titulek(TextLokalizace(QStringLiteral("II018")) + QStringLiteral("..."));
    v.balicky = souboryVeSlozce(CestaTmpNetMVF(), QStringLiteral(".mvf"));
    const int pocet = int(v.balicky.size());
    p.celkem(0, pocet);
    p.polozka(0, 100);
    for (int i = 0; i < pocet; ++i) {
        const QString cesta = CestaTmpNetMVF() + QLatin1Char('/') + v.balicky[i];
        p.polozka(0, 100);
        p.celkem(i + 1, pocet);
        p.soubor(v.balicky[i]);
        // The packages share one folder, so what a package brought shows only by comparing the
        // names before and after. With a.mvd there before and a.mvd and b.mvd after, b.mvd is the
        // new data file.
        const QStringList predtim = souboryVeSlozce(CestaTmpZip(), QStringLiteral(".mvd"));
        const QSet<QString> pred(predtim.begin(), predtim.end());
        ObnoveniHlavickyZip(cesta);
        const bool rozbalen = RozbaleniMVFNet(cesta);
        bool novyDatovySoubor = false;
        for (const QString& s : souboryVeSlozce(CestaTmpZip(), QStringLiteral(".mvd")))
            novyDatovySoubor = novyDatovySoubor || !pred.contains(s);
        // Unpacking without an error is not enough: a package that adds no data file name is
        // listed as damaged too. One good package sets `nalezeno`, and later bad ones do not clear
        // it.
        if (rozbalen && novyDatovySoubor)
            v.nalezeno = true;
        else
            v.poskozene << v.balicky[i];
    }
    p.celkem(0, 0);
    p.polozka(0, 0);
    p.soubor(QString());
    return v;
}

// Each record passes through two parallel lists, column names and converted values, before it
// becomes a RecipeRecord. Nothing is committed here: the caller owns the transaction, so the
// counts in `vysledek` are provisional until its commit succeeds.
bool UlozeniReceptuNet(const DatovySoubor& soubor, const QDate& dnes, ImportNet& vysledek, RecipeStore::Writer& zapis,
                       PrubehNet* prubeh)
{
    const PoleImportu& pole = soubor.zaznamy;
    // Names and fields are matched by position, so the list has to fit the file's layout; the
    // index of its last field tells the older layout from the newer one.
    const QStringList nazvy = NazvyPoliMVD(soubor.posledniPole == kPocetPoliMVDStarych - 1 ? kPocetPoliMVDStarych
                                                                                           : kPocetPoliMVD - 1);
    // The import's text rules, once for each recipe.
    const PravidlaTextu pravidla = PravidlaTextu::zNastaveni();
    const bool duplicitni = SettingOn(Setting::ImportDuplicitniRecepty);
    const QString den = dnesniDen(dnes);
    bool ulozeno = false;
    for (int r = 0; r < pole.pocetZaznamu(); ++r) {
        if (prubeh)
            prubeh->polozka(r + 1, pole.pocetZaznamu());
        QStringList sloupce;
        QVariantList hodnoty;
        QString nazevReceptu, postup, obrazek, id;
        for (int j = 0; j <= soubor.posledniPole && j < pole.pocetPoli(); ++j) {
            // value() gives an empty text beyond the end of the list, so a field without a column
            // name is skipped just like one named "NO".
            const QString jmeno = nazvy.value(j);
            if (jmeno.isEmpty() || jmeno == QLatin1String("NO"))
                continue;
            const QString hodnota = pole(j, r);
            const QString klic = jmeno.toLower();
            qint64 cislo = 0;
            QVariant v;
            if (klic == QLatin1String("kategorie")) {
                // RozborMVD has already moved the older numbering to the current one.
                if (celeCislo(hodnota, &cislo)) {
                    v = cislo;
                } else {
                    // A category that is no number is looked up by its text. An empty or invalid
                    // answer puts the recipe into category 17, so the column always gets a number.
                    const QVariant k = NazevKategorie(QVariant(hodnota));
                    v = k.isValid() && !k.toString().isEmpty() ? QVariant(k.toLongLong()) : QVariant(qint64(17));
                }
            } else if (klic == QLatin1String("suroviny")) {
                v = textNeboNull(pravidla.suroviny(hodnota));
            } else if (klic == QLatin1String("postup")) {
                // Kept besides the column value because the duplicate test below needs the
                // procedure as the text rules leave it, not as the file wrote it.
                postup = pravidla.postup(hodnota);
                v = textNeboNull(postup);
            } else if (klic == QLatin1String("nazev")) {
                nazevReceptu = pravidla.nazev(hodnota);
                v = textNeboNull(nazevReceptu);
            } else if (klic == QLatin1String("autor") || klic == QLatin1String("poznamka")) {
                v = textNeboNull(pravidla.text(hodnota));
            } else if (klic == QLatin1String("id") || klic == QLatin1String("obrazek")) {
                // The key and the picture name bypass the text rules, which could alter them. Only
                // the copy used to find the picture file is trimmed.
                v = textNeboNull(hodnota);
                if (klic == QLatin1String("id"))
                    id = hodnota;
                else
                    obrazek = hodnota.trimmed();
            } else if (klic == QLatin1String("vyzkouseno")) {
                // Only the exact text "1" counts as tried; "01" or an empty text gives 0.
                v = qint64(hodnota == QLatin1String("1") ? 1 : 0);
            } else if (klic == QLatin1String("odeslano") || klic == QLatin1String("puvod")) {
                // The file's own values are disregarded: both columns are 1 in every imported
                // recipe.
                v = qint64(1);
            } else {
                // The remaining columns are whole numbers, and an unreadable one becomes 0. The
                // two scales accept 0 to 3; a value outside is not clamped, so a rating of 5 is
                // stored as 0, not 3.
                const bool stupnice = klic == QLatin1String("hodnoceni") || klic == QLatin1String("narocnost");
                if (!celeCislo(hodnota, &cislo) || (stupnice && (cislo < 0 || cislo > 3)))
                    cislo = 0;
                v = cislo;
            }
            sloupce << jmeno;
            hodnoty << v;
        }
        // With the setting on, duplicates are left out, not imported. The test precedes the one
        // for a missing ID, so a duplicate without an ID counts in SO and not in SD.
        if (duplicitni && ExistujeRecept(nazevReceptu, postup, QString())) {
            ++vysledek.SO;
            continue;
        }
        if (sloupce.isEmpty())
            continue;
        // A recipe needs its key; the database would take an empty one as NULL.
        if (id.isEmpty()) {
            ++vysledek.SD;
            continue;
        }
        RecipeRecord recept;
        bool platny = true;
        for (qsizetype i = 0; i < sloupce.size() && platny; ++i)
            platny = recept.set(sloupce.at(i), hodnoty.at(i)); // a value its column refuses, as the database would
        if (!platny) {
            ++vysledek.SD;
            continue;
        }
        // Assigned after the file's columns, so the import day and the mark of this run hold
        // whatever the file brought.
        recept.datum = den.toLongLong();
        recept.aktualNet = true;
        // The picture is in place before the file's commit; one already in Pictures (in any letter
        // case) stays, one the package lacks is named by no recipe.
        RecipePicture picture;
        if (!obrazek.isEmpty()) {
            const QString nazev = NazevSouboruObrazku(obrazek);
            const QString zdroj = NalezeniSouboru(CestaTmpZip(), nazev);
            // When the search finds nothing, the source is the plain path in TmpZip where the
            // picture would have been; the writer then deals with the absent file.
            picture = RecipePicture::copied(zdroj.isEmpty() ? CestaTmpZip() + QLatin1Char('/') + nazev : zdroj, true);
            recept.obrazek = nazev;
        }
        // A refused or failed record does not end the loop. The caller asks zapis.ok() before
        // committing, so a broken transaction is noticed there.
        switch (zapis.insert(recept, picture)) {
        case RecipeStore::Result::Stored:
            ++vysledek.SI;
            ulozeno = true;
            break;
        case RecipeStore::Result::Refused:
            ++vysledek.SD;
            break;
        case RecipeStore::Result::Failed:
            ++vysledek.SJ;
            break;
        }
    }
    return ulozeno;
}

// Each data file has its own transaction, so a file that fails takes only its own recipes with it
// and the loop goes on to the next.
ImportNet ImportReceptuNet(const QDate& dnes, PrubehNet* prubeh)
{
    PrubehNet zadny;
    PrubehNet& p = prubeh ? *prubeh : zadny;
    ImportNet v;
    p.titulek(TextLokalizace(QStringLiteral("IM023")) + QStringLiteral("..."));
    // Pictures are put in place while the records are being stored, so the folder has to exist
    // beforehand; mkpath accepts one that is already there.
    QDir().mkpath(ProgramPath(QStringLiteral("Pictures")));
    const QStringList soubory = souboryVeSlozce(CestaTmpZip(), QStringLiteral(".mvd"));
    const int pocet = int(soubory.size());
    p.celkem(0, pocet);
    bool znackaZrusena = false;
    bool chybaOznamena = false;
    for (int i = 0; i < pocet; ++i) {
        const QString& nazev = soubory[i];
        p.polozka(0, 0);
        p.soubor(nazev);
        p.celkem(i + 1, pocet);
        const DatovySoubor soubor = NacteniMVD(CestaTmpZip() + QLatin1Char('/') + nazev);
        if (soubor.stav == DatovySoubor::Odmitnut) {
            // SV counts files, unlike the other counts, which are recipes. No NetRecept row is
            // written, so the package stays on offer.
            ++v.SV;
            continue;
        }
        if (soubor.stav != DatovySoubor::Nacten)
            continue; // the reader has said why
        RecipeStore::Writer zapis;
        if (!zapis.ok()) {
            // No record has been tried yet, so the whole file counts as not stored.
            v.SJ += soubor.pocetZaznamu();
            continue;
        }
        // Only the recipes of this run carry the mark of the last download.
        if (!znackaZrusena)
            zapis.setAll(RecipeStore::Flag::AktualNet, false);
        // Counted apart from the total, because the meaning of these numbers depends on whether
        // the commit succeeds.
        ImportNet souboru;
        UlozeniReceptuNet(soubor, dnes, souboru, zapis, &p);
        // The data file's name leads back to its package: 20240115.mvd becomes 20240115.mvf.
        // NoveBalicky compares the recorded name exactly with the name in the package list.
        const QString nazevBalicku = nazev.left(nazev.size() - 4) + QStringLiteral(".mvf");
        // Runs while the writer's transaction is open, so the row stands or falls with the
        // recipes. It is written even when every recipe was a duplicate; otherwise the same
        // package would be offered again.
        const QVariant zaznam = ProvedeniSQLHodnot(QStringLiteral("INSERT INTO NetRecept (NameR,DatumR) VALUES (?,?)"),
                                                   {nazevBalicku, Region::formatDate(dnes)});
        // The type is tested first because toBool() alone would also turn many non-empty texts
        // into true.
        const bool zapsano = zaznam.typeId() == QMetaType::Bool && zaznam.toBool();
        if (zapsano && zapis.ok() && zapis.commit()) {
            // Set only after a commit: a rollback brings the earlier marks back, so the next file
            // has to clear them again.
            znackaZrusena = true;
            v.SI += souboru.SI;
            v.SO += souboru.SO;
            v.SD += souboru.SD;
            v.SJ += souboru.SJ;
            v.zaznamenane << nazevBalicku;
        } else {
            // The store has taken the file's pictures back. Told once: a full disk fails every
            // later file too.
            if (!zapis.transaction().vPoradku() && !chybaOznamena) {
                zapis.transaction().oznamitSelhani(TextLokalizace(QStringLiteral("IM023")));
                chybaOznamena = true;
            }
            // Nothing of the file stays: its recipes count as not stored.
            v.SJ += souboru.SI + souboru.SJ;
            // These recipes would have stayed out even with a commit, so their counts keep their
            // meaning. A file with SI 5, SJ 1 and SO 2 adds 6 to SJ and 2 to SO.
            v.SO += souboru.SO;
            v.SD += souboru.SD;
        }
    }
    p.celkem(0, 0);
    p.polozka(0, 0);
    p.soubor(QString());
    return v;
}

VysledekNet TextVysledkuNet(const ImportNet& import, const QStringList& nestazene, const QStringList& poskozene)
{
    VysledekNet v;
    // Success means at least one stored recipe, so a run that met only duplicates gets the other
    // text and picture.
    v.uspech = import.SI >= 1;
    if (v.uspech)
        v.text = TextLokalizace(QStringLiteral("IM025")) + QStringLiteral(".\r\n") + TextLokalizace(QStringLiteral("IM026"))
                 + QStringLiteral(": ") + QString::number(import.SI) + QLatin1Char('.');
    else
        v.text = TextLokalizace(QStringLiteral("IM027")) + QLatin1Char('.');
    // The order here is the order of the lines, and a zero count gives none: SO 2, SD 0, SJ 1 and
    // SV 0 add two lines.
    const std::pair<int, QString> radky[] = {
        {import.SO, TextLokalizace(QStringLiteral("IM028"))},
        {import.SD, TextLokalizace(QStringLiteral("IM030"))},
        {import.SJ, TextLokalizace(QStringLiteral("IM029"))},
        {import.SV, TextLokalizace(QStringLiteral("IM035"))},
    };
    for (const auto& [pocet, text] : radky)
        if (pocet > 0)
            v.text += QStringLiteral("\r\n") + text + QStringLiteral(": ") + QString::number(pocet) + QLatin1Char('.');
    if (!nestazene.isEmpty())
        v.text += QStringLiteral("\r\n") + TextLokalizace(QStringLiteral("NX002")) + QStringLiteral(": ")
                  + nestazene.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (!poskozene.isEmpty())
        v.text += QStringLiteral("\r\n") + TextLokalizace(QStringLiteral("NX003")) + QStringLiteral(": ")
                  + poskozene.join(QStringLiteral(", ")) + QLatin1Char('.');
    return v;
}

VysledekNet ImportStazenychBalicku(const QDate& dnes, const QStringList& nestazene, PrubehNet* prubeh)
{
    const RozbaleniNet rozbaleni = UnzipRecepty(prubeh);
    ImportNet import;
    // Without a data file the counts stay zero, which gives the text for nothing imported, and the
    // marks of the previous download are left as they were.
    if (rozbaleni.nalezeno)
        import = ImportReceptuNet(dnes, prubeh);
    VycisteniTmpZip(); // the unpacked packages are needed no more
    return TextVysledkuNet(import, nestazene, rozbaleni.poskozene);
}
