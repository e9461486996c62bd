// The settings table as earlier versions wrote it loads into the same slots and variables, and the
// settings dialog writes it back unchanged, row for row.
#include "SettingsSnapshot.h"
#include "support/ProgramFolderFixture.h"

#include "settings/SettingsValues.h"

#include "core/BoundSql.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/ProgramFolder.h"
#include "core/Region.h"
#include "core/Settings.h"
#include "core/SqlFunctions.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

namespace {
// How a loaded slot is checked against the text in its row: Flag through NastaveniAnoNe and
// SettingOn, Raw as the very same text, Adjusted through adjusted() below.
enum class Load { Flag, Raw, Adjusted };

// The array's slots with their keys and how each loads.
const struct {
    // Used both as the index for Konfigurace(int) and, by a cast, as the Setting, so the number
    // has to equal the value of that enumerator.
    int slot;
    const char* key;
    Load load;
} kSlots[] = {
    {1, "VelkeIkonky", Load::Flag},
    {2, "AutomatVyzkouseno", Load::Raw},
    {4, "ZobrazovatPruvodce", Load::Flag},
    {5, "PouzivatPrepocitaniReceptu", Load::Flag},
    {7, "ImportUpravaFormatuSurovin", Load::Flag},
    {8, "ImportKonverzeZlomku", Load::Flag},
    {9, "ImportPrevodNaMale", Load::Flag},
    {10, "ImportDuplicitniRecepty", Load::Flag},
    {11, "EditaceUpravaFormatuSurovin", Load::Flag},
    {12, "EditaceKonverzeZlomku", Load::Flag},
    {13, "EditacePrevodNaMale", Load::Flag},
    {14, "EditaceDuplicitniRecepty", Load::Flag},
    {16, "SMTP", Load::Raw},
    {17, "Email", Load::Raw},
    {18, "NazevUzivatele", Load::Adjusted},
    {19, "ExportUmisteniTGX", Load::Raw},
    {20, "ExportPictureTGX", Load::Raw},
    {21, "ExportPicturePPCTGX", Load::Adjusted},
    {22, "AdresarZalohyDat", Load::Adjusted},
    {25, "VsechnyRecPoSpusteni", Load::Flag},
    {27, "SMTPPort", Load::Adjusted},
    {28, "SMTPAutentification", Load::Flag},
    {29, "SMTPUserName", Load::Raw},
    {30, "SMTPPassword", Load::Adjusted},
    {32, "TiskEcek", Load::Flag},
    {33, "BarvaZeSystemu", Load::Flag},
    {34, "NovyRecept", Load::Raw},
    {35, "AutomatKontrolaAktualizace", Load::Flag},
};

// What the slot holds by the rules of the array's adjustments.
QString adjusted(int slot, const QString& stored)
{
    // Slot 21 gets a closing backslash: "\Karta\Obrazky" becomes "\Karta\Obrazky\", while
    // "\Karta\" and an empty text stay as they are. Slot 22 keeps a folder that exists and
    // otherwise falls back to the program folder. Slot 27 keeps a numeric text and otherwise holds
    // "25".
    switch (slot) {
    case 18:
        return stored.isEmpty() ? TextLokalizace(QStringLiteral("11326")) : stored;
    case 21:
        return stored.isEmpty() || stored.endsWith('\\') ? stored : stored + '\\';
    case 22:
        return stored.isEmpty() || !QFileInfo(stored).isDir() ? ProgramFolder() : stored;
    case 27:
        return Region::isNumeric(stored) ? stored : QStringLiteral("25");
    // The row's text is not compared here: the expected value comes from NacteniHeslaSMTP(), so
    // this says that the slot and that function agree. The test compares the slot with the
    // password itself separately.
    case 30:
        return NacteniHeslaSMTP();
    }
    // The five slots marked Adjusted in kSlots have a case above. Another one added there without
    // its case would be expected to hold the stored text.
    return stored;
}

void write(const char* key, const QVariant& value)
{
    // The key must name a row that is already in the table: in SQL an UPDATE that matches nothing
    // is no error and adds no row.
    const QVariant r = ProvedeniSQLHodnot(QStringLiteral("UPDATE Nastaveni SET ValueN = ? WHERE NameN = ?"),
                                          {value, QString::fromLatin1(key)});
    // The type is looked at before the value, so that a result of another type which merely
    // converts to true does not pass. A failed ASSERT leaves this helper, not the test that called
    // it.
    ASSERT_TRUE(r.typeId() == QMetaType::Bool && r.toBool()) << key;
}
}

// The tests go round without the dialog's window: SQL prepares the rows, NacteniKonfigurace()
// fills the slots, then NacteniHodnotNastaveni() and UlozeniHodnotNastaveni() read and write the
// values the dialog works with.
class NamedSettings : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        startCore();
    }
};

TEST_F(NamedSettings, ATableWrittenBeforeLoadsTheSameAndIsWrittenBackUnchanged)
{
    // The second case stores this folder and must get it back. The third stores path("neni"),
    // which the test does not create, so the program folder is expected there.
    QDir().mkpath(path("zalohy"));
    // A QVariant without a value, written where the row is to hold NULL.
    const QVariant null;
    // Rows as the settings dialog of earlier versions writes them: "1" or "0", texts, NULL for
    // an empty box.
    const struct {
        const char* name;
        // Ordered by the address of the key and not by its text, so the rows go in in no fixed
        // order and cannot be looked up by name. The loop just walks through them.
        QMap<const char*, QVariant> rows;
        // Kept apart from the rows because it is stored through UlozeniHeslaSMTP() and not as
        // plain text by write().
        const char* password;
    } cases[] = {
        {"as shipped", {}, ""},
        {"all on, every box filled",
         {{"VelkeIkonky", "1"},
          {"AutomatVyzkouseno", "1"},
          {"ImportKonverzeZlomku", "1"},
          {"EditaceDuplicitniRecepty", "1"},
          {"SMTP", "smtp.seznam.cz"},
          {"Email", "jana@seznam.cz"},
          {"NazevUzivatele", "Jana Nováková"},
          {"ExportUmisteniTGX", "/media/karta/recepty.tgx"},
          {"ExportPictureTGX", "/media/karta/obrazky"},
          {"ExportPicturePPCTGX", "\\Karta\\Obrazky"},
          {"AdresarZalohyDat", path("zalohy")},
          {"SMTPPort", "587"},
          {"SMTPAutentification", "1"},
          {"SMTPUserName", "jana"},
          {"TiskEcek", "1"},
          {"NovyRecept", "14"},
          {"VychoziPocetPorci", "6"},
          {"ZakazaneSuroviny", "ořechy, arašídy"},
          {"vychozirazeni", "Hodnoceni"},
          {"VychoziRazeniSmer", "DESC"},
          {"BarvaAktivniRadek", "255"},
          {"HledaniBezDiakritiky", "0"}},
         "tajné heslo"},
        {"all off, boxes empty",
         {{"VelkeIkonky", "0"},
          {"AutomatVyzkouseno", "0"},
          {"ZobrazovatPruvodce", "0"},
          {"PouzivatPrepocitaniReceptu", "0"},
          {"ImportUpravaFormatuSurovin", "0"},
          {"EditaceUpravaFormatuSurovin", "0"},
          {"VsechnyRecPoSpusteni", "0"},
          {"AutomatKontrolaAktualizace", "0"},
          {"ExportPicturePPCTGX", "\\Karta\\"},
          {"AdresarZalohyDat", path("neni")},
          {"NovyRecept", null},
          {"VychoziPocetPorci", "2,5"},
          {"SMTPPort", "25a"},
          {"VychoziRazeniSmer", null}},
         ""},
    };
    // The cases share one database and build on each other: a row that a case does not name keeps
    // what the case before left. "smtp.seznam.cz" of the second case is still there in the third,
    // and "as shipped" holds only because it comes first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto it = c.rows.cbegin(); it != c.rows.cend(); ++it)
            write(it.key(), it.value());
        // Set in every case, an empty one too, so that the password of the case before does not
        // linger. It has to precede NacteniKonfigurace(), which loads slot 30.
        ASSERT_TRUE(UlozeniHeslaSMTP(QString::fromUtf8(c.password)));
        NacteniKonfigurace();

        for (const auto& s : kSlots) {
            SCOPED_TRACE(s.key);
            const Setting key = static_cast<Setting>(s.slot);
            EXPECT_EQ(SettingName(key), QLatin1String(s.key));
            const QString stored = NacteniNastaveni(QLatin1String(s.key));
            switch (s.load) {
            case Load::Flag:
                EXPECT_EQ(Konfigurace(s.slot), NastaveniAnoNe(QLatin1String(s.key)));
                // Just the exact text "1" counts as on, so "0", an empty text and NULL are all
                // off.
                EXPECT_EQ(SettingOn(key), stored == QLatin1String("1"));
                break;
            case Load::Raw:
                EXPECT_EQ(Konfigurace(s.slot), stored);
                break;
            case Load::Adjusted:
                EXPECT_EQ(Konfigurace(s.slot), adjusted(s.slot, stored));
                break;
            }
            // Compares addresses: access by name and by number must give the same object, so that
            // a change made through one is seen through the other.
            EXPECT_EQ(&Konfigurace(key), &Konfigurace(s.slot));
        }
        // Slot 26 has no entry in kSlots, as its expected value comes from the resource path and
        // not from a row.
        EXPECT_EQ(Konfigurace(26), ResourcePath(QStringLiteral("Help")));
        EXPECT_EQ(Konfigurace(30), QString::fromUtf8(c.password));
        for (int i = 0; i < 8; ++i) {
            // The same index picks the key and the loaded colour, so both arrays must keep the
            // same order. A colour with no text is expected as "16760767".
            const QString stored = NacteniNastaveni(QLatin1String(kColourKeys[i]));
            EXPECT_EQ(VlastniBarvy().hodnoty[static_cast<size_t>(i)], stored.isEmpty() ? "16760767" : stored);
        }
        EXPECT_EQ(RazeniSloupec(), NacteniNastaveni(QStringLiteral("vychozirazeni")));
        const QString direction = NacteniNastaveni(QStringLiteral("VychoziRazeniSmer"));
        EXPECT_EQ(RazeniSmer(), direction.isEmpty() ? "ASC" : direction);
        const QString servings = NacteniNastaveni(QStringLiteral("VychoziPocetPorci"));
        // The row keeps its text while the variable holds a rounded whole number. The third case
        // stores "2,5" to send a text with a fraction through this, the second a plain "6".
        EXPECT_EQ(PocetPorci(), Region::roundHalfEven(Region::toNumber(servings, 4.0)));

        // The dialog reads every value and writes it back: not one row differs, but for a colour
        // mode not chosen yet (as shipped), which the save records as the mode the dialog showed.
        QStringList before = SettingsTablesSnapshot();
        // Finds something in the first case at most: its save stores "1" or "0", no later case
        // writes this row, and a list without the NULL text passes through unchanged.
        before.replaceInStrings(QStringLiteral("BarvaZeSystemu|<NULL>"),
                                QStringLiteral("BarvaZeSystemu|") + (BarvyZeSystemu() ? "1" : "0"));
        HodnotyNastaveni h = NacteniHodnotNastaveni();
        // Search without diacritics is off for "0" alone, so a NULL or empty row means on. The
        // second case stores the "0".
        EXPECT_EQ(h.hledaniBezDiakritiky, NacteniNastaveni(QLatin1String(kSearchIgnoresDiacritics)) != QLatin1String("0"));
        // The values go back untouched, so a differing row below can come only from loading or
        // saving. No category conversion is passed, hence nullptr; value(0) keeps the failure text
        // valid even when no message was shown.
        ASSERT_TRUE(UlozeniHodnotNastaveni(h, nullptr)) << Dialogs::messages().value(0).text.toStdString();
        EXPECT_EQ(SettingsTablesSnapshot(), before);
        EXPECT_TRUE(Dialogs::messages().isEmpty());
    }
}

TEST_F(NamedSettings, ASettingAnOlderDatabaseLacksLoadsItsDefaultAndGetsItsRowOnSaving)
{
    // The first three are rows the save has to create; the last two are rows it must leave absent.
    const char* missing[] = {"HledaniBezDiakritiky", "TiskEcek", "SMTPPort", "NazevUzivatele", "VychoziRazeniSmer"};
    for (const char* key : missing)
        ExecOrFail(QStringLiteral("DELETE FROM Nastaveni WHERE NameN = ") + LiteralSQL(QLatin1String(key)));
    // Switched off first, so that the true expected below must come from loading and cannot be
    // left over from the start.
    SetLikeIgnoresDiacritics(false);
    NacteniKonfigurace();
    EXPECT_TRUE(LikeIgnoresDiacritics());
    EXPECT_FALSE(SettingOn(Setting::TiskEcek));
    EXPECT_EQ(Konfigurace(Setting::SMTPPort), "25");
    EXPECT_EQ(Konfigurace(Setting::NazevUzivatele), TextLokalizace(QStringLiteral("11326")));
    EXPECT_EQ(RazeniSmer(), "ASC");

    HodnotyNastaveni h = NacteniHodnotNastaveni();
    EXPECT_TRUE(h.hledaniBezDiakritiky);
    ASSERT_TRUE(UlozeniHodnotNastaveni(h, nullptr)) << Dialogs::messages().value(0).text.toStdString();
    // A stored NULL comes out as "<NULL>", which keeps it apart from the empty text expected for a
    // row that is not there.
    const auto row = [](const char* key) {
        return VariantText(ProvedeniSQL(QStringLiteral("SELECT ifnull(ValueN, '<NULL>') FROM Nastaveni WHERE NameN = ")
                                        + LiteralSQL(QLatin1String(key))));
    };
    EXPECT_EQ(row("HledaniBezDiakritiky"), "1");
    EXPECT_EQ(row("TiskEcek"), "0");
    EXPECT_EQ(row("SMTPPort"), "25");
    EXPECT_EQ(row("NazevUzivatele"), "");    // the dialog does not write the user's name
    EXPECT_EQ(row("VychoziRazeniSmer"), ""); // nor the sort order: the main window does, at closing
    // The save must add a single row for the key, not one more beside it.
    EXPECT_EQ(VariantText(ProvedeniSQL(QStringLiteral("SELECT COUNT(*) FROM Nastaveni WHERE NameN = 'TiskEcek'"))), "1");
}
