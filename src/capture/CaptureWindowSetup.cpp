/*
 * Ties the window name FWeb to the calls that open and unload it.
 */
#include "capture/CaptureWindowSetup.h"

#include "core/WindowRegistry.h"
#include "capture/FWeb.h"

void RegistraceOknaZachyceni()
{
    Okna::registrovat(QStringLiteral("FWeb"), [](const QString& argument) { FWeb::otevrit(argument); });
    Okna::registrovatZavreni(QStringLiteral("FWeb"), [] { FWeb::unload(); });
}
