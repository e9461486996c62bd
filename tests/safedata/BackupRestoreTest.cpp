#include "SafeDataSupport.h"

#include "core/Backup.h"
#include "core/Database.h"
#include "core/DatabaseFiles.h"
#include "core/Dialogs.h"
#include "toolkit/FProgressWindow.h"
#include "core/Language.h"
#include "core/RecipeStore.h"
#include "core/Restore.h"
#include "core/SqlConnection.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

using namespace SafeData;

namespace {
class BackupRestore : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        startCore();
        backupFolder = path(QStringLiteral("Záloha receptů"));
        ASSERT_TRUE(QDir().mkpath(backupFolder));
    }
    SqlConnection& live() { return *Spojeni(); }
    QString backupFile() const { return backupFolder + QStringLiteral("/databackup.dnk"); }

    // Some settings and records of the user besides the recipes.
    void fillUserData()
    {
        Exec(live(), QStringLiteral("UPDATE Nastaveni SET ValueN = 'Jana O''Nováková' WHERE NameN = 'NazevUzivatele'"));
        Exec(live(), QStringLiteral("UPDATE Nastaveni SET ValueN = '123' WHERE NameN = 'width1'"));
        Exec(live(),
             QStringLiteral("UPDATE NastaveniRoz SET ValueN = 'Nazev LIKE |%řízek%|' WHERE NameN = 'PosledniHledani'"));
        Exec(live(),
             QStringLiteral(
                 "INSERT INTO NetRecept (NameR, DatumR) VALUES ('balíček 1', '1.2.2024'), ('Jarní ''menu''', '3.4.2024')"));
        Exec(live(), QStringLiteral(
                         "INSERT INTO Konverze (Nazev, Kategorie) VALUES ('polévky', 2), ('moučníky', 7), ('neznámé', 0)"));
        Exec(live(), QStringLiteral("INSERT INTO Konverze (Nazev, Kategorie) VALUES (NULL, 5)"));
        Exec(live(),
             QStringLiteral(
                 "UPDATE Web SET Nazev = 'Moje ''oblíbené''', Odkaz = 'https://example.org/?a=1&b=''2''' WHERE ID = 3"));
    }

    QString backupFolder;
};

void expectTablesEqual(const Snapshot& expected, const Snapshot& actual, const QStringList& tables)
{
    for (const QString& t : tables)
        EXPECT_EQ(Difference(expected[t], actual[t]), QString()) << "table " << t.toStdString();
}
}

TEST_F(BackupRestore, RoundTripOfTenThousandRecipesKeepsEveryValue)
{
    InsertRecipes(live(), {.count = 10000, .seed = 7, .longTextEvery = 997});
    fillUserData();
    ASSERT_GT(Value(live(), QStringLiteral("SELECT max(length(Postup)) FROM Recepty")).toInt(), 100000);
    ASSERT_GT(
        Value(live(), QStringLiteral("SELECT count(*) FROM Recepty WHERE Autor LIKE '%''%' OR Nazev LIKE '%''%'")).toInt(),
        0);
    const Snapshot before = Take(live());

    QString folder = backupFolder; // without the trailing separator
    ASSERT_TRUE(ZalohaDat(folder, true));
    EXPECT_EQ(folder, backupFolder + QLatin1Char('/'));
    ASSERT_TRUE(QFileInfo(backupFile()).isFile());
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_EQ(Dialogs::messages()[0].style, Msg::Information);
    EXPECT_TRUE(Dialogs::messages()[0].text.contains(backupFile())) << Dialogs::messages()[0].text.toStdString();
    EXPECT_TRUE(HiddenFiles(backupFolder).isEmpty());
    {
        auto backup = Open(backupFile());
        ASSERT_TRUE(backup);
        expectTablesEqual(before, Take(*backup), DatabaseFiles::Tabulky());
    }

    // The user goes on working: recipes deleted, changed and added, settings changed and added.
    Exec(live(), QStringLiteral("DELETE FROM Recepty WHERE rowid % 20 = 0"));
    Exec(live(), QStringLiteral("UPDATE Recepty SET Nazev = 'změněno', Suroviny = NULL, Oblibeny = 1 WHERE rowid % 21 = 0"));
    InsertRecipes(live(), {.count = 300, .seed = 99, .idPrefix = QStringLiteral("NEW")});
    Exec(live(), QStringLiteral("UPDATE Nastaveni SET ValueN = '999' WHERE NameN = 'width1'"));
    Exec(live(), QStringLiteral("INSERT INTO Nastaveni (NameN, ValueN) VALUES ('PozdejsiKlic', 'zůstane')"));
    Exec(live(), QStringLiteral("DELETE FROM Konverze"));
    Exec(live(), QStringLiteral("INSERT INTO NetRecept (NameR, DatumR) VALUES ('pozdější', '1.1.2025')"));
    const Snapshot changed = Take(live());
    const QString firstId = Value(live(), QStringLiteral("SELECT min(ID) FROM Recepty"));
    const int favourite = Value(live(), QStringLiteral("SELECT Oblibeny FROM Recepty WHERE ID = ") + LiteralSQL(firstId))
                              .toInt();
    ASSERT_EQ(RecipeStore::Set(firstId, RecipeStore::Flag::Oblibeny, favourite), RecipeStore::Result::Stored);
    const QList<RecipeStore::ChangeNote> history = RecipeStore::ChangesSince(live(), 0);
    ASSERT_EQ(history.size(), 1);

    Dialogs::clear();
    Dialogs::setNextFileName(backupFile());
    Dialogs::setNextAnswer(Msg::Yes);
    QString restoreFolder = backupFolder;
    ASSERT_TRUE(ObnovaDat(restoreFolder, true));
    EXPECT_EQ(restoreFolder, backupFolder + QLatin1Char('/'));
    // The question first, then how many recipes the collection has now.
    ASSERT_EQ(Dialogs::messages().size(), 2) << Dialogs::messages().first().text.toStdString();
    EXPECT_TRUE(Dialogs::messages()[0].text.contains(PocetReceptuText(10000) + QStringLiteral(", kuchařka nyní obsahuje ")
                                                     + PocetReceptuText(9800)))
        << Dialogs::messages()[0].text.toStdString();
    EXPECT_EQ(Dialogs::messages()[1].text, TextLokalizace(QStringLiteral("OB003")).arg(PocetReceptuText(10000)));
    EXPECT_EQ(Dialogs::messages()[1].style, Msg::Information);
    ASSERT_TRUE(Spojeni());
    EXPECT_EQ(QFileInfo(Spojeni()->path()).fileName(), QStringLiteral("data.dnk"));

    const Snapshot after = Take(live());
    // Replaced tables and merged tables whose keys were all in the backup: exactly as backed up.
    expectTablesEqual(before, after,
                      {QStringLiteral("Recepty"), QStringLiteral("NetRecept"), QStringLiteral("Konverze"),
                       QStringLiteral("NastaveniRoz"), QStringLiteral("Sestava"), QStringLiteral("Web"),
                       QStringLiteral("Ecka"), QStringLiteral("Jednotky")});
    // Settings: the backup's values, plus the row added after the backup.
    Table expectedSettings = before[QStringLiteral("Nastaveni")];
    expectedSettings.rows << Row{QStringLiteral("PozdejsiKlic"), QStringLiteral("zůstane")};
    std::sort(expectedSettings.rows.begin(), expectedSettings.rows.end(),
              [](const Row& a, const Row& b) { return a[0].toString().compare(b[0].toString(), Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(Difference(expectedSettings, after[QStringLiteral("Nastaveni")]), QString());

    // The restore went through the recipe store: the history stays, then the recipes the restore
    // took away are noted as deleted and every restored one as changed.
    const QList<RecipeStore::ChangeNote> notes = RecipeStore::ChangesSince(live(), 0);
    ASSERT_EQ(notes.size(), 1 + 300 + 10000);
    EXPECT_EQ(notes.first().counter, history.first().counter);
    int deleted = 0;
    for (qsizetype i = 1; i < notes.size(); ++i) {
        if (notes[i].kind == RecipeStore::Change::Delete) {
            ++deleted;
            EXPECT_TRUE(notes[i].id.startsWith(QStringLiteral("NEW")));
        } else {
            EXPECT_EQ(notes[i].kind, RecipeStore::Change::Update);
        }
        EXPECT_GT(notes[i].counter, notes[i - 1].counter);
    }
    EXPECT_EQ(deleted, 300);

    // The file as it was just before the restore is kept.
    auto safety = Open(path(QStringLiteral("~data.dnk")));
    ASSERT_TRUE(safety);
    expectTablesEqual(changed, Take(*safety), DatabaseFiles::Tabulky());
    EXPECT_TRUE(HiddenFiles(path(QString())).isEmpty()) << HiddenFiles(path(QString())).join(QLatin1Char(' ')).toStdString();

    // The progress window went through its nine steps and is hidden again.
    ASSERT_TRUE(FProgressWindow::isLoaded());
    FProgressWindow& p = FProgressWindow::instance();
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(p.windowTitle(), TextLokalizace(QStringLiteral("M4420")));
    EXPECT_EQ(p.info(), TextLokalizace(QStringLiteral("M4420")) + QStringLiteral(" ..."));
    EXPECT_EQ(p.pictureKey(), QStringLiteral("Zaloha"));
    EXPECT_EQ(p.maximum(), 9);
    EXPECT_EQ(p.value(), 9);
}

TEST_F(BackupRestore, BackupWithoutProgressShowsNothingAndFillsTheProgressWindowWhenAsked)
{
    FProgressWindow::unload();
    QString folder = backupFolder + QLatin1Char('/');
    ASSERT_TRUE(ZalohaDat(folder, false));
    EXPECT_EQ(folder, backupFolder + QLatin1Char('/'));
    EXPECT_FALSE(FProgressWindow::isLoaded());
    EXPECT_TRUE(Dialogs::messages().isEmpty());
    EXPECT_TRUE(QFileInfo(backupFile()).isFile());

    ASSERT_TRUE(ZalohaDat(folder, true));
    FProgressWindow& p = FProgressWindow::instance();
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(p.windowTitle(), TextLokalizace(QStringLiteral("ZA000")));
    EXPECT_EQ(p.info(), TextLokalizace(QStringLiteral("M4410")) + QStringLiteral(" ..."));
    EXPECT_EQ(p.value(), 9);
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_EQ(Dialogs::messages()[0].title, TextLokalizace(QStringLiteral("ZA000")));
    EXPECT_EQ(Dialogs::messages()[0].text,
              TextLokalizace(QStringLiteral("ZA002")) + QStringLiteral(".\n") + TextLokalizace(QStringLiteral("ZA003"))
                  + QStringLiteral(": '") + backupFile() + QStringLiteral("'.\n\n")
                  + TextLokalizace(QStringLiteral("ZA004")).arg(path(QStringLiteral("Pictures"))));
}

TEST_F(BackupRestore, BackupIntoTheProgramFolderStaysThere)
{
    QString folder = path(QString()); // ends with "/" already
    ASSERT_TRUE(ZalohaDat(folder, false));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("databackup.dnk"))).isFile());
    auto backup = Open(path(QStringLiteral("databackup.dnk")));
    ASSERT_TRUE(backup);
    EXPECT_EQ(Difference(TakeTable(live(), QStringLiteral("Nastaveni")), TakeTable(*backup, QStringLiteral("Nastaveni"))),
              QString());
}

TEST_F(BackupRestore, CancellingTheFileDialogChangesNothing)
{
    FProgressWindow::unload();
    const QByteArray bytes = Bytes(path(QStringLiteral("data.dnk")));
    Dialogs::setNextFileName(QString());
    QString folder = backupFolder;
    EXPECT_FALSE(ObnovaDat(folder, true));
    EXPECT_FALSE(FProgressWindow::isLoaded());
    EXPECT_TRUE(Dialogs::messages().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("~data.dnk"))));
    EXPECT_EQ(Bytes(path(QStringLiteral("data.dnk"))), bytes);
    ASSERT_TRUE(Spojeni());
}

// Data version of the backup -> category numbers after the restore.
struct VersionCase {
    const char* name;
    const char* setup; // statement run on the live database before the backup
    bool renumbered;
    const char* versionAfter; // the live DatoveCislo afterwards ("" when the row is gone)
};
void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << c.name;
}

class RestoreVersion : public BackupRestore, public ::testing::WithParamInterface<VersionCase> { };

TEST_P(RestoreVersion, RenumbersCategoriesOfTheOlderNumberingOnly)
{
    const VersionCase& c = GetParam();
    Exec(live(),
         QStringLiteral("INSERT INTO Recepty (ID, Nazev, Kategorie) VALUES ('a', 'A', 16), ('b', 'B', 23), ('c', 'C', 61), "
                        "('d', 'D', 5), ('e', 'E', 72), ('f', 'F', NULL)"));
    Exec(live(), QString::fromUtf8(c.setup));
    QString folder = backupFolder;
    ASSERT_TRUE(ZalohaDat(folder, false));

    Exec(live(), QStringLiteral("UPDATE Nastaveni SET ValueN = '1' WHERE NameN = 'DatoveCislo'"));
    Dialogs::setNextFileName(backupFile());
    Dialogs::setNextAnswer(Msg::Yes);
    ASSERT_TRUE(ObnovaDat(folder, false));
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_TRUE(Dialogs::messages()[0].style & Msg::Question);

    const QString categories = Value(live(), QStringLiteral("SELECT group_concat(ifnull(Kategorie, 'NULL'), ',') FROM "
                                                            "(SELECT Kategorie FROM Recepty ORDER BY ID)"));
    EXPECT_EQ(categories, c.renumbered ? QStringLiteral("17,26,71,5,82,NULL") : QStringLiteral("16,23,61,5,72,NULL"));
    // The live database is marked current whenever it has the row.
    const QString version = Value(live(), QStringLiteral("SELECT ValueN FROM Nastaveni WHERE NameN = 'DatoveCislo'"));
    EXPECT_EQ(version, QString::fromUtf8(c.versionAfter));
}

INSTANTIATE_TEST_SUITE_P(
    Versions, RestoreVersion,
    ::testing::Values(VersionCase{"zero", "UPDATE Nastaveni SET ValueN = '0' WHERE NameN = 'DatoveCislo'", true, "1"},
                      VersionCase{"empty", "UPDATE Nastaveni SET ValueN = NULL WHERE NameN = 'DatoveCislo'", true, "1"},
                      VersionCase{"missing", "DELETE FROM Nastaveni WHERE NameN = 'DatoveCislo'", true, ""},
                      VersionCase{"current", "UPDATE Nastaveni SET ValueN = '1' WHERE NameN = 'DatoveCislo'", false, "1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackupRestore, TheLiveFileUnderAnyNameIsRefusedBeforeAnythingChanges)
{
    InsertRecipes(live(), {.count = 400, .seed = 3});
    const Table original = TakeTable(live(), QStringLiteral("Recepty"));
    const QByteArray bytes = Bytes(path(QStringLiteral("data.dnk")));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("data.dnk")), backupFolder + QStringLiteral("/odkaz.dnk")));
    ASSERT_EQ(::link(QFile::encodeName(path(QStringLiteral("data.dnk"))).constData(),
                     QFile::encodeName(backupFolder + QStringLiteral("/databackup.dnk")).constData()),
              0);
    const QString names[] = {
        path(QStringLiteral("data.dnk")),
        path(QStringLiteral("./data.dnk")),
        backupFolder + QStringLiteral("/../data.dnk"),
        backupFolder + QStringLiteral("/odkaz.dnk"),      // a symbolic link to it
        backupFolder + QStringLiteral("/databackup.dnk"), // a hard link: the same file under a backup's name
    };
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        Dialogs::clear();
        Dialogs::setNextFileName(name);
        QString folder = backupFolder;
        EXPECT_FALSE(ObnovaDat(folder, true));
        ASSERT_EQ(Dialogs::messages().size(), 1);
        EXPECT_EQ(Dialogs::messages()[0].text, TextLokalizace(QStringLiteral("OB004")).arg(QFileInfo(name).fileName()));
        EXPECT_EQ(Dialogs::messages()[0].style, Msg::Exclamation);
        EXPECT_EQ(Dialogs::messages()[0].title, TextLokalizace(QStringLiteral("M4420")));
        ASSERT_TRUE(Spojeni());
        EXPECT_EQ(Difference(original, TakeTable(live(), QStringLiteral("Recepty"))), QString());
        EXPECT_EQ(Bytes(path(QStringLiteral("data.dnk"))), bytes);
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("~data.dnk"))));
        EXPECT_TRUE(HiddenFiles(path(QString())).isEmpty());
    }
}

TEST_F(BackupRestore, TheSafetyCopyOfTheLastRestoreCanBeRestored)
{
    InsertRecipes(live(), {.count = 400, .seed = 3});
    const Table original = TakeTable(live(), QStringLiteral("Recepty"));
    QString folder = backupFolder;
    ASSERT_TRUE(ZalohaDat(folder, false));
    Dialogs::setNextFileName(backupFile());
    Dialogs::setNextAnswer(Msg::Yes);
    ASSERT_TRUE(ObnovaDat(folder, false));

    // Now ~data.dnk holds those 400 recipes; the live file gets others and is then restored from it.
    Exec(live(), QStringLiteral("DELETE FROM Recepty"));
    InsertRecipes(live(), {.count = 50, .seed = 4, .idPrefix = QStringLiteral("X")});
    const Table replaced = TakeTable(live(), QStringLiteral("Recepty"));
    Dialogs::clear();
    Dialogs::setNextFileName(path(QStringLiteral("~data.dnk")));
    Dialogs::setNextAnswer(Msg::Yes);
    ASSERT_TRUE(ObnovaDat(folder, false));
    ASSERT_EQ(Dialogs::messages().size(), 1); // the question; no result without `show`
    EXPECT_EQ(Difference(original, TakeTable(live(), QStringLiteral("Recepty"))), QString());
    auto safety = Open(path(QStringLiteral("~data.dnk")));
    ASSERT_TRUE(safety);
    EXPECT_EQ(Difference(replaced, TakeTable(*safety, QStringLiteral("Recepty"))), QString());
}

TEST_F(BackupRestore, TheQuestionNamesTheBackupsDateAndBothCountsAndNoChangesNothing)
{
    InsertRecipes(live(), {.count = 120, .seed = 8});
    QString folder = backupFolder;
    ASSERT_TRUE(ZalohaDat(folder, false));
    {
        QFile f(backupFile());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 2, 5), QTime(14, 7)), QFileDevice::FileModificationTime));
    }
    InsertRecipes(live(), {.count = 3, .seed = 9, .idPrefix = QStringLiteral("N")});
    const Table before = TakeTable(live(), QStringLiteral("Recepty"));
    const QByteArray bytes = Bytes(path(QStringLiteral("data.dnk")));
    const QString question = TextLokalizace(QStringLiteral("OB001")).arg(backupFile(), QStringLiteral("5.2.2024 (14:07)"))
                             + QStringLiteral("\n\n")
                             + TextLokalizace(QStringLiteral("OB002"))
                                   .arg(QStringLiteral("120 receptů"), QStringLiteral("123 receptů"));

    FProgressWindow::unload();
    Dialogs::setNextFileName(backupFile());
    Dialogs::setNextAnswer(Msg::No);
    EXPECT_FALSE(ObnovaDat(folder, true));
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_EQ(Dialogs::messages()[0].text, question);
    EXPECT_EQ(Dialogs::messages()[0].title, TextLokalizace(QStringLiteral("M4420")));
    EXPECT_EQ(Dialogs::messages()[0].style, Msg::YesNo | Msg::Question | Msg::DefaultButton2);
    EXPECT_FALSE(FProgressWindow::isLoaded());
    EXPECT_EQ(Difference(before, TakeTable(live(), QStringLiteral("Recepty"))), QString());
    EXPECT_EQ(Bytes(path(QStringLiteral("data.dnk"))), bytes);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("~data.dnk"))));
    EXPECT_TRUE(HiddenFiles(path(QString())).isEmpty());

    // Yes: done, and the count of the collection now.
    Dialogs::clear();
    Dialogs::setNextFileName(backupFile());
    Dialogs::setNextAnswer(Msg::Yes);
    ASSERT_TRUE(ObnovaDat(folder, true));
    ASSERT_EQ(Dialogs::messages().size(), 2);
    EXPECT_EQ(Dialogs::messages()[0].text, question);
    EXPECT_EQ(Dialogs::messages()[1].text, TextLokalizace(QStringLiteral("OB003")).arg(QStringLiteral("120 receptů")));
    EXPECT_EQ(Value(live(), QStringLiteral("SELECT count(*) FROM Recepty")), QStringLiteral("120"));
}

TEST_F(BackupRestore, RecipeCountsReadAsCzech)
{
    const struct {
        qint64 count;
        const char* text;
    } cases[] = {{0, "0 receptů"}, {1, "1 recept"},    {2, "2 recepty"},   {4, "4 recepty"},
                 {5, "5 receptů"}, {11, "11 receptů"}, {22, "22 receptů"}, {1250, "1\u00a0250 receptů"}};
    for (const auto& c : cases)
        EXPECT_EQ(PocetReceptuText(c.count), QString::fromUtf8(c.text)) << c.count;
}

TEST_F(BackupRestore, BackupWithEmptyRecipesLeavesNoRecipe)
{
    QString folder = backupFolder;
    ASSERT_TRUE(ZalohaDat(folder, false));
    InsertRecipes(live(), {.count = 20, .seed = 5});
    Dialogs::setNextFileName(backupFile());
    Dialogs::setNextAnswer(Msg::Yes);
    ASSERT_TRUE(ObnovaDat(folder, false));
    EXPECT_EQ(Value(live(), QStringLiteral("SELECT count(*) FROM Recepty")), QStringLiteral("0"));
}

TEST_F(BackupRestore, TheFoodChoicesGoIntoTheBackupAndTheFoodsStayAfterARestore)
{
    Exec(live(), QStringLiteral("INSERT INTO VolbyPotravin (Zneni,NDB,Gramy) VALUES ('cokolady',19080,NULL), "
                                "('g orechu',NULL,1.5)"));
    const Table choices = TakeTable(live(), QStringLiteral("VolbyPotravin"));
    const QString foods = Value(live(), QStringLiteral("SELECT count(*) FROM Potraviny"));
    ASSERT_NE(foods, QStringLiteral("0"));
    QString folder = backupFolder;
    ASSERT_TRUE(ZalohaDat(folder, false));
    auto backup = Open(backupFile());
    ASSERT_TRUE(backup);
    EXPECT_EQ(Difference(choices, TakeTable(*backup, QStringLiteral("VolbyPotravin"))), QString());
    backup.reset();

    Exec(live(), QStringLiteral("DELETE FROM VolbyPotravin"));
    Dialogs::setNextFileName(backupFile());
    Dialogs::setNextAnswer(Msg::Yes);
    ASSERT_TRUE(ObnovaDat(folder, false));
    EXPECT_EQ(Difference(choices, TakeTable(live(), QStringLiteral("VolbyPotravin"))), QString());
    // The restored file grew from the template, which brings the program's foods.
    EXPECT_EQ(Value(live(), QStringLiteral("SELECT count(*) FROM Potraviny")), foods);
}
