#include "settings/SettingsWindowSetup.h"

#include "core/WindowRegistry.h"
#include "settings/FAlkoholTest.h"
#include "settings/FBMI.h"
#include "settings/FEcka.h"
#include "settings/FSetings.h"

void RegistraceOkenNastaveni()
{
    Okna::registrovat(QStringLiteral("FSetings"), [](const QString&) { FSetings::otevrit(); });
    Okna::registrovat(QStringLiteral("FBMI"), [](const QString&) { FBMI::otevrit(); });
    Okna::registrovat(QStringLiteral("FAlkoholTest"), [](const QString&) { FAlkoholTest::otevrit(); });
    Okna::registrovat(QStringLiteral("FEcka"), [](const QString&) { FEcka::otevrit(); });
    Okna::registrovatZavreni(QStringLiteral("FSetings"), [] { FSetings::destroy(); });
    Okna::registrovatZavreni(QStringLiteral("FBMI"), [] { FBMI::destroy(); });
    Okna::registrovatZavreni(QStringLiteral("FAlkoholTest"), [] { FAlkoholTest::destroy(); });
    Okna::registrovatZavreni(QStringLiteral("FEcka"), [] { FEcka::destroy(); });
}
