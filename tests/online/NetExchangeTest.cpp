// The internet exchange against a local web site: the package list, the downloads with their
// size check, the import of the packages and the records it leaves; every bad package leaves
// the recipes as they were.
#include "NetTestSupport.h"

#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/Region.h"
#include "core/Settings.h"
#include "online/NetExchange.h"
#include "online/NetImport.h"
#include "online/PrubehNet.h"
#include "support/Seed.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {
const QByteArray kObrazek = ObrazekJpeg(3000, 'p');

// Each test starts with the recipe STARY, one record in NetRecept and three packages held in
// memory. Nothing is published here: a test puts on the site just what it needs, which lets the
// first request of another test find no list at all.
class NetExchangeTest : public NetFixture {
protected:
    void SetUp() override
    {
        NetFixture::SetUp();
        VypnoutVolbyUlozeni();
        // A recipe of an earlier download still carries the mark.
        SeedRecipes({Recipe(QStringLiteral("STARY"), QStringLiteral("Z minula"), 2, 20, 1, 1, false, false, true, 38000)});
        // The name recorded here is what makes the exchange leave 20040101_stary.mvf out of its
        // offer, even when the site lists it.
        ExecOrFail(QStringLiteral("INSERT INTO NetRecept (NameR,DatumR) VALUES ('20040101_stary.mvf','1.1.2004')"));

        QStringList r1 = ZaznamBalicku(QStringLiteral("P1"), QStringLiteral("Česnečka"));
        r1[11] = QStringLiteral("P1.jpg");
        m_polevky = BalicekMVF(QStringLiteral("20040315_polevky"),
                               {r1, ZaznamBalicku(QStringLiteral("P2"), QStringLiteral("Kulajda"))},
                               {{QStringLiteral("P1.jpg"), kObrazek}});
        m_moucniky = BalicekMVF(QStringLiteral("20040320_moucniky"),
                                {ZaznamBalicku(QStringLiteral("M1"), QStringLiteral("Bábovka"), QStringLiteral("51"))});
        m_stary = BalicekMVF(QStringLiteral("20040101_stary"),
                             {ZaznamBalicku(QStringLiteral("S1"), QStringLiteral("Starý"))});
        ASSERT_FALSE(m_polevky.isEmpty());
        ASSERT_FALSE(m_moucniky.isEmpty());
        Dialogs::clear();
    }

    // Recipes, records of imported packages and pictures: what a bad package must leave alone.
    QStringList snapshot() const
    {
        // The rows are sorted so that two snapshots compare equal whenever the content is equal.
        // AktualNet is among the columns, so a reset of the earlier mark counts as a change too.
        QStringList s = rows(QStringLiteral("SELECT ID,Nazev,AktualNet,Puvod,Odeslano FROM Recepty ORDER BY ID"));
        s << rows(QStringLiteral("SELECT NameR,DatumR FROM NetRecept ORDER BY NameR"));
        s << QDir(path(QStringLiteral("Pictures"))).entryList(QDir::Files);
        return s;
    }

    QStringList messages() const
    {
        QStringList m;
        for (const Dialogs::Shown& s : Dialogs::messages())
            m << s.title + QStringLiteral(" | ") + s.text;
        return m;
    }

    QByteArray m_polevky, m_moucniky, m_stary;
};

// What the wizard's labels would show, in order.
class Popisky : public PrubehNet {
public:
    void titulek(const QString& text) override { log << QStringLiteral("titulek:") + text; }
    void stahovani(const QString& soubor) override
    {
        if (!soubor.isEmpty())
            log << QStringLiteral("stahuji:") + soubor;
    }
    void soubor(const QString& nazev) override
    {
        if (!nazev.isEmpty())
            log << QStringLiteral("soubor:") + nazev;
    }
    // The bars go to a list of their own: the order of the texts is checked exactly, but of the
    // bar just that it reaches its end.
    void celkem(int hodnota, int maximum) override { bars << QStringLiteral("%1/%2").arg(hodnota).arg(maximum); }
    QStringList log;
    QStringList bars;
};
}

// Follows two packages all the way: list, download into TmpNetMVF, import into the recipes, then
// the list once more. The result of each step feeds the next, and one Popisky object takes the
// calls of both download and import, so its log proves the order across them.
TEST_F(NetExchangeTest, TwoChosenPackagesAreDownloadedImportedAndNotOfferedAgain)
{
    publish(QStringLiteral("20040315_polevky.mvf"), m_polevky);
    publish(QStringLiteral("20040320_moucniky.mvf"), m_moucniky);
    publish(QStringLiteral("20040101_stary.mvf"), m_stary);
    publishList({RadekSeznamu(QStringLiteral("Polévky"), m_polevky, QStringLiteral("20040315_polevky.mvf")),
                 RadekSeznamu(QStringLiteral("Zlý"), m_stary, QStringLiteral("../20040101_stary.mvf")),
                 RadekSeznamu(QStringLiteral("Staré"), m_stary, QStringLiteral("20040101_stary.mvf")),
                 RadekSeznamu(QStringLiteral("Moučníky"), m_moucniky, QStringLiteral("20040320_moucniky.mvf"))});

    const NacteniSeznamuNet seznam = NacteniSeznamuReceptuNet(Pripojeno);
    ASSERT_TRUE(seznam.ok) << messages().join(QLatin1Char('\n')).toStdString();
    QStringList nabidka;
    for (const BalicekNaWebu& b : seznam.balicky)
        nabidka << b.zobrazeni();
    // Of four lines two remain: one is dropped for the path in its name, one because NetRecept
    // already holds it. The date shown comes from the first eight digits of the file name,
    // 20040315 giving 15.03.2004.
    EXPECT_EQ(nabidka, (QStringList{QStringLiteral("15.03.2004 - Polévky"), QStringLiteral("20.03.2004 - Moučníky")}));
    EXPECT_TRUE(seznam.info.isEmpty());

    Popisky popisky;
    const StazeniNet stazeni = DownloadReceptuNet(seznam.balicky, &popisky, Pripojeno);
    EXPECT_TRUE(stazeni.ok);
    EXPECT_EQ(stazeni.stazene,
              (QStringList{QStringLiteral("20040315_polevky.mvf"), QStringLiteral("20040320_moucniky.mvf")}));
    EXPECT_TRUE(stazeni.nestazene.isEmpty());
    // The import is not told which files to take; it finds them in this folder, so the file must
    // already be complete there.
    EXPECT_EQ(ReadBytes(path(QStringLiteral("TmpNetMVF/20040315_polevky.mvf"))), m_polevky);

    const VysledekNet vysledek = ImportStazenychBalicku(m_dnes, stazeni.nestazene, &popisky);
    // The import makes two passes: first the packages are opened under one title, then the .mvd
    // data files from them are read under the next. It does not finish one package before opening
    // the other.
    EXPECT_EQ(popisky.log,
              (QStringList{QStringLiteral("stahuji:20040315_polevky.mvf"), QStringLiteral("stahuji:20040320_moucniky.mvf"),
                           QStringLiteral("titulek:") + T("II018") + QStringLiteral("..."),
                           QStringLiteral("soubor:20040315_polevky.mvf"), QStringLiteral("soubor:20040320_moucniky.mvf"),
                           QStringLiteral("titulek:") + T("IM023") + QStringLiteral("..."),
                           QStringLiteral("soubor:20040315_polevky.mvd"), QStringLiteral("soubor:20040320_moucniky.mvd")}));
    EXPECT_TRUE(popisky.bars.contains(QStringLiteral("2/2")));
    EXPECT_TRUE(vysledek.uspech);
    EXPECT_EQ(vysledek.text, T("IM025") + QStringLiteral(".\r\n") + T("IM026") + QStringLiteral(": 3."));
    EXPECT_TRUE(Dialogs::messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();

    const QString den = QString::number(static_cast<qint64>(Region::dayNumber(m_dnes)));
    // STARY keeps its day 38000 but its AktualNet goes from 1 to 0: a successful import takes the
    // mark from earlier recipes and gives it to the new ones.
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT ID,Nazev,Kategorie,Puvod,Odeslano,AktualNet,Datum,Obrazek FROM Recepty ORDER BY ID")),
              (QStringList{QStringLiteral("M1|Bábovka|51|1|1|1|%1|NULL").arg(den),
                           QStringLiteral("P1|Česnečka|2|1|1|1|%1|P1.jpg").arg(den),
                           QStringLiteral("P2|Kulajda|2|1|1|1|%1|NULL").arg(den),
                           QStringLiteral("STARY|Z minula|2|0|0|0|38000|NULL")}));
    // New records carry the day of the import, 5.3.2004, written without leading zeros; the dates
    // in the file names play no part.
    EXPECT_EQ(rows(QStringLiteral("SELECT NameR,DatumR FROM NetRecept ORDER BY NameR")),
              (QStringList{QStringLiteral("20040101_stary.mvf|1.1.2004"), QStringLiteral("20040315_polevky.mvf|5.3.2004"),
                           QStringLiteral("20040320_moucniky.mvf|5.3.2004")}));
    // The tree's node of the last download lists exactly the recipes of this run.
    EXPECT_EQ(rows(QStringLiteral("SELECT ID FROM Recepty WHERE AktualNet=1 ORDER BY ID")),
              (QStringList{QStringLiteral("M1"), QStringLiteral("P1"), QStringLiteral("P2")}));
    EXPECT_EQ(ReadBytes(path(QStringLiteral("Pictures/P1.jpg"))), kObrazek);

    // The site still serves the same four lines; the two imported names are now in NetRecept, so
    // the offer is empty, which counts as success.
    const NacteniSeznamuNet znovu = NacteniSeznamuReceptuNet(Pripojeno);
    EXPECT_TRUE(znovu.ok);
    EXPECT_TRUE(znovu.balicky.isEmpty());
    // The hostile line was never offered, so nothing outside the work folder was written.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("20040101_stary.mvf"))));
}

// Puts one faulty list after another at the same address. Each must give ok = false and a message,
// and none may touch recipes, records or pictures, which the single snapshot comparison at the end
// confirms for all of them.
TEST_F(NetExchangeTest, TheListCannotBeHadOrIsAWebPage)
{
    const QStringList pred = snapshot();
    // No list on the site.
    NacteniSeznamuNet v = NacteniSeznamuReceptuNet(Pripojeno);
    EXPECT_FALSE(v.ok);
    EXPECT_EQ(v.info, T("AK001"));
    EXPECT_EQ(messages(), QStringList{T("II000") + QStringLiteral(" | ") + T("AK001") + QLatin1Char('.')});

    Dialogs::clear();
    ASSERT_TRUE(m_server.put(QStringLiteral("aktrecepty/recepty.dat"),
                             "<!DOCTYPE html>\r\n<html><body>Stránka nenalezena</body></html>\r\n"));
    v = NacteniSeznamuReceptuNet(Pripojeno);
    EXPECT_FALSE(v.ok);
    EXPECT_TRUE(v.balicky.isEmpty());
    EXPECT_EQ(v.info, T("AK030"));
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_EQ(Dialogs::messages().first().text, T("AK030") + QLatin1Char('.'));
    // The mask keeps bits 4 to 7, where the severity is, and ignores the rest of the style.
    EXPECT_EQ(Dialogs::messages().first().style & 0xF0, int(Msg::Critical));

    Dialogs::clear();
    // The second line has no semicolons, and the message counts lines from one, hence the 2. The
    // good first line does not save the list.
    ASSERT_TRUE(m_server.put(QStringLiteral("aktrecepty/recepty.dat"), "A;1;20040101_a.mvf\r\nrozbitý řádek\r\n[END]\r\n"));
    v = NacteniSeznamuReceptuNet(Pripojeno);
    EXPECT_FALSE(v.ok);
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_TRUE(Dialogs::messages().first().text.contains(T("NX001").arg(2)))
        << messages().join(QLatin1Char('\n')).toStdString();

    Dialogs::clear();
    ASSERT_TRUE(m_server.put(QStringLiteral("aktrecepty/recepty.dat"), QByteArray()));
    v = NacteniSeznamuReceptuNet(Pripojeno);
    EXPECT_FALSE(v.ok);
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_TRUE(Dialogs::messages().first().text.contains(T("NX004")));

    Dialogs::clear();
    v = NacteniSeznamuReceptuNet(Odpojeno);
    EXPECT_FALSE(v.ok);
    EXPECT_EQ(v.info, T("AK001") + QLatin1Char('!'));
    EXPECT_EQ(messages(), QStringList{T("AK000") + QStringLiteral(" | ") + T("AK001") + QLatin1Char('!')});
    EXPECT_EQ(snapshot(), pred);
}

// A good package next to each bad one: the good one is stored, nothing of the bad one is, the
// result says what happened to it, and the next list offers it again.
TEST_F(NetExchangeTest, BadPackagesStoreNothingAndAreOfferedAgain)
{
    // The last argument sets the version of the package. 2 is above what the import accepts, so
    // the package can be opened and is refused for its version.
    QByteArray novejsi = BalicekMVF(QStringLiteral("20040401_novejsi"),
                                    {ZaznamBalicku(QStringLiteral("V1"), QStringLiteral("Z budoucnosti"))}, {}, 2);
    struct Case {
        const char* name;
        QByteArray published;   // what the site serves
        qint64 listedSize;      // what the list says
        const char* resultLine; // the key of the line that reports it
        bool downloaded;
    };
    // The list gives the halved size, so the download accepts the file and the damage comes to
    // light when the package is opened.
    const QByteArray zkraceny = m_moucniky.left(m_moucniky.size() / 2);
    // The first case lists five bytes more than the site serves, so the download itself refuses
    // it. The page of the third case has 6 + 5 + 7 = 18 bytes, exactly the size listed, so it
    // passes the size check and fails as a package.
    const Case cases[] = {
        {"wrong size", m_moucniky, m_moucniky.size() + 5, "NX002", false},
        {"truncated package", zkraceny, zkraceny.size(), "NX003", true},
        {"not a package", QByteArray("<html>chyba</html>"), 18, "NX003", true},
        {"newer version", novejsi, novejsi.size(), "IM035", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every round starts from the same state. After the deletes just STARY is left, and it
        // gets its mark back because the good package of the previous round has cleared it.
        ExecOrFail(QStringLiteral("DELETE FROM Recepty WHERE ID <> 'STARY'"));
        ExecOrFail(QStringLiteral("DELETE FROM NetRecept WHERE NameR <> '20040101_stary.mvf'"));
        ExecOrFail(QStringLiteral("UPDATE Recepty SET AktualNet = 1"));
        Dialogs::clear();
        const QString spatny = QStringLiteral("20040402_spatny.mvf");
        publish(spatny, c.published);
        publish(QStringLiteral("20040315_polevky.mvf"), m_polevky);
        QByteArray radek = QStringLiteral("Špatný;%1;%2\r\n").arg(c.listedSize).arg(spatny).toUtf8();
        publishList({radek, RadekSeznamu(QStringLiteral("Polévky"), m_polevky, QStringLiteral("20040315_polevky.mvf"))});

        // The bad package alone changes nothing.
        NacteniSeznamuNet seznam = NacteniSeznamuReceptuNet(Pripojeno);
        ASSERT_TRUE(seznam.ok);
        ASSERT_EQ(seznam.balicky.size(), 2);
        const QStringList pred = snapshot();
        StazeniNet stazeni = DownloadReceptuNet({seznam.balicky[0]}, nullptr, Pripojeno);
        EXPECT_EQ(stazeni.stazene.size(), c.downloaded ? 1 : 0);
        EXPECT_EQ(QFile::exists(path(QStringLiteral("TmpNetMVF/") + spatny)), c.downloaded);
        // The import gets the names that failed to download; without them it could not report a
        // file that never reached its folder.
        VysledekNet v = ImportStazenychBalicku(m_dnes, stazeni.nestazene);
        EXPECT_FALSE(v.uspech);
        EXPECT_TRUE(v.text.startsWith(T("IM027") + QLatin1Char('.'))) << v.text.toStdString();
        EXPECT_TRUE(v.text.contains(QStringLiteral("\r\n") + T(c.resultLine) + QStringLiteral(": ")))
            << v.text.toStdString();
        EXPECT_EQ(snapshot(), pred);

        // With a good one beside it, only the good one is stored.
        stazeni = DownloadReceptuNet(seznam.balicky, nullptr, Pripojeno);
        v = ImportStazenychBalicku(m_dnes, stazeni.nestazene);
        EXPECT_TRUE(v.uspech);
        EXPECT_TRUE(v.text.startsWith(T("IM025") + QStringLiteral(".\r\n") + T("IM026") + QStringLiteral(": 2.")))
            << v.text.toStdString();
        EXPECT_TRUE(v.text.contains(T(c.resultLine))) << v.text.toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT ID FROM Recepty WHERE AktualNet=1 ORDER BY ID")),
                  (QStringList{QStringLiteral("P1"), QStringLiteral("P2")}));
        // The bad package gets no record, and that is why the list offers it again just below.
        EXPECT_EQ(rows(QStringLiteral("SELECT NameR FROM NetRecept WHERE NameR <> '20040101_stary.mvf'")),
                  QStringList{QStringLiteral("20040315_polevky.mvf")});
        seznam = NacteniSeznamuReceptuNet(Pripojeno);
        ASSERT_EQ(seznam.balicky.size(), 1);
        EXPECT_EQ(seznam.balicky.first().soubor, spatny);
    }
    // Three attempts for each download of the wrong size, one for each of the others.
    EXPECT_EQ(m_server.requests(QStringLiteral("aktrecepty/20040402_spatny.mvf"), 12), 2 * 3 + 3 * 2);
}

TEST_F(NetExchangeTest, OfflineNothingIsDownloaded)
{
    const StazeniNet v = DownloadReceptuNet({BalicekNaWebu{QString(), QStringLiteral("1"),
                                                           QStringLiteral("20040101_a.mvf")}},
                                            nullptr, Odpojeno);
    EXPECT_FALSE(v.ok);
    EXPECT_EQ(v.info, T("AK001") + QLatin1Char('!'));
    EXPECT_EQ(messages(), QStringList{T("AK000") + QStringLiteral(" | ") + T("AK001") + QLatin1Char('!')});
    // With nothing downloaded the import still returns a text: just the line IM027, with no
    // counter lines after it.
    const VysledekNet vysledek = ImportStazenychBalicku(m_dnes);
    EXPECT_EQ(vysledek.text, T("IM027") + QLatin1Char('.'));
    EXPECT_FALSE(vysledek.uspech);
}

// The data file and its record in NetRecept go together: when the record cannot be written,
// none of the file's recipes stays, nor does the reset of the earlier mark.
TEST_F(NetExchangeTest, AFileWhoseRecordFailsLeavesNothingBehind)
{
    // RAISE(ABORT) undoes the one failing insert and leaves the transaction open, so recipes
    // already written for the file go away only if the import rolls them back. The trigger is
    // created after SetUp has written its own record, which it would block too.
    ASSERT_TRUE(Spojeni()->exec(
        QStringLiteral("CREATE TRIGGER Zablokovano BEFORE INSERT ON NetRecept BEGIN SELECT RAISE(ABORT, 'ne'); END")));
    publish(QStringLiteral("20040315_polevky.mvf"), m_polevky);
    publishList({RadekSeznamu(QStringLiteral("Polévky"), m_polevky, QStringLiteral("20040315_polevky.mvf"))});
    const QStringList pred = snapshot();
    const NacteniSeznamuNet seznam = NacteniSeznamuReceptuNet(Pripojeno);
    ASSERT_EQ(seznam.balicky.size(), 1);
    const StazeniNet stazeni = DownloadReceptuNet(seznam.balicky, nullptr, Pripojeno);
    const VysledekNet v = ImportStazenychBalicku(m_dnes, stazeni.nestazene);
    // Both recipes are counted under IM029, although it is the file's record that failed and not
    // they.
    EXPECT_EQ(v.text, T("IM027") + QStringLiteral(".\r\n") + T("IM029") + QStringLiteral(": 2."));
    EXPECT_EQ(snapshot(), pred);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Pictures/P1.jpg"))));
}
