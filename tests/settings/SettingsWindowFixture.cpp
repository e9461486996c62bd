/*
 * Starts the core and registers the windows before each test, unloads them before the base
 * teardown, and helps tests show the dialog and read settings.
 */
#include "SettingsWindowFixture.h"

#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/WindowRegistry.h"
#include "settings/FAlkoholTest.h"
#include "settings/FBMI.h"
#include "settings/FEcka.h"
#include "settings/FSetings.h"
#include "settings/SettingsWindowSetup.h"

void SettingsWindowFixture::SetUp()
{
    ProgramFolderFixture::SetUp();
    startCore();
    Okna::zapomenout();
    RegistraceOkenNastaveni();
}

void SettingsWindowFixture::TearDown()
{
    FSetings::destroy();
    FBMI::destroy();
    FAlkoholTest::destroy();
    FEcka::destroy();
    Okna::zapomenout();
    ProgramFolderFixture::TearDown();
}

FSetings* SettingsWindowFixture::showSettings()
{
    FSetings* s = FSetings::instance();
    // Hidden first, because show() on a visible window would not count as a new showing.
    s->hide();
    s->show();
    QApplication::processEvents();
    return s;
}

QString SettingsWindowFixture::stored(const QString& key)
{
    // ifnull() turns NULL into a text that differs from an empty value.
    const QVariant v = ProvedeniSQL("SELECT ifnull(ValueN, '<NULL>') FROM Nastaveni WHERE NameN = " + LiteralSQL(key));
    return VariantText(v);
}

void SettingsWindowFixture::activate(QWidget* window)
{
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
}
