// The recipe capture window on real pages: the browser over a local HTTP server, the function
// keys adding the selection to each value, the picture from the clipboard, the import into the
// real main window's grid, and the RTF and TXT modes.
#include "CaptureWindowFixture.h"

#include "core/Categories.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/Region.h"
#include "core/Settings.h"
#include "exchange/FWeb.h"
#include "exchange/FWebProhlizec.h"
#include "mainwindow/FMain.h"
#include "toolkit/QuorixButton.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {
using namespace Zachyceni;

template <typename T>
T* child(QWidget* w, const char* name)
{
    return w->findChild<T*>(QString::fromLatin1(name));
}

bool italic(FWeb* w, const char* button)
{
    return child<QPushButton>(w, button)->font().italic();
}

int tab(FWeb* w)
{
    return child<QTabBar>(w, "FTab")->currentIndex() + 1;
}

QString message(int i = 0)
{
    const QList<Dialogs::Shown> shown = Dialogs::messages();
    return i < shown.size() ? shown[i].text : QString();
}
}

TEST_F(CaptureWindowFixture, EachFunctionKeyAddsTheSelectionWithItsTreatment)
{
    const QString adresa = url(QStringLiteral("recept-utf8.html"));
    ASSERT_TRUE(open(QStringLiteral("HTML|") + adresa, [&](FWeb* w) {
        ASSERT_TRUE(waitForPage(w, QStringLiteral("Bramboračka podle babičky")));
        EXPECT_EQ(w->prohlizec()->url().toString(), adresa);
        EXPECT_EQ(child<QComboBox>(w, "FAdresa")->currentText(), adresa);
        EXPECT_FALSE(child<QuorixButton>(w, "FBImport")->isEnabled());

        struct Case {
            const char* element;
            int key;
            int value;
            QString expected;
        };
        const Case cases[] = {
            {"nazev", Qt::Key_F2, Nazev, QStringLiteral("Bramboračka podle babičky")},
            {"suroviny", Qt::Key_F3, Suroviny,
             QStringLiteral("500 g brambor\r\n0,5 l vody\r\n2 stroužky česneku\r\n1 lžička majoránky")},
            {"postup", Qt::Key_F4, Postup,
             QStringLiteral("Brambory oloupeme a nakrájíme na kostky.\r\n\r\nVaříme 0,5 hodiny, na konci přidáme „česnek“ a "
                            "majoránku.")},
            {"porce", Qt::Key_F5, Porce, QStringLiteral("4")},
            {"cas", Qt::Key_F6, DobaPripravy, QStringLiteral("45")},
            {"kategorie", Qt::Key_F7, Kategorie, NazvyKategorii(2)},
            {"autor", Qt::Key_F8, Autor, QStringLiteral("Jana Nováková")},
            {"hodnoceni", Qt::Key_F9, Hodnoceni, QStringLiteral("2")},
            {"narocnost", Qt::Key_F10, Narocnost, QStringLiteral("1 - ") + TextLokalizace(QStringLiteral("L0001"))},
            {"poznamka", Qt::Key_F12, Poznamka, QStringLiteral("Nejlepší je druhý den.")},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.element);
            ASSERT_FALSE(selectElement(w, QString::fromLatin1(c.element)).isEmpty());
            // The user works in the page: the key reaches the window through the browser.
            w->prohlizec()->setFocus();
            press(c.key);
            EXPECT_EQ(w->pole()[c.value], c.expected);
            EXPECT_EQ(tab(w), c.value + 1);
            if (c.value == Nazev) { // the first add names the site as the author
                EXPECT_EQ(w->pole()[Autor], QStringLiteral("127.0.0.1"));
            }
        }
        // The editors show what was taken.
        EXPECT_EQ(child<QComboBox>(w, "FTNarocnost")->currentIndex(), 1);
        EXPECT_TRUE(child<QRadioButton>(w, "FHv2")->isChecked());
        child<QTabBar>(w, "FTab")->setCurrentIndex(Kategorie);
        EXPECT_EQ(child<QComboBox>(w, "FTKategorie")->currentText(), NazvyKategorii(2));
        EXPECT_EQ(w->TextObjekt(), child<QComboBox>(w, "FTKategorie"));
        child<QTabBar>(w, "FTab")->setCurrentIndex(Suroviny);
        EXPECT_EQ(child<QPlainTextEdit>(w, "FText")->toPlainText(),
                  QStringLiteral("500 g brambor\n0,5 l vody\n2 stroužky česneku\n1 lžička majoránky"));
        for (const char* b : {"FBPNazev", "FBPSuroviny", "FBPPostup", "FBPPocetPorci", "FBPDobaPripravy", "FBPKategorie",
                              "FBPAutor", "FBPHodnoceni", "FBPNarocnost", "FBPPoznamka"})
            EXPECT_TRUE(italic(w, b)) << b;
        EXPECT_FALSE(italic(w, "FBPObrazek"));
        EXPECT_TRUE(child<QuorixButton>(w, "FBImport")->isEnabled());
        EXPECT_TRUE(w->akce(QStringLiteral("MImport"))->isEnabled());

        // A selection naming no category changes nothing; an empty one neither.
        ASSERT_FALSE(selectElement(w, QStringLiteral("autor")).isEmpty());
        press(Qt::Key_F7);
        EXPECT_EQ(w->pole()[Kategorie], NazvyKategorii(2));
        w->prohlizec()->page()->runJavaScript(QStringLiteral("window.getSelection().removeAllRanges()"));
        ASSERT_TRUE(waitFor([w] { return w->prohlizec()->selectedText().isEmpty(); }));
        press(Qt::Key_F2);
        EXPECT_EQ(w->pole()[Nazev], QStringLiteral("Bramboračka podle babičky"));

        // Emptying a required value in its editor disables Import and its menu item.
        child<QTabBar>(w, "FTab")->setCurrentIndex(Porce);
        child<QLineEdit>(w, "FText2")->clear();
        EXPECT_TRUE(w->pole()[Porce].isEmpty());
        EXPECT_FALSE(italic(w, "FBPPocetPorci"));
        EXPECT_FALSE(child<QuorixButton>(w, "FBImport")->isEnabled());
        EXPECT_FALSE(w->akce(QStringLiteral("MImport"))->isEnabled());
    }));
    EXPECT_TRUE(Dialogs::messages().isEmpty()) << message().toStdString();
}

TEST_F(CaptureWindowFixture, AWindows1250PageIsReadInItsOwnEncoding)
{
    ASSERT_TRUE(open(QStringLiteral("HTML|") + url(QStringLiteral("recept-1250.html")), [&](FWeb* w) {
        ASSERT_TRUE(waitForPage(w, QStringLiteral("Svíčková na smetaně")));
        ASSERT_EQ(selectElement(w, QStringLiteral("nazev")), QStringLiteral("Svíčková na smetaně"));
        press(Qt::Key_F2);
        ASSERT_FALSE(selectElement(w, QStringLiteral("suroviny")).isEmpty());
        press(Qt::Key_F3);
        ASSERT_FALSE(selectElement(w, QStringLiteral("poznamka")).isEmpty());
        press(Qt::Key_F12);
        EXPECT_EQ(w->pole()[Nazev], QStringLiteral("Svíčková na smetaně"));
        EXPECT_EQ(w->pole()[Suroviny], QStringLiteral("1 kg hovězí svíčkové\r\n200 ml smetany\r\n2 mrkve\r\n1 petržel\r\n"
                                                      "kousek celeru"));
        EXPECT_EQ(w->pole()[Poznamka], QStringLiteral("Žluťoučký kůň úpěl ďábelské ódy."));
    }));
}
