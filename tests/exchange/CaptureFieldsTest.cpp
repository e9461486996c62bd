// The capture window's values without the window: adding a selection to each value with its
// treatment, the author from the address, the picture's fitted size and the addresses allowed.
#include "ExchangeSupport.h"

#include "core/Categories.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "capture/CaptureFields.h"

#include <gtest/gtest.h>

namespace {
using namespace Zachyceni;

class CaptureFields : public ExchangeFixture {
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        settings(true);
    }
    static void settings(bool on)
    {
        for (int slot = 7; slot <= 9; ++slot)
            Konfigurace(slot) = on ? QStringLiteral("True") : QStringLiteral("False");
    }
};
}

TEST_F(CaptureFields, AClearedRecipeHasItsDefaultsAndCannotBeImported)
{
    PoleReceptu p;
    p[Nazev] = QStringLiteral("x");
    p[Hodnoceni] = QStringLiteral("3");
    p.vymazat();
    for (int i : {Nazev, Suroviny, Postup, Porce, DobaPripravy, Kategorie, Autor, Obrazek, Poznamka})
        EXPECT_TRUE(p[i].isEmpty()) << i;
    EXPECT_EQ(p[Hodnoceni], QStringLiteral("0"));
    EXPECT_EQ(p[Narocnost], QStringLiteral("0 - ") + TextLokalizace(QStringLiteral("L0000")));
    EXPECT_EQ(p[Prepocitavat], QStringLiteral("1"));
    EXPECT_FALSE(p.lzeImportovat());

    const int required[] = {Nazev, Suroviny, Postup, Porce, Kategorie};
    for (int i : required)
        p[i] = QStringLiteral("1");
    EXPECT_TRUE(p.lzeImportovat());
    for (int i : required) {
        const QString kept = p[i];
        p[i].clear();
        EXPECT_FALSE(p.lzeImportovat()) << i;
        p[i] = kept;
    }
    p[Narocnost].clear();
    EXPECT_FALSE(p.lzeImportovat());
}

TEST_F(CaptureFields, EachValueTakesTheSelectionItsOwnWay)
{
    const QString polevky = NazvyKategorii(2);
    struct Case {
        int value;
        QString selection;
        QString expected; // "" when the value must not change
    };
    const Case cases[] = {
        {Nazev, QStringLiteral("  SMAŽENÝ SÝR \r\n"), QStringLiteral("Smažený sýr")},
        {Suroviny, QStringLiteral("1/2 l mléka, 2 vejce, 3 lžíce \"hladké\" mouky"),
         QStringLiteral("0,5 l mléka\r\n2 vejce\r\n3 lžíce \"hladké\" mouky")},
        {Suroviny, QStringLiteral("250 g mouky\r\n\r\n 1 vejce \r\n"), QStringLiteral("250 g mouky\r\n1 vejce")},
        {Postup, QStringLiteral("  Přidáme 1/4 lžičky 'soli'.  "), QStringLiteral("Přidáme 0,25 lžičky 'soli'.")},
        {Porce, QStringLiteral("pro 4 osoby"), QStringLiteral("4")},
        {Porce, QStringLiteral("čtyři"), QStringLiteral("čtyři")},
        {DobaPripravy, QStringLiteral("Doba přípravy: 045 minut"), QStringLiteral("45")},
        {Kategorie, polevky.toUpper(), polevky},
        {Kategorie, polevky.toLower(), polevky},
        {Kategorie, QStringLiteral("===") + TextLokalizace(QStringLiteral("S1003")).toUpper() + QStringLiteral("==="),
         QString()},
        {Kategorie, QStringLiteral("Neznámá kategorie"), QString()},
        {Autor, QStringLiteral(" Jana Nováková "), QStringLiteral("Jana Nováková")},
        {Hodnoceni, TextLokalizace(QStringLiteral("M3320")).toUpper(), QStringLiteral("2")},
        {Hodnoceni, QStringLiteral("3"), QStringLiteral("3")},
        {Hodnoceni, QStringLiteral("5"), QString()},
        {Narocnost, TextLokalizace(QStringLiteral("L0001")).toLower(),
         QStringLiteral("1 - ") + TextLokalizace(QStringLiteral("L0001"))},
        {Narocnost, QStringLiteral("3"), QStringLiteral("3 - ") + TextLokalizace(QStringLiteral("L0003"))},
        {Narocnost, QStringLiteral("velmi těžké"), QString()},
        {Poznamka, QStringLiteral("Podle babičky"), QStringLiteral("Podle babičky")},
        // Views put LF or a paragraph separator between lines; stored texts use CR LF, and the
        // one-line values stay on one line.
        {Suroviny, QStringLiteral("250 g mouky\n\n2 vejce\n"), QStringLiteral("250 g mouky\r\n2 vejce")},
        {Postup, QStringLiteral("Umícháme.\u2029Pečeme 1/2 hodiny.\n"), QStringLiteral("Umícháme.\r\nPečeme 0,5 hodiny.")},
        {Nazev, QStringLiteral("Svíčková\n na smetaně"), QStringLiteral("Svíčková na smetaně")},
        {Poznamka, QStringLiteral("Podle babičky\r\n\u2029z Brna"), QStringLiteral("Podle babičky z Brna")},
        {Nazev, QStringLiteral("   \r\n "), QString()},
    };
    for (const Case& c : cases) {
        PoleReceptu p;
        p[c.value] = QStringLiteral("dříve");
        const bool taken = PridaniTextuDoPole(p, c.value, c.selection);
        EXPECT_EQ(taken, !c.expected.isEmpty()) << c.value << " " << c.selection.toStdString();
        EXPECT_EQ(p[c.value], c.expected.isEmpty() ? QStringLiteral("dříve") : c.expected)
            << c.value << " " << c.selection.toStdString();
    }
}

TEST_F(CaptureFields, WithTheImportSettingsOffTextsAreOnlyCleaned)
{
    settings(false);
    PoleReceptu p;
    PridaniTextuDoPole(p, Nazev, QStringLiteral("SMAŽENÝ SÝR"));
    PridaniTextuDoPole(p, Suroviny, QStringLiteral("1/2 l mléka, 2 vejce"));
    PridaniTextuDoPole(p, Postup, QStringLiteral("Přidáme 1/4 lžičky."));
    EXPECT_EQ(p[Nazev], QStringLiteral("SMAŽENÝ SÝR"));
    EXPECT_EQ(p[Suroviny], QStringLiteral("1/2 l mléka, 2 vejce"));
    EXPECT_EQ(p[Postup], QStringLiteral("Přidáme 1/4 lžičky."));
}

TEST_F(CaptureFields, TheAuthorIsTheHostOfTheAddress)
{
    struct Case {
        const char* address;
        const char* author;
    };
    const Case cases[] = {
        {"https://www.recepty.example/polevky/cesnecka.html", "www.recepty.example"},
        {"http://kucharka.example", "kucharka.example"},
        {"HTTPS://Kucharka.Example:8443/a/b", "kucharka.example"},
        {"https://jana:heslo@recepty.example/x", "recepty.example"},
        {"www.recepty.example/polevky", "www.recepty.example"},
        {"file:///home/jana/recept.html", ""},
        {"/home/jana/recept.html", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutorZAdresy(QString::fromUtf8(c.address)), QString::fromUtf8(c.author)) << c.address;

    PoleReceptu p;
    EXPECT_TRUE(DoplneniAutora(p, QStringLiteral("https://www.recepty.example/x")));
    EXPECT_EQ(p[Autor], QStringLiteral("www.recepty.example"));
    EXPECT_FALSE(DoplneniAutora(p, QStringLiteral("https://jinde.example/")));
    EXPECT_EQ(p[Autor], QStringLiteral("www.recepty.example"));
    p[Autor].clear();
    EXPECT_FALSE(DoplneniAutora(p, QString()));
    EXPECT_TRUE(p[Autor].isEmpty());
}

TEST(CapturePicture, LargePicturesAreFittedKeepingTheirProportions)
{
    EXPECT_EQ(VelikostObrazkuZachyceni(QSizeF(6000, 3000)), QSizeF(3405, 1702.5));
    EXPECT_EQ(VelikostObrazkuZachyceni(QSizeF(3000, 6000)), QSizeF(1267.5, 2535));
    EXPECT_EQ(VelikostObrazkuZachyceni(QSizeF(3406, 2536)), QSizeF(3406, 2536));
    EXPECT_EQ(VelikostObrazkuZachyceni(QSizeF(1500, 900)), QSizeF(1500, 900));
    EXPECT_EQ(VelikostObrazkuZachyceni(QSizeF(3500, 3400)), QSizeF(3500 / (3400 / 2535.0), 2535));
    EXPECT_EQ(VelikostNahleduZachyceni(QSize(400, 200)), QSize(227, 114));
    EXPECT_EQ(VelikostNahleduZachyceni(QSize(200, 400)), QSize(85, 169));
    EXPECT_EQ(VelikostNahleduZachyceni(QSize(100, 80)), QSize(100, 80));

    QImage velky(1200, 600, QImage::Format_RGB32);
    velky.fill(Qt::darkGreen);
    EXPECT_EQ(NahledObrazkuZachyceni(velky).size(), QSize(227, 114));
    EXPECT_TRUE(NahledObrazkuZachyceni(QImage()).isNull());
    PoleReceptu p;
    EXPECT_TRUE(PridaniObrazku(p, velky));
    EXPECT_EQ(p[Zachyceni::Obrazek], QStringLiteral("Obrázek"));
    EXPECT_FALSE(PridaniObrazku(p, QImage()));
    EXPECT_TRUE(p[Zachyceni::Obrazek].isEmpty());
}

TEST(CaptureAddress, OnlyWebAddressesAndLocalFilesAreOpened)
{
    struct Case {
        const char* text;
        const char* url; // "" when refused
    };
    const Case cases[] = {
        {"https://www.recepty.example/polevky", "https://www.recepty.example/polevky"},
        {" http://127.0.0.1:8080/a.html ", "http://127.0.0.1:8080/a.html"},
        {"www.recepty.example", "http://www.recepty.example"},
        {"/home/jana/recept.html", "file:///home/jana/recept.html"},
        {"file:///tmp/recept.html", "file:///tmp/recept.html"},
        {"about:blank", "about:blank"},
        {"javascript:alert(1)", ""},
        {"data:text/html,<b>x</b>", ""},
        {"ftp://recepty.example/a.txt", ""},
        {"mailto:jana@recepty.example", ""},
        {"about:config", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdresaProhlizece(QString::fromUtf8(c.text)).toString(), QString::fromUtf8(c.url)) << c.text;
    EXPECT_FALSE(JePovolenaAdresaProhlizece(QUrl(QStringLiteral("https:///bez-hostitele"))));
}

TEST_F(CaptureFields, ListsKeysAndModesOfTheWindow)
{
    const QStringList kategorie = PolozkyKategoriiZachyceni();
    EXPECT_EQ(kategorie.size(), 14 + 4 + 24 + 11 + 3 + 2);
    EXPECT_EQ(kategorie.first(), NazvyKategorii(1));
    EXPECT_EQ(kategorie[14],
              QStringLiteral("===") + TextLokalizace(QStringLiteral("S1003")).toUpper() + QStringLiteral("==="));
    EXPECT_EQ(kategorie[15], NazvyKategorii(21));
    EXPECT_EQ(kategorie.last(), NazvyKategorii(82));
    EXPECT_EQ(PolozkyNarocnostiZachyceni().size(), 4);
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(HodnotaKlavesyZachyceni(Qt::Key_F2 + i), i);
    EXPECT_EQ(HodnotaKlavesyZachyceni(Qt::Key_F1), -1);
    EXPECT_EQ(HodnotaKlavesyZachyceni(Qt::Key_F13), -1);
    for (const PopisHodnotyZachyceni& p : PopisyHodnotZachyceni()) {
        EXPECT_FALSE(TextLokalizace(QLatin1String(p.zalozka)).isEmpty()) << p.zalozka;
        if (p.tlacitko) {
            EXPECT_FALSE(TextLokalizace(QLatin1String(p.tlacitko)).isEmpty()) << p.tlacitko;
            EXPECT_FALSE(TextLokalizace(QLatin1String(p.tip)).isEmpty()) << p.tip;
        }
    }
    EXPECT_EQ(TitulekZachyceni(RezimZachyceniZTextu(QStringLiteral("RTF"))),
              TextLokalizace(QStringLiteral("HT001")) + QStringLiteral(" RTF"));
    EXPECT_EQ(RezimZachyceniZTextu(QStringLiteral("html")), RezimZachyceni::Zadny);
    EXPECT_TRUE(TitulekZachyceni(RezimZachyceni::Zadny).isEmpty());
    EXPECT_EQ(VzorSouboruZachyceni(RezimZachyceni::TXT), QStringLiteral("*.txt; *.*"));
}
