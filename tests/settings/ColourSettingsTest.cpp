/*
 * Checks how colours are held as decimal text, turned into QColor values, edited in NastaveniBarev
 * and saved to the Nastaveni table. A value is either a plain colour with red in the lowest byte
 * or a system colour number that is resolved through the application palette. Edits stay in the
 * HodnotyNastaveni object until UlozeniHodnotNastaveni() writes them, after which the loaded
 * settings show them too. The same index, 0 to 7, picks a colour in the editor, in kColourKeys and
 * in the preview.
 */
#include "support/ProgramFolderFixture.h"

#include "settings/NastaveniBarev.h"
#include "settings/SettingsValues.h"

#include "core/Colours.h"
#include "core/Database.h"
#include "core/Settings.h"

#include <QGuiApplication>
#include <QPalette>

namespace {
// Reads the table itself, not the loaded configuration, so a test can tell what was saved from
// what is held in memory.
QString stored(const char* key)
{
    return VariantText(
        ProvedeniSQL(QStringLiteral("SELECT ValueN FROM Nastaveni WHERE NameN = ") + LiteralSQL(QLatin1String(key))));
}

// Gathers the eight values in index order, so one comparison covers them all and a failure prints
// the whole list.
QStringList texts(const NastaveniBarev& b)
{
    QStringList t;
    for (int i = 0; i < 8; ++i)
        t << b.text(i);
    return t;
}
}

class ColourSettingsTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        startCore();
    }
};

TEST(ColourConverter, SystemColoursComeFromThePalette)
{
    // Expected system colours are taken from the running palette instead of fixed RGB values,
    // because they differ between desktops and themes.
    const QPalette p = QGuiApplication::palette();
    const struct {
        QString stored;
        QColor expected;
    } cases[] = {
        {"-2147483636", p.color(QPalette::Dark)},            // application workspace 0x8000000C
        {"2147483660", p.color(QPalette::Dark)},             // the same written unsigned
        {"-2147483635", p.color(QPalette::Highlight)},       // 0x8000000D
        {"-2147483634", p.color(QPalette::HighlightedText)}, // 0x8000000E
        {"-2147483632", p.color(QPalette::Mid)},             // button shadow 0x80000010
        {"-2147483624", p.color(QPalette::ToolTipBase)},     // info background 0x80000018
        {"-2147483639", p.color(QPalette::WindowText)},      // title-bar text 0x80000009
        {"15724527", QColor(0xEF, 0xEF, 0xEF)},
        {"255", QColor(255, 0, 0)},
        {"16711680", QColor(0, 0, 255)},
        {"", QColor(191, 191, 255)},
        {"abc", QColor(191, 191, 255)},
        {"16777216", QColor(191, 191, 255)},    // above RGB, not a system colour
        {"-2147483548", QColor(191, 191, 255)}, // system index 100: none
        {"-5", QColor(191, 191, 255)},
    };
    // In plain numbers the lowest byte is red: 255 is pure red and 16711680, or 0xFF0000, is blue.
    // Text that is empty, not a number or outside both ranges gives the default (191, 191, 255).
    for (const auto& c : cases)
        EXPECT_EQ(BarvaZBGR(c.stored), c.expected) << c.stored.toStdString();
    EXPECT_EQ(SystemovaBarva(12), -2147483636);
    EXPECT_TRUE(JeSystemovaBarva(SystemovaBarva(24)));
    EXPECT_FALSE(JeSystemovaBarva(0xFFFFFF));
    // Unsigned text is accepted up to 32 bits and wraps to a signed number, so 4294967295 becomes
    // -1. One more no longer fits, and the fallback 7 is returned.
    EXPECT_EQ(CisloBarvy("4294967295", 7), -1);
    EXPECT_EQ(CisloBarvy("4294967296", 7), 7);
}

TEST_F(ColourSettingsTest, DefaultsAndTheSystemMode)
{
    NastaveniBarev b;
    // Own colours have to be active first, since nastavit() and vychozi() change nothing in system
    // mode.
    b.zmenaRezimu(false);
    // This pick gives vychozi() something to overwrite: index 2 must end as -2147483638, not as
    // the picked colour.
    b.nastavit(2, QColor(10, 20, 30));
    b.vychozi();
    EXPECT_EQ(texts(b), QStringList({"-2147483636", "-2147483635", "-2147483638", "15724527", "-2147483636", "-2147483624",
                                     "16777215", "16777215"}));
    EXPECT_FALSE(b.zeSystemu());

    b.zmenaRezimu(true);
    EXPECT_FALSE(b.lzeMenit());
    EXPECT_EQ(texts(b), QStringList({"-2147483632", "-2147483635", "-2147483632", "-2147483624", "-2147483636",
                                     "-2147483624", "-2147483634", "-2147483639"}));
    const QStringList system = texts(b);
    b.nastavit(0, QColor(1, 1, 1)); // pickers and the default button do nothing here
    b.vychozi();
    EXPECT_EQ(texts(b), system);
    // Index 1 holds -2147483635, system index 13, which resolves to the palette's highlight
    // colour.
    EXPECT_EQ(b.barva(1), QGuiApplication::palette().color(QPalette::Highlight));
}

TEST_F(ColourSettingsTest, OwnColoursComeFromTheSettingsAndAreStored)
{
    // The key is emptied before the configuration is loaded again, so the loaded value is the
    // missing one.
    ExecOrFail("UPDATE Nastaveni SET ValueN = NULL WHERE NameN = 'BarvaOddelovacRadku'");
    NacteniKonfigurace();
    HodnotyNastaveni h = NacteniHodnotNastaveni();
    EXPECT_FALSE(h.barvy.zeSystemu());
    EXPECT_EQ(h.barvy.text(0), stored("BarvaZahlaviSloupce"));
    // 16760767 is 0xFFBFBF: blue 255, green 191 and red 191, the same default colour that
    // unreadable text gives.
    EXPECT_EQ(h.barvy.text(3), "16760767"); // an empty key
    EXPECT_EQ(h.barvy.barva(3), QColor(191, 191, 255));

    const QColor picked[8] = {QColor(250, 240, 230), QColor(0, 0, 128),     QColor(255, 236, 179), QColor(238, 238, 238),
                              QColor(70, 110, 150),  QColor(255, 255, 200), QColor(255, 255, 255), QColor(0, 0, 0)};
    for (int i = 0; i < 8; ++i)
        h.barvy.nastavit(i, picked[i]);
    ASSERT_TRUE(UlozeniHodnotNastaveni(h, nullptr));
    for (int i = 0; i < 8; ++i) {
        // Each pick is checked twice, as text in its own key and as the colour held in memory. For
        // example, (0, 0, 128) is stored as 8388608, which is 128 times 65536.
        EXPECT_EQ(stored(kColourKeys[i]), BGRZBarvy(picked[i])) << kColourKeys[i];
        EXPECT_EQ(BarvaZBGR(VlastniBarvy().hodnoty[static_cast<size_t>(i)]), picked[i]) << i;
    }
    EXPECT_EQ(stored("BarvaZeSystemu"), "0");
    // The same switch has two spellings: 0 or 1 in the table, False or True in the configuration.
    EXPECT_EQ(Konfigurace(33), "False");

    // Saving with the system's colours writes the system colours into all eight keys; switching
    // back to own colours then shows those.
    h = NacteniHodnotNastaveni();
    h.barvy.zmenaRezimu(true);
    ASSERT_TRUE(UlozeniHodnotNastaveni(h, nullptr));
    EXPECT_EQ(stored("BarvaZeSystemu"), "1");
    EXPECT_EQ(stored("BarvaZahlaviSloupce"), "-2147483632");
    EXPECT_EQ(stored("BarvaOznacText"), "-2147483639");
    EXPECT_EQ(Konfigurace(33), "True");
    h = NacteniHodnotNastaveni();
    EXPECT_TRUE(h.barvy.zeSystemu());
    // Index 7 now shows -2147483639 instead of the black picked earlier, because the save in
    // system mode replaced that value.
    h.barvy.zmenaRezimu(false);
    EXPECT_EQ(h.barvy.text(7), "-2147483639");
    EXPECT_EQ(h.barvy.barva(7), QGuiApplication::palette().color(QPalette::WindowText));
}

TEST(ColourSettings, PreviewAndPushOrder)
{
    // Index 3 colours two shapes, and the text colours 6 and 7 have no preview.
    const QStringList expected[8] = {{"FBGZahlavi"}, {"Shape2"}, {"Shape5"}, {"Shape4", "Shape3"},
                                     {"Shape6"},     {"Shape8"}, {},         {}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(NastaveniBarev::tvaryNahledu(i), expected[i]) << i;
        EXPECT_EQ(NastaveniBarev::maNahled(i), i < 6) << i;
    }
    // Nine targets draw on eight colours: index 2 is used twice, for OznacenyRadek and
    // DrzakOznacenehoRadku. The sequence is checked as well as the pairs, and it does not follow
    // the index, as 3 comes first and 0 seventh.
    const std::pair<CilBarvy, int> order[9] = {
        {CilBarvy::OddelovacRadku, 3},
        {CilBarvy::OznacenyRadek, 2},
        {CilBarvy::AktivniRadek, 1},
        {CilBarvy::DrzakOznacenehoRadku, 2},
        {CilBarvy::DrzakGrafikyOken, 4},
        {CilBarvy::DrzakAktivniPolozky, 5},
        {CilBarvy::Nadpis, 0},
        {CilBarvy::AktualText, 6},
        {CilBarvy::DrzakOznacenehoTextu, 7},
    };
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(PoradiPrenosuBarev()[static_cast<size_t>(i)].cil, order[i].first) << i;
        EXPECT_EQ(PoradiPrenosuBarev()[static_cast<size_t>(i)].vzorek, order[i].second) << i;
    }
}
