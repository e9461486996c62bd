#include "online/OnlineWindowSetup.h"

#include "core/WindowRegistry.h"
#include "online/FAktualizace.h"
#include "online/FChybyNamety.h"
#include "online/FExportMail.h"
#include "online/FSendRecept.h"

void RegistraceOkenOnline()
{
    Okna::registrovat(QStringLiteral("FChybyNamety"), [](const QString&) { FChybyNamety::otevrit(); });
    Okna::registrovat(QStringLiteral("FAktualizace"), [](const QString&) { FAktualizace::otevrit(); });
    // The argument "tise" sends silently, for the internet exchange.
    Okna::registrovat(QStringLiteral("FExportMail"), [](const QString& argument) { FExportMail::otevrit(argument); });
    Okna::registrovat(QStringLiteral("FSendRecept"), [](const QString&) { FSendRecept::zobrazit(); });
    Okna::registrovatZavreni(QStringLiteral("FChybyNamety"), [] { FChybyNamety::destroy(); });
    Okna::registrovatZavreni(QStringLiteral("FAktualizace"), [] { FAktualizace::destroy(); });
    Okna::registrovatZavreni(QStringLiteral("FExportMail"), [] { FExportMail::destroy(); });
    // Unloading stores the chosen format.
    Okna::registrovatZavreni(QStringLiteral("FSendRecept"), [] { FSendRecept::unload(); });
}
