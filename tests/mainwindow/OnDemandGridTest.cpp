// The grid reads the shown rows' columns from the database as they come into view: over a list
// much longer than the rows it keeps, every row shows its own recipe after scrolling, sorting, a
// search, an edit and a delete, and the database opened afresh.
#include "MainWindowFixture.h"

#include "core/Database.h"
#include "core/DatabaseOpening.h"
#include "core/NameOrderIndex.h"
#include "core/PickedRecipes.h"
#include "core/Settings.h"
#include "core/SqlFunctions.h"
#include "core/SqlConnection.h"
#include "mainwindow/RecipeGridModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QMap>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

namespace {
constexpr int kExtra = 6000; // more rows than the grid keeps, in many pages

class OnDemandGridTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Names out of ID order, times, ratings, categories and dates that repeat.
        ExecOrFail(QStringLiteral("INSERT INTO Recepty (ID,Nazev,Kategorie,CasovaNarocnost,Narocnost,Autor,Puvod,Hodnoceni,"
                                  "Vyzkouseno,Datum,Suroviny) "
                                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                  "SELECT printf('G%05d', i), printf('%s %05d', CASE i % 3 WHEN 0 THEN 'Čočka' WHEN 1 THEN "
                                  "'chléb' ELSE 'Hrách' END, (i * 7919) % 100000), 1 + i % 40, (i * 13) % 240, i % 4, "
                                  "CASE WHEN i % 5 = 0 THEN NULL ELSE printf('Autor %d', i % 17) END, i % 3, i % 4, i % 2, "
                                  "40000 + (i * 31) % 3000, CASE WHEN i % 7 = 0 THEN 'mák' ELSE 'mouka' END FROM n")
                       .arg(kExtra));
        // The whole list by name then comes from the name order index.
        ASSERT_TRUE(NameOrderIndex::Ensure(*Spojeni(), nullptr));
        RazeniSloupec() = QStringLiteral("Nazev");
        RazeniSmer() = QStringLiteral("ASC");
        w->NacteniReceptuDoGridu(QString(), RazeniSloupec());
        w->resize(1000, 700);
        QApplication::processEvents();
    }

    // Every listed recipe's cells as the database holds them, by ID.
    static QMap<QString, QStringList> databaseRows()
    {
        QMap<QString, QStringList> rows;
        SqlQuery q(*Spojeni(), QStringLiteral("SELECT ID,Kategorie,Nazev,CasovaNarocnost,Narocnost,Autor,Puvod,Obrazek,"
                                              "Vyzkouseno,Hodnoceni,Datum FROM Recepty"));
        while (q.next()) {
            QStringList cells;
            for (int c = 1; c <= 10; ++c)
                cells << (q.isNull(c) ? QString() : c == 8 ? (q.integer(c) ? "True" : "False") : q.text(c));
            rows.insert(q.text(0), cells);
        }
        return rows;
    }

    // Every row of the grid (rows first..last, 1-based) shows its own recipe's cells.
    void expectRowsMatch(int first, int last)
    {
        const QMap<QString, QStringList> rows = databaseRows();
        RecipeGridModel* m = w->grid();
        for (int r = first; r <= last; ++r) {
            const QString id = m->text(r, 2);
            ASSERT_TRUE(rows.contains(id)) << r;
            for (int c = 3; c < RecipeGridModel::kColumns; ++c) // the energy column holds no column of Recepty
                ASSERT_EQ(m->text(r, c), rows[id][c - 3]) << id.toStdString() << " column " << c;
        }
    }

    // The rows the view paints after scrolling to `value` of its scroll bar.
    void expectScreenMatches(int value)
    {
        QTableView* view = w->gridView();
        view->verticalScrollBar()->setValue(value);
        (void)view->viewport()->grab(); // paints: the rows in view are read
        const int top = view->rowAt(0);
        const int bottom = view->rowAt(view->viewport()->height() - 1);
        ASSERT_GE(top, 0);
        expectRowsMatch(top + 1, (bottom < 0 ? w->grid()->rows() - 1 : bottom) + 1);
        const QModelIndex name = w->grid()->index(top, 3);
        const QString id = w->grid()->text(top + 1, 2);
        EXPECT_EQ(name.data(Qt::DisplayRole).toString(),
                  VariantText(ProvedeniSQL("SELECT Nazev FROM Recepty WHERE ID = " + HodnotaSQL(id))));
    }

    QStringList sortedIds(const QString& orderBy)
    {
        QStringList ids;
        SqlQuery q(*Spojeni(), QStringLiteral("SELECT ID FROM Recepty ORDER BY ") + orderBy);
        while (q.next())
            ids << q.text(0);
        return ids;
    }
};

TEST_F(OnDemandGridTest, ScrolledRowsShowTheirOwnRecipes)
{
    ASSERT_EQ(w->grid()->rows(), kExtra + 10);
    // Listed as the database orders them by name.
    EXPECT_EQ(listedIds(), sortedIds(QStringLiteral("Nazev COLLATE CZECH, rowid")));
    QScrollBar* bar = w->gridView()->verticalScrollBar();
    for (int value : {bar->maximum(), bar->maximum() / 2, 0, bar->maximum() / 3, bar->maximum()})
        expectScreenMatches(value);
    // Every row, read through far more pages than are kept, and again.
    expectRowsMatch(1, w->grid()->rows());
    expectRowsMatch(1, 300);
}

TEST_F(OnDemandGridTest, SortingByEachColumnOrdersEveryRow)
{
    QHeaderView* header = w->gridView()->horizontalHeader();
    RecipeGridModel* m = w->grid();
    for (const char* key : {"Kategorie", "Nazev", "CasovaNarocnost", "Narocnost", "Autor", "Puvod", "Obrazek", "Vyzkouseno",
                            "Hodnoceni", "Datum"}) {
        const int column = m->columnOfKey(QString::fromLatin1(key));
        emit header->sectionClicked(column - 1);
        QApplication::processEvents();
        ASSERT_EQ(m->rows(), kExtra + 10) << key;
        const bool text = QByteArray(key) == "Nazev" || QByteArray(key) == "Autor" || QByteArray(key) == "Obrazek";
        const QString order = QString::fromLatin1(key) + (text ? " COLLATE CZECH " : " ") + RazeniSmer();
        // The values in grid order are the database's values in its order.
        QStringList expected, listed;
        SqlQuery q(*Spojeni(), QStringLiteral("SELECT ") + key + QStringLiteral(" FROM Recepty ORDER BY ") + order);
        while (q.next())
            expected << (q.isNull(0) ? QString() : q.text(0).toLower());
        for (int r = 1; r <= m->rows(); ++r)
            listed << (QByteArray(key) == "Vyzkouseno" ? (m->text(r, column) == "True"   ? "1"
                                                          : m->text(r, column).isEmpty() ? ""
                                                                                         : "0")
                                                       : m->text(r, column).toLower());
        EXPECT_EQ(listed, expected) << key;
        expectScreenMatches(w->gridView()->verticalScrollBar()->maximum() / 2);
    }
}

TEST_F(OnDemandGridTest, ASearchListsItsHitsWithTheirCells)
{
    w->NacteniReceptuDoGridu(QStringLiteral("Suroviny LIKE '%mák%' AND Hodnoceni = 3"), QStringLiteral("Datum"));
    QApplication::processEvents();
    QStringList hits;
    SqlQuery q(*Spojeni(), QStringLiteral("SELECT ID FROM Recepty WHERE Suroviny LIKE '%mák%' AND Hodnoceni = 3"));
    while (q.next())
        hits << q.text(0);
    ASSERT_GT(hits.size(), 100);
    QStringList listed = listedIds();
    std::sort(listed.begin(), listed.end());
    std::sort(hits.begin(), hits.end());
    EXPECT_EQ(listed, hits);
    expectRowsMatch(1, w->grid()->rows());
    expectScreenMatches(w->gridView()->verticalScrollBar()->maximum());
}

TEST_F(OnDemandGridTest, EditedAndDeletedRowsStayRightAfterScrolling)
{
    RecipeGridModel* m = w->grid();
    const int row = 4000;
    w->selectRow(row);
    const QString id = m->text(row, 2);
    // Saved through the main window's own command.
    w->PripravaPopMenu();
    w->menuAction("MPopHodnoceni1")->trigger();
    EXPECT_EQ(VariantText(ProvedeniSQL("SELECT Hodnoceni FROM Recepty WHERE ID = " + HodnotaSQL(id))), "1");
    EXPECT_EQ(m->text(row, 11), "1");
    // Saved elsewhere, the row read again.
    ExecOrFail("UPDATE Recepty SET Nazev = 'Změněno', CasovaNarocnost = 7 WHERE ID = " + HodnotaSQL(id));
    w->RefresRadku(row);
    expectRowsMatch(1, m->rows()); // every page read again meanwhile
    EXPECT_EQ(m->text(row, 4), "Změněno");
    EXPECT_EQ(m->text(row, 5), "7");

    // A deleted recipe's row goes; the rows below move up with their own cells.
    const QString gone = m->text(row, 2), next = m->text(row + 1, 2);
    Dialogs::setNextAnswer(Msg::Yes);
    w->runMenuCommand("MVymazat");
    EXPECT_EQ(m->rows(), kExtra + 9);
    EXPECT_EQ(m->text(row, 2), next);
    EXPECT_FALSE(listedIds().contains(gone));
    expectRowsMatch(row - 200, row + 200);
    expectScreenMatches(w->gridView()->verticalScrollBar()->value());
}

TEST_F(OnDemandGridTest, TypeAheadAndMarksReachEveryRow)
{
    RecipeGridModel* m = w->grid();
    const QStringList byName = sortedIds(QStringLiteral("Nazev COLLATE CZECH, rowid"));
    const QString late = VariantText(ProvedeniSQL("SELECT Nazev FROM Recepty WHERE ID = " + HodnotaSQL(byName[5000])));
    const int found = w->HledaniVGridu(late);
    ASSERT_GT(found, 0);
    EXPECT_EQ(m->text(found, 4), late);
    EXPECT_EQ(w->selectedId(), m->text(found, 2));
    // Typed without diacritics and in other letter case.
    EXPECT_EQ(w->HledaniVGridu(QStringLiteral("CHLEB 0")), w->HledaniVGridu(QStringLiteral("chléb 0")));
    EXPECT_GT(w->HledaniVGridu(QStringLiteral("hrach 9")), 0);
    EXPECT_EQ(w->HledaniVGridu(QStringLiteral("Žádné takové")), 0);

    // Marks far apart make the picked recipes, in grid order.
    for (int r : {3, 2500, 6001})
        w->OznacitRadek(r);
    w->OznaceneRecepty();
    EXPECT_EQ(VybraneID(), m->text(3, 2) + "," + m->text(2500, 2) + "," + m->text(6001, 2));
}

// The first row whose name starts with the typed text, read row by row as the user would look.
int firstNameRow(RecipeGridModel* m, const QString& typed)
{
    const QByteArray t = typed.toUtf8();
    const bool plain = LikePatternIgnoresDiacritics(std::string_view(t.constData(), static_cast<size_t>(t.size())), false);
    std::string want, name;
    FoldUtf8(std::string_view(t.constData(), static_cast<size_t>(t.size())), want, true);
    for (int r = 1; r <= m->rows(); ++r) {
        const QString text = m->text(r, 4);
        if (!plain) {
            if (text.startsWith(typed, Qt::CaseInsensitive))
                return r;
            continue;
        }
        const QByteArray bytes = text.toUtf8();
        name.clear();
        FoldUtf8(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), name, true);
        if (name.starts_with(want))
            return r;
    }
    return 0;
}

TEST_F(OnDemandGridTest, TypeAheadFindsTheFirstRowInEveryOrder)
{
    // Names that start with Czech letters, "ch" and letters that differ only in their marks.
    ExecOrFail(QStringLiteral(
        "UPDATE Recepty SET Nazev = (SELECT w FROM (SELECT 0 k, 'Cibule' w UNION SELECT 1, 'Chřest' UNION SELECT 2, "
        "'Čaj' UNION SELECT 3, 'Řízek' UNION SELECT 4, 'Rýže' UNION SELECT 5, 'Šunka' UNION SELECT 6, 'Sušenky' "
        "UNION SELECT 7, 'Žemle' UNION SELECT 8, 'Zelí' UNION SELECT 9, 'Ďáblův dort' UNION SELECT 10, 'Dort' UNION "
        "SELECT 11, 'Ananas' UNION SELECT 12, 'Ílek' UNION SELECT 13, 'hrách' UNION SELECT 14, 'Chléb') "
        "WHERE k = Recepty.rowid % 15) || printf(' %05d', (Recepty.rowid * 7919) % 100000) WHERE ID LIKE 'G%'"));
    ASSERT_EQ(ProvedeniSQL("SELECT count(*) FROM Recepty WHERE substr(Nazev, 1, 6) = 'Šunka '").toInt(), kExtra / 15);
    const QStringList typed = {"c", "C",  "ch", "Chř", "cho", "č",   "ci", "r", "ř",     "ri",     "ry",
                               "s", "šu", "su", "sun", "z",   "ž",   "ze", "d", "ďá",    "da",     "dort",
                               "a", "á",  "í",  "i",   "hr",  "HRÁ", "x",  "9", "Čaj 1", "sunka 0"};
    RecipeGridModel* m = w->grid();
    struct Order {
        const char* column;
        const char* direction;
        QString condition;
    };
    for (const Order& o :
         {Order{"Nazev", "ASC", QString()}, Order{"Nazev", "DESC", QString()}, Order{"Datum", "ASC", QString()},
          Order{"Nazev", "ASC", QStringLiteral("Suroviny LIKE '%mouka%'")},
          Order{"CasovaNarocnost", "DESC", QStringLiteral("Suroviny LIKE '%mouka%'")}}) {
        RazeniSloupec() = QString::fromLatin1(o.column);
        RazeniSmer() = QString::fromLatin1(o.direction);
        w->NacteniReceptuDoGridu(o.condition, RazeniSloupec());
        QApplication::processEvents();
        ASSERT_GT(m->rows(), 5000) << o.column;
        for (const QString& t : typed) {
            const int expected = firstNameRow(m, t);
            EXPECT_EQ(w->HledaniVGridu(t), expected) << o.column << " " << o.direction << " " << t.toStdString();
            if (expected > 0) {
                EXPECT_EQ(w->selectedId(), m->text(expected, 2));
            }
        }
    }
    // The names probed are read afresh after a new list: renamed recipes are found by their new names.
    ExecOrFail(QStringLiteral("UPDATE Recepty SET Nazev = 'Zzz ' || Nazev WHERE Nazev LIKE 'Ananas%'"));
    RazeniSloupec() = QStringLiteral("Nazev");
    RazeniSmer() = QStringLiteral("ASC");
    w->NacteniReceptuDoGridu(QString(), RazeniSloupec());
    for (const QString& t : {QStringLiteral("an"), QStringLiteral("zzz a")})
        EXPECT_EQ(w->HledaniVGridu(t), firstNameRow(m, t)) << t.toStdString();
}

TEST_F(OnDemandGridTest, ADatabaseOpenedAfreshListsAgain)
{
    const QStringList before = listedIds();
    UzavreniDatabaze();
    OtevreniDatabaze();
    ASSERT_FALSE(ChybaDatabaze());
    (void)w->gridView()->viewport()->grab(); // the rows in view are asked for: the list is read again
    QApplication::processEvents();
    EXPECT_EQ(listedIds(), before);
    expectScreenMatches(0);
}
}
