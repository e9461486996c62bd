/*
 * Builds the menu's proposals from the stored restrictions: GenerovaniMenu goes through the
 * courses, and each course's mode decides whether a condition lists its matching recipes, draws
 * pick some, or it stays off. Both ways of searching open the shared result set, read rows from it
 * and pass them through pridani, which keeps the IDs unique. The program's own generator keeps its
 * state between generations, so a later one goes on with the sequence. The lists then become
 * drop-down entries and, with the selected indexes, the menu's ID string.
 */
#include "menuplanner/MenuGeneration.h"

#include "core/Database.h"
#include "core/RecipeNameQuery.h"
#include "core/SearchIndex.h"
#include "core/Region.h"
#include "menuplanner/MenuConditions.h"

#include <QSet>
#include <algorithm>
#include <climits>

namespace {
constexpr int kPocetLosovani = 20;
constexpr int kTikKazdych = 10;

// Counts rows or draws and ticks the bar at every tenth.
class Pocitadlo {
public:
    explicit Pocitadlo(const TikProgresu& tik) : m_tik(tik) { }
    void dalsi()
    {
        if (++m_pocet == kTikKazdych) {
            if (m_tik)
                m_tik();
            m_pocet = 0;
        }
    }

private:
    const TikProgresu& m_tik;
    int m_pocet = 0;
};

// Appends row `row` of the shared result set unless its ID is empty or already listed.
void pridani(const ResultSet& rs, int row, SeznamKandidatu& seznam, QSet<QString>& ids)
{
    const QVector<QVariant>& values = rs.row(row);
    const QVariant& id = values.value(0);
    if (!id.isValid() || id.isNull())
        return;
    const QString idText = VariantText(id);
    if (idText.isEmpty() || ids.contains(idText))
        return;
    // A recipe without a name is still listed, with an empty text.
    const QVariant& name = values.value(1);
    ids.insert(idText);
    seznam.append({idText, name.isValid() && !name.isNull() ? VariantText(name) : QString()});
}

QSet<QString> listed(const SeznamKandidatu& seznam)
{
    QSet<QString> ids;
    for (const KandidatMenu& k : seznam)
        ids.insert(k.id);
    return ids;
}
}

double NahodnaRadaMenu::dalsi()
{
    // The product may wrap at 32 bits without harm, since the mask keeps only the low 24. From the
    // seed 0x50000 the first state is 0xB49EC3, about 0.7055 once divided by 2^24.
    m_stav = (m_stav * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
    return static_cast<double>(m_stav) / 16777216.0;
}

ZdrojNahody NahodnaRadaMenu::zdroj()
{
    return [this] { return dalsi(); };
}

NahodnaRadaMenu& NahodaProgramu()
{
    static NahodnaRadaMenu sequence;
    return sequence;
}

int IndexNahodnehoReceptu(int n, double r)
{
    if (n <= 1)
        return 0;
    // For n = 5 and r = 0.7055 this gives 3.82, rounded to 4, so row 3; for n = 2 and r = 0.5 it
    // gives 1.5, rounded to 2, so row 1.
    const double x = static_cast<double>(n - 1) * r + 1.0;
    const qint64 k = Region::roundHalfEven(x) - 1;
    // Keeps the row in range even if the source returns a draw outside [0, 1).
    return static_cast<int>(std::clamp<qint64>(k, 0, n - 1));
}

QString PrikazSeznamuMenu(const QString& filtr, const QString& poradi)
{
    return RecipeNamesStatement(filtr, poradi);
}

namespace {
// The statement run for a course: the word index's candidates go first, so that a word test
// reads only their rows instead of every recipe's; the rows found stay the same.
QString prikazPresIndex(const QString& filtr, const QString& poradi)
{
    SqlConnection* db = Spojeni();
    return PrikazSeznamuMenu(filtr.isEmpty() || !db ? filtr : SearchIndex::Narrowed(*db, filtr), poradi);
}
}

bool SeznamReceptuMenu(const QString& filtr, const QString& poradi, SeznamKandidatu& seznam, const TikProgresu& tik)
{
    if (!OtevreniVysledku(prikazPresIndex(filtr, poradi)))
        return false;
    const ResultSet& rs = VysledekDotazu();
    QSet<QString> ids = listed(seznam);
    Pocitadlo counter(tik);
    for (int row = 0; row < rs.rowCount(); ++row) {
        counter.dalsi();
        pridani(rs, row, seznam, ids);
    }
    return true;
}

bool NahodneRecepty(const QString& filtr, const QString& poradi, SeznamKandidatu& seznam, const TikProgresu& tik,
                    const ZdrojNahody& nahoda)
{
    const QVariant v = ProvedeniSQL(RecipeCountStatement(filtr));
    if (JeSelhani(v))
        return false; // the common error box has been shown
    if (JeOdmitnuto(v)) {
        // Refusals come back without a message: the list query says what is wrong.
        OtevreniVysledku(PrikazSeznamuMenu(filtr, poradi));
        return false;
    }
    // A count of another type is taken as zero, which ends the call as a success with nothing
    // added.
    const qint64 n = v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int ? v.toLongLong() : 0;
    if (n <= 0)
        return true;

    if (!OtevreniVysledku(PrikazSeznamuMenu(filtr, poradi)))
        return false;
    const ResultSet& rs = VysledekDotazu();
    QSet<QString> ids = listed(seznam);
    Pocitadlo counter(tik);
    for (int draw = 0; draw < kPocetLosovani; ++draw) {
        counter.dalsi();
        // Each pass takes one draw, even when its row is skipped or repeated, so a full run moves
        // the sequence on by twenty.
        const int k = IndexNahodnehoReceptu(static_cast<int>(std::min<qint64>(n, INT_MAX)), nahoda());
        if (k < rs.rowCount()) // the rows changed between the count and the list: skip the draw
            pridani(rs, k, seznam, ids);
    }
    return true;
}

NavrhMenu GenerovaniMenu(const UlozisteOmezeni& omezeni, const ZdrojNahody& nahoda, const TikProgresu& tik)
{
    NavrhMenu navrh;
    for (int k = 0; k < kPocetChodu; ++k) {
        navrh.aktivni[k] = true;
        SeznamKandidatu& list = navrh.kandidati[k];
        bool ok = true;
        switch (omezeni.rezim(k)) {
        case RezimChodu::DleOmezeni: {
            const PodminkaChodu condition = PodminkaOmezeniChodu(omezeni, k);
            if (!condition.platna) {
                // The break leaves ok true and the list empty, so bad dates are told apart from a
                // failed query.
                navrh.chybnaData[k] = true;
                break;
            }
            ok = SeznamReceptuMenu(condition.sql, QStringLiteral("Nazev"), list, tik);
            break;
        }
        case RezimChodu::Nahodne:
            // Random mode looks at the course's categories only; its other restrictions are not
            // used.
            ok = NahodneRecepty(PodminkaKategoriiChodu(k), QStringLiteral("Nazev"), list, tik, nahoda);
            break;
        case RezimChodu::Zadne:
            navrh.aktivni[k] = false;
            break;
        }
        if (!ok)
            list.clear();
    }
    return navrh;
}

QStringList PolozkyVyberuChodu(const SeznamKandidatu& seznam)
{
    // One empty entry keeps index 0 selectable; SeznamIDMenu drops it because 0 is not below the
    // list's size of 0.
    if (seznam.isEmpty())
        return {QString()};
    QStringList names;
    names.reserve(seznam.size());
    for (const KandidatMenu& k : seznam)
        names << k.nazev;
    return names;
}

QString SeznamIDMenu(const NavrhMenu& navrh, const std::array<int, kPocetChodu>& vybrane)
{
    QStringList ids;
    for (int k = 0; k < kPocetChodu; ++k) {
        const SeznamKandidatu& list = navrh.kandidati[k];
        // With selections 0, 0, 2, -1 and list sizes 3, 0, 5, 4 only the first and third courses
        // give an ID.
        if (vybrane[k] >= 0 && vybrane[k] < list.size())
            ids << list[vybrane[k]].id;
    }
    return ids.join(QLatin1Char(','));
}
