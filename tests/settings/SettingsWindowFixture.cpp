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
    s->hide();
    s->show();
    QApplication::processEvents();
    return s;
}

QString SettingsWindowFixture::stored(const QString& key)
{
    const QVariant v = ProvedeniSQL("SELECT ifnull(ValueN, '<NULL>') FROM Nastaveni WHERE NameN = " + LiteralSQL(key));
    return VariantText(v);
}

QStringList SettingsWindowFixture::snapshot()
{
    QStringList rows;
    for (const char* sql :
         {"SELECT NameN, ValueN FROM Nastaveni ORDER BY NameN", "SELECT ID, Nazev, Odkaz FROM Web ORDER BY ID",
          "SELECT Nazev, Kategorie FROM Konverze ORDER BY rowid"}) {
        EXPECT_TRUE(OtevreniVysledku(QString::fromLatin1(sql)));
        const ResultSet& rs = VysledekDotazu();
        for (int i = 0; i < rs.rowCount(); ++i) {
            QStringList cells;
            for (const QVariant& v : rs.row(i))
                cells << (v.isNull() ? QStringLiteral("<NULL>") : VariantText(v));
            rows << cells.join('|');
        }
    }
    return rows;
}

void SettingsWindowFixture::activate(QWidget* window)
{
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
}
