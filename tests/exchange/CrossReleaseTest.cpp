// Files made by one build and opened by another (the Debian 12 and Debian 13 builds link other
// SQLCipher, SQLite and ICU versions). scripts/test-debian13 runs the Make test in one build and
// the Check test in the other, through the folder in MORVELINA_CROSS_DIR: a collection with
// pictures, a backup and an exchange package, and what the maker found in each (every recipe
// value, every picture's bytes, the answers of some searches and the list's name order). The
// checker opens the collection, restores the backup and imports the package, and must find the
// same. Without the variable the tests are skipped.
#include "ExchangeWindowFixture.h"

#include "../../bench/RecipeGenerator.h"
#include "core/Backup.h"
#include "core/Database.h"
#include "core/DatabaseOpening.h"
#include "core/Dialogs.h"
#include "core/NameOrderIndex.h"
#include "core/Pictures.h"
#include "core/ProgramFolder.h"
#include "core/Restore.h"
#include "core/SearchIndex.h"
#include "core/SqlConnection.h"
#include "core/TableCopy.h"
#include "exports/RecipeExports.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <sqlite3.h>

namespace {

constexpr int kRecipes = 3000;
constexpr int kPictureEvery = 25;
constexpr int kPackageEvery = 10;

QString crossDir()
{
    return qEnvironmentVariable("MORVELINA_CROSS_DIR");
}

QString copyFile(const QString& from, const QString& to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::remove(to);
    return QFile::copy(from, to) ? QString() : QStringLiteral("cannot copy %1 to %2").arg(from, to);
}

void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& f : QDir(from).entryInfoList(QDir::Files))
        ASSERT_EQ(copyFile(f.filePath(), to + QLatin1Char('/') + f.fileName()), QString());
}

// Every value of every recipe by ID, each with its SQL type, and the bytes of the pictures named.
QString recipesDump()
{
    QString out;
    SqlQuery q(*Spojeni(), QStringLiteral("SELECT * FROM Recepty ORDER BY ID"));
    int pictureColumn = -1;
    while (q.next()) {
        if (pictureColumn < 0)
            for (int c = 0; c < q.columnCount(); ++c)
                if (q.columnName(c) == QLatin1String("Obrazek"))
                    pictureColumn = c;
        for (int c = 0; c < q.columnCount(); ++c) {
            const QVariant v = q.value(c);
            out += q.columnName(c) + QLatin1Char('=');
            out += v.isNull() ? QStringLiteral("NULL") : QString::fromLatin1(v.typeName()) + QLatin1Char(':') + v.toString();
            out += QLatin1Char('\x1f');
        }
        const QString picture = pictureColumn >= 0 ? q.text(pictureColumn) : QString();
        if (!picture.isEmpty()) {
            QFile f(CestaObrazku(picture));
            out += QStringLiteral("picture:")
                   + (f.open(QIODevice::ReadOnly)
                          ? QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex())
                          : QStringLiteral("missing"));
        }
        out += QLatin1Char('\n');
    }
    EXPECT_FALSE(q.failed()) << qPrintable(q.failure().message);
    return out;
}

// The IDs that searches find (through the word index where it answers) and the whole list in
// name order (through the name-order index).
QString searchesDump()
{
    QString why;
    EXPECT_TRUE(SearchIndex::Ensure(*Spojeni(), {}, &why)) << qPrintable(why);
    // What a restore or an import left waiting, as the program fills it in between events (a
    // newer SQLite's integrity check counts an index behind its table as malformed).
    while (SearchIndex::Waiting(*Spojeni()) > 0)
        if (SearchIndex::CatchUp(*Spojeni(), 10000, &why) < 0) {
            ADD_FAILURE() << qPrintable(why);
            break;
        }
    EXPECT_TRUE(NameOrderIndex::Ensure(*Spojeni(), &why)) << qPrintable(why);
    const char* conditions[] = {
        "Nazev LIKE '%polévk%'",
        "Nazev LIKE '%polevk%'",
        "Suroviny LIKE '%mouk%' AND Postup LIKE '%troub%'",
        "Suroviny NOT LIKE '%cibul%' AND Kategorie = 2",
        "Postup LIKE '%SMAŽ%' OR Poznamka LIKE '%babičk%'",
        "Nazev LIKE '%ch%' AND Hodnoceni >= 2",
        "Suroviny LIKE '%česnek%'",
    };
    QString out;
    for (const char* c : conditions) {
        const QString condition = QString::fromUtf8(c);
        QStringList ids;
        SqlQuery q(*Spojeni(), QStringLiteral("SELECT ID FROM Recepty WHERE ") + SearchIndex::Narrowed(*Spojeni(), condition)
                                   + QStringLiteral(" ORDER BY ID"));
        while (q.next())
            ids << q.text(0);
        EXPECT_FALSE(q.failed()) << c << qPrintable(q.failure().message);
        out += condition + QStringLiteral(" -> ") + QString::number(ids.size()) + QLatin1Char(' ')
               + ids.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    QStringList order;
    SqlQuery q(*Spojeni(), QStringLiteral("SELECT ID FROM Recepty INDEXED BY ") + IdentifikatorSQL(NameOrderIndex::Name())
                               + QStringLiteral(" ORDER BY Nazev COLLATE CZECH, ID"));
    while (q.next())
        order << q.text(0);
    EXPECT_FALSE(q.failed()) << qPrintable(q.failure().message);
    out += QStringLiteral("name order: ") + order.join(QLatin1Char(',')) + QLatin1Char('\n');
    return out;
}

// The file's own check of every table and index, with this build's collation.
void expectIntact()
{
    SqlQuery q(*Spojeni(), QStringLiteral("PRAGMA integrity_check"));
    ASSERT_TRUE(q.next()) << qPrintable(q.failure().message);
    EXPECT_EQ(q.text(0), QStringLiteral("ok"));
}

QString readText(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(path);
    return QString::fromUtf8(f.readAll());
}

void saveText(const QString& path, const QString& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    f.write(text.toUtf8());
}

// Compares line by line, so that a difference names its recipe or search.
void expectSameText(const QString& expected, const QString& actual, const char* what)
{
    const QStringList e = expected.split(QLatin1Char('\n'));
    const QStringList a = actual.split(QLatin1Char('\n'));
    EXPECT_EQ(e.size(), a.size()) << what;
    int shown = 0;
    for (int i = 0; i < std::min(e.size(), a.size()) && shown < 5; ++i)
        if (e[i] != a[i]) {
            ++shown;
            ADD_FAILURE() << what << ", line " << i + 1 << "\n  made:   " << qPrintable(e[i].left(400))
                          << "\n  opened: " << qPrintable(a[i].left(400));
        }
}

class CrossRelease : public ExchangeWindowFixture {
protected:
    void SetUp() override
    {
        if (crossDir().isEmpty())
            GTEST_SKIP() << "MORVELINA_CROSS_DIR is not set";
        ExchangeWindowFixture::SetUp();
        dir = crossDir();
    }

    // The database and pictures as the build made them, open again.
    void freshCollection()
    {
        UzavreniDatabaze();
        QDir(DataPath(QStringLiteral("Pictures"))).removeRecursively();
        ASSERT_EQ(copyFile(QStringLiteral(MORVELINA_PRISTINE_DIR "/data.dnk"), DataPath(QStringLiteral("data.dnk"))),
                  QString());
        OtevreniDatabaze();
        ASSERT_FALSE(ChybaDatabaze());
    }
    // The package imported through the wizard, as the user does.
    void importPackage()
    {
        open(QStringLiteral("MVF"));
        chooseFile(dir + QStringLiteral("/package/recepty.mvf"));
        next();
        ASSERT_EQ(step(), 6) << qPrintable(resultText());
        f->hide();
    }
    // The backup restored over the open collection, as the user does.
    void restoreBackup()
    {
        Dialogs::clear();
        Dialogs::setNextFileName(dir + QStringLiteral("/backup/databackup.dnk"));
        Dialogs::setNextAnswer(Msg::Yes);
        QString folder = dir + QStringLiteral("/backup");
        ASSERT_TRUE(ObnovaDat(folder, false));
    }

    QString dir;
};

}

TEST_F(CrossRelease, DISABLED_Make)
{
    ASSERT_TRUE(QDir(dir).removeRecursively() || !QDir(dir).exists());
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/collection/Pictures")));
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/backup")));
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/package")));

    // Generated recipes, some with pictures.
    ASSERT_TRUE(bench::InsertRecipes(*Spojeni(), kRecipes, 1312));
    QStringList ids;
    {
        SqlQuery q(*Spojeni(), QStringLiteral("SELECT ID FROM Recepty ORDER BY ID"));
        while (q.next())
            ids << q.text(0);
    }
    QStringList packaged;
    for (int i = 0; i < ids.size(); ++i) {
        if (i % kPictureEvery == 0) {
            QImage picture(160 + i % 7, 120, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(i % 360, 150, 200));
            QPainter(&picture).drawText(picture.rect(), Qt::AlignCenter, ids[i]);
            const QString name = QStringLiteral("foto_%1.jpg").arg(i);
            ASSERT_TRUE(UlozeniJPG(picture, CestaObrazku(name)));
            ExecOrFail(
                QStringLiteral("UPDATE Recepty SET Obrazek = %1 WHERE ID = %2").arg(LiteralSQL(name), LiteralSQL(ids[i])));
        }
        if (i % kPackageEvery == 0)
            packaged << ids[i];
    }
    const QString searches = searchesDump();
    expectIntact();
    const QString recipes = recipesDump();

    // The collection as it lies in the data folder, a backup of it and a package of some recipes.
    ASSERT_EQ(Export(FormatExportu::MVF, packaged.join(QLatin1Char(',')), dir + QStringLiteral("/package/recepty.mvf"),
                     nullptr)
                  .stav,
              VysledekExportu::Zapsano);
    QString folder = dir + QStringLiteral("/backup");
    ASSERT_TRUE(ZalohaDat(folder, false));
    UzavreniDatabaze();
    ASSERT_EQ(copyFile(DataPath(QStringLiteral("data.dnk")), dir + QStringLiteral("/collection/data.dnk")), QString());
    copyFolder(DataPath(QStringLiteral("Pictures")), dir + QStringLiteral("/collection/Pictures"));
    OtevreniDatabaze();
    saveText(dir + QStringLiteral("/collection.txt"), recipes + searches);

    // The package imported here into the collection the build starts with.
    freshCollection();
    importPackage();
    saveText(dir + QStringLiteral("/package.txt"), recipesDump() + searchesDump());
    saveText(
        dir + QStringLiteral("/made-by.txt"),
        QStringLiteral("SQLite %1, collation %2\n").arg(QString::fromLatin1(sqlite3_libversion()), NameOrderIndex::Name()));
}

TEST_F(CrossRelease, DISABLED_Check)
{
    ASSERT_TRUE(QFileInfo::exists(dir + QStringLiteral("/collection.txt"))) << "run the Make test first";
    const QString made = readText(dir + QStringLiteral("/collection.txt"));

    // The collection, opened where the other build left it.
    UzavreniDatabaze();
    ASSERT_EQ(copyFile(dir + QStringLiteral("/collection/data.dnk"), DataPath(QStringLiteral("data.dnk"))), QString());
    copyFolder(dir + QStringLiteral("/collection/Pictures"), DataPath(QStringLiteral("Pictures")));
    OtevreniDatabaze();
    ASSERT_FALSE(ChybaDatabaze());
    EXPECT_TRUE(SearchIndex::Ready(*Spojeni())) << "the word index made by the other build is used";
    {
        const QString searches = searchesDump();
        expectIntact();
        expectSameText(made, recipesDump() + searches, "collection");
    }
    // The name-order index of the other build's collation gave way to this build's.
    {
        SqlQuery q(*Spojeni(), QStringLiteral("SELECT group_concat(name) FROM sqlite_master WHERE type='index' AND "
                                              "name LIKE 'ReceptyPodleNazvu%'"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.text(0), NameOrderIndex::Name());
    }

    // The backup, restored over a fresh collection: the recipes of the collection it was made of.
    freshCollection();
    restoreBackup();
    {
        const QString searches = searchesDump();
        expectIntact();
        // The backup holds the database; the pictures stay in the data folder.
        copyFolder(dir + QStringLiteral("/collection/Pictures"), DataPath(QStringLiteral("Pictures")));
        expectSameText(made, recipesDump() + searches, "backup");
    }

    // The package, imported into a fresh collection, gives what it gave where it was made.
    freshCollection();
    importPackage();
    expectSameText(readText(dir + QStringLiteral("/package.txt")), recipesDump() + searchesDump(), "package");
}
