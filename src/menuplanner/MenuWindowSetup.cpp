/*
 * Ties the name "FMenu" to two callbacks: one shows the window, the other unloads it.
 */
#include "menuplanner/MenuWindowSetup.h"

#include "core/WindowRegistry.h"
#include "menuplanner/FMenu.h"

void RegistraceOknaMenu()
{
    Okna::registrovat(QStringLiteral("FMenu"), [](const QString&) { FMenu::zobrazit(); });
    Okna::registrovatZavreni(QStringLiteral("FMenu"), [] { FMenu::unload(); });
}
