/*
 * Reads a recipe from the database, checks what the form holds and writes it back, with helpers
 * for picture files and single columns. The form's values should pass Validace first, because the
 * save does not look at whether its numbers could be read. UlozeniReceptu then fills in defaults,
 * tidies the texts, asks about duplicates, builds the record and commits it together with its
 * picture. Loading works through the shared query result, which is opened and copied out in one
 * go.
 */
#include "recipes/RecipeSave.h"

#include "core/BoundSql.h"
#include "core/Categories.h"
#include "core/Database.h"
#include "core/DatabaseDamage.h"
#include "core/Dialogs.h"
#include "core/FileUtils.h"
#include "core/Ingredients.h"
#include "core/Language.h"
#include "core/Pictures.h"
#include "core/ProgramFolder.h"
#include "core/RecipeIds.h"
#include "core/RecipeRecords.h"
#include "core/RecipeStore.h"
#include "core/Region.h"
#include "core/Settings.h"
#include "core/SqlConnection.h"
#include "core/TextUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
QString picturesFolder()
{
    return ProgramPath(QStringLiteral("Pictures"));
}

QString ruleMessage(const KontrolaPole& p)
{
    return TextLokalizace(QStringLiteral("11401")) + QStringLiteral(": ") + TextLokalizace(p.klic) + QLatin1Char('.');
}

QString formatMessage(const KontrolaPole& p, bool number)
{
    // The field's name stands in quotes in mid-sentence, so the ending is put in lower case; 11403
    // is used for numbers and 11423 for dates.
    return TextLokalizace(QStringLiteral("11402")) + QStringLiteral(" '") + TextLokalizace(p.klic) + QStringLiteral("' ")
           + TextLokalizace(number ? QStringLiteral("11403") : QStringLiteral("11423")).toLower() + QLatin1Char('.');
}
}

NastaveniEditace NastaveniEditace::zKonfigurace()
{
    // The switches are gathered once and passed along, so one save works with the same settings
    // from start to end.
    NastaveniEditace n;
    n.upravaFormatuSurovin = SettingOn(Setting::EditaceUpravaFormatuSurovin);
    n.konverzeZlomku = SettingOn(Setting::EditaceKonverzeZlomku);
    n.prevodNaMale = SettingOn(Setting::EditacePrevodNaMale);
    n.duplicitniRecepty = SettingOn(Setting::EditaceDuplicitniRecepty);
    return n;
}

// ---- loading ----

bool NacteniUlozenehoReceptu(const QString& id, UlozenyRecept* recept)
{
    // The order of the columns fixes the numbers 0 to 14 used below; a column put in between
    // shifts all that follow. Postup and Suroviny are read by name.
    const QString sql = QStringLiteral("SELECT ID,Puvod,Kategorie,Nazev,CasovaNarocnost,Hodnoceni,Narocnost,Autor,"
                                       "Obrazek,PocetOsob,Vyzkouseno,Poznamka,Neprepocitavat,Oblibeny,Datum"
                                       ",Postup,Suroviny FROM Recepty WHERE ID=")
                        + LiteralSQL(id) + QLatin1Char(';');
    if (!OtevreniVysledku(sql))
        return false;
    const ResultSet& rs = VysledekDotazu();
    // A missing recipe and a failed query both give false, and the caller's record is then left as
    // it was.
    if (rs.eof())
        return false;
    UlozenyRecept& r = *recept;
    r.id = rs.text(0);
    // Origin, category, time, rating, difficulty, servings and date stay variants, so that an
    // empty column can be told from 0; RecipeForm::fill relies on this.
    r.puvod = rs.field(1);
    r.kategorie = rs.field(2);
    r.nazev = rs.text(3);
    r.casovaNarocnost = rs.field(4);
    r.hodnoceni = rs.field(5);
    r.narocnost = rs.field(6);
    r.autor = rs.text(7);
    r.obrazek = rs.text(8);
    r.pocetOsob = rs.field(9);
    r.vyzkouseno = rs.field(10).toBool();
    r.poznamka = rs.text(11);
    r.neprepocitavat = rs.field(12).toBool();
    r.oblibeny = rs.field(13).toBool();
    r.datum = rs.field(14);
    r.postup = rs.text(QStringLiteral("Postup"));
    r.suroviny = rs.text(QStringLiteral("Suroviny"));
    return true;
}

// ---- pictures ----

QString NajitObrazek(const QString& name)
{
    const QString file = NazevSouboruObrazku(name).trimmed();
    // The dots would name a folder, not a picture.
    if (file.isEmpty() || file == QLatin1String(".") || file == QLatin1String(".."))
        return QString();
    const QDir folder(picturesFolder());
    if (QFileInfo(folder.filePath(file)).isFile())
        return folder.filePath(file);
    // Where the file system tells upper case from lower, Photo.JPG is still found for a stored
    // photo.jpg. The exact name was tried first, so it wins when both exist.
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.compare(file, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    return QString();
}

QString NazevObrazkuReceptu(const QString& id)
{
    return NazevSouboruObrazku(id + QStringLiteral(".jpg"));
}

bool JeVeSlozceObrazku(const QString& path)
{
    // The closing slash keeps a neighbour such as Pictures2 from counting as this folder. Cleaning
    // the path resolves its dots, so Pictures/../x.jpg is seen to lie outside.
    const QString folder = QDir::cleanPath(picturesFolder()) + QLatin1Char('/');
    const QString p = QDir::cleanPath(QDir::fromNativeSeparators(path));
    return p.startsWith(folder, Qt::CaseInsensitive);
}

QSizeF VelikostZobrazeni(const QSizeF& natural, const QSizeF& frame)
{
    const double w = natural.width();
    const double h = natural.height();
    // A picture up to one unit over the frame keeps its own size: 321 x 233 is not scaled for a
    // frame of 320 x 232. Smaller pictures are never enlarged.
    if (w <= frame.width() + 1.0 && h <= frame.height() + 1.0)
        return natural;
    // Guards the divisions below when one side is too long and the other is zero.
    if (w <= 0.0 || h <= 0.0)
        return QSizeF(0.0, 0.0);
    // A picture wider in proportion than the frame is fitted by width: 800 x 400 in 320 x 232
    // becomes 320 x 160. Others are fitted by height, so 640 x 480 becomes about 309 x 232.
    if (w / h > frame.width() / frame.height() && w > h)
        return QSizeF(frame.width(), h / (w / frame.width()));
    return QSizeF(w / (h / frame.height()), frame.height());
}

namespace {
// One column at once; a failure of the file is told in the common error box.
bool setColumn(const QString& id, RecipeStore::Flag flag, bool value)
{
    SqlFailure failure;
    const RecipeStore::Result r = RecipeStore::Set(id, flag, value, &failure);
    // Only a failure is told to the user; another result that is not Stored just gives false.
    if (r == RecipeStore::Result::Failed)
        DatabaseDamage::ReportFailure(failure);
    return r == RecipeStore::Result::Stored;
}
}

bool ZruseniOdkazuNaObrazek(const QString& id)
{
    return setColumn(id, RecipeStore::Flag::Obrazek, false);
}

bool ZapisOblibeneho(const QString& id, bool oblibeny)
{
    return setColumn(id, RecipeStore::Flag::Oblibeny, oblibeny);
}

// ---- validation ----

QStringList PoradiKontroly()
{
    // Validace stops at the first fault, so this order decides which field is told first: with
    // both the date and the name empty, it is the date.
    return {QStringLiteral("FTDatum"),     QStringLiteral("FTPoznamka"),        QStringLiteral("FTPocetOsob"),
            QStringLiteral("FTObrazek"),   QStringLiteral("FTSuroviny"),        QStringLiteral("FTPostup"),
            QStringLiteral("FTNarocnost"), QStringLiteral("FTPuvod"),           QStringLiteral("FTAutor"),
            QStringLiteral("FTKategorie"), QStringLiteral("FTCasovaNarocnost"), QStringLiteral("FTNazev")};
}

bool JeDatum(const QString& text, QDate* date)
{
    QDateTime dt;
    // On a bad date the caller's variable keeps its value; a null pointer asks for the check
    // alone.
    if (!Region::parseDate(text.trimmed(), &dt) || !dt.date().isValid())
        return false;
    if (date)
        *date = dt.date();
    return true;
}

QString ZpravaNeplatnehoData()
{
    return TextLokalizace(QStringLiteral("11402")) + QStringLiteral(" '") + TextLokalizace(QStringLiteral("91449"))
           + QStringLiteral("' ") + TextLokalizace(QStringLiteral("11423")).toLower() + QLatin1Char('!');
}

QString TitulekNeplatnehoData()
{
    return TextLokalizace(QStringLiteral("11410"));
}

// Gives the position of the first faulty field in the list along with the message, so the caller
// can find its control. When all pass, the result is a default one.
ChybaValidace Validace(const QVector<KontrolaPole>& pole, bool obrazek)
{
    const QString title = TextLokalizace(QStringLiteral("11400"));
    for (int i = 0; i < pole.size(); ++i) {
        const KontrolaPole& p = pole.at(i);
        const QString rule = p.pravidlo.toUpper();
        bool failed = false;
        if (rule == QLatin1String("1"))
            failed = p.text.trimmed().isEmpty(); // blanks alone would be stored as an empty text
        else if (rule == QLatin1String("S"))
            failed = !p.vybrano || p.text.startsWith(QLatin1String("=="));
        else if (rule == QLatin1String("E"))
            failed = obrazek && p.text.trimmed().isEmpty();
        if (failed)
            return {i, ruleMessage(p), title};
        // The format is checked only in a text that is there. An empty time with rule "0" and
        // format "0" passes, while "abc" in the same box fails.
        if (p.seznam || p.text.isEmpty())
            continue;
        if (p.format == QLatin1String("0") && !JeCeleCislo(p.text))
            return {i, formatMessage(p, true), title};
        if (p.format == QLatin1String("dd.MM.yyyy") && !JeDatum(p.text))
            return {i, formatMessage(p, false), title};
    }
    return {};
}

// ---- saving ----

void DoplneniVychozichHodnot(FormularReceptu& f)
{
    // Changes the form's own values, so the caller sees the defaults afterwards. An empty origin
    // becomes the name of origin 0, which UpravaHodnot turns back into the number.
    if (f.puvod.isEmpty())
        f.puvod = NazevPuvodu(QVariant(0)).toString();
    if (f.casovaNarocnost.isEmpty())
        f.casovaNarocnost = QStringLiteral("0");
}

HodnotyReceptu UpravaHodnot(const FormularReceptu& f, const NastaveniEditace& n)
{
    HodnotyReceptu h;
    h.autor = UpravaTextu(f.autor);
    h.suroviny = UpravaTextu(f.suroviny);
    // The ingredients go through up to three steps, each working on the result of the one before:
    // tidying the text, then the line format, then the fractions. The method text skips the format
    // step.
    if (n.upravaFormatuSurovin)
        h.suroviny = UpravaSurovin(h.suroviny);
    if (n.konverzeZlomku)
        h.suroviny = PrevodZlomku(h.suroviny);
    h.postup = UpravaTextu(f.postup);
    if (n.konverzeZlomku)
        h.postup = PrevodZlomku(h.postup);
    h.poznamka = UpravaTextu(f.poznamka);
    QDate date;
    if (JeDatum(f.datum, &date))
        h.datum = static_cast<qint64>(Region::dayNumber(date));
    h.nazev = UpravaTextu(f.nazev);
    if (n.prevodNaMale)
        h.nazev = UpravaVelkychPismen(h.nazev);
    // NazevKategorie works both ways: here it turns the name into the number, while the form uses
    // it to get the name.
    h.kategorie = NazevKategorie(QVariant(f.kategorie)).toLongLong();
    JeCeleCislo(f.casovaNarocnost, &h.casovaNarocnost);
    JeCeleCislo(f.pocetOsob, &h.pocetOsob);
    // An index outside the list is moved to the nearest end, so -1 becomes 0 and 7 becomes 3. A
    // rating out of range is dropped to 0 instead.
    h.narocnost = qBound(0, f.narocnost, 3);
    h.puvod = NazevPuvodu(QVariant(f.puvod)).toInt();
    h.hodnoceni = (f.hodnoceni >= 0 && f.hodnoceni <= 3) ? f.hodnoceni : 0;
    return h;
}

QString HodnotaObrazku(const FormularReceptu& f, const QString& id)
{
    // Three cases: an empty name means no picture, an unchanged picture keeps its stored file
    // name, and a new or changed one is named after the recipe's ID.
    if (f.obrazek.trimmed().isEmpty())
        return QString();
    if (!f.zmenaObrazku && !f.ulozenyObrazek.isEmpty())
        return f.ulozenyObrazek;
    return NazevObrazkuReceptu(id);
}

RecipeRecord ZaznamUlozeni(const HodnotyReceptu& h, const FormularReceptu& f, const QString& id)
{
    RecipeRecord r;
    // Texts and numbers come from the tidied values, the check boxes and the favourite mark
    // straight from the form.
    r.id = id;
    r.nazev = h.nazev;
    r.kategorie = h.kategorie;
    r.casovaNarocnost = h.casovaNarocnost;
    r.narocnost = h.narocnost;
    r.autor = h.autor;
    r.puvod = h.puvod;
    r.hodnoceni = h.hodnoceni;
    r.suroviny = h.suroviny;
    r.postup = h.postup;
    r.obrazek = HodnotaObrazku(f, id);
    r.pocetOsob = h.pocetOsob;
    r.vyzkouseno = f.vyzkouseno;
    r.poznamka = h.poznamka;
    r.neprepocitavat = !f.prepocitavat;
    r.oblibeny = f.oblibeny;
    r.datum = h.datum;
    return r;
}

VysledekUlozeni UlozeniReceptu(FormularReceptu& f, const QImage& obrazek, const NastaveniEditace& nastaveni)
{
    VysledekUlozeni result;
    DoplneniVychozichHodnot(f);
    const HodnotyReceptu h = UpravaHodnot(f, nastaveni);
    // The tidied name goes back to the form's data even if the user then cancels.
    f.nazev = h.nazev;

    // The question uses the tidied name and method, as these are what would be stored.
    if (nastaveni.duplicitniRecepty && ExistujeRecept(h.nazev, h.postup, f.id)) {
        const QString question = TextLokalizace(QStringLiteral("11405")) + QStringLiteral(" '") + h.nazev
                                 + QStringLiteral("' ") + TextLokalizace(QStringLiteral("11406")).toLower()
                                 + QStringLiteral(".\n") + TextLokalizace(QStringLiteral("11409")) + QLatin1Char('?');
        // Any answer but Yes ends the save before an ID is made or anything is written.
        if (Dialogs::message(question, Msg::Exclamation | Msg::YesNo, TextLokalizace(QStringLiteral("11407"))) != Msg::Yes) {
            result.stav = StavUlozeni::Zruseno;
            return result;
        }
    }

    const bool novy = f.id.isEmpty();
    const QString id = novy ? NoveID() : f.id;
    RecipeRecord zaznam = ZaznamUlozeni(h, f, id);
    // The picture goes in with the recipe: in place before the commit, taken back when it fails.
    const RecipePicture picture = !obrazek.isNull() && f.zmenaObrazku && !zaznam.obrazek.isEmpty()
                                      ? RecipePicture::written(obrazek)
                                      : RecipePicture();
    // The write's own failure (a full disk) is told once, in the user's words.
    RecipeStore::Writer zapis;
    const RecipeStore::Result r = novy ? zapis.insert(zaznam, picture) : zapis.update(zaznam, picture);
    // A write that was not stored skips the commit. If the commit itself fails, r is still Stored,
    // so the message comes from the transaction; the number of the refusal is shown only for
    // Refused.
    if (r != RecipeStore::Result::Stored || !zapis.commit()) {
        if (r == RecipeStore::Result::Refused)
            Dialogs::message(TextLokalizace(QStringLiteral("11340")) + QStringLiteral(": ") + QString::number(kSqlRefused),
                             Msg::Critical, TextLokalizace(QStringLiteral("11400")));
        else
            zapis.transaction().oznamitSelhani(TextLokalizace(QStringLiteral("11340")));
        result.stav = StavUlozeni::Selhalo;
        return result;
    }

    result.stav = StavUlozeni::Ulozeno;
    // The caller learns a new recipe's ID from here, as the form's own ID is left empty.
    result.id = id;
    return result;
}
