// The grid's column widths are kept in pixels, the tree's width in twips.
#include "MainWindowFixture.h"

#include "core/Settings.h"
#include "core/Startup.h"
#include "mainwindow/GridColumns.h"
#include "mainwindow/LayoutStore.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

namespace {
const QVector<int> kDefaults = {78, 246, 64, 60, 75, 47, 52, 61, 59, 61};

struct WidthsCase {
    const char* name;
    QStringList stored;
    QVector<int> expected;
};
void PrintTo(const WidthsCase& c, std::ostream* os)
{
    *os << c.name;
}

// The defaults with one column changed.
QVector<int> defaultsWith(int column, int width)
{
    QVector<int> w = kDefaults;
    w[column - 1] = width;
    return w;
}
QStringList defaultTextsWith(int column, const QString& text)
{
    QStringList t;
    for (int w : kDefaults)
        t << QString::number(w);
    t[column - 1] = text;
    return t;
}
}

class StoredWidths : public ::testing::TestWithParam<WidthsCase> { };

TEST_P(StoredWidths, BecomeColumnWidthsInPixels)
{
    EXPECT_EQ(LayoutStore::SirkySloupcu(GetParam().stored), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, StoredWidths,
    ::testing::Values(
        WidthsCase{"DefaultsStayAsTheyAre", defaultTextsWith(1, "78"), kDefaults},
        WidthsCase{"PixelsAsStored",
                   {"100", "300", "70", "60", "90", "50", "50", "60", "60", "80"},
                   {100, 300, 70, 60, 90, 50, 50, 60, 60, 80}},
        // What an earlier build stored: twips, 17000 in all. They start afresh once.
        WidthsCase{"TwipsOfAnEarlierBuild",
                   {"2400", "4800", "1100", "1100", "2000", "900", "900", "1200", "1200", "1400"},
                   kDefaults},
        WidthsCase{"SumOf5000Stays",
                   {"500", "500", "500", "500", "500", "500", "500", "500", "500", "500"},
                   QVector<int>(10, 500)},
        WidthsCase{"SumOf5001StartsAfresh",
                   {"500", "500", "500", "500", "500", "500", "500", "500", "500", "501"},
                   kDefaults},
        WidthsCase{"MissingOnesTakeTheirDefault", {"100", "", "70"}, {100, 246, 70, 60, 75, 47, 52, 61, 59, 61}},
        WidthsCase{"Fraction", defaultTextsWith(2, "250,5"), defaultsWith(2, 251)},
        WidthsCase{"Zero", defaultTextsWith(3, "0"), kDefaults},
        WidthsCase{"NarrowerThanAColumnMay", defaultTextsWith(3, "3"), defaultsWith(3, 16)},
        WidthsCase{"Negative", defaultTextsWith(4, "-40"), kDefaults},
        WidthsCase{"NoNumber", defaultTextsWith(5, "široký"), kDefaults},
        WidthsCase{"NotANumber", defaultTextsWith(6, "nan"), kDefaults},
        WidthsCase{"Infinite", defaultTextsWith(6, "inf"), kDefaults},
        WidthsCase{"Huge", defaultTextsWith(7, "1e30"), kDefaults},
        WidthsCase{"TwentyDigits", defaultTextsWith(8, "99999999999999999999"), kDefaults},
        WidthsCase{"FarTooWideForTheSum", defaultTextsWith(9, "999999"), kDefaults}),
    [](const auto& info) { return std::string(info.param.name); });

// The columns at their fitted widths, the name column at least at its own.
void ExpectFitted(FMain* w)
{
    for (int n = 1; n <= 10; ++n) {
        const int fitted = w->gridColumns()->fitted(n);
        if (n == GridColumns::kNazev)
            EXPECT_GE(w->gridView()->columnWidth(n + 1), fitted) << n;
        else
            EXPECT_EQ(w->gridView()->columnWidth(n + 1), fitted) << n;
    }
}

TEST_F(MainWindowFixture, ColumnsOpenAtTheirPixelWidthsAndAreStoredInPixels)
{
    // The shipped widths mean "not set by the user": the columns fit the font.
    ExpectFitted(w);

    // Twips left by an earlier build: the columns start afresh instead of 38 or 2400 pixels wide.
    w->close();
    UkonceniProgramu() = false;
    const QStringList twips = {"2400", "4800", "1100", "1100", "2000", "900", "900", "1200", "1200", "1400"};
    for (int n = 1; n <= 10; ++n)
        ExecOrFail("UPDATE Nastaveni SET ValueN = '" + twips[n - 1] + "' WHERE NameN = 'width" + QString::number(n) + "'");
    ExecOrFail("UPDATE Nastaveni SET ValueN = '4500' WHERE NameN = 'WidthStrom'");
    openWindow();
    ExpectFitted(w);
    EXPECT_EQ(w->treeWidthTwips(), 4500); // the tree keeps its twips

    // What the user sets is stored as pixels and comes back.
    w->gridView()->setColumnWidth(2, 120);
    w->gridView()->setColumnWidth(11, 90);
    w->close();
    EXPECT_EQ(NacteniNastaveni("width1"), "120");
    EXPECT_EQ(NacteniNastaveni("width10"), "90");
    EXPECT_EQ(NacteniNastaveni("width2"), "246"); // not dragged: fitted again at the next start
    EXPECT_EQ(NacteniNastaveni("width3"), "64");
    EXPECT_EQ(NacteniNastaveni("WidthStrom"), "4500");
    UkonceniProgramu() = false;
    openWindow();
    EXPECT_EQ(w->gridView()->columnWidth(2), 120);
    EXPECT_EQ(w->gridView()->columnWidth(11), 90);
}

TEST_F(MainWindowFixture, OddTreeWidthsGiveTheDefault)
{
    for (const char* value : {"abc", "nan", "1e30", "-3375", "299", ""}) {
        SCOPED_TRACE(value);
        w->close();
        UkonceniProgramu() = false;
        ExecOrFail(QString("UPDATE Nastaveni SET ValueN = '%1' WHERE NameN = 'WidthStrom'").arg(value));
        openWindow();
        EXPECT_EQ(w->treeWidthTwips(), LayoutStore::pixelsToTwips(LayoutStore::twipsToPixels(3375)));
    }
}

TEST_F(MainWindowFixture, ColumnsShowWholeHeadingsAndValuesAndTheNameColumnTakesTheRest)
{
    QTableView* grid = w->gridView();
    QHeaderView* header = grid->horizontalHeader();
    const QFontMetrics values(grid->font());
    for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(screen.width());
        w->resize(screen);
        QApplication::processEvents();
        int sum = 0;
        for (int n = 1; n <= 10; ++n) {
            const int width = grid->columnWidth(n + 1);
            sum += width;
            // The heading whole, with room for the sort arrow.
            EXPECT_GE(width, header->sectionSizeHint(n + 1)) << n;
            for (const QString& value : GridColumns::typicalValues(n))
                EXPECT_GE(width, std::min(values.horizontalAdvance(value) + 6, GridColumns::kWidestFitted)) << n;
            EXPECT_GE(width, w->gridColumns()->pictureWidth(n)) << n;
        }
        // No empty room right of the columns: the name column took it.
        EXPECT_EQ(sum, grid->viewport()->width());
    }
    // The dates of the list whole (d.M.yyyy, the widest day and month).
    EXPECT_GE(grid->columnWidth(11), values.horizontalAdvance("28.12.2026"));

    // A dragged column keeps its width through a resize; the name column gives the room.
    const int name = grid->columnWidth(GridColumns::kNazev + 1);
    grid->setColumnWidth(6, 180); // the author
    QApplication::processEvents();
    EXPECT_EQ(grid->columnWidth(6), 180);
    EXPECT_EQ(grid->columnWidth(GridColumns::kNazev + 1), name - (180 - w->gridColumns()->fitted(5)));
    w->resize(QSize(1500, 900));
    QApplication::processEvents();
    EXPECT_EQ(grid->columnWidth(6), 180);
    w->close();
    EXPECT_EQ(NacteniNastaveni("width5"), "180");
}
