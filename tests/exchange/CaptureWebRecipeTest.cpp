// The capture window filled from the schema.org recipe of a loaded page: the values' logic on
// its own, then the real window with a page served from 127.0.0.1.
#include "CaptureWindowFixture.h"
#include "ExchangeSupport.h"
#include "WebPageSupport.h"

#include "core/BoundSql.h"
#include "core/Categories.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "capture/CaptureWebRecipe.h"
#include "capture/FWeb.h"
#include "capture/FWebProhlizec.h"
#include "imports/ImportCategories.h"
#include "imports/WebImport.h"
#include "formats/WebRecipe.h"
#include "toolkit/QuorixButton.h"

#include <QLabel>
#include <QTabBar>

#include <gtest/gtest.h>

using namespace Zachyceni;

namespace {
class CaptureWebRecipe : public ExchangeFixture {
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        for (int slot = 7; slot <= 9; ++slot)
            Konfigurace(slot) = QStringLiteral("True");
    }
};

ReceptZeSchematu recept()
{
    ReceptZeSchematu r;
    r.nazev = QStringLiteral("GULÁŠ PO SEGEDÍNSKU");
    r.suroviny = {QStringLiteral("1/2 kg vepřové plece"), QStringLiteral("500 g kysaného zelí"),
                  QStringLiteral("1.5 l vývaru (sklenice za $6.99 nebo €4.50)")};
    r.postup = {QStringLiteral("Maso"), QStringLiteral("Maso nakrájíme a dusíme 1/2 hodiny.")};
    r.porce = 4;
    r.minuty = 95;
    r.kategorie = {QStringLiteral("Hlavní jídla")};
    r.klicovaSlova = {QStringLiteral("Vepřové"), QStringLiteral("zelí")};
    return r;
}
}

TEST_F(CaptureWebRecipe, FillsEveryValueWithTheTreatmentOfItsKey)
{
    // "Vepřové" names no category itself; the conversion the user set up maps it.
    ASSERT_TRUE(ProvedeniSQLHodnot(QStringLiteral("INSERT INTO Konverze (Nazev, Kategorie) VALUES (?, ?)"),
                                   {QStringLiteral("vepřové"), qint64(22)})
                    .toBool());
    PoleReceptu pole;
    pole[Hodnoceni] = QStringLiteral("2");
    pole[Poznamka] = QStringLiteral("z minulé stránky");
    const QString adresa = QStringLiteral("https://www.varime.example/recept/gulas?id=5");
    EXPECT_EQ(NaplneniZeStranky(pole, recept(), adresa), 7);
    EXPECT_EQ(pole[Nazev], QStringLiteral("Guláš po segedínsku"));
    // Fractions become decimals in the ingredients' amounts; the method is prose, kept as written.
    EXPECT_EQ(pole[Suroviny], QStringLiteral("0,5 kg vepřové plece\r\n500 g kysaného zelí\r\n"
                                             "1,5 l vývaru (sklenice za $6.99 nebo €4.50)"));
    EXPECT_EQ(pole[Postup], QStringLiteral("Maso\r\nMaso nakrájíme a dusíme 1/2 hodiny."));
    EXPECT_EQ(pole[Porce], QStringLiteral("4"));
    EXPECT_EQ(pole[DobaPripravy], QStringLiteral("95"));
    EXPECT_EQ(pole[Kategorie], NazvyKategorii(22));
    EXPECT_TRUE(pole[Autor].isEmpty()); // no author named: the site is none
    EXPECT_EQ(pole[Poznamka], adresa);
    EXPECT_EQ(pole[Hodnoceni], QStringLiteral("2")); // what a page never gives stays
    EXPECT_TRUE(pole.lzeImportovat());
    EXPECT_EQ(pole.chybejiciHodnota(), -1);
    EXPECT_EQ(TextChybejiciHodnoty(-1), QString());
    // What the import waits for, the first missing value in the window's order.
    PoleReceptu bezKategorie = pole;
    bezKategorie[Kategorie].clear();
    bezKategorie[Porce].clear();
    EXPECT_EQ(bezKategorie.chybejiciHodnota(), Porce);
    EXPECT_EQ(TextChybejiciHodnoty(Porce), TextLokalizace(QStringLiteral("HT056")));
    bezKategorie[Porce] = QStringLiteral("4");
    EXPECT_EQ(bezKategorie.chybejiciHodnota(), Kategorie);
    EXPECT_EQ(TextChybejiciHodnoty(Kategorie), TextLokalizace(QStringLiteral("HT057")));

    // A recipe naming its author and a category by name; a page without servings or time
    // leaves those empty, also after a page that had them; a saved file is no note.
    ReceptZeSchematu r = recept();
    r.autor = QStringLiteral("Jana");
    r.kategorie = {QStringLiteral("neznámé"), NazvyKategorii(2).toUpper()};
    r.porce = 0;
    r.minuty = -1;
    NaplneniZeStranky(pole, r, QStringLiteral("file:///tmp/gulas.html"));
    EXPECT_EQ(pole[Autor], QStringLiteral("Jana"));
    EXPECT_EQ(pole[Kategorie], NazvyKategorii(2));
    EXPECT_TRUE(pole[Porce].isEmpty());
    EXPECT_TRUE(pole[DobaPripravy].isEmpty());
    EXPECT_TRUE(pole[Poznamka].isEmpty());

    // Words nothing maps leave the category to the user.
    EXPECT_TRUE(KategorieZeSlov({QStringLiteral("xyz"), QStringLiteral("99")}).isEmpty());
}

TEST_F(CaptureWebRecipe, ThePictureComesOnlyThroughTheDownloadRule)
{
    // No plain http beyond the loopback address, no other scheme, nothing for a missing file.
    for (const char* a : {"http://192.0.2.1/a.jpg", "ftp://127.0.0.1/a.jpg", "file:///nonexistent/a.jpg", ""})
        EXPECT_TRUE(StazeniObrazkuReceptu(QString::fromLatin1(a)).isNull()) << a;
}

TEST_F(CaptureWindowFixture, APageWithARecipeFillsTheValuesAtOnce)
{
    const QString adresa = url(QStringLiteral("svickova-schema.html"));
    ASSERT_TRUE(open(QStringLiteral("HTML|") + adresa, [&](FWeb* w) {
        ASSERT_TRUE(waitForPage(w, QStringLiteral("Svíčková na smetaně – Vaříme s babičkou")));
        ASSERT_TRUE(waitFor([w] { return !w->pole()[Nazev].isEmpty(); }));
        EXPECT_EQ(w->pole()[Nazev], QStringLiteral("Svíčková na smetaně"));
        EXPECT_TRUE(w->pole()[Suroviny].startsWith(QStringLiteral("1 kg hovězí svíčkové\r\n100 g slaniny\r\n")));
        EXPECT_TRUE(w->pole()[Suroviny].contains(QStringLiteral("0,5 celeru")));
        EXPECT_TRUE(w->pole()[Postup].startsWith(QStringLiteral("Maso\r\nMaso očistíme")));
        EXPECT_EQ(w->pole()[Porce], QStringLiteral("6"));
        EXPECT_EQ(w->pole()[DobaPripravy], QStringLiteral("180"));
        EXPECT_EQ(w->pole()[Autor], QStringLiteral("Marie Dvořáková"));
        EXPECT_EQ(w->pole()[Poznamka], adresa);
        EXPECT_EQ(w->stavStranky()->text(), TextLokalizace(QStringLiteral("HT051")));
        EXPECT_TRUE(w->stavStranky()->isVisible());
        // The picture arrives on its own, in its own size.
        ASSERT_TRUE(waitFor([w] { return !w->obrazek().isNull(); }));
        EXPECT_EQ(w->obrazek().size(), QSize(600, 300));
        EXPECT_EQ(w->pole()[Obrazek], QString::fromUtf8(kZnackaObrazku));
        // No category is known: the user chooses one and can import.
        EXPECT_FALSE(w->findChild<QuorixButton*>(QStringLiteral("FBImport"))->isEnabled());

        // A page without a recipe says so and leaves the values to the manual way.
        w->prohlizec()->load(QUrl(url(QStringLiteral("recept-utf8.html"))));
        ASSERT_TRUE(waitForPage(w, QStringLiteral("Bramboračka podle babičky")));
        ASSERT_TRUE(waitFor([w] { return w->stavStranky()->text() == TextLokalizace(QStringLiteral("HT050")); }));
        EXPECT_EQ(w->pole()[Nazev], QStringLiteral("Svíčková na smetaně"));
    }));
}

TEST_F(CaptureWindowFixture, APageGivesTheRecordTheImportWizardGivesAndTheButtonSaysWhatIsMissing)
{
    for (int slot = 7; slot <= 9; ++slot)
        Konfigurace(slot) = QStringLiteral("True");
    ASSERT_TRUE(m_server.put(QStringLiteral("en.html"), pageWithServingsInItsText()));
    const QString adresa = url(QStringLiteral("en.html"));
    VolbyImportu volby;
    DataImportu data;
    NacteniWebu({adresa}, volby, data);
    ASSERT_EQ(data.zaznamy.pocetZaznamu(), 1);
    ASSERT_TRUE(open(QStringLiteral("HTML|") + adresa, [&](FWeb* w) {
        ASSERT_TRUE(waitForPage(w, QStringLiteral("Creamy Mushrooms")));
        ASSERT_TRUE(waitFor([w] { return !w->pole()[Nazev].isEmpty(); }));
        // Nazev;Kategorie;CasovaNarocnost;Suroviny;Postup;PocetOsob;Autor;Poznamka
        const int hodnoty[] = {Nazev, -1, DobaPripravy, Suroviny, Postup, Porce, Autor, Poznamka};
        for (int pole = 0; pole < 8; ++pole) {
            if (hodnoty[pole] >= 0) {
                EXPECT_EQ(w->pole()[hodnoty[pole]], data.zaznamy(pole, 0)) << pole;
            }
        }
        EXPECT_EQ(w->pole()[Porce], QStringLiteral("4"));
        EXPECT_EQ(w->pole()[Postup], methodOfThatPage());
        EXPECT_TRUE(w->pole()[Autor].isEmpty());
        // No category is known: the grey button says what it waits for.
        auto* import = w->findChild<QuorixButton*>(QStringLiteral("FBImport"));
        EXPECT_FALSE(import->isEnabled());
        EXPECT_EQ(import->toolTip(), TextLokalizace(QStringLiteral("HT057")));
    }));
}
