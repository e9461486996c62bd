// The word index against the plain search conditions over generated recipes in a real keyed
// database: the same recipes found for random searches, with the diacritics folding on and off,
// also for searches filled in on the criteria forms of the search window and the planner;
// an older file gets its index; the index follows saves, edits, deletes and imports.
#include "SearchFixture.h"
#include "support/ProgramFolderFixture.h"

#include "../../bench/RecipeGenerator.h"
#include "core/Categories.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/NutritionStore.h"
#include "core/RecipeListQuery.h"
#include "core/RecipeRecords.h"
#include "core/SearchCondition.h"
#include "core/SearchIndex.h"
#include "core/SearchNode.h"
#include "core/SqlConnection.h"
#include "core/SqlFunctions.h"
#include "core/TextUtils.h"
#include "recipes/RecipeSave.h"
#include "core/Region.h"
#include "menuplanner/MenuConditions.h"
#include "menuplanner/PanelOmezeniMenu.h"
#include "recipes/FSearch.h"
#include "recipes/SearchCriteria.h"
#include "toolkit/CheckList.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>
#include <QRegularExpression>
#include <QSet>
#include <random>
#include <tuple>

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

// A search box's text as typed: one to three words, some with the search signs.
QString typedExpression(std::mt19937& rng, const QStringList& words)
{
    auto word = [&] { return words[static_cast<int>(rng() % words.size())]; };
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
}

// Recipes whose texts are empty or missing (NULL), which a forbidden word treats apart: NOT LIKE
// is true of an empty text and not of a missing one.
void insertEmptyTexts()
{
    for (int i = 0; i < 24; ++i) {
        const char* texts[] = {"NULL", "''", "'guláš s knedlíkem, cibule, vejce'"};
        ExecOrFail(QStringLiteral("INSERT INTO Recepty (ID,Nazev,Suroviny,Postup,Poznamka,Autor,Kategorie,Hodnoceni,"
                                  "CasovaNarocnost) VALUES ('PRAZDNY%1',%2,%3,%4,%5,%6,%7,%8,%9)")
                       .arg(i)
                       .arg(QLatin1String(texts[i % 3]), QLatin1String(texts[(i / 3) % 3]),
                            QLatin1String(texts[(i + 1) % 3]), QLatin1String(texts[(i / 2) % 3]),
                            QLatin1String(texts[(i + 2) % 3]))
                       .arg(1 + i % 3)
                       .arg(i % 4)
                       .arg(i % 5 == 0 ? QStringLiteral("NULL") : QString::number(i * 10)));
    }
}

// Every recipe's nutrition values kept, but for every seventh, which is not worked out yet;
// every fifth has an ingredient no food stands for, and its values are a lower bound.
void keepNutrition()
{
    SqlConnection& db = *Spojeni();
    ExecOrFail(QStringLiteral("UPDATE Recepty SET Suroviny = Suroviny || char(13,10) || '2 hrsti xyzzy' "
                              "WHERE rowid % 5 = 0"));
    ASSERT_TRUE(Vyziva::ZajistitTabulky(db));
    const Vyziva::Tabulka table = Vyziva::Tabulka::nacist(db);
    QString why;
    qint64 n;
    while ((n = Vyziva::Dohnat(db, table, 5000, &why)) > 0) { }
    ASSERT_EQ(n, 0) << qPrintable(why);
    ExecOrFail(QStringLiteral("DELETE FROM NutricniHodnoty WHERE ID IN (SELECT ID FROM Recepty WHERE rowid % 7 = 0)"));
    SqlQuery q(db, QStringLiteral("SELECT count(*), sum(Nezapocteno > 0), sum(Nezapocteno = 0 AND Energie BETWEEN 100 "
                                  "AND 900) FROM NutricniHodnoty"));
    ASSERT_TRUE(q.next());
    // Complete values and lower bounds both, over a spread the random ranges cut into.
    EXPECT_GT(q.integer(0), 1500);
    EXPECT_GT(q.integer(1), 100);
    EXPECT_GT(q.integer(2), 100);
}

// A random energy range as typed: a bound or both, either box empty.
std::pair<QString, QString> typedEnergy(std::mt19937& rng)
{
    const qint64 from = static_cast<qint64>(rng() % 700);
    const qint64 to = from + static_cast<qint64>(rng() % 900);
    switch (rng() % 3) {
    case 0:
        return {QString::number(from), QString()};
    case 1:
        return {QString(), QString::number(to)};
    default:
        return {QString::number(from), QString::number(to)};
    }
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
        ASSERT_TRUE(SearchIndex::EnsureTestIndexes(*Spojeni(), &why)) << qPrintable(why);
    }
    void TearDown() override
    {
        SetLikeIgnoresDiacritics(true);
        ProgramFolderFixture::TearDown();
    }
    // The recipes both ways, and by the index's sets when it answers the condition whole; true
    // when the index narrowed the condition.
    bool sameBothWays(const QString& condition) { return sameBothWays(ParseCondition(condition)); }
    bool sameBothWays(const SearchNode& search)
    {
        const QString condition = SqlOf(search);
        const QString narrowed = SearchIndex::Narrowed(*Spojeni(), search);
        const Ids plain = found(condition);
        EXPECT_EQ(plain, found(narrowed)) << qPrintable(condition) << "\n  narrowed: " << qPrintable(narrowed);
        SearchIndex::RowSet hits;
        if (SearchIndex::Hits(*Spojeni(), search, &hits)) {
            ++m_answered;
            Ids picked;
            SqlQuery q(*Spojeni(), QStringLiteral("SELECT rowid, ID FROM Recepty"));
            while (q.next())
                if (hits.has(q.integer(0)))
                    picked.insert(q.text(1));
            EXPECT_EQ(plain, picked) << qPrintable(condition) << "\n  by the index's sets";
            EXPECT_EQ(hits.count(), plain.size()) << qPrintable(condition);
        }
        // The list's own reading, without the full list's order at hand.
        const RecipeListQuery::Plan plan = RecipeListQuery::Planned(*Spojeni(), search, QStringLiteral("Nazev"),
                                                                    QStringLiteral("ASC"),
                                                                    [](const SearchIndex::RowSet&) { return false; });
        Ids listed;
        SqlQuery q(*Spojeni(), plan.keys);
        while (q.next())
            listed.insert(q.text(0));
        EXPECT_FALSE(q.failed()) << qPrintable(plan.keys);
        EXPECT_EQ(plain, listed) << qPrintable(condition) << "\n  list: " << qPrintable(plan.keys);
        return narrowed != condition;
    }
    int m_answered = 0; // conditions the index's sets answered
};
}

TEST_F(SearchIndexTest, RandomSearchesFindTheSameRecipesAsThePlainCondition)
{
    insertEmptyTexts();
    keepNutrition();
    QString why;
    while (SearchIndex::Waiting(*Spojeni()) > 0)
        ASSERT_GE(SearchIndex::CatchUp(*Spojeni(), 1000, &why), 0) << qPrintable(why);
    std::mt19937 rng(20261217);
    const QStringList words = typedWords(rng);
    auto word = [&] { return words[static_cast<int>(rng() % words.size())]; };
    auto expression = [&] { return typedExpression(rng, words); };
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
        if (rng() % 4 == 0)
            std::tie(k.energieOd, k.energieDo) = typedEnergy(rng);
        if (rng() % 5 == 0) { // the window's defaults: every category, the whole time and date range
            k.casOd = QStringLiteral("0");
            k.casDo = QStringLiteral("99999");
            k.datumOd = VychoziDatumOd();
            k.datumDo = QDate::currentDate().toString(QStringLiteral("d.M.yyyy"));
            if (rng() % 2 == 0) {
                k.kategorieZapnuto = true;
                k.kategorie = categories;
            }
        } else if (rng() % 6 == 0) { // a part of them
            k.casOd = QString::number(rng() % 60);
            k.casDo = QString::number(60 + rng() % 120);
            k.datumOd = QStringLiteral("1.1.2005");
            k.datumDo = QStringLiteral("31.12.2015");
        }
        const SearchNode search = SearchTreeOf(k);
        if (search.isEverything())
            continue;
        // The condition as stored reads back into the same tree.
        const QString condition = SqlOf(search);
        EXPECT_EQ(condition, SestaveniPodminky(k));
        EXPECT_TRUE(ParseCondition(condition) == search) << qPrintable(condition);
        if (rng() % 3 == 0) { // the toolbar's and the navigation tree's tests beside the window's
            const SearchNode more[] = {SearchNode::compare(QStringLiteral("CasovaNarocnost"), QStringLiteral("<="),
                                                           static_cast<qint64>(rng() % 200)),
                                       SearchNode::yesNo(QStringLiteral("Oblibeny"), rng() % 2 == 0),
                                       SearchNode::inSet(QStringLiteral("Narocnost"), {static_cast<qint64>(rng() % 4)}),
                                       SearchNode::word(QStringLiteral("Nazev"), word() + QLatin1Char('%'), false)};
            const SearchNode either = SearchNode::any(
                                          {search.children.empty() ? search : search.children.front(), more[rng() % 4]})
                                          .inParentheses();
            sameBothWays(SearchNode::all({either, search}));
        }
        if (sameBothWays(search))
            ++narrowed;
        if (HasFailure())
            break;
    }
    // Most searches have a word the index answers; many it answers whole.
    EXPECT_GT(narrowed, 200);
    EXPECT_GT(m_answered, 50);
}

namespace {
// The columns of the tree's tests ("NOT column" for a word that must be missing).
void noteTerms(const SearchNode& n, QSet<QString>& terms)
{
    if (!n.column.isEmpty())
        terms.insert((n.negated ? QStringLiteral("NOT ") : QString()) + n.column);
    for (const SearchNode& c : n.children)
        noteTerms(c, terms);
}
}

// The criteria form as the search window and the planner show it, filled at random through its
// controls: the tree each window makes of it finds the same recipes by the index as by its plain
// condition, and its text reads back into a tree that writes the same text.
TEST_F(SearchIndexTest, SearchesFilledInOnBothCriteriaFormsFindTheSameRecipes)
{
    insertEmptyTexts();
    keepNutrition();
    QString why;
    while (SearchIndex::Waiting(*Spojeni()) > 0)
        ASSERT_GE(SearchIndex::CatchUp(*Spojeni(), 1000, &why), 0) << qPrintable(why);
    std::mt19937 rng(20261218);
    const QStringList words = typedWords(rng);
    FSearch* search = FSearch::instance();
    ASSERT_TRUE(search);
    PanelOmezeniMenu planner(nullptr);
    planner.inicializace();
    UlozisteOmezeni store;
    const QDate first(2000, 1, 1);
    int plannerSearches = 0;
    QSet<QString> searchTerms, plannerTerms;
    for (int n = 0; n < 240; ++n) {
        SetLikeIgnoresDiacritics(n % 3 != 0);
        const bool onPlanner = n % 2 == 1;
        QWidget* form = onPlanner ? static_cast<QWidget*>(&planner) : search;
        const int chod = static_cast<int>(rng() % kPocetChodu);
        if (onPlanner)
            planner.NaplneniKategoriiMenu(chod);
        auto box = [&](const char* name) { return form->findChild<QLineEdit*>(QString::fromLatin1(name)); };
        for (const char* name : {"FTNazev", "FTSuroviny", "FTZSuroviny", "FTPostup", "FTAutor", "FTPoznamka"})
            if (QLineEdit* b = box(name))
                b->setText(rng() % 3 == 0 ? typedExpression(rng, words) : QString());
        const qint64 from = static_cast<qint64>(rng() % 120);
        const bool timed = rng() % 3 == 0;
        box("FTCasovaNarocnostOd")->setText(QString::number(timed ? from : 0));
        box("FTCasovaNarocnostDo")->setText(QString::number(timed ? from + static_cast<qint64>(rng() % 90) : 99999));
        const auto [energyFrom, energyTo] = rng() % 3 == 0 ? typedEnergy(rng) : std::pair<QString, QString>();
        box("FTEnergieOd")->setText(energyFrom);
        box("FTEnergieDo")->setText(energyTo);
        const QDate since = first.addDays(static_cast<qint64>(rng() % 9200));
        const QDate until = since.addDays(static_cast<qint64>(rng() % 2000));
        const bool dated = rng() % 3 == 0;
        auto dateText = [&](const QDate& d) { return onPlanner ? TextDataMenu(d) : Region::formatDate(d); };
        box("FTDatumOd")->setText(dated ? dateText(since) : onPlanner ? QString() : VychoziDatumOd());
        box("FTDatumDo")->setText(dated ? dateText(until) : onPlanner ? QString() : dateText(QDate::currentDate()));
        for (const char* name : {"Kategorie", "Narocnost", "Hodnoceni", "Puvod"}) {
            auto* onOff = form->findChild<QCheckBox*>(QStringLiteral("FC") + QLatin1String(name));
            auto* list = form->findChild<CheckList*>(QStringLiteral("FT") + QLatin1String(name));
            if (!onOff)
                continue;
            ASSERT_TRUE(list) << name;
            onOff->setCheckState(rng() % 3 == 0 ? Qt::Checked : Qt::Unchecked);
            for (int i = 0; i < list->count(); ++i)
                list->setChecked(i, rng() % 3 == 0);
        }
        const bool tried = rng() % 4 == 0;
        form->findChild<QCheckBox*>(QStringLiteral("FCVyzkouseno"))->setCheckState(tried ? Qt::Checked : Qt::Unchecked);
        form->findChild<QCheckBox*>(QStringLiteral("FCVyzkousenoHod"))
            ->setCheckState(!tried           ? Qt::PartiallyChecked
                            : rng() % 2 == 0 ? Qt::Checked
                                             : Qt::Unchecked);

        SearchNode tree;
        if (onPlanner) {
            planner.ulozeni(store, chod);
            const PodminkaChodu course = PodminkaOmezeniChodu(store, chod);
            ASSERT_TRUE(course.platna);
            EXPECT_EQ(course.sql, SqlOf(course.podminka));
            tree = course.podminka;
            ++plannerSearches;
        } else {
            tree = SearchTreeOf(search->kriteria());
        }
        if (tree.isEverything())
            continue;
        const QString condition = SqlOf(tree);
        EXPECT_EQ(SqlOf(ParseCondition(condition)), condition);
        sameBothWays(tree);
        noteTerms(tree, onPlanner ? plannerTerms : searchTerms);
        if (HasFailure())
            break;
    }
    FSearch::unload();
    EXPECT_EQ(plannerSearches, 120);
    EXPECT_GT(m_answered, 40);
    // Every row of each form reached the searches.
    const QStringList both = {"Kategorie", "Suroviny", "NOT Suroviny", "CasovaNarocnost", "Narocnost",
                              "Hodnoceni", "Datum",    "Poznamka",     "Vyzkouseno",      "Energie"};
    for (const QString& t : both) {
        EXPECT_TRUE(searchTerms.contains(t)) << qPrintable(t);
        EXPECT_TRUE(plannerTerms.contains(t)) << qPrintable(t);
    }
    for (const char* t : {"Nazev", "Postup", "Autor", "Puvod"})
        EXPECT_TRUE(searchTerms.contains(QLatin1String(t))) << t;
}

namespace {
// The recipes whose indexed words in `column` include `word`.
Ids indexedWith(const char* column, const char* word)
{
    Ids ids;
    SqlQuery q(*Spojeni(), QStringLiteral("SELECT r.ID FROM HledaniText t JOIN Recepty r ON r.rowid = t.docid "
                                          "WHERE HledaniText MATCH '%1:%2'")
                               .arg(QString::fromUtf8(column), QString::fromUtf8(word)));
    while (q.next())
        ids.insert(q.text(0));
    EXPECT_FALSE(q.failed()) << qPrintable(q.failure().message);
    return ids;
}

void catchUp()
{
    QString why;
    while (SearchIndex::Waiting(*Spojeni()) > 0)
        ASSERT_GE(SearchIndex::CatchUp(*Spojeni(), 1000, &why), 0) << qPrintable(why);
}

const char* const kSearches[] = {
    "Nazev LIKE '%guláš%'",
    "(Suroviny LIKE '%hladké mouky%') AND (Hodnoceni=3)",
    "(Suroviny LIKE '%VEJCE%' OR Suroviny LIKE '%mléka%') AND (Suroviny NOT LIKE '%cibule%')",
    "(Postup LIKE '%jiskou%') AND (Kategorie=1 OR Kategorie=2 OR Kategorie=21)",
    "Nazev LIKE 'Kuř%' AND Poznamka LIKE '%babičky%'",
};
}

TEST_F(SearchIndexTest, AnOlderFileGetsItsIndexAndFindsTheSameRecipes)
{
    // A file of an earlier build: the same recipes, no index.
    for (const char* sql : {"DROP TRIGGER HledaniPredZmenou", "DROP TRIGGER HledaniPoZmene",
                            "DROP TRIGGER HledaniPredVymazem", "DROP TRIGGER HledaniPoVymazu", "DROP TABLE HledaniText",
                            "DROP TABLE HledaniSlova", "DROP TABLE HledaniFronta", "DROP TABLE HledaniStav"})
        ASSERT_TRUE(Spojeni()->exec(QString::fromLatin1(sql))) << sql;
    ASSERT_FALSE(SearchIndex::Ready(*Spojeni()));
    for (const char* c : kSearches) // without an index the condition runs as it is
        EXPECT_EQ(SearchIndex::Narrowed(*Spojeni(), QString::fromUtf8(c)), QString::fromUtf8(c));

    // Opened by the program: the index is there at once, every recipe waiting for its words, and
    // the searches find the same recipes at every step of the filling.
    SearchIndex::EnsureForMainConnection();
    ASSERT_TRUE(SearchIndex::Ready(*Spojeni()));
    EXPECT_EQ(SearchIndex::Waiting(*Spojeni()), 2000);
    QString why;
    for (int step = 0; step < 3; ++step) {
        for (const char* c : kSearches)
            EXPECT_TRUE(sameBothWays(QString::fromUtf8(c))) << c;
        ASSERT_EQ(SearchIndex::CatchUp(*Spojeni(), 1000, &why), step < 2 ? 1000 : 0) << qPrintable(why);
    }
    EXPECT_EQ(SearchIndex::Waiting(*Spojeni()), 0);
    EXPECT_EQ(indexedWith("Nazev", "guláš"), found("Nazev LIKE '%guláš%'"));

    // Built again by the maintenance tool, with its progress told.
    qint64 lastDone = -1, lastTotal = -1;
    ASSERT_TRUE(SearchIndex::Build(
        *Spojeni(), [&](qint64 done, qint64 total) { lastDone = done, lastTotal = total; }, &why))
        << qPrintable(why);
    EXPECT_EQ(lastDone, 2000);
    EXPECT_EQ(lastTotal, 2000);
    for (const char* c : kSearches)
        EXPECT_TRUE(sameBothWays(QString::fromUtf8(c))) << c;
}

TEST_F(SearchIndexTest, TheIndexFollowsSavesEditsDeletesAndImports)
{
    NastaveniEditace options{false, false, false, false};
    FormularReceptu f;
    f.nazev = QStringLiteral("Kvajdovník pečený");
    f.kategorie = NazvyKategorii(1);
    f.pocetOsob = QStringLiteral("4");
    f.casovaNarocnost = QStringLiteral("30");
    f.datum = QStringLiteral("1.2.2024");
    f.suroviny = QStringLiteral("200 g zrzavých bobulí\r\n1 lžíce medu");
    f.postup = QStringLiteral("Bobule rozmačkáme.");
    const VysledekUlozeni saved = UlozeniReceptu(f, QImage(), options);
    ASSERT_EQ(saved.stav, StavUlozeni::Ulozeno);
    const Ids one = {saved.id};
    // Waiting for its words, it is a candidate of every search.
    EXPECT_EQ(SearchIndex::Waiting(*Spojeni()), 1);
    EXPECT_TRUE(sameBothWays(QStringLiteral("Suroviny LIKE '%zrzav%'")));
    EXPECT_EQ(found(SearchIndex::Narrowed(*Spojeni(), QStringLiteral("Suroviny LIKE '%zrzav%'"))), one);
    catchUp();
    EXPECT_EQ(indexedWith("Suroviny", "zrzavých"), one);
    EXPECT_EQ(indexedWith("Nazev", "kvajdovník"), one);

    // An edit that takes a word out and puts another in.
    f.id = saved.id;
    f.suroviny = QStringLiteral("200 g modrých bobulí\r\n1 lžíce medu");
    ASSERT_EQ(UlozeniReceptu(f, QImage(), options).stav, StavUlozeni::Ulozeno);
    EXPECT_TRUE(indexedWith("Suroviny", "zrzavých").isEmpty()); // gone with the change
    EXPECT_TRUE(sameBothWays(QStringLiteral("Suroviny LIKE '%modrých%'")));
    catchUp();
    EXPECT_TRUE(indexedWith("Suroviny", "zrzavých").isEmpty());
    EXPECT_EQ(indexedWith("Suroviny", "modrých"), one);
    EXPECT_TRUE(found(SearchIndex::Narrowed(*Spojeni(), QStringLiteral("Suroviny LIKE '%zrzav%'"))).isEmpty());

    // A change of other columns leaves the words alone.
    ExecOrFail(QStringLiteral("UPDATE Recepty SET Hodnoceni = 3 WHERE ID = ") + LiteralSQL(saved.id));
    EXPECT_EQ(SearchIndex::Waiting(*Spojeni()), 0);
    EXPECT_EQ(indexedWith("Suroviny", "modrých"), one);

    // Deleted (as the main window deletes), and deleted while still waiting.
    Dialogs::setNextAnswer(Msg::Yes);
    ASSERT_TRUE(VymazaniReceptu(saved.id, nullptr));
    EXPECT_TRUE(indexedWith("Suroviny", "modrých").isEmpty());
    f.id.clear();
    const VysledekUlozeni again = UlozeniReceptu(f, QImage(), options);
    ASSERT_EQ(again.stav, StavUlozeni::Ulozeno);
    Dialogs::setNextAnswer(Msg::Yes);
    ASSERT_TRUE(VymazaniReceptu(again.id, nullptr));
    EXPECT_EQ(SearchIndex::Waiting(*Spojeni()), 0);
    {
        SqlQuery q(*Spojeni(), QStringLiteral("SELECT count(*) FROM HledaniText"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.integer(0), 2000);
    }

    // A batch import of many recipes in one transaction.
    ASSERT_TRUE(bench::InsertRecipes(*Spojeni(), 3000, 99));
    EXPECT_EQ(SearchIndex::Waiting(*Spojeni()), 3000);
    for (const char* c : kSearches)
        EXPECT_TRUE(sameBothWays(QString::fromUtf8(c))) << c;
    catchUp();
    for (const char* c : kSearches)
        EXPECT_TRUE(sameBothWays(QString::fromUtf8(c))) << c;
    EXPECT_EQ(indexedWith("Nazev", "guláš"), found("Nazev LIKE '%guláš%'"));

    // A write that is rolled back leaves the index as it was.
    ASSERT_TRUE(Spojeni()->exec(QStringLiteral("BEGIN")));
    ExecOrFail(QStringLiteral("DELETE FROM Recepty WHERE Nazev LIKE '%guláš%'"));
    EXPECT_TRUE(indexedWith("Nazev", "guláš").isEmpty());
    ASSERT_TRUE(Spojeni()->exec(QStringLiteral("ROLLBACK")));
    EXPECT_EQ(indexedWith("Nazev", "guláš"), found("Nazev LIKE '%guláš%'"));
    EXPECT_FALSE(found("Nazev LIKE '%guláš%'").isEmpty());
}

class SearchIndexWindowTest : public SearchWindowFixture { };

TEST_F(SearchIndexWindowTest, TheIndexFillsBetweenEventsWithItsProgressInTheStatusLineAndTheListUsesIt)
{
    ASSERT_TRUE(bench::InsertRecipes(*Spojeni(), 3000, 77));
    ASSERT_FALSE(SearchIndex::Ready(*Spojeni())); // a file of an earlier build
    SearchIndex::EnsureForMainConnection();
    ASSERT_TRUE(SearchIndex::Ready(*Spojeni()));
    const QString progress = TextLokalizace(QStringLiteral("HI001"));
    ASSERT_FALSE(progress.isEmpty());
    bool told = false;
    QElapsedTimer clock;
    clock.start();
    // The list finds the same recipes while the index fills and once it is full.
    const QString condition = QStringLiteral("(Nazev LIKE '%knedlík%') AND (Suroviny NOT LIKE '%cibule%')");
    w->NacteniReceptuDoGridu(condition, QStringLiteral("Nazev"));
    EXPECT_EQ(listedSet(), found(condition));
    const QString count = w->statusText(4);
    while (SearchIndex::Waiting(*Spojeni()) > 0 && clock.elapsed() < 60000) {
        told = told || w->statusText(4).startsWith(progress);
        QTest::qWait(5);
    }
    EXPECT_EQ(SearchIndex::Waiting(*Spojeni()), 0);
    EXPECT_TRUE(told);
    QTest::qWait(50);
    EXPECT_EQ(w->statusText(4), count); // the line tells the list's count again
    w->NacteniReceptuDoGridu(condition, QStringLiteral("Nazev"));
    EXPECT_EQ(listedSet(), found(condition));
    EXPECT_GT(listedSet().size(), 10);
}

TEST_F(SearchIndexWindowTest, TheToolsMenuMakesTheIndexAfreshAndItFillsAgain)
{
    ASSERT_TRUE(bench::InsertRecipes(*Spojeni(), 3000, 78));
    ASSERT_TRUE(SearchIndex::Build(*Spojeni(), {}, nullptr));
    // A word the index has lost stands for a damaged index: the rebuild brings it back.
    ExecOrFail(QStringLiteral("DELETE FROM HledaniText"));
    const QString condition = QStringLiteral("Nazev LIKE '%knedlík%'");
    w->NacteniReceptuDoGridu(condition, QStringLiteral("Nazev"));
    EXPECT_NE(listedSet(), found(condition));
    auto* rebuild = w->findChild<QAction*>(QStringLiteral("MRejstrik"));
    ASSERT_TRUE(rebuild);
    EXPECT_EQ(rebuild->text(), TextLokalizace(QStringLiteral("HI002")));
    qint64 recipes = 0;
    {
        SqlQuery q(*Spojeni(), QStringLiteral("SELECT count(*) FROM Recepty"));
        ASSERT_TRUE(q.next());
        recipes = q.integer(0);
    }
    rebuild->trigger();
    EXPECT_EQ(SearchIndex::Waiting(*Spojeni()), recipes);
    QElapsedTimer clock;
    clock.start();
    while (SearchIndex::Waiting(*Spojeni()) > 0 && clock.elapsed() < 60000)
        QTest::qWait(5);
    EXPECT_EQ(SearchIndex::Waiting(*Spojeni()), 0);
    w->NacteniReceptuDoGridu(condition, QStringLiteral("Nazev"));
    EXPECT_EQ(listedSet(), found(condition));
    EXPECT_GT(listedSet().size(), 10);
}
