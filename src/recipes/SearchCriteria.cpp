#include "recipes/SearchCriteria.h"

#include "core/Categories.h"
#include "core/Database.h"
#include "core/Language.h"
#include "core/Region.h"
#include "core/SqlConnection.h"
#include "core/TextUtils.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>

namespace {
// The numbers of the ticked items that one of `texts` names exactly (the first equal text gives
// its index).
QList<qint64> listNumbers(const QStringList& ticked, const QStringList& texts)
{
    QList<qint64> numbers;
    for (const QString& item : ticked) {
        const qsizetype n = texts.indexOf(item);
        if (n >= 0)
            numbers << n;
    }
    return numbers;
}

bool dayOf(const QString& text, qint64* day)
{
    QDateTime when;
    if (!Region::parseDate(text.trimmed(), &when))
        return false;
    *day = static_cast<qint64>(Region::dayNumber(when.date()));
    return true;
}
}

qint64 CasovaMez(const QString& text, qint64 fallback)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 12)
        return fallback;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return fallback;
    return t.toLongLong();
}

QString VychoziDatumOd()
{
    return QStringLiteral("1.1.1900");
}

const std::vector<Criterion>& PoradiKriteriiHledani()
{
    static const std::vector<Criterion> order = {Criterion::Nazev,     Criterion::Suroviny,   Criterion::Postup,
                                                 Criterion::Autor,     Criterion::Poznamka,   Criterion::Cas,
                                                 Criterion::Puvod,     Criterion::Hodnoceni,  Criterion::Narocnost,
                                                 Criterion::Kategorie, Criterion::Vyzkouseno, Criterion::ZakazaneSuroviny,
                                                 Criterion::Datum,     Criterion::Energie};
    return order;
}

CriteriaValues HodnotyKriterii(const KriteriaHledani& k)
{
    CriteriaValues v;
    // A "|" typed is searched for as it is.
    v.pipeIsWildcard = false;
    v.nazev = k.nazev;
    v.suroviny = k.suroviny;
    v.postup = k.postup;
    v.autor = k.autor;
    v.poznamka = k.poznamka;
    v.zakazaneSuroviny = k.zakazaneSuroviny;

    if (!k.casOd.isEmpty() && !k.casDo.isEmpty())
        v.cas = std::pair{CasovaMez(k.casOd, kCasOdVychozi), CasovaMez(k.casDo, kCasDoVychozi)};

    if (k.puvodZapnuto)
        v.puvod = listNumbers(k.puvod, PolozkyPuvodu());
    if (k.hodnoceniZapnuto)
        v.hodnoceni = listNumbers(k.hodnoceni, PolozkyHodnoceni());
    if (k.narocnostZapnuto) {
        QList<qint64> numbers;
        for (const QString& item : k.narocnost)
            if (!item.isEmpty() && item.at(0) >= QLatin1Char('0') && item.at(0) <= QLatin1Char('3'))
                numbers << item.at(0).unicode() - u'0';
        v.narocnost = numbers;
    }
    if (k.kategorieZapnuto) {
        QList<qint64> numbers;
        for (const QString& item : k.kategorie) {
            if (item.startsWith(QLatin1String("==")))
                continue;
            // A name without a category (only an empty one) adds nothing.
            const QVariant number = NazevKategorie(item);
            bool ok = false;
            const int n = number.toInt(&ok);
            if (number.isValid() && ok && n > 0)
                numbers << n;
        }
        v.kategorie = numbers;
    }
    if (k.vyzkousenoZapnuto)
        v.vyzkouseno = k.vyzkouseno;

    v.energieOd = EnergyBound(k.energieOd);
    v.energieDo = EnergyBound(k.energieDo);

    qint64 from = 0, to = 0;
    if (!k.datumOd.isEmpty() && !k.datumDo.isEmpty() && dayOf(k.datumOd, &from) && dayOf(k.datumDo, &to))
        v.datum = std::pair{from, to};
    return v;
}

SearchNode SearchTreeOf(const KriteriaHledani& k)
{
    return CriteriaTree(HodnotyKriterii(k), PoradiKriteriiHledani());
}

QString SestaveniPodminky(const KriteriaHledani& k)
{
    return SqlOf(SearchTreeOf(k));
}

QStringList PolozkyKategorii()
{
    QStringList items;
    items << QStringLiteral("== ") + TextLokalizace(QStringLiteral("00002")).toUpper() + QStringLiteral(" ==");
    for (int n : {1, 2, 4, 5, 6, 10, 11, 12, 13, 14, 15, 16, 17, 18})
        items << NazvyKategorii(n);
    // Each group is headed by its name (key "S10" and the group number in two digits).
    const struct {
        const char* key;
        int first, last;
    } groups[] = {{"S1003", 21, 44}, {"S1007", 51, 61}, {"S1008", 71, 73}, {"S1009", 81, 82}};
    for (const auto& g : groups) {
        items << QStringLiteral("===") + TextLokalizace(QString::fromLatin1(g.key)).toUpper() + QStringLiteral("===");
        for (int n = g.first; n <= g.last; ++n)
            items << NazvyKategorii(n);
    }
    return items;
}

QStringList PolozkyNarocnosti()
{
    const char* keys[] = {"L0000", "L0001", "L0002", "L0003"};
    QStringList items;
    for (int n = 0; n <= 3; ++n)
        items << QString::number(n) + QStringLiteral(" - ") + TextLokalizace(QString::fromLatin1(keys[n]));
    return items;
}

QStringList PolozkyHodnoceni()
{
    return {TextLokalizace(QStringLiteral("L0000")), TextLokalizace(QStringLiteral("M3310")),
            TextLokalizace(QStringLiteral("M3320")), TextLokalizace(QStringLiteral("M3330"))};
}

QStringList PolozkyPuvodu()
{
    return {TextLokalizace(QStringLiteral("L1000")), TextLokalizace(QStringLiteral("L1001")),
            TextLokalizace(QStringLiteral("L1002"))};
}

bool JeHlavickaVsech(const QString& item)
{
    return item.startsWith(QLatin1String("== "));
}
bool JeHlavickaSkupiny(const QString& item)
{
    return item.startsWith(QLatin1String("==="));
}

void RozsahHlavicky(const QStringList& items, int index, int* first, int* last)
{
    *first = index + 1;
    *last = index;
    if (index < 0 || index >= items.size())
        return;
    if (JeHlavickaVsech(items.at(index))) {
        *last = static_cast<int>(items.size()) - 1;
    } else if (JeHlavickaSkupiny(items.at(index))) {
        int i = index + 1;
        while (i < items.size() && !JeHlavickaSkupiny(items.at(i)))
            ++i;
        *last = i - 1;
    }
}

QString NacteniZakazanychSurovin()
{
    return UlozeneZakazaneSuroviny();
}
