// The pictures of an import go in with their batch: copied before its commit, removed again when
// it fails, missing ones counted; a delimited file's picture column stores bare file names only.
#include "ImportExportSupport.h"
#include "support/CommitWatch.h"
#include "support/SmallDisk.h"

#include "core/RecipeStore.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/ProgramFolder.h"
#include "imports/ImportOptions.h"
#include "imports/ImportSaving.h"
#include "archives/Packages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {
std::string s(const QString& q)
{
    return q.toStdString();
}

// A package's records, one per picture name, each with a long procedure.
void packageRecords(VolbyImportu& volby, DataImportu& data, const QStringList& pictures)
{
    volby = VolbyImportu();
    volby[SlotImportu::Typ] = QStringLiteral("MVF");
    volby[SlotImportu::PoradiPoli] = PoradiPoliMVF(16);
    data = DataImportu();
    data.verzeBalicku = 1;
    data.zaznamy = PoleImportu(16, static_cast<int>(pictures.size()));
    for (int r = 0; r < pictures.size(); ++r) {
        const QStringList v = {QStringLiteral("P%1").arg(r),
                               "21",
                               QStringLiteral("Recept %1").arg(r),
                               "",
                               QString(3000, QLatin1Char('a' + r % 26)),
                               "4",
                               "10",
                               "1",
                               "0",
                               "",
                               "0",
                               pictures[r],
                               "0",
                               "0",
                               "",
                               "0"};
        for (int f = 0; f < 16; ++f)
            data.zaznamy(f, r) = v[f];
    }
}

QString picture(const QString& name)
{
    return ProgramPath(QStringLiteral("Pictures/") + name);
}

QStringList copiesLeft()
{
    return QDir(ProgramPath(QStringLiteral("Pictures"))).entryList({"*.kopie~"}, QDir::Files | QDir::Hidden);
}

// Stored recipes whose picture file is not in Pictures.
int storedWithoutPicture()
{
    int missing = 0;
    SqlQuery q(*Spojeni(), "SELECT Obrazek FROM Recepty WHERE Obrazek IS NOT NULL");
    while (q.next())
        missing += QFileInfo::exists(picture(q.text(0))) ? 0 : 1;
    return missing;
}

}

class ImportPictures : public ExchangeFixture {
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        ExecOrFail("DELETE FROM Recepty");
    }
    VolbyImportu volby;
    DataImportu data;
    VolbyUlozeni off;
};

TEST_F(ImportPictures, ThePicturesAreInPlaceBeforeTheCommitAndGoWhenItFails)
{
    WriteAll(tmpZip("novy.jpg"), "NEW");
    WriteAll(tmpZip("druhy.jpg"), "SECOND");
    CommitWatch watch(Spojeni()->handle(), picture("novy.jpg"));

    // The commit fails: its recipes and the pictures it brought are gone, and it is told once.
    watch.refuse = true;
    packageRecords(volby, data, {"novy.jpg", "druhy.jpg", "chybi.jpg"});
    VysledekUlozeni v = UlozeniImportu(volby, data, off);
    EXPECT_EQ(watch.commits, 1);
    EXPECT_TRUE(watch.fileThere);
    EXPECT_EQ(v.ulozeno, 0);
    EXPECT_EQ(v.selhalo, 3);
    EXPECT_EQ(RecipeCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(picture("novy.jpg")));
    EXPECT_FALSE(QFileInfo::exists(picture("druhy.jpg")));
    EXPECT_EQ(ShownMessages().size(), 1);
    EXPECT_TRUE(copiesLeft().isEmpty());

    // It goes through: the pictures were there when the recipes were committed; the one the
    // package lacks is counted.
    watch.refuse = false;
    watch.commits = 0;
    Dialogs::clear();
    packageRecords(volby, data, {"novy.jpg", "druhy.jpg", "chybi.jpg"});
    v = UlozeniImportu(volby, data, off);
    EXPECT_EQ(watch.commits, 1);
    EXPECT_TRUE(watch.fileThere);
    EXPECT_EQ(v.ulozeno, 3);
    EXPECT_EQ(v.chybiObrazku, 1);
    EXPECT_EQ(ReadAll(picture("novy.jpg")), QByteArray("NEW"));
    EXPECT_TRUE(v.text.endsWith("\r\n" + TextLokalizace("IM036") + ": 1.")) << s(v.text);
    EXPECT_TRUE(ShownMessages().isEmpty());
    EXPECT_EQ(storedWithoutPicture(), 0);
    // Stored through the recipe store, which notes each new recipe.
    EXPECT_EQ(RecipeStore::ChangesSince(*Spojeni(), 0).size(), 3);
}

TEST_F(ImportPictures, ADelimitedPictureColumnStoresBareFileNamesOnly)
{
    const struct {
        const char* value;
        const char* stored;
    } cases[] = {
        {"obrazek.jpg", "obrazek.jpg"},
        {"Guláš 2.JPG", "Guláš 2.JPG"},
        {"../../etc/passwd", ""},
        {"C:\\Obrazky\\x.jpg", ""},
        {"/etc/passwd", ""},
        {"a/b.jpg", ""},
        {"..", ""},
        {"x.jpg:stream", ""},
    };
    volby = VolbyImportu();
    volby[SlotImportu::Typ] = QStringLiteral("CSV");
    volby[SlotImportu::PoradiPoli] = QStringLiteral("ID;Obrazek");
    data = DataImportu();
    data.zaznamy = PoleImportu(2, static_cast<int>(std::size(cases)));
    for (int r = 0; r < static_cast<int>(std::size(cases)); ++r) {
        data.zaznamy(0, r) = QStringLiteral("D%1").arg(r);
        data.zaznamy(1, r) = QString::fromUtf8(cases[r].value);
    }
    const VysledekUlozeni v = UlozeniImportu(volby, data, off);
    EXPECT_EQ(v.ulozeno, static_cast<int>(std::size(cases)));
    for (int r = 0; r < static_cast<int>(std::size(cases)); ++r)
        EXPECT_EQ(s(StoredRecipe(QStringLiteral("D%1").arg(r))[cObrazek]), cases[r].stored) << cases[r].value;
}

class ImportOnAFullDisk : public SmallDiskFixture {
protected:
    void SetUp() override
    {
        SmallDiskFixture::SetUp();
        if (IsSkipped())
            return;
        startCore();
        QDir().mkpath(CestaTmpZip());
        QDir().mkpath(ProgramPath("Pictures"));
    }
};

TEST_F(ImportOnAFullDisk, NoRecipeNamesAPictureThatIsNotInPlace)
{
    // 20 pictures of 200 KB, with less room than they need: the room ends while they are
    // copied, or when the batch is committed. Either way what is stored is whole or told.
    QStringList names;
    for (int i = 0; i < 20; ++i) {
        names << QStringLiteral("obr%1.jpg").arg(i);
        WriteAll(CestaTmpZip() + "/" + names.last(), QByteArray(200 * 1024, char('A' + i)));
    }
    int counted = 0;
    for (const qint64 room : {0LL, 64LL * 1024, 512LL * 1024, 1024LL * 1024, 2048LL * 1024}) {
        for (const bool freePages : {false, true}) {
            SCOPED_TRACE(std::to_string(room) + " bytes free" + (freePages ? ", free pages in the database" : ""));
            ExecOrFail("DELETE FROM Recepty");
            if (freePages) {
                // Room for the records inside the file: the commit needs no more of the disk.
                ExecOrFail("INSERT INTO Recepty (ID, Nazev, Postup, Kategorie) WITH RECURSIVE n(i) AS (SELECT 1 UNION "
                           "ALL SELECT i + 1 FROM n WHERE i < 60) SELECT 'F' || i, 'F', printf('%.4000c', 'x'), 1 FROM n");
                ExecOrFail("DELETE FROM Recepty");
            } else {
                ASSERT_TRUE(Spojeni()->exec("VACUUM"));
            }
            VolbyImportu volby;
            DataImportu data;
            packageRecords(volby, data, names);
            ASSERT_TRUE(disk->fill(room));
            Dialogs::clear();

            const VysledekUlozeni v = UlozeniImportu(volby, data, VolbyUlozeni());
            disk->freeUp();

            EXPECT_EQ(v.ulozeno + v.selhalo, 20);
            EXPECT_EQ(RecipeCount(), v.ulozeno);
            // A picture that could not be copied is counted, and its recipe does not name it.
            EXPECT_EQ(storedWithoutPicture(), 0);
            EXPECT_TRUE(copiesLeft().isEmpty()) << s(copiesLeft().join(' '));
            if (v.chybiObrazku > 0) {
                ++counted;
                EXPECT_TRUE(v.text.contains(TextLokalizace("IM036") + ": " + QString::number(v.chybiObrazku) + "."));
            }
            if (v.ulozeno == 0) {
                // The pictures it had copied went with it, and the reason was told once.
                EXPECT_TRUE(QDir(ProgramPath("Pictures")).entryList(QDir::Files).isEmpty());
                ASSERT_EQ(ShownMessages().size(), 1);
                EXPECT_TRUE(ShownMessages().first().contains("na disku není dost místa")) << s(ShownMessages().first());
            } else {
                EXPECT_EQ(v.ulozeno, 20);
                EXPECT_TRUE(ShownMessages().isEmpty());
            }
            for (const QString& n : names)
                QFile::remove(picture(n));
        }
    }
    EXPECT_GT(counted, 0); // the room ended among the pictures at least once
}
