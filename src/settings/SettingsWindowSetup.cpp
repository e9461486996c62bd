/*
 * Ties four window names to the static functions that open and destroy them, so that a caller can
 * reach a window through Okna by its name without including its class. Only the settings dialog
 * uses the argument; the three tools ignore it.
 */
#include "settings/SettingsWindowSetup.h"

#include "core/WindowRegistry.h"
#include "settings/FAlkoholTest.h"
#include "settings/FBMI.h"
#include "settings/FEcka.h"
#include "settings/FSetings.h"

void RegistraceOkenNastaveni()
{
    // The argument, when there is one, is the page to start at ("8": the mail page).
    Okna::registrovat(QStringLiteral("FSetings"), [](const QString& page) {
        // toInt gives ok = false for an empty or non-numeric argument, and the dialog then opens
        // at page 0.
        bool ok = false;
        const int n = page.toInt(&ok);
        FSetings::otevritNa(ok ? n : 0);
    });
    Okna::registrovat(QStringLiteral("FBMI"), [](const QString&) { FBMI::otevrit(); });
    Okna::registrovat(QStringLiteral("FAlkoholTest"), [](const QString&) { FAlkoholTest::otevrit(); });
    Okna::registrovat(QStringLiteral("FEcka"), [](const QString&) { FEcka::otevrit(); });
    Okna::registrovatZavreni(QStringLiteral("FSetings"), [] { FSetings::destroy(); });
    Okna::registrovatZavreni(QStringLiteral("FBMI"), [] { FBMI::destroy(); });
    Okna::registrovatZavreni(QStringLiteral("FAlkoholTest"), [] { FAlkoholTest::destroy(); });
    Okna::registrovatZavreni(QStringLiteral("FEcka"), [] { FEcka::destroy(); });
}
