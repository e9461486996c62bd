// The pages the phone gets: the desktop's own amounts, timers in the steps, small enough for a
// phone, nothing fetched from elsewhere.
#include "PhoneFixture.h"

#include "core/Language.h"
#include "phone/PhonePages.h"
#include "phone/PhoneQr.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {
// The empty name is the key of the first page. A name that isn't there gives an empty string and
// no failure, so a check that something is absent means little without one that something is
// present.
QString page(const QHash<QString, SouborNaMobil>& soubory, const QString& name = QString())
{
    return QString::fromUtf8(soubory.value(name).data);
}

QJsonArray amounts(const QString& html)
{
    // The lazy match stops at the first closing tag, and since the dot doesn't match a newline the
    // JSON has to stand on one line. Without a match the result is an empty array, which the
    // caller's size check catches.
    static const QRegularExpression re(QStringLiteral("<script type=\"application/json\" id=\"mnozstvi\">(.*?)</script>"));
    return QJsonDocument::fromJson(re.match(html).captured(1).toUtf8()).array();
}

using PhonePagesTest = PhoneFixture;

TEST_F(PhonePagesTest, EveryNumberOfServingsShowsTheDesktopsAmounts)
{
    const ReceptNaMobil r = NacteniReceptuNaMobil(QStringLiteral("P01"));
    // A recipe that isn't recalculated has no table of amounts, so nothing below could be checked.
    ASSERT_TRUE(r.prepocet);
    EXPECT_EQ(r.porce, 4);
    const QJsonArray table = amounts(page(ObsahReceptu(r)));
    // One row for each ingredient line, including the heading and the line without an amount.
    ASSERT_EQ(table.size(), 11);
    for (int n : {1, 2, 3, 4, 5, 6, 7, 9, 12, 25, kNejvicePorciNaMobil}) {
        const QStringList desktop = desktopLines(QStringLiteral("P01"), n);
        ASSERT_EQ(desktop.size(), table.size()) << n;
        // Row i is an ingredient line and column n-1 holds it for n servings, so 1 serving is
        // column 0. A column beyond the end reads as "" and fails the comparison.
        for (int i = 0; i < table.size(); ++i)
            EXPECT_EQ(table[i].toArray().at(n - 1).toString(), desktop[i]) << n << " servings, line " << i;
        EXPECT_EQ(SurovinyNaPorce(r, n), desktop) << n;
    }
    // A few written out, so that a change of the rules shows here too.
    const QStringList seven = desktopLines(QStringLiteral("P01"), 7);
    // The recipe is for 4: 1 kg x 7/4 = 1,75 kg. The oil below gives 0,333 x 7/4 = 0,58275, shown
    // as 0,58, and a line without a number stays as it is.
    EXPECT_EQ(seven[0], QStringLiteral("1,75 kg brambor"));
    EXPECT_EQ(seven[6], QStringLiteral("0,58 l oleje"));
    EXPECT_EQ(seven[8], QString::fromUtf8("majoránka podle chuti"));
    // The page opens at the servings the program is set to.
    EXPECT_TRUE(page(ObsahReceptu(r)).contains(QStringLiteral("<span data-radek=\"0\">1 kg brambor</span>")));
}

TEST_F(PhonePagesTest, ARecipeThatIsNotRecalculatedHasNoServingsButtons)
{
    // The recipe is for 2 and the program is set to 4, so with recalculation the 4 cloves would
    // become 8. Finding 4 in the page shows that the stored text was used.
    ExecOrFail(QStringLiteral("UPDATE Recepty SET Neprepocitavat = 1 WHERE ID = 'P02'"));
    const QString html = page(ObsahReceptu(NacteniReceptuNaMobil(QStringLiteral("P02"))));
    EXPECT_FALSE(html.contains(QStringLiteral("id=\"mnozstvi\"")));
    EXPECT_FALSE(html.contains(QStringLiteral("id=\"pridat\"")));
    EXPECT_TRUE(html.contains(QString::fromUtf8("4 stroužky česneku")));
}

TEST_F(PhonePagesTest, TimesInAStepBecomeCountdowns)
{
    // An empty time with 0 seconds means that no countdown may be found. A range counts its lower
    // end, so 10–15 min is 10 x 60 = 600. A decimal comma is read, making 1,5 hodiny 5400, and the
    // full stop of an abbreviation belongs to the time. A longer word such as "minutek" is no
    // unit, and zero minutes start nothing.
    struct Case {
        const char* text;
        const char* time;
        int seconds;
    } cases[] = {
        {"Vařte 30 minut.", "30 minut", 1800},
        {"Pečte 1 hodinu při 180 °C.", "1 hodinu", 3600},
        {"Nechte 10–15 min odpočinout.", "10–15 min", 600},
        {"Nechte 10 - 15 minut kynout.", "10 - 15 minut", 600},
        {"Dušte 1,5 hodiny.", "1,5 hodiny", 5400},
        {"Povařte 2 minuty", "2 minuty", 120},
        {"Šlehejte 45 sekund.", "45 sekund", 45},
        {"Vařte 20 min. a sceďte.", "20 min.", 1200},
        {"Pečte 2 hod.", "2 hod.", 7200},
        {"Přidejte 5 minutek.", "", 0},
        {"Přidejte 200 g mouky.", "", 0},
        {"Vařte 0 minut.", "", 0},
    };
    for (const Case& c : cases) {
        const QVector<UsekKroku> parts = RozborKroku(QString::fromUtf8(c.text));
        QString joined;
        QString time;
        int seconds = 0;
        for (const UsekKroku& u : parts) {
            joined += u.text;
            // Parts without a time have 0 seconds. Only the last timed part is kept, which is
            // enough because no case has more than one.
            if (u.sekundy > 0) {
                time = u.text;
                seconds = u.sekundy;
            }
        }
        // The parts have to add up to the step exactly, or text would get lost between the
        // buttons.
        EXPECT_EQ(joined, QString::fromUtf8(c.text)) << c.text;
        EXPECT_EQ(time, QString::fromUtf8(c.time)) << c.text;
        EXPECT_EQ(seconds, c.seconds) << c.text;
    }
    const QVector<UsekKroku> two = RozborKroku(QString::fromUtf8("Vařte 1 hodinu, pak 5 minut."));
    // Plain text and times alternate: "Vařte ", "1 hodinu", ", pak ", "5 minut" and ".". That puts
    // the times at 1 and 3, and the closing full stop counts as a part of its own.
    ASSERT_EQ(two.size(), 5);
    EXPECT_EQ(two[1].sekundy, 3600);
    EXPECT_EQ(two[3].sekundy, 300);
    // A text on one line is cut after its sentences. The next check has line breaks: there each
    // line is a step, trimmed, and empty lines are dropped.
    EXPECT_EQ(KrokyPostupu(QString::fromUtf8("Brambory vařte ve vodě 1 hodinu. Přidejte česnek a vařte ještě 5 minut.")),
              (QStringList{QString::fromUtf8("Brambory vařte ve vodě 1 hodinu."),
                           QString::fromUtf8("Přidejte česnek a vařte ještě 5 minut.")}));
    EXPECT_EQ(KrokyPostupu(QStringLiteral("a\r\n\r\n b \r\nc")), (QStringList{"a", "b", "c"}));
    const QString html = page(ObsahReceptu(NacteniReceptuNaMobil(QStringLiteral("P01"))));
    EXPECT_TRUE(
        html.contains(QString::fromUtf8("<button type=\"button\" class=\"minutka\" data-s=\"180\">3 minuty</button>")));
}

TEST_F(PhonePagesTest, EveryPageIsSmallAndFetchesNothingFromElsewhere)
{
    QVector<ChodNaMobil> chody = {{QStringLiteral("Polévka"), QString::fromUtf8("Česnečka"), QStringLiteral("P02")},
                                  {QString::fromUtf8("Hlavní jídlo"), QString::fromUtf8("Bramboráky"),
                                   QStringLiteral("P01")},
                                  {QString::fromUtf8("Moučník"), QString(), QString()}};
    const QHash<QString, SouborNaMobil> kinds[] = {ObsahReceptu(NacteniReceptuNaMobil(QStringLiteral("P01"))),
                                                   ObsahNakupu(shoppingLines()), ObsahMenu(chody)};
    // Takes the value of src and href alike, so links to other pages are looked at as well as what
    // a page loads.
    static const QRegularExpression reference(QStringLiteral("(?:src|href)=\"([^\"]*)\""));
    for (const auto& soubory : kinds) {
        for (auto it = soubory.begin(); it != soubory.end(); ++it) {
            // Styles, scripts and pictures are not pages; they are counted through the pages that
            // refer to them.
            if (!it->typ.startsWith("text/html"))
                continue;
            // A page with everything it loads.
            qsizetype total = it->data.size();
            // A file referred to twice is added twice, and a served page that is linked to is
            // added as well, though not what that page loads. The total can therefore only be too
            // high, never too low.
            auto refs = reference.globalMatch(QString::fromUtf8(it->data));
            while (refs.hasNext()) {
                const QString target = refs.next().captured(1);
                // A colon would mean a scheme such as https:, and a leading // an address on
                // another host. What the page needs has to be named relative to itself.
                EXPECT_FALSE(target.contains(QLatin1Char(':')) || target.startsWith(QLatin1String("//")))
                    << target.toStdString();
                if (soubory.contains(target))
                    total += soubory.value(target).data.size();
                else
                    EXPECT_TRUE(target == QLatin1String("./") || target.endsWith(QLatin1String(".html")))
                        << target.toStdString();
            }
            EXPECT_LT(total, 150 * 1024) << it.key().toStdString();
        }
    }
    const QImage small = QImage::fromData(kinds[0].value(QStringLiteral("obrazek.jpg")).data);
    // A long recipe keeps under the limit too: its picture gets what the text leaves.
    ReceptNaMobil dlouhy = NacteniReceptuNaMobil(QStringLiteral("P01"));
    // Sixty lines more than the usual eleven, each with its amounts for every number of servings,
    // so the text takes up much more of the limit.
    for (int i = 0; i < 60; ++i)
        dlouhy.suroviny << QString::fromUtf8("%1,25 g koření číslo %2").arg(i + 1).arg(i);
    const QHash<QString, SouborNaMobil> velky = ObsahReceptu(dlouhy);
    qsizetype celkem = 0;
    for (const SouborNaMobil& f : velky)
        celkem += f.data.size();
    // Here all the files are added up, whether or not the page refers to them. The next check
    // makes sure that the limit wasn't met by leaving the picture out.
    EXPECT_LT(celkem, 150 * 1024);
    EXPECT_TRUE(velky.contains(QStringLiteral("obrazek.jpg")));
    EXPECT_EQ(small.width(), 720);
    // The menu serves its courses' recipes and nothing else (the soup has no picture).
    EXPECT_EQ(kinds[2].keys().size(), 7) << kinds[2].keys().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(kinds[2].contains(QStringLiteral("recept-1.html")));
    // The number in the name follows the course: the soup is 1 and has no picture, the potato
    // pancakes are 2.
    EXPECT_TRUE(kinds[2].contains(QStringLiteral("obrazek-2.jpg")));
    EXPECT_TRUE(page(kinds[2]).contains(TextLokalizace(QStringLiteral("NM034"))));
}

TEST_F(PhonePagesTest, TextsAreEscapedAndTheShoppingListKeepsItsGroups)
{
    // The title goes through the database, so it takes the same way to the page as a real
    // recipe's.
    ExecOrFail(QStringLiteral("UPDATE Recepty SET Nazev = '<script>alert(1)</script> & \"x\"' WHERE ID = 'P02'"));
    const QString html = page(ObsahReceptu(NacteniReceptuNaMobil(QStringLiteral("P02"))));
    // The page has script elements of its own, so the search is for the tag together with the
    // title's text.
    EXPECT_FALSE(html.contains(QStringLiteral("<script>alert")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;x&quot;")));

    const QString list = page(ObsahNakupu(shoppingLines()));
    EXPECT_EQ(list.count(QStringLiteral("<h2>")), 2);
    // Seven lines give two headings and four boxes; the empty one gives nothing.
    EXPECT_EQ(list.count(QStringLiteral("type=\"checkbox\"")), 4);
    EXPECT_TRUE(list.contains(QStringLiteral("<span>2 vejce</span>")));
    // An empty list still gives a page, with a message in place of the lines.
    EXPECT_TRUE(page(ObsahNakupu({})).contains(TextLokalizace(QStringLiteral("NM033"))));
}

TEST_F(PhonePagesTest, WhatAWindowAsksForGivesThePagesItNames)
{
    QVector<ChodNaMobil> chody = {{QStringLiteral("Polévka"), QString::fromUtf8("Česnečka"), QStringLiteral("P02")}};
    EXPECT_EQ(ObsahZadani(ZadaniReceptu(QStringLiteral("P01"))).keys().size(), 5);
    // A request is a string made by one function and turned into files by another. Going through
    // it has to give the same first page as building the files directly.
    EXPECT_EQ(page(ObsahZadani(ZadaniNakupu(shoppingLines()))), page(ObsahNakupu(shoppingLines())));
    EXPECT_EQ(page(ObsahZadani(ZadaniMenu(chody))), page(ObsahMenu(chody)));
    // In turn: no request, an object without a kind, something that isn't JSON, a recipe that
    // doesn't exist and an unknown kind. None of them may give even a partial set of files.
    for (const QString& nothing : {QString(), QStringLiteral("{}"), QStringLiteral("x"),
                                   ZadaniReceptu(QStringLiteral("chybi")), QStringLiteral("{\"druh\":\"soubor\"}")})
        EXPECT_TRUE(ObsahZadani(nothing).isEmpty()) << nothing.toStdString();
}

TEST(PhoneQr, TheCodeReadsBackAsTheAddress)
{
    // The first address has small and capital letters, digits and both "_" and "-", the signs a
    // base64url token can contain.
    for (const QString& address : {QStringLiteral("http://192.168.1.20:8431/3x9QaZ_-0123456789abcd/"),
                                   QStringLiteral("http://10.0.0.2:8439/AAAAAAAAAAAAAAAAAAAAAA/")}) {
        const QImage code = QrKod(address, 4);
        ASSERT_FALSE(code.isNull());
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        code.save(&buffer, "PNG");
        // The picture is read by a separate program, so a mistake in making the code can't be
        // hidden by the same mistake in reading it.
        EXPECT_EQ(DecodeQr(png), address) << "zbarimg (zbar-tools) is installed by scripts/setup";
    }
}
}
