// The word index against the plain search conditions over generated recipes in a real keyed
// database: the same recipes found for random searches, with the diacritics folding on and off;
// an older file gets its index; the index follows saves, edits, deletes and imports.
#include "support/ProgramFolderFixture.h"

#include "../../bench/RecipeGenerator.h"
#include "core/Database.h"
#include "core/SearchCondition.h"
#include "core/SearchIndex.h"
#include "core/SqlConnection.h"
#include "core/SqlFunctions.h"
#include "core/TextUtils.h"
#include "recipes/SearchCriteria.h"

#include <QRegularExpression>
#include <QSet>
#include <random>

namespace {
using Ids = QSet<QString>;

Ids found(const QString& condition)
{
    Ids ids;
    SqlQuery q(*Spojeni(), QStringLiteral("SELECT ID FROM Recepty")
                               + (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition));
    while (q.next())
        ids.insert(q.text(0));
    EXPECT_FALSE(q.failed()) << qPrintable(condition) << " " << qPrintable(q.failure().message);
    return ids;
}

// The words of the generated texts, as typed: as they stand, in capitals, without marks, cut short.
QStringList typedWords(std::mt19937& rng)
{
    QStringList words;
    SqlQuery q(*Spojeni(), QStringLiteral("SELECT Nazev, Suroviny, Postup, Poznamka, Autor FROM Recepty LIMIT 300"));
    static const QRegularExpression split(QStringLiteral("[^\\w]+"));
    while (q.next())
        for (int c = 0; c < 5; ++c)
            for (const QString& w : q.text(c).split(split, Qt::SkipEmptyParts))
                words << w;
    words.removeDuplicates();
    QStringList out;
    for (const QString& w : std::as_const(words)) {
        out << w;
        switch (rng() % 5) {
        case 0:
            out << OdstraneniDiakritiky(w);
            break;
        case 1:
            out << w.toUpper();
            break;
        case 2:
            out << w.left(1 + static_cast<int>(rng() % 3)); // a short part: the index cannot narrow it
            break;
        case 3:
            out << w.mid(1, 3 + static_cast<int>(rng() % 3));
            break;
        default:
            out << OdstraneniDiakritiky(w).toLower().mid(static_cast<int>(rng() % 3));
            break;
        }
    }
    out << QStringLiteral("xyzzy") << QStringLiteral("guláš") << QStringLiteral("gulas") << QStringLiteral("hladké mouky");
    return out;
}

class SearchIndexTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        startCore();
        ASSERT_TRUE(bench::InsertRecipes(*Spojeni(), 2000, 4711));
        QString why;
        ASSERT_TRUE(SearchIndex::Build(*Spojeni(), nullptr, &why)) << qPrintable(why);
    }
    void TearDown() override
    {
        SetLikeIgnoresDiacritics(true);
        ProgramFolderFixture::TearDown();
    }
    // The recipes both ways; true when the index narrowed the condition.
    bool sameBothWays(const QString& condition)
    {
        const QString narrowed = SearchIndex::Narrowed(*Spojeni(), condition);
        EXPECT_EQ(found(condition), found(narrowed)) << qPrintable(condition) << "\n  narrowed: " << qPrintable(narrowed);
        return narrowed != condition;
    }
};
}

TEST_F(SearchIndexTest, RandomSearchesFindTheSameRecipesAsThePlainCondition)
{
    std::mt19937 rng(20261217);
    const QStringList words = typedWords(rng);
    auto word = [&] { return words[static_cast<int>(rng() % words.size())]; };
    auto expression = [&] {
        QString e;
        const int terms = 1 + static_cast<int>(rng() % 3);
        for (int i = 0; i < terms; ++i) {
            static const char* const signs[] = {"", "", "", "?", "-", "*", "+", "\""};
            const QString sign = QString::fromLatin1(signs[rng() % 8]);
            QString w = word();
            if (sign == QLatin1String("\""))
                w = w + QLatin1Char(' ') + word() + QLatin1Char('"');
            else if (rng() % 6 == 0)
                w += QLatin1Char('*');
            e += (i ? QStringLiteral(" ") : QString()) + sign + w;
        }
        return e;
    };
    const QStringList categories = PolozkyKategorii();
    const QStringList ratings = PolozkyHodnoceni();
    int narrowed = 0;
    for (int n = 0; n < 500; ++n) {
        SetLikeIgnoresDiacritics(n % 2 == 0);
        KriteriaHledani k;
        k.casOd.clear();
        k.casDo.clear();
        if (rng() % 3 == 0)
            k.nazev = expression();
        if (rng() % 2 == 0)
            k.suroviny = expression();
        if (rng() % 5 == 0)
            k.postup = expression();
        if (rng() % 8 == 0)
            k.poznamka = expression();
        if (rng() % 8 == 0)
            k.autor = expression();
        if (rng() % 4 == 0)
            k.zakazaneSuroviny = expression();
        if (rng() % 4 == 0) {
            k.kategorieZapnuto = true;
            for (int c = 0; c < 1 + static_cast<int>(rng() % 4); ++c)
                k.kategorie << categories[static_cast<int>(rng() % categories.size())];
        }
        if (rng() % 4 == 0) {
            k.hodnoceniZapnuto = true;
            k.hodnoceni << ratings[static_cast<int>(rng() % ratings.size())];
        }
        if (rng() % 5 == 0) { // the window's defaults: every category, the whole time and date range
            k.casOd = QStringLiteral("0");
            k.casDo = QStringLiteral("99999");
        }
        const QString condition = SestaveniPodminky(k);
        if (condition.isEmpty())
            continue;
        if (sameBothWays(condition))
            ++narrowed;
        if (HasFailure())
            break;
    }
    // Most searches have a word the index answers.
    EXPECT_GT(narrowed, 200);
}
