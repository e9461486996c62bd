#include "recipes/RecipeSave.h"

#include "core/BoundSql.h"
#include "core/Categories.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/FileUtils.h"
#include "core/Ingredients.h"
#include "core/Language.h"
#include "core/Pictures.h"
#include "core/ProgramFolder.h"
#include "core/RecipeRecords.h"
#include "core/Region.h"
#include "core/Settings.h"
#include "core/SqlConnection.h"
#include "core/TextUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// A free text as an SQL literal, NULL when empty. Quoted as it stands: a text that reads
// "True" or "False" is a name or a note, not a Yes/No value.
QString textSQL(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("NULL") : LiteralSQL(text);
}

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
    return TextLokalizace(QStringLiteral("11402")) + QStringLiteral(" '") + TextLokalizace(p.klic) + QStringLiteral("' ")
           + TextLokalizace(number ? QStringLiteral("11403") : QStringLiteral("11423")).toLower() + QLatin1Char('.');
}
}

NastaveniEditace NastaveniEditace::zKonfigurace()
{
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
    const QString sql = QStringLiteral("SELECT ID,Puvod,Kategorie,Nazev,CasovaNarocnost,Hodnoceni,Narocnost,Autor,"
                                       "Obrazek,PocetOsob,Vyzkouseno,Poznamka,Neprepocitavat,Oblibeny,Datum"
                                       ",Postup,Suroviny FROM Recepty WHERE ID=")
                        + LiteralSQL(id) + QLatin1Char(';');
    if (!OtevreniVysledku(sql))
        return false;
    const ResultSet& rs = VysledekDotazu();
    if (rs.eof())
        return false;
    UlozenyRecept& r = *recept;
    r.id = rs.text(0);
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
    if (file.isEmpty() || file == QLatin1String(".") || file == QLatin1String(".."))
        return QString();
    const QDir folder(picturesFolder());
    if (QFileInfo(folder.filePath(file)).isFile())
        return folder.filePath(file);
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
    const QString folder = QDir::cleanPath(picturesFolder()) + QLatin1Char('/');
    const QString p = QDir::cleanPath(QDir::fromNativeSeparators(path));
    return p.startsWith(folder, Qt::CaseInsensitive);
}

QSizeF VelikostZobrazeni(const QSizeF& natural, const QSizeF& frame)
{
    const double w = natural.width();
    const double h = natural.height();
    if (w <= frame.width() + 1.0 && h <= frame.height() + 1.0)
        return natural;
    if (w <= 0.0 || h <= 0.0)
        return QSizeF(0.0, 0.0);
    if (w / h > frame.width() / frame.height() && w > h)
        return QSizeF(frame.width(), h / (w / frame.width()));
    return QSizeF(w / (h / frame.height()), frame.height());
}

bool ZruseniOdkazuNaObrazek(const QString& id)
{
    const QVariant r = ProvedeniSQL(QStringLiteral("UPDATE Recepty SET Obrazek = NULL WHERE ID=") + LiteralSQL(id));
    return r.typeId() == QMetaType::Bool && r.toBool();
}

bool ZapisOblibeneho(const QString& id, bool oblibeny)
{
    const QVariant r = ProvedeniSQL(QStringLiteral("UPDATE Recepty SET Oblibeny = ") + QString::number(BoolNaCislo(oblibeny))
                                    + QStringLiteral(" WHERE ID = ") + LiteralSQL(id));
    return r.typeId() == QMetaType::Bool && r.toBool();
}

// ---- validation ----

QStringList PoradiKontroly()
{
    return {QStringLiteral("FTDatum"),     QStringLiteral("FTPoznamka"),        QStringLiteral("FTPocetOsob"),
            QStringLiteral("FTObrazek"),   QStringLiteral("FTSuroviny"),        QStringLiteral("FTPostup"),
            QStringLiteral("FTNarocnost"), QStringLiteral("FTPuvod"),           QStringLiteral("FTAutor"),
            QStringLiteral("FTKategorie"), QStringLiteral("FTCasovaNarocnost"), QStringLiteral("FTNazev")};
}

bool JeDatum(const QString& text, QDate* date)
{
    QDateTime dt;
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
    h.kategorie = NazevKategorie(QVariant(f.kategorie)).toLongLong();
    JeCeleCislo(f.casovaNarocnost, &h.casovaNarocnost);
    JeCeleCislo(f.pocetOsob, &h.pocetOsob);
    h.narocnost = qBound(0, f.narocnost, 3);
    h.puvod = NazevPuvodu(QVariant(f.puvod)).toInt();
    h.hodnoceni = (f.hodnoceni >= 0 && f.hodnoceni <= 3) ? f.hodnoceni : 0;
    return h;
}

QString HodnotaObrazku(const FormularReceptu& f, const QString& id)
{
    if (f.obrazek.trimmed().isEmpty())
        return QString();
    if (!f.zmenaObrazku && !f.ulozenyObrazek.isEmpty())
        return f.ulozenyObrazek;
    return NazevObrazkuReceptu(id);
}

QString PrikazUlozeni(const HodnotyReceptu& h, const FormularReceptu& f, const QString& id, bool novy)
{
    const QString obrazek = textSQL(HodnotaObrazku(f, id));
    if (!novy) {
        return QStringLiteral("UPDATE Recepty SET Nazev = ") + LiteralSQL(h.nazev) + QStringLiteral(", Kategorie = ")
               + QString::number(h.kategorie) + QStringLiteral(", CasovaNarocnost = ") + QString::number(h.casovaNarocnost)
               + QStringLiteral(", Narocnost = ") + QString::number(h.narocnost) + QStringLiteral(", Autor = ")
               + textSQL(h.autor) + QStringLiteral(", Puvod = ") + QString::number(h.puvod)
               + QStringLiteral(", Hodnoceni = ") + QString::number(h.hodnoceni) + QStringLiteral(", Suroviny = ")
               + textSQL(h.suroviny) + QStringLiteral(", Postup = ") + textSQL(h.postup) + QStringLiteral(", Obrazek = ")
               + obrazek + QStringLiteral(", PocetOsob = ") + QString::number(h.pocetOsob)
               + QStringLiteral(", Vyzkouseno = ") + QString::number(BoolNaCislo(f.vyzkouseno))
               + QStringLiteral(", Poznamka = ") + textSQL(h.poznamka) + QStringLiteral(", Neprepocitavat = ")
               + QString::number(BoolNaCisloOpacne(f.prepocitavat)) + QStringLiteral(", Datum = ") + QString::number(h.datum)
               + QStringLiteral(" WHERE ID = ") + LiteralSQL(id);
    }
    const QStringList values = {
        LiteralSQL(id),
        LiteralSQL(h.nazev),
        QString::number(h.kategorie),
        QString::number(h.casovaNarocnost),
        QString::number(h.narocnost),
        textSQL(h.autor),
        QString::number(h.puvod),
        QString::number(h.hodnoceni),
        textSQL(h.suroviny),
        textSQL(h.postup),
        obrazek,
        QString::number(h.pocetOsob),
        QString::number(BoolNaCislo(f.vyzkouseno)),
        textSQL(h.poznamka),
        QString::number(BoolNaCisloOpacne(f.prepocitavat)),
        QString::number(BoolNaCislo(f.oblibeny)),
        QString::number(h.datum),
    };
    return QStringLiteral("INSERT INTO Recepty (ID, Nazev, Kategorie, CasovaNarocnost, Narocnost, Autor, Puvod, "
                          "Hodnoceni, Suroviny, Postup, Obrazek, PocetOsob, Vyzkouseno, Poznamka, Neprepocitavat, "
                          "Oblibeny, Datum) VALUES (")
           + values.join(QLatin1Char(',')) + QLatin1Char(')');
}

namespace {
// Writes the picture as <ID>.jpg; other files whose names differ from it only in letter case go,
// so that the lookup that ignores case finds this one.
void writePicture(const QImage& picture, const QString& name)
{
    const QString folder = picturesFolder();
    VytvoreniSlozky(folder);
    const QString path = QDir(folder).filePath(name);
    if (!UlozeniJPG(picture, path))
        return;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry != name && entry.compare(name, Qt::CaseInsensitive) == 0)
            QFile::remove(QDir(folder).filePath(entry));
}
}

VysledekUlozeni UlozeniReceptu(FormularReceptu& f, const QImage& obrazek, const NastaveniEditace& nastaveni)
{
    VysledekUlozeni result;
    DoplneniVychozichHodnot(f);
    const HodnotyReceptu h = UpravaHodnot(f, nastaveni);
    f.nazev = h.nazev;

    if (nastaveni.duplicitniRecepty && ExistujeRecept(h.nazev, h.postup, f.id)) {
        const QString question = TextLokalizace(QStringLiteral("11405")) + QStringLiteral(" '") + h.nazev
                                 + QStringLiteral("' ") + TextLokalizace(QStringLiteral("11406")).toLower()
                                 + QStringLiteral(".\n") + TextLokalizace(QStringLiteral("11409")) + QLatin1Char('?');
        if (Dialogs::message(question, Msg::Exclamation | Msg::YesNo, TextLokalizace(QStringLiteral("11407"))) != Msg::Yes) {
            result.stav = StavUlozeni::Zruseno;
            return result;
        }
    }

    const bool novy = f.id.isEmpty();
    const QString id = novy ? NoveID() : f.id;
    // The write's own failure (a full disk) is told once, in the user's words, by the transaction.
    TransakceSQL transakce;
    const QString answer = VariantText(ProvedeniSQL(PrikazUlozeni(h, f, id, novy)));
    if (answer != QLatin1String("True") || !transakce.potvrdit()) {
        if (!transakce.vPoradku())
            transakce.oznamitSelhani(TextLokalizace(QStringLiteral("11340")));
        else if (answer != QLatin1String("False")) // "False" was told where it failed
            Dialogs::message(TextLokalizace(QStringLiteral("11340")) + QStringLiteral(": ") + answer, Msg::Critical,
                             TextLokalizace(QStringLiteral("11400")));
        result.stav = StavUlozeni::Selhalo;
        return result;
    }

    const QString pictureName = HodnotaObrazku(f, id);
    if (!obrazek.isNull() && f.zmenaObrazku && !pictureName.isEmpty())
        writePicture(obrazek, pictureName);

    result.stav = StavUlozeni::Ulozeno;
    result.id = id;
    return result;
}
