#include "online/OnlineWindowSetup.h"

#include "core/WindowRegistry.h"
#include "online/FAktualizace.h"
#include "online/FChybyNamety.h"

void RegistraceOkenOnline()
{
    Okna::registrovat(QStringLiteral("FChybyNamety"), [](const QString&) { FChybyNamety::otevrit(); });
    Okna::registrovat(QStringLiteral("FAktualizace"), [](const QString&) { FAktualizace::otevrit(); });
    Okna::registrovatZavreni(QStringLiteral("FChybyNamety"), [] { FChybyNamety::destroy(); });
    Okna::registrovatZavreni(QStringLiteral("FAktualizace"), [] { FAktualizace::destroy(); });
}
