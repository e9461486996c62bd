/*
 * Hands the window registry an opener and an unloader under one name, so callers need not know the
 * window's class.
 */
#include "phone/PhoneWindowSetup.h"

#include "core/WindowRegistry.h"
#include "phone/FNaMobil.h"

void RegistraceOknaNaMobil()
{
    Okna::registrovat(QStringLiteral("FNaMobil"), [](const QString& zadani) { FNaMobil::otevrit(zadani); });
    Okna::registrovatZavreni(QStringLiteral("FNaMobil"), [] { FNaMobil::unload(); });
}
