#include "recipes/SearchWindowSetup.h"

#include "core/WindowRegistry.h"
#include "recipes/FSearch.h"
#include "recipes/FShowRecept.h"

void RegistraceOkenHledani()
{
    Okna::registrovat(QStringLiteral("FSearch"), [](const QString&) { FSearch::zobrazit(); });
    Okna::registrovat(QStringLiteral("FShowRecept"), [](const QString&) { FShowRecept::zobrazit(); });
    Okna::registrovatZavreni(QStringLiteral("FSearch"), [] { FSearch::unload(); });
    Okna::registrovatZavreni(QStringLiteral("FShowRecept"), [] { FShowRecept::unload(); });
}
