#include "app/FirstPaintReport.h"
#include "core/Startup.h"
#include "toolkit/AppWindows.h"
#include "toolkit/Toolkit.h"
#include "exchange/CaptureWindowSetup.h"
#include "exchange/ExchangeWindowSetup.h"
#include "mainwindow/MainWindowSetup.h"
#include "menuplanner/MenuWindowSetup.h"
#include "printing/PrintingWindowSetup.h"
#include "recipes/RecipeWindowSetup.h"
#include "recipes/SearchWindowSetup.h"
#include "online/OnlineWindowSetup.h"
#include "settings/SettingsWindowSetup.h"

#include <QApplication>
#include <QLockFile>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvelina"));
    QApplication::setApplicationVersion(QStringLiteral(MORVELINA_VERSION));
    QApplication::setQuitOnLastWindowClosed(true);
    InstallToolkit();
    InstallFirstPaintReport();

    RegistraceHlavnihoOknaProgramu();
    RegistraceOknaReceptu();
    RegistraceOkenHledani();
    RegistraceOkenNastaveni();
    RegistraceOkenVymeny();
    RegistraceOknaMenu();
    RegistraceOkenOnline();
    RegistraceOknaZachyceni();
    RegistraceOkenTisku();

    std::unique_ptr<QLockFile> lock;
    const StartResult result = Main(QApplication::applicationFilePath(), ZobrazeniHlavnihoOkna, &lock);
    if (result != StartResult::Started)
        return 0;
    const int rc = QApplication::exec();
    UkonceniAplikace();
    return rc;
}
