/*
 * Checks how stored settings become the values the program works with. The usual path is to write
 * rows of Nastaveni, call NacteniKonfigurace, then read the numbered slots of Konfigurace or
 * getters such as PocetPorci, so a reload has to stand between a write and the check of a slot.
 * Unusable rows must end in defaults, and the mail password passes through SecretStore on its way
 * in and out.
 */
#include "support/ProgramFolderFixture.h"

#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/ProgramFolder.h"
#include "core/SecretStore.h"
#include "core/Settings.h"

#include <QDir>
#include <QFile>

class SettingsTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        startCore();
    }
    // A failed ASSERT in a helper leaves only the helper: the failure is recorded, but the calling
    // test runs on.
    void set(const char* key, const QString& value) { ASSERT_TRUE(UlozeniNastaveni(key, value)) << key; }
    void setNull(const char* key) { ExecOrFail(QString("UPDATE Nastaveni SET ValueN = NULL WHERE NameN = '%1'").arg(key)); }
};

TEST_F(SettingsTest, FlagsLoadAsTrueOnlyFromOne)
{
    // Where null is set, stored is not used. The text "True" must load as "False", because only
    // "1" counts as yes.
    struct Case {
        QString stored;
        bool null;
        const char* expected;
    } cases[] = {
        {"1", false, "True"}, {"0", false, "False"}, {"", false, "False"}, {"True", false, "False"}, {"", true, "False"},
    };
    for (const Case& c : cases) {
        if (c.null)
            setNull("VelkeIkonky");
        else // written as it stands: the quoting function would turn "True" into 1
            ExecOrFail("UPDATE Nastaveni SET ValueN = '" + c.stored + "' WHERE NameN = 'VelkeIkonky'");
        NacteniKonfigurace();
        EXPECT_EQ(Konfigurace(1), c.expected) << c.stored.toStdString();
        EXPECT_EQ(NastaveniAnoNe("VelkeIkonky"), c.expected);
    }
}

TEST_F(SettingsTest, KeysIgnoreLetterCase)
{
    set("WIDTH1", "1234");
    EXPECT_EQ(NacteniNastaveni("width1"), "1234");
    EXPECT_EQ(NacteniNastaveni("NeexistujiciKlic"), "");
    // An update of a missing row changes nothing and reports no error.
    EXPECT_TRUE(UlozeniNastaveni("NeexistujiciKlic", "x"));
    EXPECT_EQ(NacteniNastaveni("NeexistujiciKlic"), "");
}

TEST_F(SettingsTest, DefaultsAfterLoading)
{
    set("NazevUzivatele", "");
    set("ExportPicturePPCTGX", "\\Obrazky");
    set("AdresarZalohyDat", path("neni-tu"));
    set("SMTPPort", "25a");
    set(kColourKeys[2], "");
    set("VychoziRazeniSmer", "");
    NacteniKonfigurace();
    EXPECT_EQ(Konfigurace(18), TextLokalizace("11326"));
    // Without this, the line above would also pass if the text and the slot were both empty.
    EXPECT_FALSE(Konfigurace(18).isEmpty());
    // A closing backslash is added to a folder that lacks one; the empty folder further down stays
    // empty.
    EXPECT_EQ(Konfigurace(21), "\\Obrazky\\");
    EXPECT_EQ(Konfigurace(22), ProgramFolder());
    EXPECT_EQ(Konfigurace(27), "25");
    EXPECT_EQ(VlastniBarvy().hodnoty[2], "16760767");
    EXPECT_EQ(RazeniSmer(), "ASC");
    EXPECT_TRUE(PomocnikSkryty());

    QDir().mkpath(path("zalohy"));
    set("AdresarZalohyDat", path("zalohy"));
    set("SMTPPort", "587");
    set("ExportPicturePPCTGX", "");
    NacteniKonfigurace();
    EXPECT_EQ(Konfigurace(22), path("zalohy")); // an empty folder exists too
    EXPECT_EQ(Konfigurace(27), "587");
    EXPECT_EQ(Konfigurace(21), "");
}

TEST_F(SettingsTest, ServingsRoundHalfToEven)
{
    // A half goes to the even neighbour: 2,5 gives 2, where rounding up would give 3, and 3,5
    // gives 4, where cutting off would give 3. Zero, negative numbers and anything above 999 give
    // the default 4.
    struct Case {
        const char* stored;
        int expected;
    } cases[] = {
        {"abc", 4},
        {"2,5", 2},
        {"3,5", 4},
        {"6", 6},
        {"", 4},
        {"0", 4},
        {"-3", 4},
        // Beyond any whole number the program keeps: the default, reached without an overflow.
        {"99999999999999999999", 4},
        {"-99999999999999999999", 4},
        {"9223372036854775807", 4},
        {"999", 999},
        {"1000", 4},
    };
    for (const Case& c : cases) {
        set("VychoziPocetPorci", c.stored);
        NacteniKonfigurace();
        EXPECT_EQ(PocetPorci(), c.expected) << c.stored;
    }
}

TEST_F(SettingsTest, SlotZeroSurvivesReload)
{
    // Slot 0 is set in memory only. The reload must leave it alone although the Langue row now
    // holds another value.
    Konfigurace(0) = "Cestina";
    set("Langue", "Jina");
    NacteniKonfigurace();
    EXPECT_EQ(Konfigurace(0), "Cestina");
}

TEST_F(SettingsTest, SmtpPasswordIsProtectedAtRest)
{
    const QString stored = SecretStore::protect("tajné heslo");
    EXPECT_FALSE(stored.contains("tajné"));
    set("SMTPPassword", stored);
    NacteniKonfigurace();
    EXPECT_EQ(Konfigurace(30), "tajné heslo");
    EXPECT_EQ(QFile(SecretStore::keyPath()).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    // A value written in clear by an older version is taken as it stands.
    set("SMTPPassword", "heslo123");
    NacteniKonfigurace();
    EXPECT_EQ(Konfigurace(30), "heslo123");
    // One that a different key protected can never be read here: it goes, and the user is
    // asked for the password again instead of having the protected text taken for it.
    SecretStore::setKeyPath(path("other.key"));
    // Protected with the key at other.key; after the switch back below, the key in use cannot open
    // this text.
    const QString foreign = SecretStore::protect("cizi");
    SecretStore::setKeyPath(path("user-config/secret.key"));
    set("SMTPPassword", foreign);
    Dialogs::clear();
    NacteniKonfigurace();
    EXPECT_EQ(Konfigurace(30), "");
    EXPECT_EQ(VariantText(ProvedeniSQL("SELECT ValueN FROM Nastaveni WHERE NameN = 'SMTPPassword'")), "");
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_EQ(Dialogs::messages().first().text, TextLokalizace("SE117"));
}

// Needs no fixture, as no stored setting is read. Numbers take a decimal comma and keep four
// places, a half going to the even digit: 0,12345 gives 0.1234 and 0,12355 gives 0.1236. EXPECT_EQ
// compares the doubles exactly.
TEST(CisloNeboVychozi, NumbersOrDefault)
{
    EXPECT_EQ(CisloNeboVychozi("abc", 1), 1.0);
    EXPECT_EQ(CisloNeboVychozi("2,5", 1), 2.5);
    EXPECT_EQ(CisloNeboVychozi("0,12345", 1), 0.1234);
    EXPECT_EQ(CisloNeboVychozi("0,12355", 1), 0.1236);
    EXPECT_EQ(CisloNeboVychozi("", 7), 7.0);
}
