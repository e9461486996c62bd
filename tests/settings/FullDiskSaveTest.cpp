// Saving the settings where the disk is full: one message with the reason, nothing stored, the
// dialog left open. The program folder lies on a small file system of its own.
#include "SettingsSnapshot.h"
#include "support/SmallDisk.h"

#include "core/Categories.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/WindowRegistry.h"
#include "settings/FSetings.h"
#include "settings/KonverzeKategorii.h"
#include "settings/SettingsValues.h"
#include "settings/SettingsWindowSetup.h"
#include "toolkit/QuorixButton.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <sqlite3.h>

namespace {
QString stored(const QString& key)
{
    return VariantText(ProvedeniSQL("SELECT ifnull(ValueN, '<NULL>') FROM Nastaveni WHERE NameN = " + LiteralSQL(key)));
}

// "uvolnit()": removes the filler of the disk, as when another program frees room meanwhile.
void freeUp(sqlite3_context* context, int, sqlite3_value**)
{
    static_cast<SmallDisk*>(sqlite3_user_data(context))->freeUp();
    sqlite3_result_null(context);
}
}

class SettingsOnAFullDisk : public SmallDiskFixture {
protected:
    void SetUp() override
    {
        SmallDiskFixture::SetUp();
        if (IsSkipped())
            return;
        startCore();
        ExecOrFail("INSERT INTO Konverze (Nazev) VALUES ('polévky'), ('sladké')");
    }

    // Changes on every page of the dialog, the category conversion's included.
    void change(HodnotyNastaveni& h, KonverzeKategorii& konverze)
    {
        h.velkeIkonky = !h.velkeIkonky;
        h.zakazaneSuroviny = "celer";
        h.vychoziPocetPorci = "6";
        h.web[0] = {"Moje recepty", "https://recepty.example.cz"};
        h.email = "jana@example.cz";
        h.smtp = "smtp.example.cz";
        h.smtpHeslo = "tajne";
        konverze.nacteni();
        ASSERT_EQ(konverze.pocet(), 2);
        ASSERT_TRUE(konverze.zvoleni(0, NazvyKategorii(2)));
    }
};

TEST_F(SettingsOnAFullDisk, OneMessageWithTheReasonAndNothingStored)
{
    struct Case {
        const char* name;
        bool roomComesBack; // freed after the first write failed, before a later one
    };
    for (const Case c : {Case{"the disk stays full", false}, Case{"room comes back midway", true}}) {
        SCOPED_TRACE(c.name);
        HodnotyNastaveni h = NacteniHodnotNastaveni();
        KonverzeKategorii konverze;
        change(h, konverze);
        const QStringList before = SettingsTablesSnapshot();
        if (c.roomComesBack) {
            ASSERT_EQ(sqlite3_create_function(Spojeni()->handle(), "uvolnit", 0, SQLITE_UTF8, disk.get(), freeUp, nullptr,
                                              nullptr),
                      SQLITE_OK);
            // Before a setting written after the first changed one (the icon size): newer SQLite
            // writes nothing for the unchanged ones before it.
            ASSERT_TRUE(Spojeni()->exec("CREATE TEMP TRIGGER uvolneni BEFORE UPDATE ON Nastaveni WHEN NEW.NameN = "
                                        "'ZakazaneSuroviny' BEGIN SELECT uvolnit(); END"));
        }
        ASSERT_TRUE(disk->fill());
        Dialogs::clear();

        EXPECT_FALSE(UlozeniHodnotNastaveni(h, &konverze));
        ASSERT_EQ(Dialogs::messages().size(), 1);
        const Dialogs::Shown shown = Dialogs::messages().first();
        EXPECT_EQ(shown.text,
                  "Žádnou ze změn se nepodařilo uložit. Důvod: na disku není dost místa. "
                  "Uvolněte místo na disku, například smažte nepotřebné soubory nebo vysypte koš, a zkuste to znovu.");
        EXPECT_EQ(shown.title, TextLokalizace("SE000"));
        EXPECT_EQ(shown.style, Msg::Critical);
        EXPECT_FALSE(Spojeni()->inTransaction());

        disk->freeUp();
        EXPECT_EQ(SettingsTablesSnapshot(), before);
        if (c.roomComesBack) {
            ASSERT_TRUE(Spojeni()->exec("DROP TRIGGER temp.uvolneni"));
        }
    }

    // With room again the same save goes through whole.
    HodnotyNastaveni h = NacteniHodnotNastaveni();
    KonverzeKategorii konverze;
    change(h, konverze);
    Dialogs::clear();
    EXPECT_TRUE(UlozeniHodnotNastaveni(h, &konverze));
    EXPECT_TRUE(Dialogs::messages().isEmpty());
    EXPECT_EQ(stored("ZakazaneSuroviny"), "celer");
    EXPECT_EQ(stored("VychoziPocetPorci"), "6");
    EXPECT_EQ(VariantText(ProvedeniSQL("SELECT Kategorie FROM Konverze WHERE Nazev = 'polévky'")), "2");
}

TEST_F(SettingsOnAFullDisk, TheDialogStaysOpenWithWhatTheUserTyped)
{
    Okna::zapomenout();
    RegistraceOkenNastaveni();
    FSetings* s = FSetings::instance();
    s->show();
    QApplication::processEvents();
    auto* box = s->findChild<QLineEdit*>("FTZakazaneSuroviny");
    ASSERT_NE(box, nullptr);
    box->setText("celer");
    const QStringList before = SettingsTablesSnapshot();
    ASSERT_TRUE(disk->fill());
    Dialogs::clear();

    s->findChild<QuorixButton*>("FBUlozit")->click();
    EXPECT_EQ(Dialogs::messages().size(), 1);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(box->text(), "celer");
    disk->freeUp();
    EXPECT_EQ(SettingsTablesSnapshot(), before);

    // Saved once there is room, and only then closed.
    Dialogs::clear();
    s->findChild<QuorixButton*>("FBUlozit")->click();
    EXPECT_TRUE(Dialogs::messages().isEmpty());
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(stored("ZakazaneSuroviny"), "celer");
    FSetings::destroy();
    Okna::zapomenout();
}
