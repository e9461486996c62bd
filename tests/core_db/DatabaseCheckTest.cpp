// The background check of the whole live file after start-up, on real keyed files with a damaged
// page where start-up does not read: found, told once, the file left alone, the last backup offered.
#include "support/DamagedDatabase.h"
#include "CheckedStartFixture.h"

#include "core/Backup.h"
#include "core/Database.h"
#include "core/DatabaseCheck.h"
#include "core/DatabaseDamage.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/Restore.h"
#include "core/SearchIndex.h"
#include "core/Settings.h"
#include "core/SqlConnection.h"
#include "core/Startup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

QString value(const QString& sql)
{
    SqlQuery q(*Spojeni(), sql);
    return q.next() ? q.text(0) : QStringLiteral("(nic)");
}

class DatabaseCheckTest : public CheckedStartFixture {
protected:
    // The collection with conversion rows and recipes; with `backup`, a backup of it in "zalohy".
    void prepare(bool backup)
    {
        startCore();
        ExecOrFail("INSERT INTO Konverze (Nazev, Kategorie) VALUES ('polévky', 2), ('moučníky', 52)");
        for (int i = 0; i < 40; ++i)
            ExecOrFail(QString("INSERT INTO Recepty (ID, Nazev, Postup) VALUES ('R%1', 'Recept %1', '%2')")
                           .arg(i)
                           .arg(QString(500, QLatin1Char('p'))));
        QString why;
        ASSERT_TRUE(SearchIndex::Ensure(*Spojeni(), nullptr, &why)) << why.toStdString();
        ExecOrFail("UPDATE Nastaveni SET ValueN = " + HodnotaSQL(path("zalohy")) + " WHERE NameN = 'AdresarZalohyDat'");
        ASSERT_TRUE(QDir().mkpath(path("zalohy")));
        if (backup) {
            QString folder = path("zalohy");
            ASSERT_TRUE(ZalohaDat(folder, false));
        }
        UzavreniDatabaze();
        ZapomenutiLokalizace();
        Dialogs::clear();
    }
};
}

TEST_F(DatabaseCheckTest, AWholeFileIsCheckedQuietly)
{
    prepare(false);
    ASSERT_EQ(start(), StartResult::Started);
    waitForTheCheck();
    EXPECT_EQ(DatabaseCheck::Result(), 1);
    EXPECT_TRUE(Dialogs::messages().isEmpty()) << Dialogs::messages().value(0).text.toStdString();
}

TEST_F(DatabaseCheckTest, DamageWhereStartUpDoesNotReadIsToldOnceAndTheFileStaysAsItIs)
{
    prepare(false);
    ASSERT_TRUE(QFile::copy(path("data.dnk"), path("cisty.dnk")));
    // A table, an index, the index of a primary key and partial indexes (one empty): none is read
    // at start-up. (Damage in the word index's own tables: SearchIndexDamageTest.)
    for (const char* object : {"Konverze", "ReceptyDatum", "sqlite_autoindex_Recepty_1", "HledaniCas", "HledaniBezNazev"}) {
        SCOPED_TRACE(object);
        m_lock.reset();
        UzavreniDatabaze();
        QFile::remove(path("data.dnk"));
        ASSERT_TRUE(QFile::copy(path("cisty.dnk"), path("data.dnk")));
        ASSERT_GT(DamagePageOf(path("data.dnk"), object), 0);
        const QByteArray before = FileDigest(path("data.dnk"));
        Dialogs::clear();

        ASSERT_EQ(start(), StartResult::Started);
        EXPECT_TRUE(Dialogs::messages().isEmpty()) << Dialogs::messages().value(0).text.toStdString();
        waitForTheCheck();
        EXPECT_EQ(DatabaseCheck::Result(), 2);
        ASSERT_EQ(Dialogs::messages().size(), 1);
        const Dialogs::Shown m = Dialogs::messages().first();
        EXPECT_EQ(m.text, DatabaseDamage::Message("data.dnk", false));
        EXPECT_TRUE(m.text.contains("Obnova receptů ze zálohy")) << m.text.toStdString();
        EXPECT_EQ(m.style & Msg::Critical, Msg::Critical);
        EXPECT_TRUE(DatabaseDamage::Seen());
        UzavreniDatabaze();
        EXPECT_EQ(FileDigest(path("data.dnk")), before);
        EXPECT_FALSE(QFileInfo::exists(path("~data.dnk")));
    }
}

TEST_F(DatabaseCheckTest, TheLastBackupIsOfferedAndRestoredWhenTheUserAgrees)
{
    prepare(true);
    ASSERT_GT(DamagePageOf(path("data.dnk"), "Konverze"), 0);
    const QByteArray damaged = FileDigest(path("data.dnk"));
    const QString backup = QDir(path("zalohy")).filePath("databackup.dnk");

    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree ? "yes" : "no");
        m_lock.reset();
        UzavreniDatabaze();
        Dialogs::clear();
        Dialogs::setNextAnswer(agree ? Msg::Yes : Msg::No);
        ASSERT_EQ(start(), StartResult::Started);
        waitForTheCheck();
        ASSERT_GE(Dialogs::messages().size(), 1);
        const Dialogs::Shown question = Dialogs::messages().first();
        // What is damaged, then the restore's own question about the last backup; the way out is
        // the question itself, so the menu command and the kept copy are not told twice.
        EXPECT_TRUE(question.text.startsWith(DatabaseDamage::What("data.dnk") + "\n\n")) << question.text.toStdString();
        EXPECT_EQ(question.text.count("~data.dnk"), 1) << question.text.toStdString();
        EXPECT_FALSE(question.text.contains("příkazem")) << question.text.toStdString();
        EXPECT_TRUE(question.text.contains(QDir::toNativeSeparators(backup))) << question.text.toStdString();
        EXPECT_TRUE(question.text.contains(PocetReceptuText(40))) << question.text.toStdString();
        EXPECT_TRUE(question.style & Msg::Question);
        // The restore's private copy of the backup goes with the answer.
        EXPECT_TRUE(QDir(path(".")).entryList({".obnova.dnk*"}, QDir::Files | QDir::Hidden).isEmpty());
        if (!agree) {
            EXPECT_EQ(Dialogs::messages().size(), 1);
            UzavreniDatabaze();
            EXPECT_EQ(FileDigest(path("data.dnk")), damaged);
            EXPECT_FALSE(QFileInfo::exists(path("~data.dnk")));
            continue;
        }
        ASSERT_EQ(Dialogs::messages().size(), 2) << Dialogs::messages().last().text.toStdString();
        EXPECT_EQ(Dialogs::messages()[1].text, TextLokalizace("OB003").arg(PocetReceptuText(40)));
        // The damaged file is kept aside; the new one is whole and holds the backup's rows.
        ASSERT_TRUE(Spojeni());
        EXPECT_EQ(value("PRAGMA quick_check"), "ok");
        EXPECT_EQ(value("SELECT group_concat(Nazev, ',') FROM (SELECT Nazev FROM Konverze ORDER BY Nazev)"),
                  "moučníky,polévky");
        EXPECT_EQ(value("SELECT count(*) FROM Recepty"), "40");
        EXPECT_EQ(FileDigest(path("~data.dnk")), damaged);
    }
}

TEST_F(DatabaseCheckTest, AWriteDuringTheCheckGoesThroughAndTheSliceIsReadAgain)
{
    prepare(false);
    DatabaseCheck::SetHold(true);
    ASSERT_EQ(start(), StartResult::Started);
    ASSERT_TRUE(QTest::qWaitFor([] { return DatabaseCheck::Checking(); }, 30000));

    // The check holds its read lock: the write interrupts it instead of waiting for it.
    ExecOrFail("UPDATE Recepty SET Nazev = 'Změněno za kontroly' WHERE ID = 'R7'");
    EXPECT_TRUE(Dialogs::messages().isEmpty()) << Dialogs::messages().value(0).text.toStdString();
    DatabaseCheck::SetHold(false);
    waitForTheCheck();
    EXPECT_GE(DatabaseCheck::Restarts(), 1); // as long as the write waited
    EXPECT_EQ(DatabaseCheck::Result(), 1);
    EXPECT_EQ(value("SELECT Nazev FROM Recepty WHERE ID = 'R7'"), "Změněno za kontroly");
    EXPECT_TRUE(Dialogs::messages().isEmpty());
}

// A search the user started goes first: the check reads nothing while the list is made, and
// goes on by itself afterwards.
TEST_F(DatabaseCheckTest, TheCheckWaitsWhileTheUserSearches)
{
    prepare(false);
    {
        const DatabaseCheck::UserWaits search;
        ASSERT_EQ(start(), StartResult::Started);
        bool read = false;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 1500) {
            read = read || DatabaseCheck::Checking();
            QTest::qWait(1);
        }
        EXPECT_FALSE(read);
        EXPECT_TRUE(DatabaseCheck::IsRunning());
        EXPECT_EQ(DatabaseCheck::Result(), 0);
    }
    waitForTheCheck();
    EXPECT_EQ(DatabaseCheck::Result(), 1);
}
