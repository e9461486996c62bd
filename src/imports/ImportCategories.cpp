/*
 * Turns the category text of imported records into category numbers and lets the user settle the
 * names that have none. A text is tried as a number, then as a category name, then in the Konverze
 * table, which keeps earlier choices by lower-cased name. zobrazeni collects the distinct names of
 * the records into rows and must run before the choice methods, which work on those rows or on one
 * category for everything. ulozeni then writes the rows back to Konverze, or puts the single
 * category into the import options.
 */
#include "imports/ImportCategories.h"

#include "core/BoundSql.h"
#include "core/Categories.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/Region.h"
#include "imports/PrikazSQL.h"

#include <QHash>
#include <cmath>

namespace {
// A failed statement ends its transaction (what the database refuses does not): the rest of
// the writes is not tried and nothing of them stays.
bool selhalo(const PrikazSQL& prikaz, TransakceSQL& transakce)
{
    if (prikaz.selhani().refused())
        return false;
    transakce.selhani(prikaz.selhani());
    return true;
}
}

// An empty result means "no such category", and callers test for it. The range is checked on the
// 64-bit value, before the cast could wrap a large number into a valid one.
QString NazevCislaKategorie(qint64 cislo)
{
    return cislo < 0 || cislo > 82 ? QString() : NazvyKategorii(static_cast<int>(cislo));
}

// Numeric text is decided as a number alone and never falls through to the names: "83" gives
// nothing, "12" gives 12 if that number has a name.
std::optional<int> KategorieHodnoty(const QString& hodnota)
{
    if (hodnota.isEmpty())
        return std::nullopt;
    if (Region::isNumeric(hodnota)) {
        // A number names a category only as a whole number with a name.
        const double d = Region::toNumber(hodnota);
        // The range test comes before the cast because converting a double that does not fit the
        // integer type is undefined.
        if (d != std::floor(d) || d < 0 || d > 82 || NazevCislaKategorie(static_cast<qint64>(d)).isEmpty())
            return std::nullopt;
        return static_cast<int>(d);
    }
    const QString hledany = hodnota.toUpper();
    for (int i = 1; i <= 82; ++i) {
        const QString& nazev = NazvyKategorii(i);
        // Numbers without a name are skipped; the comparison ignores case.
        if (!nazev.isEmpty() && nazev.toUpper() == hledany)
            return i;
    }
    return std::nullopt;
}

// Without a connection there is no query, and hledat answers from numbers and category names
// alone.
HledaniKategorie::HledaniKategorie(SqlConnection* spojeni)
{
    if (spojeni)
        m_dotaz = std::make_unique<PrikazSQL>(*spojeni, QStringLiteral("SELECT Kategorie FROM Konverze WHERE Nazev=?"));
}

HledaniKategorie::~HledaniKategorie() = default;

// Results are cached under the exact text, while Konverze is asked with the lower-cased one.
HledaniKategorie::Nalez HledaniKategorie::hledat(const QString& hodnota)
{
    const auto it = m_nalezy.constFind(hodnota);
    if (it != m_nalezy.constEnd())
        return it.value();
    Nalez n;
    n.kategorie = KategorieHodnoty(hodnota);
    if (!n.kategorie && !hodnota.isEmpty() && m_dotaz) {
        m_dotaz->navazat(1, hodnota.toLower());
        if (!m_dotaz->provest()) {
            n.selhalo = true;
            return n; // asked again next time
        }
        if (m_dotaz->radek()) {
            // Set even when the stored category is unusable, so that zobrazeni does not insert the
            // name a second time.
            n.vKonverzi = true;
            // Only a number that is a category: anything else would hide the recipe.
            const QVariant v = m_dotaz->hodnota(0);
            if (v.isValid() && !v.isNull() && !NazevCislaKategorie(v.toLongLong()).isEmpty())
                n.kategorie = static_cast<int>(v.toLongLong());
        }
    }
    // Misses are remembered too: a row added to Konverze later is not noticed by this object for
    // the same text.
    m_nalezy.insert(hodnota, n);
    return n;
}

QStringList KonverzeImportu::seznamKategorii()
{
    QStringList list;
    list << QStringLiteral("== ") + TextLokalizace(QStringLiteral("00002")).toUpper() + QStringLiteral(" ==");
    for (int n = 1; n <= 18; ++n)
        if (!JeSkupina(n))
            list << NazvyKategorii(n);
    struct Skupina {
        const char* klic;
        int prvni, posledni;
    };
    // Both bounds are inclusive; numbers between the groups, such as 45 to 50, are not offered.
    static constexpr Skupina kSkupiny[] = {{"S1003", 21, 44}, {"S1007", 51, 61}, {"S1008", 71, 73}, {"S1009", 81, 82}};
    for (const Skupina& g : kSkupiny) {
        list << QStringLiteral("===") + TextLokalizace(QLatin1String(g.klic)).toUpper() + QStringLiteral("===");
        for (int n = g.prvni; n <= g.posledni; ++n)
            list << NazvyKategorii(n);
    }
    return list;
}

// Covers both heading forms of seznamKategorii, "== X ==" and "===X===".
bool KonverzeImportu::jeNadpis(const QString& polozka)
{
    return polozka.startsWith(QLatin1String("=="));
}

QString KonverzeImportu::nadpisNazvu()
{
    return TextLokalizace(QStringLiteral("IM021"));
}

QString KonverzeImportu::nadpisKategorie()
{
    return TextLokalizace(QStringLiteral("91402"));
}

// Returns true when the category field is present and no row lacks a category, which also holds
// when there are no rows.
bool KonverzeImportu::zobrazeni(const VolbyImportu& volby, const PoleImportu& zaznamy)
{
    m_radky.clear();
    m_zobrazene.clear();
    // The position in the list is the field index: "Nazev;Kategorie" gives 1, a missing field -1.
    const int pole = static_cast<int>(
        volby[SlotImportu::PoradiPoli].split(QLatin1Char(';')).indexOf(QLatin1String("Kategorie")));
    m_maPole = pole >= 0;
    SqlConnection* db = Spojeni();
    if (m_maPole && db && pole < zaznamy.pocetPoli()) {
        HledaniKategorie hledani(db);
        PrikazSQL vlozeni(*db, QStringLiteral("INSERT INTO Konverze (Nazev) VALUES (?)"));
        TransakceSQL transakce;
        QHash<QString, bool> videne;
        for (int r = 0; r < zaznamy.pocetZaznamu(); ++r) {
            const QString& hodnota = zaznamy(pole, r);
            if (hodnota.isEmpty())
                continue;
            const QString nazev = hodnota.toLower();
            // Spellings that differ only in case share one row, and the first one met is looked
            // up.
            if (videne.contains(nazev))
                continue;
            videne.insert(nazev, true);
            std::optional<int> kategorie;
            if (!transakce.vPoradku()) {
                // The names are still listed; none of them is stored.
                kategorie = KategorieHodnoty(hodnota);
            } else {
                const HledaniKategorie::Nalez nalez = hledani.hledat(hodnota);
                kategorie = nalez.kategorie;
                if (nalez.selhalo) {
                    selhalo(*hledani.dotaz(), transakce);
                } else if (!kategorie && !nalez.vKonverzi) {
                    // An unknown name gets its row now because ulozeni only updates existing rows.
                    vlozeni.navazat(1, nazev);
                    if (!vlozeni.provest())
                        selhalo(vlozeni, transakce);
                }
            }
            m_radky.append({nazev, kategorie ? NazevCislaKategorie(*kategorie) : QString()});
        }
        if (!transakce.potvrdit() && transakce.zahajena())
            transakce.oznamitSelhani(TextLokalizace(QStringLiteral("IM017")));
    }
    bool vsechny = true;
    for (const Radek& r : std::as_const(m_radky))
        if (r.kategorie.isEmpty())
            vsechny = false;
    // The filter starts switched on when at least one row still lacks a category.
    m_filtr = !vsechny && !m_radky.isEmpty();
    pouzitFiltr();
    if (m_radky.isEmpty()) {
        m_vse = true;
        // The all-into choice of an earlier run is offered again.
        bool ok = false;
        const int cislo = volby[SlotImportu::KategorieVse].toInt(&ok);
        m_kategorieVse = ok ? NazevCislaKategorie(cislo) : QString();
    } else {
        m_vse = false;
    }
    return m_maPole && vsechny;
}

// False means nothing changed. The filter is not applied again, so a row just given its category
// stays visible.
bool KonverzeImportu::zvoleni(int i, const QString& polozka)
{
    if (i < 0 || i >= pocet() || polozka.isEmpty() || jeNadpis(polozka) || m_radky[i].kategorie == polozka)
        return false;
    m_radky[i].kategorie = polozka;
    return true;
}

void KonverzeImportu::setJenBezKategorie(bool zapnuto)
{
    m_filtr = zapnuto;
    pouzitFiltr();
}

void KonverzeImportu::pouzitFiltr()
{
    // The flags run parallel to the rows, so this must follow every change in their number.
    m_zobrazene.resize(m_radky.size());
    for (int i = 0; i < m_radky.size(); ++i)
        m_zobrazene[i] = !m_filtr || m_radky[i].kategorie.isEmpty();
}

// Gives -1 when the filter hides every row.
int KonverzeImportu::prvniZobrazeny() const
{
    return static_cast<int>(m_zobrazene.indexOf(true));
}

bool KonverzeImportu::setVse(bool zapnuto)
{
    // With no rows, the single category is the only choice left and cannot be switched off.
    if (!zapnuto && m_radky.isEmpty())
        return false;
    m_vse = zapnuto;
    return true;
}

bool KonverzeImportu::dalsiPovoleno() const
{
    if (m_vse)
        return !m_kategorieVse.isEmpty() && !jeNadpis(m_kategorieVse) && KategorieHodnoty(m_kategorieVse).has_value();
    for (const Radek& r : m_radky)
        if (r.kategorie.isEmpty())
            return false;
    return true;
}

bool KonverzeImportu::ulozeni(VolbyImportu& volby)
{
    // Cleared first, so that saving by rows leaves no single category from an earlier run.
    volby[SlotImportu::KategorieVse].clear();
    SqlConnection* db = Spojeni();
    if (!db)
        return false;
    if (m_vse) {
        const std::optional<int> kategorie = KategorieHodnoty(m_kategorieVse);
        if (!kategorie)
            return false;
        // Stored as a number, the form zobrazeni reads back.
        volby[SlotImportu::KategorieVse] = QString::number(*kategorie);
    } else {
        // A failed write stores none of the rows: the step, and its choices, stay on screen.
        PrikazSQL zmena(*db, QStringLiteral("UPDATE Konverze SET Kategorie=? WHERE Nazev=?"));
        PrikazSQL mazani(*db, QStringLiteral("DELETE FROM Konverze WHERE Kategorie=0"));
        TransakceSQL transakce;
        for (const Radek& r : std::as_const(m_radky)) {
            const std::optional<int> kategorie = KategorieHodnoty(r.kategorie);
            if (!kategorie) {
                // The step stays; the rows before are kept.
                if (transakce.vPoradku() && !transakce.potvrdit())
                    transakce.oznamitSelhani(TextLokalizace(QStringLiteral("IM017")));
                return false;
            }
            zmena.navazat(1, *kategorie);
            zmena.navazat(2, r.nazev);
            // A refused update is passed over and the loop goes on; any other failure ends it.
            if (!zmena.provest() && selhalo(zmena, transakce))
                break;
        }
        // Runs after the updates: deleting first would remove rows with category 0 that are just
        // being given one.
        if (transakce.vPoradku() && !mazani.provest())
            selhalo(mazani, transakce);
        if (!transakce.potvrdit()) {
            transakce.oznamitSelhani(TextLokalizace(QStringLiteral("IM017")));
            return false;
        }
        return true;
    }
    PrikazSQL mazani(*db, QStringLiteral("DELETE FROM Konverze WHERE Kategorie=0"));
    // The choice is already in the options, so a failed clean-up is at most reported and the step
    // still succeeds.
    if (!mazani.provest() && !mazani.selhani().refused())
        Dialogs::unexpectedError(mazani.selhani().message);
    return true;
}
