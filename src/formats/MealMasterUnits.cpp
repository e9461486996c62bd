// The Czech names of MealMaster's unit codes and their forms after an amount.
#include "formats/MealMasterReader.h"

#include <QHash>

namespace {
// The forms of a unit name: one, two to four, five and more, and a part ("1,5 hrnku").
// "malý" and "velký" describe the ingredient, whose gender is unknown: the plural forms fit both.
struct TvaryJednotky {
    const char* jedna;
    const char* dveAzCtyri;
    const char* pet;
    const char* cast;
};
const TvaryJednotky kTvaryJednotek[] = {{"lžička", "lžičky", "lžiček", "lžičky"},
                                        {"lžíce", "lžíce", "lžic", "lžíce"},
                                        {"hrnek", "hrnky", "hrnků", "hrnku"},
                                        {"špetka", "špetky", "špetek", "špetky"},
                                        {"kapka", "kapky", "kapek", "kapky"},
                                        {"balíček", "balíčky", "balíčků", "balíčku"},
                                        {"plechovka", "plechovky", "plechovek", "plechovky"},
                                        {"plátek", "plátky", "plátků", "plátku"},
                                        {"svazek", "svazky", "svazků", "svazku"},
                                        {"malý", "malé", "malých", "malé"},
                                        {"střední", "střední", "středních", "střední"},
                                        {"velký", "velké", "velkých", "velké"}};

// Which form an amount in the program's form asks for: 0 one (or no amount), 1 two to four,
// 2 five and more, 3 a part. A range takes its upper end.
int tvarMnozstvi(QStringView mnozstvi)
{
    QStringView a = mnozstvi.trimmed();
    const qsizetype dash = a.lastIndexOf(QLatin1Char('-'));
    if (dash > 0)
        a = a.mid(dash + 1).trimmed();
    if (a.isEmpty())
        return 0;
    if (a.contains(QLatin1Char(',')) || a.contains(QLatin1Char('/')))
        return 3;
    bool ok = false;
    const qlonglong n = a.toLongLong(&ok);
    if (!ok)
        return 0;
    if (n == 1)
        return 0;
    return n >= 2 && n <= 4 ? 1 : 2;
}
}

QString TvarJednotkyMM(const QString& nazev, QStringView mnozstvi)
{
    for (const TvaryJednotky& t : kTvaryJednotek) {
        if (nazev != QString::fromUtf8(t.jedna))
            continue;
        const char* const tvary[4] = {t.jedna, t.dveAzCtyri, t.pet, t.cast};
        return QString::fromUtf8(tvary[tvarMnozstvi(mnozstvi)]);
    }
    return nazev;
}

const QHash<QString, QString>& TvaryJednotekMM()
{
    static const QHash<QString, QString> tvary = [] {
        QHash<QString, QString> h;
        for (const TvaryJednotky& t : kTvaryJednotek)
            for (const char* tvar : {t.jedna, t.dveAzCtyri, t.pet, t.cast})
                h.insert(QString::fromUtf8(tvar), QString::fromUtf8(t.jedna));
        return h;
    }();
    return tvary;
}

QString JednotkaMM(QStringView kod)
{
    static const struct {
        const char* kod;
        const char* nazev;
    } jednotky[] = {{"t", "lžička"},  {"ts", "lžička"}, {"T", "lžíce"},  {"tb", "lžíce"},   {"c", "hrnek"},
                    {"ea", "ks"},     {"pn", "špetka"}, {"dr", "kapka"}, {"pk", "balíček"}, {"cn", "plechovka"},
                    {"sl", "plátek"}, {"bn", "svazek"}, {"sm", "malý"},  {"md", "střední"}, {"lg", "velký"},
                    {"cb", "cm3"},    {"x", ""}};
    // The names made once: every ingredient line asks.
    static const QHash<QString, QString> mapa = [] {
        QHash<QString, QString> m;
        for (const auto& j : jednotky)
            m.insert(QLatin1String(j.kod), QString::fromUtf8(j.nazev));
        return m;
    }();
    const auto it = mapa.constFind(kod.toString());
    return it != mapa.constEnd() ? it.value() : kod.toString();
}
