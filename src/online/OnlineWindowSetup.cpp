/*
 * Connects the online windows with the rest of the program at start-up. RegistraceOkenOnline hands
 * the attachment export to the sending code and registers, under each window's name, how to open
 * and how to close it. Callers can then reach a window by name alone, so this has to run before
 * the first such request.
 */
#include "online/OnlineWindowSetup.h"

#include "core/Language.h"
#include "core/WindowRegistry.h"
#include "exports/RecipeExports.h"
#include "online/FAktualizace.h"
#include "online/FChybyNamety.h"
#include "online/FExportMail.h"
#include "online/FImportInternet.h"
#include "online/FSendRecept.h"
#include "online/RecipesMail.h"

namespace {
// The send-recipes window's attachment: the exchange package or RTF export of the queue, to the
// path the window gives, without the progress window and without messages.
ZapisPrilohy ExportPrilohyReceptu(int format, const QString& vybraneId, const QString& cesta)
{
    // Every format other than kFormatRtf is written as an exchange package. The null last argument
    // leaves out the progress window.
    const VysledekExportu v = format == kFormatRtf ? ExportRTF(vybraneId, cesta, nullptr)
                                                   : ExportMVF(vybraneId, cesta, nullptr);
    ZapisPrilohy z;
    switch (v.stav) {
    case VysledekExportu::Zapsano:
        z.zapsano = v.zapsano;
        break;
    // Nothing to write is no error: the result keeps its initial values, without an error text.
    case VysledekExportu::NicKZapisu:
        break;
    case VysledekExportu::ChybaZapisu:
        // An empty reason is replaced by a general text, so a failed write does not reach the
        // window without a message.
        z.chyba = v.chyba.isEmpty() ? TextLokalizace(QStringLiteral("EX001")) : v.chyba;
        break;
    case VysledekExportu::ChybaBaleni:
        z.chyba = TextLokalizace(QStringLiteral("11336"));
        break;
    }
    return z;
}
}

void RegistraceOkenOnline()
{
    NastaveniExportuPrilohy(ExportPrilohyReceptu);
    // The lambdas run only on request, so registering creates no window. The argument is passed on
    // for FExportMail alone.
    Okna::registrovat(QStringLiteral("FChybyNamety"), [](const QString&) { FChybyNamety::otevrit(); });
    Okna::registrovat(QStringLiteral("FAktualizace"), [](const QString&) { FAktualizace::otevrit(); });
    // The argument "tise" sends silently, for the internet exchange.
    Okna::registrovat(QStringLiteral("FExportMail"), [](const QString& argument) { FExportMail::otevrit(argument); });
    Okna::registrovat(QStringLiteral("FSendRecept"), [](const QString&) { FSendRecept::zobrazit(); });
    Okna::registrovat(QStringLiteral("FImportInternet"), [](const QString&) { FImportInternet::otevrit(); });
    // The names must match those used for opening. Two of the windows close through unload() and
    // the others through destroy().
    Okna::registrovatZavreni(QStringLiteral("FChybyNamety"), [] { FChybyNamety::destroy(); });
    Okna::registrovatZavreni(QStringLiteral("FAktualizace"), [] { FAktualizace::destroy(); });
    Okna::registrovatZavreni(QStringLiteral("FExportMail"), [] { FExportMail::destroy(); });
    Okna::registrovatZavreni(QStringLiteral("FImportInternet"), [] { FImportInternet::unload(); });
    // Unloading stores the chosen format.
    Okna::registrovatZavreni(QStringLiteral("FSendRecept"), [] { FSendRecept::unload(); });
}
