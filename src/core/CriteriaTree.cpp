#include "core/CriteriaTree.h"

#include "core/SearchCondition.h"

namespace {
struct WordColumn {
    const QString* text;
    const char* column;
    bool negated;
};

struct SetColumn {
    const std::optional<QList<qint64>>* numbers;
    const char* column;
};
}

std::optional<qint64> EnergyBound(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 9)
        return std::nullopt;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return t.toLongLong();
}

SearchNode CriteriaTree(const CriteriaValues& v, const std::vector<Criterion>& order)
{
    std::vector<SearchNode> terms;
    auto words = [&](const WordColumn& w) {
        if (!w.text->trimmed().isEmpty())
            terms.push_back(
                SearchWords(*w.text, QString::fromLatin1(w.column), w.negated, v.pipeIsWildcard).inParentheses());
    };
    auto set = [&](const SetColumn& s) {
        if (*s.numbers && !(*s.numbers)->isEmpty())
            terms.push_back(SearchNode::inSet(QString::fromLatin1(s.column), **s.numbers).inParentheses());
    };
    auto range = [&](const std::optional<std::pair<qint64, qint64>>& r, const char* column) {
        if (r)
            terms.push_back(SearchNode::range(QString::fromLatin1(column), r->first, r->second).inParentheses());
    };
    for (const Criterion c : order) {
        switch (c) {
        case Criterion::Nazev:
            words({&v.nazev, "Nazev", false});
            break;
        case Criterion::Suroviny:
            words({&v.suroviny, "Suroviny", false});
            break;
        case Criterion::ZakazaneSuroviny:
            words({&v.zakazaneSuroviny, "Suroviny", true});
            break;
        case Criterion::Postup:
            words({&v.postup, "Postup", false});
            break;
        case Criterion::Autor:
            words({&v.autor, "Autor", false});
            break;
        case Criterion::Poznamka:
            words({&v.poznamka, "Poznamka", false});
            break;
        case Criterion::Kategorie:
            set({&v.kategorie, "Kategorie"});
            break;
        case Criterion::Narocnost:
            set({&v.narocnost, "Narocnost"});
            break;
        case Criterion::Hodnoceni:
            set({&v.hodnoceni, "Hodnoceni"});
            break;
        case Criterion::Puvod:
            set({&v.puvod, "Puvod"});
            break;
        case Criterion::Cas:
            range(v.cas, "CasovaNarocnost");
            break;
        case Criterion::Datum:
            range(v.datum, "Datum");
            break;
        case Criterion::Energie:
            if (v.energieOd || v.energieDo)
                terms.push_back(SearchNode::energy(v.energieOd.value_or(0), v.energieDo).inParentheses());
            break;
        case Criterion::Vyzkouseno:
            if (v.vyzkouseno)
                terms.push_back(SearchNode::yesNo(QStringLiteral("Vyzkouseno"), *v.vyzkouseno).inParentheses());
            break;
        }
    }
    if (terms.empty())
        return SearchNode();
    return terms.size() == 1 ? std::move(terms.front()) : SearchNode::all(std::move(terms));
}
