// The import wizard's source of web page addresses: the pages served by a real HTTP server on
// 127.0.0.1, read, stored through the category and saving steps; pages without a recipe
// listed with their address and reason while the rest go on.
#include "ExchangeWindowFixture.h"
#include "ImportExportSupport.h"
#include "WebPageSupport.h"

#include "core/Categories.h"
#include "core/Database.h"
#include "core/Language.h"
#include "core/Pictures.h"
#include "core/Settings.h"
#include "core/SqlConnection.h"
#include "exchange/PanelKonverzeImportu.h"
#include "imports/ImportOptions.h"
#include "imports/ImportSaving.h"
#include "archives/Packages.h"
#include "imports/WebImport.h"
#include "support/HttpServer.h"
#include "support/Screenshots.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {
// Serves ten recipe pages and two pages without a recipe from an HTTP server and checks what the
// web import makes of them, from the pasted addresses to the rows in Recepty. The page number n
// runs through the page's texts, its amounts and the width of its picture, so a value found later
// tells its page. SetUp puts the pages, addresses() lists them in a fixed order, and the fixture's
// tests read them through NacteniWebu or the wizard's window. Expected indexes and counts rest on
// that order, so a page added to it shifts them.
QByteArray picture(int width, int height, const char* format = "PNG")
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Saving fails when Qt has no writer for the format, as can happen with WebP, which comes as a
    // plugin; the format in the message shows which one. ASSERT_TRUE cannot stand here, since it
    // returns without a value.
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

QByteArray recipePage(int n, const QString& category, const QString& image = QString())
{
    // The first arg() replaces each %1 with n, the next ones fill %2 and %3. The picture member
    // brings its own leading comma because it follows recipeInstructions directly; without a
    // picture nothing is put there and the JSON stays valid.
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Polévka %1</title>"
                          "<script type=\"application/ld+json\">{\"@context\":\"https://schema.org\",\"@type\":\"Recipe\","
                          "\"name\":\"Polévka číslo %1\",\"recipeCategory\":\"%2\",\"recipeYield\":\"%1 porce\","
                          "\"totalTime\":\"PT%1M\",\"author\":{\"@type\":\"Person\",\"name\":\"Kuchař %1\"},"
                          "\"recipeIngredient\":[\"1/2 l vody\",\"2/3 hrnku smetany\",\"1 1/4 lžičky soli\",\"⅔ cibule\","
                          "\"1½ lžíce másla\",\"%1 brambory\"],"
                          "\"recipeInstructions\":[{\"@type\":\"HowToStep\",\"text\":\"Uvaříme %1 minut.\"}]%3}"
                          "</script></head><body><h1>Polévka %1</h1></body></html>")
        .arg(n)
        .arg(category)
        .arg(image.isEmpty() ? QString() : QStringLiteral(",\"image\":\"%1\"").arg(image))
        .toUtf8();
}

class WebImport : public ExchangeWindowFixture {
protected:
    // A failed ASSERT here makes Google Test skip the test body, so no test runs against a
    // half-filled server.
    void SetUp() override
    {
        ExchangeWindowFixture::SetUp();
        ASSERT_TRUE(m_server.start());
        // Every page names its picture (relative to the page); page 2's picture is missing,
        // page 5's is no picture, page 9's is WebP.
        for (int n = 1; n <= 10; ++n) {
            const QString obrazek = QStringLiteral("obrazky/p%1.%2").arg(n).arg(QLatin1String(n == 9 ? "webp" : "png"));
            // Page 7 alone names a category that is not taken from NazvyKategorii, so exactly one
            // recipe needs a decision in the category step.
            ASSERT_TRUE(m_server.put(QStringLiteral("r%1.html").arg(n),
                                     recipePage(n, n == 7 ? QStringLiteral("Ze zahrádky") : NazvyKategorii(2), obrazek)));
            if (n != 2) {
                // The width 40 + n marks the picture's owner: page 3 serves 43 x 30, page 9 serves
                // 49 x 30. Page 5 answers its .png address with HTML, so the name alone would pass
                // for a picture.
                ASSERT_TRUE(m_server.put(obrazek, n == 5   ? QByteArray("<html>not found</html>")
                                                  : n == 9 ? picture(40 + n, 30, "WEBP")
                                                           : picture(40 + n, 30)));
            }
        }
        ASSERT_TRUE(m_server.put(QStringLiteral("clanek.html"),
                                 "<html><head><title>O nás</title></head><body><p>Bez receptu.</p></body></html>"));
        // A shop's item: a heading, a list and a text, but no recipe its structured data declares.
        ASSERT_TRUE(m_server.put(QStringLiteral("obchod.html"),
                                 "<html><head><title>Pak Choi</title></head><body><h1>Pak Choi</h1>"
                                 "<ul class=\"ingredients\"><li>Pak Choi</li><li>3 Stk.</li></ul>"
                                 "<div class=\"preparation\"><p>Pak Choi / 3 Stk.</p><p>Frisch vom Feld, "
                                 "knackig und mild im Geschmack.</p></div></body></html>"));
    }
    // Gives twelve addresses: r1 to r4, clanek, r5, r6, obchod, r7 to r10. The two pages without a
    // recipe stand in the middle so that the recipes after them prove the reading went on.
    QStringList addresses() const
    {
        QStringList a;
        for (int n = 1; n <= 10; ++n) {
            a << m_server.url(QStringLiteral("r%1.html").arg(n));
            if (n == 4)
                a << m_server.url(QStringLiteral("clanek.html"));
            if (n == 6)
                a << m_server.url(QStringLiteral("obchod.html"));
        }
        return a;
    }
    // Tests may put further pages after SetUp, as those with en.html and soubor.html do.
    HttpServer m_server;
};
}

TEST(WebImportLogic, AddressesFromAPastedTextOrAFile)
{
    EXPECT_EQ(AdresyZTextu(
                  QStringLiteral("  https://a.example/1\r\nhttp://127.0.0.1:8000/x.html https://a.example/1\n"
                                 "ftp://a.example/f\nnesmysl\nfile:///etc/passwd\nhttps://\n\thttps://b.example/2?q=1")),
              (QStringList{QStringLiteral("https://a.example/1"), QStringLiteral("http://127.0.0.1:8000/x.html"),
                           QStringLiteral("https://b.example/2?q=1")}));
    QString many;
    // The numbers make the addresses differ, so the cut to kNejviceAdres comes from the limit and
    // not from dropping repeats.
    for (int i = 0; i < kNejviceAdres + 5; ++i)
        many += QStringLiteral("https://a.example/%1\n").arg(i);
    EXPECT_EQ(AdresyZTextu(many).size(), kNejviceAdres);
}

TEST_F(WebImport, EveryPageIsReadAndThePagesWithoutARecipeAreListed)
{
    QStringList list = addresses();
    // Two ways of not coming are added: a page the server does not have, and an address from a
    // block reserved for documentation, where no server is expected to answer. The list now has 14
    // entries.
    list << m_server.url(QStringLiteral("chybi.html")) << QStringLiteral("http://192.0.2.1/recept.html");
    VolbyImportu volby;
    DataImportu data;
    QStringList seen;
    // The callback gets the index from zero, the length of the list and the address; returning
    // true lets the reading go on. Collecting the addresses in seen proves that it is called once
    // for each, in the order of the list.
    const VysledekWebu v = NacteniWebu(list, volby, data, [&](int i, int count, const QString& address) {
        EXPECT_EQ(count, list.size());
        EXPECT_EQ(address, list[i]);
        seen << address;
        return true;
    });
    EXPECT_EQ(seen, list);
    // Pages that failed count as well: 14 addresses, of which 2 hold no recipe and 2 do not load,
    // which leaves the 10 records checked below.
    EXPECT_EQ(v.stranek, list.size());
    EXPECT_FALSE(v.preruseno);
    EXPECT_EQ(volby[SlotImportu::PoradiPoli], PoradiPoliWebu());
    ASSERT_EQ(data.zaznamy.pocetZaznamu(), 10);
    // The third page's record: Nazev;Kategorie;CasovaNarocnost;Suroviny;Postup;PocetOsob;Autor;Poznamka.
    EXPECT_EQ(data.zaznamy(0, 2), QStringLiteral("Polévka číslo 3"));
    // The first index is the column, the second the record, both from zero, so (1, 2) is the
    // category of page 3.
    EXPECT_EQ(data.zaznamy(1, 2), NazvyKategorii(2));
    // The page gives the time as PT3M and the servings as "3 porce"; both arrive as the bare
    // number.
    EXPECT_EQ(data.zaznamy(2, 2), QStringLiteral("3"));
    // Fractions that end within two decimals become decimals, the others stay fractions.
    EXPECT_EQ(data.zaznamy(3, 2), QStringLiteral("0,5 l vody\r\n2/3 hrnku smetany\r\n1,25 lžičky soli\r\n2/3 cibule\r\n"
                                                 "1,5 lžíce másla\r\n3 brambory"));
    EXPECT_EQ(data.zaznamy(4, 2), QStringLiteral("Uvaříme 3 minut."));
    EXPECT_EQ(data.zaznamy(5, 2), QStringLiteral("3"));
    EXPECT_EQ(data.zaznamy(6, 2), QStringLiteral("Kuchař 3"));
    // The note column takes the address the recipe was read from.
    EXPECT_EQ(data.zaznamy(7, 2), m_server.url(QStringLiteral("r3.html")));
    // Record 6 is page 7: clanek and obchod add no record, so page n stays at index n - 1.
    EXPECT_EQ(data.zaznamy(1, 6), QStringLiteral("Ze zahrádky")); // left to the category step

    // The errors keep the order of the list: clanek, obchod, chybi, then the address without a
    // server. bezReceptu is true for the first two, which loaded but held no recipe.
    ASSERT_EQ(v.chyby.size(), 4);
    EXPECT_EQ(v.chyby[0].adresa, m_server.url(QStringLiteral("clanek.html")));
    EXPECT_EQ(v.chyby[0].duvod, TextLokalizace(QStringLiteral("WB015")));
    EXPECT_EQ(v.chyby[1].adresa, m_server.url(QStringLiteral("obchod.html")));
    EXPECT_EQ(v.chyby[1].duvod, TextLokalizace(QStringLiteral("WB015")));
    // A page refused by the server carries the HTTP status in its reason; one that got no answer
    // has a different text without a number.
    EXPECT_EQ(v.chyby[2].duvod, TextLokalizace(QStringLiteral("WB012")).arg(404));
    EXPECT_EQ(v.chyby[3].duvod, TextLokalizace(QStringLiteral("WB010")));
    EXPECT_EQ((QList<bool>{v.chyby[0].bezReceptu, v.chyby[1].bezReceptu, v.chyby[2].bezReceptu, v.chyby[3].bezReceptu}),
              (QList<bool>{true, true, false, false}));
    // The pages that did not come and those without a recipe are two lists, each under its heading.
    const QString text = TextChybWebu(v);
    auto line = [](const ChybaStranky& c) { return c.adresa + QStringLiteral(": ") + c.duvod; };
    // The text turns the order round: the pages that did not load come first although they are
    // last in chyby. Only the start is compared, because the line about the pictures also belongs
    // to the text.
    EXPECT_TRUE(
        text.startsWith(QStringList{TextLokalizace(QStringLiteral("WB021")).arg(2), line(v.chyby[2]), line(v.chyby[3]),
                                    TextLokalizace(QStringLiteral("WB016")).arg(2), line(v.chyby[0]), line(v.chyby[1])}
                            .join(QLatin1Char('\n'))))
        << text.toStdString();
    // The missing picture and the one that is none are counted; the WebP one is stored.
    EXPECT_EQ(v.bezObrazku, 2);
    EXPECT_TRUE(text.contains(TextLokalizace(QStringLiteral("WB020")).arg(2))) << text.toStdString();
    // Column 8 holds the name of the picture's file in the work folder. Record 8 is page 9, hence
    // the width 40 + 9 = 49.
    EXPECT_EQ(QImage(QDir(CestaTmpZip()).filePath(data.zaznamy(8, 8))).size(), QSize(49, 30));

    // Stopping before the fourth page keeps the three read.
    const VysledekWebu stop = NacteniWebu(list, volby, data, [](int i, int, const QString&) { return i < 3; });
    // The index starts at zero, so i < 3 lets 0, 1 and 2 through and stops at 3. The same data
    // held ten records before; three now show that a new reading replaces the old records instead
    // of adding to them.
    EXPECT_TRUE(stop.preruseno);
    EXPECT_EQ(stop.stranek, 3);
    EXPECT_EQ(data.zaznamy.pocetZaznamu(), 3);
    EXPECT_TRUE(TextChybWebu(stop).contains(TextLokalizace(QStringLiteral("WB017")).arg(3)));

    // The pictures wait in the work folder under names of their own; a page whose picture
    // cannot be had keeps its recipe without one.
    ASSERT_EQ(data.zaznamy.pocetZaznamu(), 3);
    const QString third = data.zaznamy(8, 2);
    EXPECT_TRUE(third.endsWith(QStringLiteral(".jpg"))) << third.toStdString();
    // Page 3 served a PNG; its file has a .jpg name here, yet the size is still the 43 x 30 of
    // that page.
    EXPECT_EQ(QImage(QDir(CestaTmpZip()).filePath(third)).size(), QSize(43, 30));
    EXPECT_EQ(data.zaznamy(8, 1), QString());
    EXPECT_NE(data.zaznamy(8, 0), third);

    // A page above the size limit is refused, not cut.
    const StazenaData big = StazeniDat(m_server.url(QStringLiteral("r1.html")), kCasStranky, 100);
    // The last argument is the limit, and r1.html is far longer than 100.
    EXPECT_EQ(big.stav, StazenaData::Velikost);
}

TEST_F(WebImport, ServingsInThePagesTextCountAndNumbersInItsProseStayAsWritten)
{
    // These slots must be set before the reading and before zKonfigurace() builds the saving
    // options, so that both run with them on.
    for (int slot = 7; slot <= 9; ++slot)
        Konfigurace(slot) = QStringLiteral("True");
    ASSERT_TRUE(m_server.put(QStringLiteral("en.html"), pageWithServingsInItsText()));
    VolbyImportu volby;
    DataImportu data;
    const VysledekWebu v = NacteniWebu({m_server.url(QStringLiteral("en.html"))}, volby, data);
    EXPECT_TRUE(v.chyby.isEmpty());
    ASSERT_EQ(data.zaznamy.pocetZaznamu(), 1);
    // The structured data of this page has no recipeYield; the 4 comes from the paragraph "4
    // porce" in its body.
    EXPECT_EQ(data.zaznamy(5, 0), QStringLiteral("4"));
    // The amounts of the ingredients take the decimal comma; the method is prose.
    EXPECT_EQ(data.zaznamy(3, 0), QStringLiteral("0,5 cup cream\r\n1,5 lb mushrooms"));
    // Treated like the ingredients, "$6.99" and "1/2 tablespoon" would turn into 6,99 and 0,5.
    EXPECT_EQ(data.zaznamy(4, 0), methodOfThatPage());
    // No author named: none, rather than the site's host.
    EXPECT_EQ(data.zaznamy(6, 0), QString());
    // The page gives no totalTime, so the time stays empty.
    EXPECT_EQ(data.zaznamy(2, 0), QString());
    // Stored with the fraction option on, the prose stays as the page wrote it.
    volby[SlotImportu::Typ] = QStringLiteral("WEB");
    // Reading the stored method back makes sense only if the one recipe was really saved, hence
    // the ASSERT.
    ASSERT_EQ(UlozeniImportu(volby, data, VolbyUlozeni::zKonfigurace()).ulozeno, 1);
    EXPECT_EQ(ProvedeniSQL(QStringLiteral("SELECT Postup FROM Recepty WHERE Nazev='Creamy Mushrooms'")).toString(),
              methodOfThatPage());
}

TEST_F(WebImport, APagesPictureIsFetchedWithThePictureLimitOverHttpOnly)
{
    // Number 11 keeps this recipe apart from the ten of SetUp.
    ASSERT_TRUE(m_server.put(QStringLiteral("soubor.html"),
                             recipePage(11, NazvyKategorii(2), QStringLiteral("file:///etc/hostname"))));
    const QStringList list{m_server.url(QStringLiteral("r3.html")), m_server.url(QStringLiteral("soubor.html"))};
    QList<std::pair<QString, qint64>> fetched;
    VolbyImportu volby;
    DataImportu data;
    // The empty braces leave out the progress callback. The function after it replaces the
    // download: it notes the address and limit it was asked for and then fetches through
    // StazeniDat, so the reading itself goes on as usual.
    NacteniWebu(list, volby, data, {}, [&](const QString& address, qint64 limit) {
        fetched.append({address, limit});
        return StazeniDat(address, kCasStranky, limit);
    });
    ASSERT_EQ(data.zaznamy.pocetZaznamu(), 2);
    EXPECT_FALSE(data.zaznamy(8, 0).isEmpty());
    // A picture named by a local file's address is not read.
    EXPECT_TRUE(data.zaznamy(8, 1).isEmpty());
    // The order is part of the check: a page, its picture, the next page. The relative picture
    // name is resolved against the page's address and gets its own limit. There is no fourth
    // entry, so the file address was not even asked for.
    const QList<std::pair<QString, qint64>> expected{{list[0], kNejvetsiStranka},
                                                     {m_server.url(QStringLiteral("obrazky/p3.png")),
                                                      kNejvetsiObrazekStranky},
                                                     {list[1], kNejvetsiStranka}};
    EXPECT_EQ(fetched, expected);
}

TEST_F(WebImport, TheWizardStoresTenRecipesAndListsTheBrokenPage)
{
    // The count is compared as a difference, so recipes already in the database do not matter.
    const int before = RecipeCount();
    open();
    c<QRadioButton>("FOT_WEB")->setChecked(true);
    next();
    ASSERT_EQ(step(), 1);
    EXPECT_TRUE(c<QPlainTextEdit>("FTAdresy")->isVisible());
    // The step asks for addresses; a file is only an optional list of them.
    EXPECT_EQ(c<QLabel>("FL1")->text(), TextLokalizace(QStringLiteral("WB022")));
    EXPECT_EQ(c<QLabel>("FNadpis")->text(), TextLokalizace(QStringLiteral("WB022")));
    // findChildren() also returns labels that are hidden, so only the visible ones are collected;
    // otherwise the check that IM005 is absent could trip over a label the user does not see.
    QStringList labels;
    for (QLabel* l : f->findChildren<QLabel*>())
        if (l->isVisible())
            labels << l->text();
    EXPECT_TRUE(labels.contains(TextLokalizace(QStringLiteral("WB023")))) << labels.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(labels.contains(TextLokalizace(QStringLiteral("IM005"))));
    // Another type asks for its file again.
    back();
    c<QRadioButton>("FOT_CSV")->setChecked(true);
    next();
    ASSERT_EQ(step(), 1);
    EXPECT_EQ(c<QLabel>("FL1")->text(), TextLokalizace(QStringLiteral("IM002")));
    EXPECT_EQ(c<QLabel>("FNadpis")->text(), TextLokalizace(QStringLiteral("IM002")));
    back();
    c<QRadioButton>("FOT_WEB")->setChecked(true);
    next();
    ASSERT_EQ(step(), 1);
    EXPECT_EQ(c<QLabel>("FL1")->text(), TextLokalizace(QStringLiteral("WB022")));
    // Without an address there is nothing to load, so the step cannot be left until the text below
    // is entered.
    EXPECT_FALSE(c<QWidget>("FBDalsi")->isEnabled());
    c<QPlainTextEdit>("FTAdresy")
        ->setPlainText((addresses() << m_server.url(QStringLiteral("chybi.html"))).join(QLatin1Char('\n')));
    ASSERT_TRUE(c<QWidget>("FBDalsi")->isEnabled());
    next();
    // The pages are loaded; the category they name is known, the one unknown waits for the user.
    ASSERT_EQ(step(), 5);
    QTableWidget* grid = categories()->grid();
    // The wizard goes from step 1 straight to step 5 here. Ten recipes give two rows because equal
    // categories share one: nine recipes have the known name, page 7 the other.
    ASSERT_EQ(grid->rowCount(), 2);
    int unknown = -1;
    // The row is searched for, as its place is not promised. The grid shows the name with a small
    // first letter, while the page wrote "Ze zahrádky".
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0) && grid->item(r, 0)->text() == QStringLiteral("ze zahrádky"))
            unknown = r;
    // Stops the test before pickCategory() could be called with row -1.
    ASSERT_GE(unknown, 0);
    EXPECT_FALSE(c<QWidget>("FBDalsi")->isEnabled());
    pickCategory(unknown, NazvyKategorii(5));
    next();
    ASSERT_EQ(step(), 6);
    EXPECT_EQ(RecipeCount(), before + 10);
    const QString result = resultText();
    // Only chybi.html fails to load in this list, so the heading counts 1 and its address follows
    // on the next line.
    EXPECT_TRUE(result.contains(TextLokalizace(QStringLiteral("WB021")).arg(1) + QLatin1Char('\n')
                                + m_server.url(QStringLiteral("chybi.html"))))
        << result.toStdString();
    EXPECT_TRUE(result.contains(TextLokalizace(QStringLiteral("WB016")).arg(2))) << result.toStdString();
    for (const char* page : {"clanek.html", "obchod.html"})
        EXPECT_TRUE(result.contains(m_server.url(QString::fromLatin1(page)) + QStringLiteral(": ")
                                    + TextLokalizace(QStringLiteral("WB015"))))
            << result.toStdString();
    EXPECT_TRUE(result.contains(TextLokalizace(QStringLiteral("WB020")).arg(2))) << result.toStdString();
    EXPECT_EQ(c<QLabel>("FPict")->property("picture").toString(), QStringLiteral("Fajfka"));

    SqlQuery q(*Spojeni(), QStringLiteral("SELECT Kategorie, PocetOsob, CasovaNarocnost, Autor FROM Recepty WHERE "
                                          "Nazev='Polévka číslo 7'"));
    ASSERT_TRUE(q.next());
    // 5 is the category picked in the grid for the unknown name; the two sevens come from "7
    // porce" and PT7M.
    EXPECT_EQ(q.value(0).toInt(), 5);
    EXPECT_EQ(q.value(1).toInt(), 7);
    EXPECT_EQ(q.value(2).toInt(), 7);
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("Kuchař 7"));
    SqlQuery suroviny(*Spojeni(), QStringLiteral("SELECT Suroviny FROM Recepty WHERE Nazev='Polévka číslo 4'"));
    ASSERT_TRUE(suroviny.next());
    EXPECT_EQ(suroviny.value(0).toString(), QStringLiteral("0,5 l vody\r\n2/3 hrnku smetany\r\n1,25 lžičky soli\r\n"
                                                           "2/3 cibule\r\n1,5 lžíce másla\r\n4 brambory"));
    // Each page's picture is stored like an imported picture: its name in the recipe, the
    // file in Pictures.
    SqlQuery obrazky(*Spojeni(), QStringLiteral("SELECT Nazev, Obrazek FROM Recepty WHERE Nazev LIKE 'Polévka číslo %'"));
    QStringList names;
    while (obrazky.next()) {
        const QString name = obrazky.value(1).toString();
        // Splitting "Polévka číslo 7" at the blanks gives part 2, counted from zero, which is the
        // page number. The rows may come in any order.
        const int n = obrazky.value(0).toString().section(QLatin1Char(' '), 2).toInt();
        if (n == 2 || n == 5) {
            EXPECT_TRUE(name.isEmpty()) << n;
            continue;
        }
        // The size ties the file to its recipe: a picture stored under the wrong recipe would have
        // another width.
        EXPECT_EQ(QImage(CestaObrazku(name)).size(), QSize(40 + n, 30)) << n;
        names << name;
    }
    // Ten recipes less pages 2 and 5 leave 8 names; still 8 without repeats means that no two
    // recipes share a file.
    EXPECT_EQ(names.size(), 8);
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 8);
    SqlQuery polevky(*Spojeni(),
                     QStringLiteral("SELECT COUNT(*) FROM Recepty WHERE Kategorie=2 AND Nazev LIKE 'Polévka číslo %'"));
    ASSERT_TRUE(polevky.next());
    // Nine of the ten keep category 2; page 7 went to 5.
    EXPECT_EQ(polevky.value(0).toInt(), 9);
}

// The DISABLED_ prefix keeps Google Test from running it unless disabled tests are asked for; it
// writes pictures and checks little.
TEST_F(WebImport, DISABLED_Screenshot)
{
    ASSERT_TRUE(ScreenshotFolderReady());
    open();
    c<QRadioButton>("FOT_WEB")->setChecked(true);
    next();
    // One recipe, one missing page and one page without a recipe, so that the result shows both
    // lists of errors.
    c<QPlainTextEdit>("FTAdresy")
        ->setPlainText(QStringList{m_server.url(QStringLiteral("r1.html")), m_server.url(QStringLiteral("chybi.html")),
                                   m_server.url(QStringLiteral("clanek.html"))}
                           .join(QLatin1Char('\n')));
    SaveScreenshot(f, QStringLiteral("web-import-addresses.png"));
    next();
    ASSERT_EQ(step(), 5);
    // No category has to be picked: r1.html names a known one.
    next();
    ASSERT_EQ(step(), 6);
    SaveScreenshot(f, QStringLiteral("web-import-result.png"));
}
