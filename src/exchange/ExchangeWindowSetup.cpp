#include "exchange/ExchangeWindowSetup.h"

#include "core/Startup.h"
#include "core/WindowRegistry.h"
#include "exchange/ExportFrame.h"
#include "exchange/FImport.h"
#include "archives/Packages.h"

void RegistraceOkenVymeny()
{
    // What a killed import or export left unpacked goes at the next start.
    RegistraceUklidu(QStringLiteral("TmpZip"), VycisteniTmpZip);
    // The argument: the type the wizard starts with ("" lets the user choose).
    Okna::registrovat(QStringLiteral("FImport"), [](const QString& typ) { FImport::zobrazit(typ); });
    Okna::registrovatZavreni(QStringLiteral("FImport"), [] { FImport::unload(); });
    // The argument: a file opened from outside the program, which the wizard starts on.
    Okna::registrovat(QStringLiteral("FImportSouboru"), [](const QString& cesta) { FImport::zobrazitSoubor(cesta); });
    const struct {
        const char* nazev;
        FormatExportu format;
    } exporty[] = {{"ExportTXT", FormatExportu::TXT}, {"ExportRTF", FormatExportu::RTF}, {"ExportCSV", FormatExportu::CSV},
                   {"ExportMVF", FormatExportu::MVF}, {"ExportTGX", FormatExportu::TGX}, {"ExportMMF", FormatExportu::MMF}};
    for (const auto& e : exporty) {
        const FormatExportu format = e.format;
        Okna::registrovat(QLatin1String(e.nazev), [format](const QString& argument) { SpusteniExportu(format, argument); });
    }
    // schema.org recipes in the zip layout other cookbooks import.
    Okna::registrovat(QStringLiteral("ExportJSON"),
                      [](const QString& argument) { SpusteniExportu(FormatExportu::JSON, argument); });
}
