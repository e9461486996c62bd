/*
 * Checks the open and save dialogs, the file and folder helpers and the printer query inside a
 * program folder that the fixture prepares. A dialog test first queues file names and button
 * answers in Dialogs, then calls the function, then reads back the messages it showed. The queue,
 * the message record and the printer query live outside the fixture object, so what one step
 * leaves there can reach the next. "ERR" is the result for a cancelled or refused choice.
 */
#include "core/Dialogs.h"
#include "core/FileUtils.h"
#include "core/Language.h"
#include "support/ProgramFolderFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Compared as std::string, a mismatch is printed by gtest as readable text.
std::string s(const QString& q)
{
    return q.toStdString();
}

// Parent folders are made first, because opening a file for writing does not create them. The
// function returns nothing because ASSERT_TRUE can only be used where a plain return is allowed.
// The file is closed, and so written out, when the function ends.
void touch(const QString& path, const QByteArray& content = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

class FileUtils : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        startCore(); // the texts of the questions
    }
    void TearDown() override
    {
        // An empty query takes back the one a test has set, so that a fixed printer answer does
        // not carry over into the next test. It is done here rather than in the test so that it
        // also happens after a failed ASSERT.
        NastaveniTestuTiskarny({});
        ProgramFolderFixture::TearDown();
    }
};
}

TEST_F(FileUtils, DialogOtevritCancelAndPattern)
{
    const QString file = path(QStringLiteral("recepty.txt"));
    touch(file);
    // A wildcard left in the answer means that no file was chosen, with or without a folder before
    // it. The last row is an existing file and comes back unchanged.
    const struct {
        QString answer, result;
    } cases[] = {
        {QString(), QStringLiteral("ERR")},                    // cancelled
        {QStringLiteral("*.txt; *.*"), QStringLiteral("ERR")}, // left at the pattern
        {path(QStringLiteral("*.txt")), QStringLiteral("ERR")},
        {file, file},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.answer));
        // A queued name serves one call. That is why the call after the loop finds none and gets
        // "ERR".
        Dialogs::setNextFileName(c.answer);
        EXPECT_EQ(s(DialogOtevrit(QStringLiteral("Import"), QStringLiteral("*.txt; *.*"), QString())), s(c.result));
    }
    // Test mode without an answer ready behaves as a cancel.
    EXPECT_EQ(s(DialogOtevrit(QStringLiteral("Import"), QStringLiteral("*.txt"), QString())), "ERR");
}

TEST_F(FileUtils, DialogUlozitForcesTheExtensionOnTheFileName)
{
    // The folder has a dot in its name on purpose: an extension looked for in the whole path would
    // cut "vystup.old/recepty" at the folder.
    const QString d = path(QStringLiteral("vystup.old"));
    // A ".txt" is replaced and a ".CSV" kept in its own case, but the longer ".recipes" is taken
    // as part of the name and gets ".csv" added. "a.b.c" loses both short endings and becomes
    // "a.csv".
    const struct {
        QString answer, result;
    } cases[] = {
        {d + QStringLiteral("/recepty"), d + QStringLiteral("/recepty.csv")},
        {d + QStringLiteral("/recepty.txt"), d + QStringLiteral("/recepty.csv")},
        {d + QStringLiteral("/my.recipes"), d + QStringLiteral("/my.recipes.csv")},
        {d + QStringLiteral("/recepty.CSV"), d + QStringLiteral("/recepty.CSV")},
        {d + QStringLiteral("/a.b.c"), d + QStringLiteral("/a.csv")},
        {QString(), QStringLiteral("ERR")},
        {QStringLiteral("*.csv"), QStringLiteral("ERR")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.answer));
        Dialogs::setNextFileName(c.answer);
        EXPECT_EQ(s(DialogUlozit(QStringLiteral("Export"), QStringLiteral("*.csv"), QString())), s(c.result));
    }
    // None of these targets exists, so no question about replacing may appear.
    EXPECT_TRUE(Dialogs::messages().isEmpty());
}

TEST_F(FileUtils, DialogUlozitAsksBeforeReplacing)
{
    const QString old = path(QStringLiteral("recepty.csv"));
    const QString other = path(QStringLiteral("jine.csv"));
    touch(old, "stará data");

    // No: the dialog comes again, and the second choice is taken.
    Dialogs::setNextFileName(old);
    // Names and answers are queued separately, so both names can be ready before the call. The
    // first meets the existing file, the No sends the dialog round again, and the second is taken.
    Dialogs::setNextAnswer(Msg::No);
    Dialogs::setNextFileName(other);
    EXPECT_EQ(s(DialogUlozit(QStringLiteral("Export CSV"), QStringLiteral("*.csv"), QString())), s(other));
    EXPECT_TRUE(QFileInfo::exists(old));
    // One question and not two, because "jine.csv" does not exist yet.
    ASSERT_EQ(Dialogs::messages().size(), 1);
    const Dialogs::Shown q = Dialogs::messages().first();
    // The text is put together from three localised pieces around the path. The middle one is
    // lower-cased because it continues the sentence.
    EXPECT_EQ(s(q.text), s(TextLokalizace(QStringLiteral("11329")) + QStringLiteral(" '") + old + QStringLiteral("' ")
                           + TextLokalizace(QStringLiteral("11330")).toLower() + QStringLiteral(".\n")
                           + TextLokalizace(QStringLiteral("11331")) + QLatin1Char('?')));
    EXPECT_EQ(s(q.title), "Export CSV");
    // The second button of a Yes/No question is No, so pressing Enter keeps the old file.
    EXPECT_EQ(q.style, Msg::YesNo | Msg::Exclamation | Msg::DefaultButton2);

    // Yes: the old file goes before the path comes back.
    Dialogs::setNextFileName(path(QStringLiteral("recepty")));
    // The name is given without its extension. The question has to be asked about "recepty.csv",
    // after the extension is added, or the old file would go unnoticed.
    Dialogs::setNextAnswer(Msg::Yes);
    EXPECT_EQ(s(DialogUlozit(QStringLiteral("Export CSV"), QStringLiteral("*.csv"), QString())), s(old));
    EXPECT_FALSE(QFileInfo::exists(old));
}

// With PriZapisu the question is asked as usual, but after a Yes the old file is still there when
// the path comes back. A writer that fails afterwards has then not cost the user the old data.
TEST_F(FileUtils, DialogUlozitCanLeaveTheOldFileToTheWriter)
{
    const QString old = path(QStringLiteral("recepty.csv"));
    touch(old, "stará data");
    Dialogs::setNextFileName(old);
    Dialogs::setNextAnswer(Msg::Yes);
    EXPECT_EQ(s(DialogUlozit(QStringLiteral("Export CSV"), QStringLiteral("*.csv"), QString(), NahrazeniSouboru::PriZapisu)),
              s(old));
    EXPECT_TRUE(QFileInfo::exists(old));
    EXPECT_EQ(Dialogs::messages().size(), 1);

    // A read-only file is refused all the same.
    ASSERT_TRUE(QFile::setPermissions(old, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // Emptying the record makes the count below start afresh: one question, then one refusal.
    Dialogs::clear();
    Dialogs::setNextFileName(old);
    Dialogs::setNextAnswer(Msg::Yes);
    EXPECT_EQ(s(DialogUlozit(QStringLiteral("Export CSV"), QStringLiteral("*.csv"), QString(), NahrazeniSouboru::PriZapisu)),
              "ERR");
    ASSERT_EQ(Dialogs::messages().size(), 2);
    EXPECT_EQ(Dialogs::messages().last().style, Msg::Critical);
}

TEST_F(FileUtils, DialogUlozitRefusesAReadOnlyFile)
{
    const QString file = path(QStringLiteral("chraneny.csv"));
    touch(file, "nepřepisovat");
    // On Unix a file's own mode does not prevent its removal; the folder's does. The refusal
    // therefore cannot be left to a failing delete and has to come before it.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    Dialogs::setNextFileName(file);
    Dialogs::setNextAnswer(Msg::Yes);
    EXPECT_EQ(s(DialogUlozit(QStringLiteral("Export CSV"), QStringLiteral("*.csv"), QString())), "ERR");
    ASSERT_TRUE(QFileInfo::exists(file));
    // The user's Yes is not enough: the question comes first and the critical message second, and
    // the file stays.
    ASSERT_EQ(Dialogs::messages().size(), 2);
    const Dialogs::Shown m = Dialogs::messages().last();
    EXPECT_EQ(s(m.text), s(TextLokalizace(QStringLiteral("11329")) + QStringLiteral(" '") + file + QStringLiteral("' ")
                           + TextLokalizace(QStringLiteral("11333")).toLower() + QStringLiteral("!\n")
                           + TextLokalizace(QStringLiteral("11334")) + QLatin1Char('.')));
    EXPECT_EQ(m.style, Msg::Critical);
    EXPECT_EQ(s(m.title), "Export CSV");
}

TEST_F(FileUtils, ExistujeSoubor)
{
    touch(path(QStringLiteral("slozka/recept.txt")));
    touch(path(QStringLiteral("slozka/.skryty")));
    QDir().mkpath(path(QStringLiteral("slozka/podslozka")));
    // Only a visible file counts. The hidden file and the folders exist on disk and still give
    // false, and a pattern is true when at least one file matches it. "Language/Cestina.lng" is
    // not made by this test; it comes with the prepared program folder.
    const struct {
        QString p;
        bool exists;
    } cases[] = {
        {path(QStringLiteral("slozka/recept.txt")), true},
        {path(QStringLiteral("slozka/*.txt")), true},
        {path(QStringLiteral("slozka/rec?pt.*")), true},
        {path(QStringLiteral("slozka/*.xyz")), false},
        {path(QStringLiteral("slozka/.skryty")), false},
        {path(QStringLiteral("slozka/podslozka")), false},
        {path(QStringLiteral("slozka")), false},
        {path(QStringLiteral("slozka/neni.txt")), false},
        {path(QStringLiteral("Language/Cestina.lng")), true},
        {QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.p));
        EXPECT_EQ(ExistujeSoubor(c.p), c.exists);
    }
}

TEST_F(FileUtils, VytvoreniSlozky)
{
    // None of the three levels exists, so one call has to make them all.
    const QString nested = path(QStringLiteral("a/b/c"));
    EXPECT_TRUE(VytvoreniSlozky(nested));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("a"))).isDir());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("a/b"))).isDir());
    EXPECT_TRUE(QFileInfo(nested).isDir());

    // An existing (also empty) folder is left as it is.
    touch(nested + QStringLiteral("/soubor"));
    // The file put inside shows whether the folder was kept or made anew; success alone would not
    // tell.
    EXPECT_TRUE(VytvoreniSlozky(nested));
    EXPECT_TRUE(QFileInfo::exists(nested + QStringLiteral("/soubor")));
    EXPECT_TRUE(VytvoreniSlozky(path(QStringLiteral("a/b"))));

    // A closing slash must not count as one more, nameless level.
    EXPECT_TRUE(VytvoreniSlozky(path(QStringLiteral("x/y/"))));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("x/y"))).isDir());

    // A file stands where a folder should be.
    EXPECT_FALSE(VytvoreniSlozky(nested + QStringLiteral("/soubor/dal")));
}

// Both answers are tried, so the result cannot come from the printers of the machine that runs the
// test.
TEST_F(FileUtils, ExistujeTiskarnaAsksThePrinterQuery)
{
    NastaveniTestuTiskarny([] { return false; });
    EXPECT_FALSE(ExistujeTiskarna());
    NastaveniTestuTiskarny([] { return true; });
    EXPECT_TRUE(ExistujeTiskarna());
}
