// The user's files around packages: an imported package is only read, a missing one is named,
// an exported one keeps its name whole, and the work files of a killed export do not stay.
#include "ExchangeWindowFixture.h"
#include "ImportExportSupport.h"

#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/SafeFile.h"
#include "imports/ImportLoading.h"
#include "archives/Packages.h"
#include "exports/RecipeExports.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
// Gives UTF-8 text that a gtest message can stream; std::ostream has no operator for a QString.
std::string s(const QString& q)
{
    return q.toStdString();
}

// What says that a file was not written: its bytes, their time and its permissions.
struct Stopa {
    QByteArray sha;
    QDateTime cas;
    QFileDevice::Permissions prava;
    // The defaulted comparison goes through all three members, so a file rewritten with the same
    // bytes still differs by its time.
    bool operator==(const Stopa&) const = default;
};
// Builds a new QFileInfo on each call, so the time and permissions come from the disk and not from
// values cached before the import.
Stopa stopa(const QString& soubor)
{
    return {QCryptographicHash::hash(ReadAll(soubor), QCryptographicHash::Sha256),
            QFileInfo(soubor).fileTime(QFileDevice::FileModificationTime), QFileInfo(soubor).permissions()};
}

// Works with three places: packages to import lie in "in", exports go to "out", and unpacked files
// are looked for through tmpZip(). The tests make their own packages with ExportMVF from the
// seeded recipes and read them back with load().
class PackageFiles : public ExchangeFixture {
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        SeedExportRecipes(path("Pictures"));
        QDir().mkpath(path("in"));
        QDir().mkpath(path("out"));
        // Messages from the set-up must not count, as tests check ShownMessages() for being empty.
        Dialogs::clear();
    }
    VysledekNacteni load(const QString& package)
    {
        // Options start afresh on each call, but data is not reset here. A test that loads three
        // packages in turn expects 2 records after each, so an import has to replace the earlier
        // records and not add to them.
        volby = VolbyImportu();
        volby[SlotImportu::Typ] = QStringLiteral("MVF");
        volby[SlotImportu::Cesta] = package;
        volby[SlotImportu::PrvniZaznam] = QStringLiteral("1");
        return NacteniImportu(volby, QString(), data);
    }
    VolbyImportu volby;
    DataImportu data;
};

const QFileDevice::Permissions kJenCteni = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
}

// Imports the same package in three states: marked MV, marked without write permission, and with
// the PK header of a plain zip. Each has to load both recipes and keep its stopa().
TEST_F(PackageFiles, AnImportedPackageIsOnlyRead)
{
    ASSERT_EQ(ExportMVF("E1,E2", path("in/oznaceny.mvf"), nullptr).stav, VysledekExportu::Zapsano);
    ASSERT_TRUE(ReadAll(path("in/oznaceny.mvf")).startsWith("MV"));
    ASSERT_TRUE(QFile::copy(path("in/oznaceny.mvf"), path("in/jen-ke-cteni.mvf")));
    ASSERT_TRUE(QFile::setPermissions(path("in/jen-ke-cteni.mvf"), kJenCteni));
    QByteArray plain = ReadAll(path("in/oznaceny.mvf"));
    // Swaps only the two bytes of the mark, so the length and all later offsets in the archive
    // stay the same.
    plain.replace(0, 2, "PK");
    WriteAll(path("in/zip.mvf"), plain);

    for (const char* name : {"in/oznaceny.mvf", "in/jen-ke-cteni.mvf", "in/zip.mvf"}) {
        SCOPED_TRACE(name);
        const QString package = path(name);
        // An older time, so that any write would show in it too.
        QFile f(package);
        // setFileTime() needs an open file, and read-only is the one mode that also suits the
        // package without write permission.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
        f.close();
        // Taken after the time is set back; taken earlier, it would differ from the later one
        // without any write by the import.
        const Stopa pred = stopa(package);

        const VysledekNacteni v = load(package);
        EXPECT_EQ(v.stav, VysledekNacteni::Nacteno) << s(v.zprava);
        EXPECT_EQ(data.zaznamy.pocetZaznamu(), 2);
        EXPECT_TRUE(QFile::exists(tmpZip("gulas.jpg")));
        EXPECT_TRUE(stopa(package) == pred) << "the package was written";
        EXPECT_TRUE(ShownMessages().isEmpty()) << s(ShownMessages().join('\n'));
    }
}

TEST_F(PackageFiles, AMissingPackageIsNamedAndNotCreated)
{
    const QString missing = path("in/neni.mvf");
    const VysledekNacteni v = load(missing);
    EXPECT_EQ(v.stav, VysledekNacteni::SouborNenacten); // back to the file step
    EXPECT_EQ(s(v.zprava), s(QStringLiteral("Soubor „neni.mvf“ neexistuje.")));
    // The literal above fixes the Czech wording, this line the text key. Both want the bare file
    // name, not the whole path.
    EXPECT_EQ(s(v.zprava), s(TextLokalizace("BA010").arg("neni.mvf")));
    EXPECT_EQ(data.zaznamy.pocetZaznamu(), 0);
    EXPECT_FALSE(QFileInfo::exists(missing));
    // Hidden files are listed too, so a work file starting with a dot would be found as well.
    EXPECT_EQ(QDir(path("in")).entryList(QDir::Files | QDir::Hidden), QStringList());

    // The package operations never create a file either.
    ObnoveniHlavickyZip(missing);
    OznaceniMVF(missing);
    EXPECT_FALSE(RozbaleniMVF(missing));
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(ExchangeWindowFixture, TheWizardNamesAMissingPackage)
{
    open("MVF");
    chooseFile(path("in/smazany.mvf"));
    next();
    // Exactly one message is wanted: a second one for the same missing file would fail the test
    // here.
    const QStringList shown = ShownMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(s(shown.first()), s(QStringLiteral("Soubor „smazany.mvf“ neexistuje.")));
    EXPECT_EQ(step(), 1); // where another file can be chosen
    EXPECT_FALSE(QFileInfo::exists(path("in/smazany.mvf")));
}

// The suffix .mvf is added unless the name already ends with it in either case; other dots belong
// to the name. So "Recepty.MVF" stays, while "Recepty_1.2.2024" becomes "Recepty_1.2.2024.mvf" and
// does not lose ".2024" as if it were a suffix.
TEST_F(PackageFiles, AnExportedPackageKeepsItsNameWhole)
{
    const struct {
        const char* given;
        const char* written;
    } cases[] = {
        {"balicek", "balicek.mvf"},
        {"balicek.mvf", "balicek.mvf"},
        {"Recepty.MVF", "Recepty.MVF"},
        {"abc", "abc.mvf"},
        {"moje.recepty", "moje.recepty.mvf"},
        {"Recepty_1.2.2024", "Recepty_1.2.2024.mvf"},
        {"v1.0.mvf", "v1.0.mvf"},
        {"Kuřecí řízky", "Kuřecí řízky.mvf"},
        {"Švestkové knedlíky.mvf", "Švestkové knedlíky.mvf"},
        {"recepty.mvf.zaloha", "recepty.mvf.zaloha.mvf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        // The folder is emptied for each case, since the listing below must hold the one file just
        // written.
        QDir(path("out")).removeRecursively();
        QDir().mkpath(path("out"));
        const QString written = path("out/") + QString::fromUtf8(c.written);
        const VysledekExportu v = ExportMVF("E1", path("out/") + QString::fromUtf8(c.given), nullptr);
        ASSERT_EQ(v.stav, VysledekExportu::Zapsano) << s(v.chyba);
        EXPECT_EQ(s(v.cesta), s(written));
        EXPECT_EQ(QDir(path("out")).entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromUtf8(c.written)});
        EXPECT_TRUE(ReadAll(written).startsWith("MV"));
        // Its data file bears the package's name.
        ASSERT_TRUE(RozbaleniMVF(written));
        // Cuts the four characters of ".mvf" or ".MVF": "v1.0.mvf" gives "v1.0", so "v1.0.mvd" is
        // looked for in TmpZip.
        const QString base = QString::fromUtf8(c.written).chopped(4);
        EXPECT_TRUE(tmpZipFiles().contains(base + ".mvd")) << s(tmpZipFiles().join(' '));
    }
}

// A work file is named by its target, then ".morvelina-", six letters or digits and "~" at the
// very end. The near misses each break one part: five characters, no "~", text after it, or no
// target name in front. "jiny.csv..." must go although the export writes recepty.zip, so the
// clean-up goes by folder, not by target.
TEST_F(PackageFiles, TheNextExportRemovesWhatAKilledOneLeft)
{
    // Left by exports that were killed half-way.
    const QStringList stale = {"recepty.zip.morvelina-Q7x2Lm~", "recepty.mvf.morvelina-a0B9zZ~",
                               "jiny.csv.morvelina-000000~"};
    // Not ours, or not of that pattern.
    const QStringList others = {"recepty.zip.Q7x2Lm",
                                "recepty.zip.morvelina-poznamky",
                                "recepty.zip.morvelina-Q7x2L~",
                                "recepty.zip.morvelina-Q7x2Lm~.txt",
                                "morvelina-Q7x2Lm~",
                                "recepty.zip"};
    for (const QString& f : stale + others)
        WriteAll(path("out/") + f, QByteArray(1000, 'z'));
    // A folder whose name fits the pattern; the clean-up may remove files only.
    QDir().mkpath(path("out/slozka.morvelina-Q7x2Lm~"));
    // A write that still runs: its work file is held, and stays.
    SafeFile::WorkFile running(path("out/bezi.txt"));
    int code = 0;
    // Opened before the exports, so that their clean-up really meets a work file in use.
    ASSERT_TRUE(running.open(&code)) << code;
    const QString runningName = QFileInfo(running.path()).fileName();
    EXPECT_TRUE(SafeFile::isWorkFileName(runningName)) << s(runningName);
    for (const QString& f : stale)
        EXPECT_TRUE(SafeFile::isWorkFileName(f)) << s(f);
    for (const QString& f : others)
        EXPECT_FALSE(SafeFile::isWorkFileName(f)) << s(f);

    // Exports into another folder leave this one alone.
    QDir().mkpath(path("jinde"));
    ASSERT_EQ(Export(FormatExportu::CSV, "E1", path("jinde/recepty.csv"), nullptr).stav, VysledekExportu::Zapsano);
    for (const QString& f : stale)
        EXPECT_TRUE(QFileInfo::exists(path("out/") + f)) << s(f);

    ASSERT_EQ(Export(FormatExportu::JSON, "E1,E2", path("out/recepty.zip"), nullptr).stav, VysledekExportu::Zapsano);
    for (const QString& f : stale)
        EXPECT_FALSE(QFileInfo::exists(path("out/") + f)) << s(f);
    for (const QString& f : others)
        EXPECT_TRUE(QFileInfo::exists(path("out/") + f)) << s(f);
    EXPECT_TRUE(QFileInfo(path("out/slozka.morvelina-Q7x2Lm~")).isDir());
    EXPECT_TRUE(QFileInfo::exists(running.path()));
    EXPECT_TRUE(ReadAll(path("out/recepty.zip")).startsWith("PK\x03\x04")); // the new archive, not the old bytes

    // The work file a write goes through bears the pattern, and goes once it is done.
    int commitCode = 0;
    // Writes straight to the descriptor of the work file; bezi.txt gets the six bytes through
    // commit().
    ASSERT_EQ(::write(running.handle(), "hotovo", 6), 6);
    ASSERT_TRUE(running.commit(&commitCode)) << commitCode;
    EXPECT_EQ(ReadAll(path("out/bezi.txt")), QByteArray("hotovo"));
    QStringList left = QDir(path("out")).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    // recepty.zip is already among the others, so only bezi.txt is added. The folder does not
    // show, because only files are listed.
    QStringList expected = others + QStringList{"bezi.txt"};
    expected.sort();
    EXPECT_EQ(left, expected);
}
