#include "imports/ImportSaving.h"

#include "core/AppConfig.h"
#include "core/BoundSql.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/FaultText.h"
#include "core/Ingredients.h"
#include "core/Language.h"
#include "core/ProgramFolder.h"
#include "core/RecipeIds.h"
#include "core/RecipeRecords.h"
#include "core/RecipeStore.h"
#include "core/Region.h"
#include "core/Settings.h"
#include "core/TextUtils.h"
#include "core/ExchangeFiles.h"
#include "imports/PrikazSQL.h"
#include "imports/ImportCategories.h"
#include "archives/Packages.h"
#include "imports/RecipeMapping.h"
#include "imports/RecipeFileImport.h"
#include "imports/IndexDuplicit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>
#include <QtConcurrent/QtConcurrentMap>
#include <optional>

namespace {
const QString kKonecRadku = QStringLiteral("\r\n");
// Records stored at a time (a file's records are read a batch at a time too).
constexpr int kDavka = 2000;
// The category of a record that names none.
constexpr int kKategorieBezNazvu = 17;
// New IDs drawn and looked up together.
constexpr int kDavkaID = 256;

enum class Pravidlo { Kategorie, Suroviny, Nazev, Postup, Text, ID, Obrazek, AnoNe, Stupnice, Cislo, Puvod };

// The origins of RecipeRecords (NazevPuvodu): an imported recipe is never the user's own.
constexpr qint64 kPuvodImport = 1;
constexpr qint64 kPuvodInternet = 2;

struct DefinicePole {
    const char* sloupec;
    Pravidlo pravidlo;
};

// The recipe columns a field of the field order can fill, with the rule its value follows.
constexpr DefinicePole kPole[] = {
    {"Kategorie", Pravidlo::Kategorie},
    {"Suroviny", Pravidlo::Suroviny},
    {"Nazev", Pravidlo::Nazev},
    {"Postup", Pravidlo::Postup},
    {"Autor", Pravidlo::Text},
    {"Poznamka", Pravidlo::Text},
    {"ID", Pravidlo::ID},
    {"Obrazek", Pravidlo::Obrazek},
    {"Vyzkouseno", Pravidlo::AnoNe},
    {"Neprepocitavat", Pravidlo::AnoNe},
    {"Hodnoceni", Pravidlo::Stupnice},
    {"Narocnost", Pravidlo::Stupnice},
    {"PocetOsob", Pravidlo::Cislo},
    {"CasovaNarocnost", Pravidlo::Cislo},
    {"Puvod", Pravidlo::Puvod},
    {"Odeslano", Pravidlo::Cislo},
};

const DefinicePole* najitPole(const QString& nazev)
{
    for (const DefinicePole& p : kPole)
        if (nazev.compare(QLatin1String(p.sloupec), Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

// A whole number from a value that reads as a number (rounded as the database rounds); nothing
// for any other value and for numbers beyond the whole-number columns.
std::optional<qint64> celeCislo(const QString& hodnota)
{
    if (!Region::isNumeric(hodnota))
        return std::nullopt;
    const double d = Region::toNumber(hodnota);
    if (d < -2147483648.0 || d > 2147483647.0)
        return std::nullopt;
    return Region::roundHalfEven(d);
}

struct ImportovanePole {
    int index;                // the field of the records
    const DefinicePole* pole; // nullptr for a name that is no recipe column
    int sloupec = -1;         // the column of RecipeRecord
};

// Whether a field's rule is one of the text rules upravenyText applies.
bool textovePravidlo(const ImportovanePole& p)
{
    return p.pole
           && (p.pole->pravidlo == Pravidlo::Suroviny || p.pole->pravidlo == Pravidlo::Nazev
               || p.pole->pravidlo == Pravidlo::Postup || p.pole->pravidlo == Pravidlo::Text);
}

// The value of a field of a text rule as it is stored. It depends on the value and the rules
// alone, so that many records' values are made at once on other threads. The records of a web
// page or of another cookbook's file hold their values as they are stored already: the rules ran
// on them once when they were mapped.
QString upravenyText(Pravidlo pravidlo, const QString& hodnota, const PravidlaTextu& pravidla, bool hotove)
{
    if (hotove)
        return hodnota;
    switch (pravidlo) {
    case Pravidlo::Suroviny:
        return pravidla.suroviny(hodnota);
    case Pravidlo::Nazev:
        return pravidla.nazev(hodnota);
    case Pravidlo::Postup:
        return pravidla.postup(hodnota);
    default:
        return pravidla.text(hodnota);
    }
}

// A record's values of the text rules (by the index of the imported field, null for the others)
// and its duplicate key, made ahead.
struct Predem {
    QVector<QString> texty;
    IndexDuplicit::Klic klic;
};

// One record's values as they are stored.
struct Hodnoty {
    QVector<QVariant> sloupce;
    QString nazev;
    QString postup;
    QString obrazek; // a package's or a web page's picture to copy
};

class Ukladani {
public:
    Ukladani(const VolbyImportu& volby, DataImportu& data, const VolbyUlozeni& moznosti)
        : m_volby(volby), m_data(data), m_moznosti(moznosti),
          m_vlastniPravidla(moznosti.upravaSurovin, moznosti.konverzeZlomku, moznosti.prevodNaMale),
          m_pravidla(moznosti.pravidla ? *moznosti.pravidla : m_vlastniPravidla),
          m_hotoveTexty(volby.typ() == QLatin1String("WEB") || data.format), m_balicek(volby.typ() == QLatin1String("MVF")),
          m_obrazkyVeSlozce(m_balicek || volby.typ() == QLatin1String("WEB") || data.format),
          m_puvod(volby.typ() == QLatin1String("WEB") ? kPuvodInternet : kPuvodImport)
    {
    }

    VysledekUlozeni spustit();

private:
    bool pripravit(SqlConnection& db);
    bool prazdnyZaznam(int r) const;
    Hodnoty hodnoty(int r, const Predem* predem);
    int kategorie(const QString& hodnota);
    bool ulozitDavku(int& r);
    // The record to store of a record's values; false when a value is none its column takes.
    bool zaznam(const Hodnoty& h, RecipeRecord& r);
    // Commits the open transaction (true when none is open).
    bool potvrdit();
    // The open transaction's records are lost with it, and the rest is not tried.
    void ztratitTransakci();
    // Stores the records `m_data.zaznamy` holds now (the whole import, or one batch of a file
    // read again); after a failure only counts them.
    void ulozitZaznamy();
    void selhani(const SqlFailure& f);
    QString noveID();
    // The text values and keys of the records from `r` on, made on the thread pool a stretch at a
    // time; nullptr when not made.
    const Predem* predem(int r);

    const VolbyImportu& m_volby;
    DataImportu& m_data;
    const VolbyUlozeni m_moznosti;
    const PravidlaTextu m_vlastniPravidla;
    const PravidlaTextu& m_pravidla;
    // The records come mapped onto their records already (a web page's, a recipe file's).
    const bool m_hotoveTexty;
    const bool m_balicek;
    // The records' pictures wait in the work folder (a package's, the web pages' downloaded, a
    // recipe file's).
    const bool m_obrazkyVeSlozce;
    // The origin the records are stored with (a package's own origin when it is not 0).
    const qint64 m_puvod;
    VysledekUlozeni m_vysledek;

    QVector<ImportovanePole> m_pole;
    bool m_neplatne = false; // a name twice or no recipe column: the database refuses the statement
    bool m_maID = false;
    bool m_maKategorii = false;
    bool m_maPuvod = false;
    std::optional<int> m_kategorieVse;
    qint64 m_datum = 0;
    std::unique_ptr<HledaniKategorie> m_hledani;
    std::optional<IndexDuplicit> m_duplicity;
    bool m_chybaOznamena = false;
    bool m_zastaveno = false;

    // The open transaction of the recipe store, with what it stored, undone when it is lost (the
    // store takes its pictures back), and the pictures it could not put in place.
    std::unique_ptr<RecipeStore::Writer> m_transakce;
    QVector<IndexDuplicit::Klic> m_davka;
    int m_chybiObrazku = 0;
    // IDs drawn for the open batch and not yet given.
    QStringList m_noveID;
    qsizetype m_dalsiID = 0;
    // Made ahead for the records from m_predemOd on.
    QVector<Predem> m_predem;
    int m_predemOd = 0;
};

const Predem* Ukladani::predem(int r)
{
    if (r >= m_predemOd && r - m_predemOd < m_predem.size())
        return &m_predem.at(r - m_predemOd);
    const PoleImportu& zaznamy = m_data.zaznamy;
    const int pocet = qMin(kDavka, zaznamy.pocetZaznamu() - r);
    if (pocet < 64)
        return nullptr; // not worth the threads
    m_predemOd = r;
    m_predem.resize(pocet);
    const QVector<ImportovanePole>& pole = m_pole;
    const PravidlaTextu& pravidla = m_pravidla;
    const bool hotove = m_hotoveTexty;
    const bool klice = m_duplicity.has_value();
    Predem* vysledky = m_predem.data();
    struct Dil {
        int od, po;
    };
    QVector<Dil> dily;
    const int dilu = qBound(1, QThread::idealThreadCount(), 8);
    for (int d = 0; d < dilu; ++d)
        dily.append({pocet * d / dilu, pocet * (d + 1) / dilu});
    QtConcurrent::blockingMap(dily, [&](const Dil& dil) {
        for (int i = dil.od; i < dil.po; ++i) {
            Predem& p = vysledky[i];
            p.texty = QVector<QString>(pole.size());
            QString nazev, postup;
            for (qsizetype f = 0; f < pole.size(); ++f) {
                if (!textovePravidlo(pole.at(f)))
                    continue;
                p.texty[f] = upravenyText(pole.at(f).pole->pravidlo, zaznamy(pole.at(f).index, r + i), pravidla, hotove);
                if (pole.at(f).pole->pravidlo == Pravidlo::Nazev)
                    nazev = p.texty.at(f);
                else if (pole.at(f).pole->pravidlo == Pravidlo::Postup)
                    postup = p.texty.at(f);
            }
            p.klic = klice ? IndexDuplicit::klic(nazev, postup) : IndexDuplicit::Klic();
        }
    });
    return &m_predem.at(0);
}

QString Ukladani::noveID()
{
    if (m_dalsiID >= m_noveID.size()) {
        m_noveID = NoveIDDavky(kDavkaID);
        m_dalsiID = 0;
    }
    return m_noveID.at(m_dalsiID++);
}

bool Ukladani::pripravit(SqlConnection& db)
{
    const QStringList nazvy = m_volby[SlotImportu::PoradiPoli].split(QLatin1Char(';'));
    QStringList sloupce;
    for (int f = 0; f < m_data.zaznamy.pocetPoli() && f < nazvy.size(); ++f) {
        const QString& nazev = nazvy.at(f);
        if (nazev.isEmpty() || nazev == QLatin1String("NO"))
            continue;
        const DefinicePole* pole = najitPole(nazev);
        if (!pole || sloupce.contains(QLatin1String(pole->sloupec)))
            m_neplatne = true;
        else
            sloupce.append(QLatin1String(pole->sloupec));
        m_pole.append({f, pole, pole ? RecipeRecord::column(QString::fromLatin1(pole->sloupec)) : -1});
        m_maID = m_maID || (pole && pole->pravidlo == Pravidlo::ID);
        m_maKategorii = m_maKategorii || (pole && pole->pravidlo == Pravidlo::Kategorie);
        m_maPuvod = m_maPuvod || (pole && pole->pravidlo == Pravidlo::Puvod);
    }
    // The category for all records counts only for the import whose category step chose it.
    if (!m_balicek) {
        bool ok = false;
        const int vse = m_volby[SlotImportu::KategorieVse].toInt(&ok);
        if (ok && !NazevCislaKategorie(vse).isEmpty())
            m_kategorieVse = vse;
    }
    m_datum = static_cast<qint64>(Region::dayNumber(QDate::currentDate()));
    m_hledani = std::make_unique<HledaniKategorie>(&db);
    if (m_pole.isEmpty())
        return true;
    if (m_moznosti.bezDuplicit) {
        m_duplicity.emplace();
        if (!m_duplicity->nacteni(db)) {
            selhani({1, QStringLiteral("seznam uložených receptů nelze načíst")});
            return false;
        }
    }
    return true;
}

bool Ukladani::prazdnyZaznam(int r) const
{
    for (const ImportovanePole& p : m_pole)
        if (!m_data.zaznamy(p.index, r).trimmed().isEmpty())
            return false;
    return true;
}

int Ukladani::kategorie(const QString& hodnota)
{
    if (m_kategorieVse)
        return *m_kategorieVse;
    if (m_balicek) {
        // A package's numbers were renumbered to the current numbering when it was read.
        const std::optional<qint64> cislo = celeCislo(hodnota);
        return cislo && !NazevCislaKategorie(*cislo).isEmpty() ? static_cast<int>(*cislo) : kKategorieBezNazvu;
    }
    // A file repeats a few values many times: the look-up asks for each once.
    return m_hledani->kategorie(hodnota).value_or(kKategorieBezNazvu);
}

Hodnoty Ukladani::hodnoty(int r, const Predem* predem)
{
    Hodnoty h;
    h.sloupce.reserve(m_pole.size() + 3);
    QString id;
    for (qsizetype f = 0; f < m_pole.size(); ++f) {
        const ImportovanePole& p = m_pole.at(f);
        QString& hodnota = m_data.zaznamy(p.index, r);
        if (!p.pole) {
            h.sloupce.append(QVariant()); // no recipe column: the statement is refused anyway
            continue;
        }
        if (textovePravidlo(p)) {
            const QString t = predem ? predem->texty.at(f)
                                     : upravenyText(p.pole->pravidlo, hodnota, m_pravidla, m_hotoveTexty);
            if (p.pole->pravidlo == Pravidlo::Nazev)
                h.nazev = t;
            else if (p.pole->pravidlo == Pravidlo::Postup)
                h.postup = t;
            h.sloupce.append(t.isEmpty() ? QVariant() : QVariant(t));
            continue;
        }
        switch (p.pole->pravidlo) {
        case Pravidlo::Kategorie: {
            const int k = kategorie(hodnota);
            if (m_balicek)
                hodnota = QString::number(k);
            h.sloupce.append(QVariant(qint64(k)));
            break;
        }
        case Pravidlo::Suroviny:
        case Pravidlo::Nazev:
        case Pravidlo::Postup:
        case Pravidlo::Text:
            break; // above
        case Pravidlo::ID:
            id = hodnota;
            h.sloupce.append(QVariant()); // filled once the record is not a duplicate
            break;
        case Pravidlo::Obrazek: {
            // Only a bare file name names a picture in Pictures; a path stores none.
            const QString nazev = NazevObrazkuZeSouboru(hodnota);
            if (m_obrazkyVeSlozce && !nazev.trimmed().isEmpty())
                h.obrazek = nazev.trimmed();
            h.sloupce.append(nazev.isEmpty() ? QVariant() : QVariant(nazev));
            break;
        }
        case Pravidlo::AnoNe:
            if (hodnota != QLatin1String("0") && hodnota != QLatin1String("1"))
                hodnota = QStringLiteral("0");
            h.sloupce.append(QVariant(qint64(hodnota == QLatin1String("1") ? 1 : 0)));
            break;
        case Pravidlo::Stupnice: {
            const std::optional<qint64> cislo = celeCislo(hodnota);
            h.sloupce.append(QVariant(cislo && *cislo >= 0 && *cislo <= 3 ? *cislo : qint64(0)));
            break;
        }
        case Pravidlo::Cislo: {
            const std::optional<qint64> cislo = celeCislo(hodnota);
            h.sloupce.append(QVariant(cislo ? *cislo : qint64(0)));
            break;
        }
        case Pravidlo::Puvod: {
            // A package keeps the origin its sender gave, but its sender's own recipes are not
            // the user's own.
            const std::optional<qint64> cislo = celeCislo(hodnota);
            const bool jine = cislo && (*cislo == kPuvodImport || *cislo == kPuvodInternet);
            h.sloupce.append(QVariant(jine ? *cislo : m_puvod));
            break;
        }
        }
    }
    if (m_maID) {
        for (int i = 0; i < m_pole.size(); ++i)
            if (m_pole.at(i).pole && m_pole.at(i).pole->pravidlo == Pravidlo::ID)
                h.sloupce[i] = id; // an empty one is given a new ID when stored
    }
    return h;
}

void Ukladani::selhani(const SqlFailure& f)
{
    // Told once, with the reason: the import stops at the first failure.
    if (!m_chybaOznamena) {
        const QString rada = RadaKChybeDatabaze(f);
        Dialogs::message(TextLokalizace(QStringLiteral("CZ021")).arg(DuvodChybyDatabaze(f))
                             + (rada.isEmpty() ? QString() : QLatin1Char(' ') + rada),
                         Msg::Critical, TextLokalizace(QStringLiteral("IM000")));
    }
    m_chybaOznamena = true;
}

bool Ukladani::zaznam(const Hodnoty& h, RecipeRecord& r)
{
    for (qsizetype i = 0; i < m_pole.size(); ++i) {
        const ImportovanePole& p = m_pole.at(i);
        if (p.pole->pravidlo == Pravidlo::ID && h.sloupce.at(i).toString().isEmpty())
            continue; // given a new ID when stored
        if (!r.set(p.sloupec, h.sloupce.at(i)))
            return false;
    }
    if (!m_maKategorii)
        r.kategorie = m_kategorieVse ? *m_kategorieVse : kKategorieBezNazvu;
    if (!m_maPuvod)
        r.puvod = m_puvod;
    r.datum = m_datum;
    return true;
}

bool Ukladani::ulozitDavku(int& r)
{
    m_noveID.clear();
    m_dalsiID = 0;
    if (!m_transakce) {
        m_transakce = std::make_unique<RecipeStore::Writer>();
        if (!m_transakce->ok()) {
            selhani(m_transakce->failure()); // it could not even begin
            m_transakce.reset();
            return false;
        }
    }
    RecipeStore::Writer& transakce = *m_transakce;
    for (int vDavce = 0; r < m_data.zaznamy.pocetZaznamu() && vDavce < kDavka;) {
        const int zaznam = r++;
        if (prazdnyZaznam(zaznam))
            continue;
        const Predem* pred = predem(zaznam);
        Hodnoty h = hodnoty(zaznam, pred);
        IndexDuplicit::Klic klic;
        if (m_duplicity)
            klic = pred ? pred->klic : IndexDuplicit::klic(h.nazev, h.postup);
        if (m_duplicity && m_duplicity->existuje(klic)) {
            ++m_vysledek.duplicity;
            continue;
        }
        ++vDavce;
        RecipeRecord recept;
        if (m_neplatne || !this->zaznam(h, recept)) {
            ++m_vysledek.odmitnuto;
            continue;
        }
        if (recept.id.isEmpty())
            recept.id = noveID();
        // The picture is in place before the commit that names it: a kill after the commit must
        // not leave recipes without them.
        RecipePicture obrazek;
        if (!h.obrazek.isEmpty()) {
            // One the work folder lacks is counted as missing, unless Pictures has it already.
            const QString zdroj = NalezeniSouboru(CestaTmpZip(), h.obrazek);
            obrazek = RecipePicture::copied(zdroj.isEmpty() ? CestaTmpZip() + QLatin1Char('/') + h.obrazek : zdroj);
            recept.obrazek = h.obrazek;
        }
        bool chybi = false;
        const RecipeStore::Result vysledek = transakce.insert(recept, obrazek, &chybi);
        if (vysledek == RecipeStore::Result::Stored) {
            ++m_vysledek.ulozeno;
            if (chybi)
                ++m_chybiObrazku;
            if (m_duplicity)
                m_duplicity->pridat(klic);
            m_davka.append(klic);
            continue;
        }
        if (vysledek == RecipeStore::Result::Refused) {
            ++m_vysledek.odmitnuto;
            continue;
        }
        // The transaction goes whole or not at all, and the import stops: a full disk fails every
        // later record too.
        ++m_vysledek.selhalo;
        selhani(transakce.failure());
        return false;
    }
    return m_davka.size() < kZaznamuVTransakci || potvrdit();
}

bool Ukladani::potvrdit()
{
    if (!m_transakce)
        return true;
    const std::unique_ptr<RecipeStore::Writer> transakce = std::move(m_transakce);
    if (!transakce->commit()) {
        selhani(transakce->failure());
        return false;
    }
    m_vysledek.chybiObrazku += m_chybiObrazku;
    m_chybiObrazku = 0;
    m_davka.clear();
    return true;
}

void Ukladani::ztratitTransakci()
{
    m_transakce.reset(); // rolled back, with its pictures
    for (const IndexDuplicit::Klic& klic : std::as_const(m_davka))
        if (m_duplicity)
            m_duplicity->odebrat(klic);
    m_vysledek.ulozeno -= static_cast<int>(m_davka.size());
    m_vysledek.selhalo += static_cast<int>(m_davka.size());
    m_davka.clear();
    m_chybiObrazku = 0;
    m_zastaveno = true;
}

void Ukladani::ulozitZaznamy()
{
    // The records are new ones (a file's next batch).
    m_predem.clear();
    m_predemOd = 0;
    int r = 0;
    if (!m_zastaveno && !m_pole.isEmpty()) {
        while (r < m_data.zaznamy.pocetZaznamu()) {
            if (ulozitDavku(r))
                continue;
            ztratitTransakci();
            break;
        }
    }
    if (!m_zastaveno)
        return;
    for (; r < m_data.zaznamy.pocetZaznamu(); ++r)
        if (!prazdnyZaznam(r))
            ++m_vysledek.selhalo;
}

VysledekUlozeni Ukladani::spustit()
{
    if (m_balicek && m_data.balicekNovejsi && m_data.zaznamy.pocetZaznamu() > 0) {
        m_vysledek.balicekOdmitnut = true;
        m_vysledek.text = TextLokalizace(QStringLiteral("IM032")) + QLatin1Char('!') + kKonecRadku
                          + TextLokalizace(QStringLiteral("IM033")) + QStringLiteral(" '") + AppConfig::webBaseUrl()
                          + QStringLiteral("' ") + TextLokalizace(QStringLiteral("IM034")) + QLatin1Char('.');
        return m_vysledek;
    }
    if (SqlConnection* db = Spojeni()) {
        // Nothing can be stored when the statement cannot be made: every record with data fails.
        if (m_data.format) {
            // The file's first batches are read meanwhile.
            CteniDavekSouboru(
                m_data, kDavka, [this] { ulozitZaznamy(); }, [this, db] { m_zastaveno = !pripravit(*db); }, &m_pravidla);
        } else {
            m_zastaveno = !pripravit(*db);
            ulozitZaznamy();
        }
        if (!potvrdit())
            ztratitTransakci();
    }
    m_vysledek.text = TextVysledkuUlozeni(m_vysledek);
    return m_vysledek;
}
}

VolbyUlozeni VolbyUlozeni::zKonfigurace()
{
    VolbyUlozeni v;
    v.upravaSurovin = SettingOn(Setting::ImportUpravaFormatuSurovin);
    v.konverzeZlomku = SettingOn(Setting::ImportKonverzeZlomku);
    v.prevodNaMale = SettingOn(Setting::ImportPrevodNaMale);
    v.bezDuplicit = SettingOn(Setting::ImportDuplicitniRecepty);
    return v;
}

QString TextVysledkuUlozeni(const VysledekUlozeni& v)
{
    QString text = v.ulozeno >= 1 ? TextLokalizace(QStringLiteral("IM025")) + QLatin1Char('.') + kKonecRadku
                                        + TextLokalizace(QStringLiteral("IM026")) + QStringLiteral(": ")
                                        + QString::number(v.ulozeno) + QLatin1Char('.')
                                  : TextLokalizace(QStringLiteral("IM027")) + QLatin1Char('.');
    if (v.duplicity > 0)
        text += kKonecRadku + TextLokalizace(QStringLiteral("IM028")) + QStringLiteral(": ") + QString::number(v.duplicity)
                + QLatin1Char('.');
    if (v.odmitnuto > 0)
        text += kKonecRadku + TextLokalizace(QStringLiteral("IM030")) + QStringLiteral(": ") + QString::number(v.odmitnuto)
                + QLatin1Char('.');
    if (v.selhalo > 0)
        text += kKonecRadku + TextLokalizace(QStringLiteral("IM029")) + QStringLiteral(": ") + QString::number(v.selhalo)
                + QLatin1Char('.');
    if (v.chybiObrazku > 0)
        text += kKonecRadku + TextLokalizace(QStringLiteral("IM036")) + QStringLiteral(": ")
                + QString::number(v.chybiObrazku) + QLatin1Char('.');
    return text;
}

VysledekUlozeni UlozeniImportu(const VolbyImportu& volby, DataImportu& data, const VolbyUlozeni& moznosti)
{
    return Ukladani(volby, data, moznosti).spustit();
}
