// A delivered Data/data.dnk takes over the user's data at start-up.
#include "SafeDataSupport.h"

#include "core/Database.h"
#include "core/DatabaseOpening.h"
#include "core/DatabaseSchema.h"
#include "core/Dialogs.h"
#include "toolkit/FUpdateDatabaseWindow.h"
#include "core/SqlConnection.h"
#include "core/Upgrade.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace SafeData;

namespace {
// Tests what opening the database at start-up does when a delivered file waits in Data beside the
// user's own. SetUp prepares both files and marks the delivered one with rows and pictures the
// user does not have. The helpers then fill the user's file, a test calls OtevreniDatabaze(), and
// tables, settings, files and messages are compared with what was recorded before. Success, a
// missing user file, four kinds of failure and a second try after a failure are covered.
// Connections made by fillUserDatabase and setWidths end with the helper, so file bytes are read
// and the program opens the database with none of them left open.
class Upgrade : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        // The staged data.dnk of a build folder made before the current whole-number rules still
        // has the earlier ones, which the first opening rewrites: bring it up to date here, so
        // that the tests below see opening change only what the upgrade changes.
        {
            auto current = Open(live());
            ASSERT_TRUE(current);
            bool changed = false;
            ASSERT_TRUE(DatabaseSchema::UpdateWholeNumberChecks(*current, &changed, nullptr));
        }
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("Data/Pictures"))));
        // The copy is made after the block above has closed its connection and before the rows
        // below are added, so both files start with the same tables and rules. QFile::copy does
        // not overwrite, so the assertion also fails if a delivered file was already there.
        ASSERT_TRUE(QFile::copy(path(QStringLiteral("data.dnk")), delivered()));
        // The delivered file comes with rows of its own: a sample recipe and package, a new
        // setting and its own web links.
        auto d = Open(delivered());
        ASSERT_TRUE(d);
        // The prefix keeps these five apart from the user's recipes. They must be gone after a
        // successful upgrade, as the recipe table is compared in full with the user's.
        InsertRecipes(*d, {.count = 5, .seed = 1, .idPrefix = QStringLiteral("DODANY")});
        Exec(*d, QStringLiteral("INSERT INTO NetRecept (NameR, DatumR) VALUES ('dodaný balíček', '1.1.2030')"));
        Exec(*d, QStringLiteral("INSERT INTO Nastaveni (NameN, ValueN) VALUES ('NovaFunkce', 'zapnuto')"));
        // Row 17 is changed only here and row 1 only in fillUserDatabase, so a test can tell from
        // which file a link came.
        Exec(*d, QStringLiteral("UPDATE Web SET Nazev = 'Nový odkaz', Odkaz = 'https://nove.example' WHERE ID = 17"));
        WriteBytes(path(QStringLiteral("Data/Pictures/novy.jpg")), QByteArray("nový obrázek"));
        // The same file name in both folders, with different content, shows which copy won: the
        // delivered one after a successful upgrade, the user's after a failed one.
        WriteBytes(path(QStringLiteral("Data/Pictures/spolecny.jpg")), QByteArray("dodaná verze"));
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("Pictures"))));
        WriteBytes(path(QStringLiteral("Pictures/spolecny.jpg")), QByteArray("uživatelova verze"));
    }
    QString delivered() const { return path(QStringLiteral("Data/data.dnk")); }
    QString live() const { return path(QStringLiteral("data.dnk")); }

    // The user's database: recipes (some undated), settings, packages, a changed web link.
    void fillUserDatabase(int recipes, const QString& version = QStringLiteral("1"))
    {
        auto u = Open(live());
        ASSERT_TRUE(u);
        // The undated rows have Datum 0. A successful upgrade stamps them with the day's number, a
        // failed one must leave them at 0.
        InsertRecipes(*u, {.count = recipes, .seed = 5, .longTextEvery = 250, .undatedSome = true});
        // The doubled quotes are SQL escapes: the stored value is Jana O'Nováková. It has to come
        // through the upgrade with its single quote intact.
        Exec(*u, QStringLiteral("UPDATE Nastaveni SET ValueN = 'Jana O''Nováková' WHERE NameN = 'NazevUzivatele'"));
        // arg() binds tighter than +, so it fills only the middle literal, giving ValueN = '1' for
        // the default version. '0' stands for the older category numbering, which the upgrade
        // renumbers.
        Exec(*u, QStringLiteral("UPDATE Nastaveni SET ValueN = ") + QStringLiteral("'%1'").arg(version)
                     + QStringLiteral(" WHERE NameN = 'DatoveCislo'"));
        // This key is missing from the delivered file, so the upgrade has to insert it and not
        // just update matching keys.
        Exec(*u, QStringLiteral("INSERT INTO Nastaveni (NameN, ValueN) VALUES ('StaryKlic', 'jen u uživatele')"));
        Exec(*u, QStringLiteral("INSERT INTO NetRecept (NameR, DatumR) VALUES ('můj balíček', '2.2.2022')"));
        Exec(*u, QStringLiteral("UPDATE Web SET Nazev = 'Můj ''web''', Odkaz = 'https://muj.example' WHERE ID = 1"));
    }

    // Stores widths[0] as width1 up to widths[9] as width10, and the tree's width as WidthStrom.
    // These are UPDATE statements, so the keys must already be in the staged file; a missing one
    // would leave nothing changed and raise no error. Values are stored as text, which lets the
    // cases below use "5000,5" or "nan".
    void setWidths(const QStringList& widths, const QString& tree)
    {
        auto u = Open(live());
        ASSERT_TRUE(u);
        for (int i = 0; i < widths.size(); ++i)
            Exec(*u, QStringLiteral("UPDATE Nastaveni SET ValueN = '%1' WHERE NameN = 'width%2'").arg(widths[i]).arg(i + 1));
        Exec(*u, QStringLiteral("UPDATE Nastaveni SET ValueN = '%1' WHERE NameN = 'WidthStrom'").arg(tree));
    }
};

// What width1 to width10 hold after a reset, in that order. They add up to 803, so even with a
// tree width of 3375 the next opening finds 4178 and leaves them alone.
const QStringList kResetWidths = {QStringLiteral("78"), QStringLiteral("246"), QStringLiteral("64"), QStringLiteral("60"),
                                  QStringLiteral("75"), QStringLiteral("47"),  QStringLiteral("52"), QStringLiteral("61"),
                                  QStringLiteral("59"), QStringLiteral("61")};

// Reads the ten widths in key order, so that the list can be compared position by position with
// kResetWidths or with the list given to setWidths.
QStringList widthsOf(SqlConnection& db)
{
    QStringList w;
    for (int i = 1; i <= 10; ++i)
        w << Value(db, QStringLiteral("SELECT ValueN FROM Nastaveni WHERE NameN = 'width%1'").arg(i));
    return w;
}

// The current date in the form the Datum column holds, for comparing with recipes that the upgrade
// has stamped.
int today()
{
    return CisloDne(QDate::currentDate());
}
}

TEST_F(Upgrade, CurrentDatabaseMovesIntoTheDeliveredOne)
{
    fillUserDatabase(3000);
    // Ten times 2000 plus 3375 makes 23375, well over the limit of 5000, so this upgrade has to
    // reset the widths.
    setWidths(QStringList(10, QStringLiteral("2000")), QStringLiteral("3375"));
    Snapshot old;
    {
        auto u = Open(live());
        ASSERT_TRUE(u);
        // The snapshot must cover the whole recipe row. If the table gains or loses a column, this
        // stops the test until the expectation is looked at again.
        ASSERT_EQ(TakeTable(*u, QStringLiteral("Recepty")).columns.size(), 19);
        old = Take(*u);
    }
    // Read once the connection above is gone and before the opening, as this is the content that
    // ~data.dnk must have afterwards.
    const QByteArray oldBytes = Bytes(live());
    const int dayBefore = today();

    OtevreniDatabaze();
    const int dayAfter = today();
    ASSERT_FALSE(ChybaDatabaze());
    // The streamed part is evaluated only when the expectation fails, so first() is not called on
    // an empty list.
    EXPECT_TRUE(Dialogs::messages().isEmpty()) << Dialogs::messages().first().text.toStdString();
    ASSERT_TRUE(Spojeni());
    SqlConnection& now = *Spojeni();

    // Every recipe of the user, the undated ones dated today; none of the delivered ones.
    Table expected = old[QStringLiteral("Recepty")];
    // The index is used on rows taken from the table, so RecipeColumns() has to list the columns
    // in the same order as the snapshot.
    const int datum = RecipeColumns().indexOf(QStringLiteral("Datum"));
    const int stamped = dayBefore == dayAfter ? dayBefore : dayAfter;
    int undated = 0;
    for (Row& r : expected.rows)
        if (r[datum].toLongLong() == 0) {
            r[datum] = qint64(stamped);
            ++undated;
        }
    // Without undated rows the stamping above would change nothing and the comparison would no
    // longer test it.
    ASSERT_GT(undated, 0);
    EXPECT_EQ(Difference(expected, TakeTable(now, QStringLiteral("Recepty"))), QString());
    // Packages are compared without any adjustment: the user's table replaces the delivered one,
    // so the delivered sample package must not appear beside the user's.
    EXPECT_EQ(Difference(old[QStringLiteral("NetRecept")], TakeTable(now, QStringLiteral("NetRecept"))), QString());

    // Settings: the user's values win, the delivered new key stays, the widths start afresh.
    EXPECT_EQ(Value(now, QStringLiteral("SELECT ValueN FROM Nastaveni WHERE NameN = 'NazevUzivatele'")),
              QStringLiteral("Jana O'Nováková"));
    EXPECT_EQ(Value(now, QStringLiteral("SELECT ValueN FROM Nastaveni WHERE NameN = 'StaryKlic'")),
              QStringLiteral("jen u uživatele"));
    EXPECT_EQ(Value(now, QStringLiteral("SELECT ValueN FROM Nastaveni WHERE NameN = 'NovaFunkce'")),
              QStringLiteral("zapnuto"));
    EXPECT_EQ(Value(now, QStringLiteral("SELECT ValueN FROM Nastaveni WHERE NameN = 'DatoveCislo'")), QStringLiteral("1"));
    EXPECT_EQ(widthsOf(now), kResetWidths);
    // The tree's width counts towards the sum but is not reset with the others: 3375 stays
    // although it helped to pass the limit.
    EXPECT_EQ(Value(now, QStringLiteral("SELECT ValueN FROM Nastaveni WHERE NameN = 'WidthStrom'")), QStringLiteral("3375"));
    Table settings = old[QStringLiteral("Nastaveni")];
    for (const Row& r : settings.rows) {
        const QString key = r[0].toString();
        // The ten widths were reset, so the old values no longer hold for them. WidthStrom also
        // begins with "width" when case is ignored and is let through, because it must keep its
        // value.
        if (key.startsWith(QLatin1String("width"), Qt::CaseInsensitive) && key != QLatin1String("WidthStrom"))
            continue;
        EXPECT_EQ(Value(now, QStringLiteral("SELECT ValueN FROM Nastaveni WHERE NameN = '%1'").arg(key)), r[1].toString())
            << key.toStdString();
    }
    // Web links: the user's row wins, the delivered change of another row stays.
    EXPECT_EQ(Value(now, QStringLiteral("SELECT Nazev FROM Web WHERE ID = 1")), QStringLiteral("Můj 'web'"));
    // The user's link must replace the delivered row with the same ID, not be added as a second
    // one.
    EXPECT_EQ(Value(now, QStringLiteral("SELECT count(*) FROM Web WHERE ID = 1")), QStringLiteral("1"));

    // The previous file is kept as it was, Data is gone and its pictures joined the user's.
    EXPECT_TRUE(Bytes(path(QStringLiteral("~data.dnk"))) == oldBytes);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Data"))));
    EXPECT_EQ(Bytes(path(QStringLiteral("Pictures/novy.jpg"))), QByteArray("nový obrázek"));
    EXPECT_EQ(Bytes(path(QStringLiteral("Pictures/spolecny.jpg"))), QByteArray("dodaná verze"));
    // No hidden working file may stay in the program folder once the upgrade is done.
    EXPECT_TRUE(HiddenFiles(path(QString())).isEmpty());

    // The progress window was used and is hidden again with its value back at 0, while the object
    // and its maximum of 9 remain.
    ASSERT_TRUE(FUpdateDatabaseWindow::isLoaded());
    EXPECT_FALSE(FUpdateDatabaseWindow::instance().isVisible());
    EXPECT_EQ(FUpdateDatabaseWindow::instance().windowTitle(), QStringLiteral("Update database"));
    EXPECT_EQ(FUpdateDatabaseWindow::instance().value(), 0);
    EXPECT_EQ(FUpdateDatabaseWindow::instance().maximum(), 9);
}

// Stored widths -> whether they are reset.
struct WidthCase {
    // Becomes the last part of the test's name, where googletest accepts only letters, digits and
    // underscores, and each name once.
    const char* name;
    QStringList widths;
    // Stored as WidthStrom and added to the same sum as the ten widths.
    const char* tree;
    bool reset;
};
// googletest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const WidthCase& c, std::ostream* os)
{
    *os << c.name;
}

class UpgradeWidths : public Upgrade, public ::testing::WithParamInterface<WidthCase> { };

TEST_P(UpgradeWidths, ResetsOnlyWhenTheWidthsAddUpToMoreThan5000)
{
    const WidthCase& c = GetParam();
    fillUserDatabase(10);
    setWidths(c.widths, QString::fromUtf8(c.tree));
    OtevreniDatabaze();
    ASSERT_FALSE(ChybaDatabaze());
    EXPECT_TRUE(Dialogs::messages().isEmpty());
    // Widths that are not reset must come through as the very text that was stored, so "5000,5" or
    // "inf" is expected back unchanged. Empty entries are null strings here and empty text in the
    // table; QString compares the two as equal.
    EXPECT_EQ(widthsOf(*Spojeni()), c.reset ? kResetWidths : c.widths);
}

// The cases sit close to the limit. Ten times 500 with a tree of 0 gives exactly 5000 and stays, a
// tree of 1 gives 5001 and resets. In TextIsNoWidth the word counts as 0, so 4000 + 1000 is again
// exactly 5000. Beside "nan" the 6000 alone passes the limit, while "inf" and "-inf" leave only
// 1000. The twenty-digit width is larger than a 64-bit integer can hold, so the sum must not be
// forced into one before it is compared.
INSTANTIATE_TEST_SUITE_P(
    Widths, UpgradeWidths,
    ::testing::Values(WidthCase{"TenTimes2000", QStringList(10, QStringLiteral("2000")), "3375", true},
                      WidthCase{"ResetValuesWithTree", kResetWidths, "3375", false}, // 4178 in all
                      WidthCase{"Exactly5000", QStringList(10, QStringLiteral("500")), "0", false},
                      WidthCase{"Just5001", QStringList(10, QStringLiteral("500")), "1", true},
                      // Each sum is rounded, halves to even: 5000,5 -> 5000 stays, 5001,5 -> 5002 resets.
                      WidthCase{"HalfRoundsToEvenBelow",
                                {QStringLiteral("5000,5"), QString(), QString(), QString(), QString(), QString(), QString(),
                                 QString(), QString(), QString()},
                                "",
                                false},
                      WidthCase{"HalfRoundsToEvenAbove",
                                {QStringLiteral("5001,5"), QString(), QString(), QString(), QString(), QString(), QString(),
                                 QString(), QString(), QString()},
                                "",
                                true},
                      WidthCase{"TextIsNoWidth",
                                {QStringLiteral("široký"), QStringLiteral("4000"), QString(), QString(), QString(),
                                 QString(), QString(), QString(), QString(), QString()},
                                "1000",
                                false},
                      // Absurd numbers from a damaged or foreign file: a huge width resets, what is no finite
                      // number counts as nothing, like any other text.
                      WidthCase{"HugeWidth",
                                {QStringLiteral("1e30"), QString(), QString(), QString(), QString(), QString(), QString(),
                                 QString(), QString(), QString()},
                                "",
                                true},
                      WidthCase{"TwentyDigits",
                                {QStringLiteral("99999999999999999999"), QString(), QString(), QString(), QString(),
                                 QString(), QString(), QString(), QString(), QString()},
                                "",
                                true},
                      WidthCase{"NotANumberBesideRealWidths",
                                {QStringLiteral("nan"), QStringLiteral("6000"), QString(), QString(), QString(), QString(),
                                 QString(), QString(), QString(), QString()},
                                "",
                                true},
                      WidthCase{"InfiniteIsNoNumber",
                                {QStringLiteral("inf"), QStringLiteral("-inf"), QStringLiteral("1000"), QString(), QString(),
                                 QString(), QString(), QString(), QString(), QString()},
                                "",
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Upgrade, OlderNumberingIsRenumberedAndAMissingTableKeepsTheDeliveredRows)
{
    {
        auto u = Open(live());
        ASSERT_TRUE(u);
        Exec(*u, QStringLiteral("UPDATE Nastaveni SET ValueN = '0' WHERE NameN = 'DatoveCislo'"));
        // Category 16 has to become 17 and 45 has to become 55. Recipe a keeps its date 40000,
        // recipe b has none and is stamped with today's.
        Exec(*u, QStringLiteral(
                     "INSERT INTO Recepty (ID, Nazev, Kategorie, Datum) VALUES ('a', 'A', 16, 40000), ('b', 'B', 45, 0)"));
        Exec(*u, QStringLiteral("DROP TABLE Web"));
    }
    OtevreniDatabaze();
    ASSERT_FALSE(ChybaDatabaze());
    EXPECT_TRUE(Dialogs::messages().isEmpty());
    SqlConnection& now = *Spojeni();
    // The inner SELECT orders the recipes so that a comes before b in the joined text, as in
    // 17/40000,55/ followed by today's number.
    EXPECT_EQ(Value(now,
                    QStringLiteral(
                        "SELECT group_concat(Kategorie || '/' || Datum, ',') FROM (SELECT * FROM Recepty ORDER BY ID)")),
              QStringLiteral("17/40000,55/%1").arg(today()));
    EXPECT_EQ(Value(now, QStringLiteral("SELECT Nazev FROM Web WHERE ID = 17")), QStringLiteral("Nový odkaz"));
    EXPECT_EQ(Value(now, QStringLiteral("SELECT ValueN FROM Nastaveni WHERE NameN = 'DatoveCislo'")), QStringLiteral("1"));
}

TEST_F(Upgrade, WithoutACurrentDatabaseTheDeliveredOneIsSimplyInstalled)
{
    const QByteArray deliveredBytes = Bytes(delivered());
    ASSERT_TRUE(QFile::remove(live()));
    OtevreniDatabaze();
    ASSERT_FALSE(ChybaDatabaze());
    // isLoaded() is asked first, so instance() is not called when no progress window was made. An
    // earlier test may have left one loaded, but it must not be showing.
    EXPECT_FALSE(FUpdateDatabaseWindow::isLoaded() && FUpdateDatabaseWindow::instance().isVisible());
    // The program's connection is closed before the file's bytes are compared. They must equal the
    // delivered ones exactly, so a plain installation rewrites nothing.
    UzavreniDatabaze();
    EXPECT_TRUE(Bytes(live()) == deliveredBytes);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("~data.dnk"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Data"))));
}

namespace {
// DeliveredOtherPassword and DeliveredNotADatabase make the delivered file impossible to open;
// RefusedRowMidCopy and DiskFull let the work begin and stop it while the user's rows are being
// copied.
enum class UpgradeFault { DeliveredOtherPassword, RefusedRowMidCopy, DiskFull, DeliveredNotADatabase };

struct UpgradeFaultCase {
    const char* name;
    UpgradeFault fault;
    // A part of the expected message in UTF-8, looked for without regard to case.
    const char* inMessage;
};
void PrintTo(const UpgradeFaultCase& c, std::ostream* os)
{
    *os << c.name;
}

class UpgradeFailure : public Upgrade, public ::testing::WithParamInterface<UpgradeFaultCase> { };
}

TEST_P(UpgradeFailure, KeepsTheOldDatabaseLiveAndDataForAnotherTry)
{
    const UpgradeFaultCase& c = GetParam();
    // 0 means that no limit on file size is set, as in the cases other than DiskFull.
    qint64 limit = 0;
    switch (c.fault) {
    case UpgradeFault::DeliveredOtherPassword:
        fillUserDatabase(200);
        Rekey(delivered(), QStringLiteral("jine-heslo"));
        break;
    case UpgradeFault::DeliveredNotADatabase:
        fillUserDatabase(200);
        WriteBytes(delivered(), QByteArray(4096, 'x'));
        break;
    case UpgradeFault::RefusedRowMidCopy: {
        // An older file of another make: no CHECK constraints, a text where a number belongs.
        ASSERT_TRUE(QFile::remove(live()));
        auto u = Create(live(), Schema(false));
        ASSERT_TRUE(u);
        InsertRecipes(*u, {.count = 2000, .seed = 8});
        // Row 1000 of 2000 holds text that the delivered table's checks refuse, so the copy fails
        // with many rows already written. Those must not reach the user's file.
        Exec(*u, QStringLiteral("UPDATE Recepty SET CasovaNarocnost = 'hodinu' WHERE rowid = 1000"));
        Exec(*u, QStringLiteral("INSERT INTO Nastaveni (NameN, ValueN) VALUES ('DatoveCislo', '1')"));
        break;
    }
    case UpgradeFault::DiskFull:
        fillUserDatabase(2000);
        limit = QFileInfo(delivered()).size() + 64 * 1024; // the working copy fits, the user's rows do not
        break;
    }
    // Recorded after the fault has been put in place: a delivered file that cannot be used must
    // also be left exactly as it was found.
    const QByteArray oldBytes = Bytes(live());
    const QByteArray deliveredBytes = Bytes(delivered());
    Snapshot old;
    {
        auto u = Open(live());
        ASSERT_TRUE(u);
        old = Take(*u);
    }

    {
        // The limit lasts only for this block. It has to be lifted before the checks below, which
        // must not run under it.
        std::unique_ptr<FileSizeLimit> full;
        if (limit)
            full = std::make_unique<FileSizeLimit>(limit);
        OtevreniDatabaze();
    }
    // The program goes on with the old database and says why.
    ASSERT_FALSE(ChybaDatabaze());
    ASSERT_TRUE(Spojeni());
    // Compared with the untouched snapshot: after a failed upgrade even the undated recipes keep
    // Datum 0, as the stamping belongs to the upgrade.
    EXPECT_EQ(Difference(old[QStringLiteral("Recepty")], TakeTable(*Spojeni(), QStringLiteral("Recepty"))), QString());
    ASSERT_EQ(Dialogs::messages().size(), 1);
    const Dialogs::Shown m = Dialogs::messages().first();
    EXPECT_EQ(m.title, QStringLiteral("Chyba programu"));
    EXPECT_TRUE(m.text.contains(QStringLiteral("Aktualizace databáze se nezdařila."))) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains(QStringLiteral("při příštím spuštění"))) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains(QString::fromUtf8(c.inMessage), Qt::CaseInsensitive)) << m.text.toStdString();
    EXPECT_FALSE(FUpdateDatabaseWindow::isLoaded() && FUpdateDatabaseWindow::instance().isVisible());

    UzavreniDatabaze();
    EXPECT_TRUE(Bytes(live()) == oldBytes);
    EXPECT_TRUE(Bytes(delivered()) == deliveredBytes);
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Data/Pictures/novy.jpg"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("~data.dnk"))));
    // The pictures must not be moved when the database could not be upgraded, so the user's own
    // version is still in place.
    EXPECT_EQ(Bytes(path(QStringLiteral("Pictures/spolecny.jpg"))), QByteArray("uživatelova verze"));
    EXPECT_TRUE(HiddenFiles(path(QString())).isEmpty()) << HiddenFiles(path(QString())).join(QLatin1Char(' ')).toStdString();
}

// Each text names the step that failed. With another password the message must also give the
// password as the reason; for the file of x bytes only the part about opening is required.
INSTANTIATE_TEST_SUITE_P(
    Faults, UpgradeFailure,
    ::testing::Values(UpgradeFaultCase{"DeliveredKeyedWithAnotherPassword", UpgradeFault::DeliveredOtherPassword,
                                       "Databázi „Data/data.dnk“ nelze otevřít: heslo databáze nesouhlasí"},
                      UpgradeFaultCase{"DeliveredNotADatabase", UpgradeFault::DeliveredNotADatabase,
                                       "Databázi „Data/data.dnk“ nelze otevřít"},
                      UpgradeFaultCase{"RefusedRowInTheMiddle", UpgradeFault::RefusedRowMidCopy,
                                       "Tabulku Recepty nelze zkopírovat"},
                      UpgradeFaultCase{"DiskFull", UpgradeFault::DiskFull, "zápis na disk se nezdařil"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Upgrade, AFailedUpgradeSucceedsAtTheNextStart)
{
    fillUserDatabase(300);
    // Kept before the key is changed, to serve below as the good copy.
    const QByteArray deliveredBytes = Bytes(delivered());
    Rekey(delivered(), QStringLiteral("jine-heslo"));
    OtevreniDatabaze();
    ASSERT_EQ(Dialogs::messages().size(), 1);
    // Ends the first start. The delivered file can then be replaced and the second opening begins
    // without a connection.
    UzavreniDatabaze();

    WriteBytes(delivered(), deliveredBytes); // a good copy arrives
    // Messages add up over openings, so the one from the failed start would otherwise be taken for
    // a new one.
    Dialogs::clear();
    OtevreniDatabaze();
    ASSERT_FALSE(ChybaDatabaze());
    EXPECT_TRUE(Dialogs::messages().isEmpty());
    // Exactly the user's 300 recipes: nothing is left from the first try and the five delivered
    // samples are not added.
    EXPECT_EQ(Value(*Spojeni(), QStringLiteral("SELECT count(*) FROM Recepty")), QStringLiteral("300"));
    EXPECT_EQ(Value(*Spojeni(), QStringLiteral("SELECT ValueN FROM Nastaveni WHERE NameN = 'NovaFunkce'")),
              QStringLiteral("zapnuto"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Data"))));
}
