#include "app/FirstPaintReport.h"
#include "core/Startup.h"
#include "toolkit/AppWindows.h"
#include "toolkit/Toolkit.h"
#include "mainwindow/MainWindowSetup.h"
#include "menuplanner/MenuWindowSetup.h"
#include "recipes/RecipeWindowSetup.h"
#include "recipes/SearchWindowSetup.h"
#include "online/OnlineWindowSetup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLockFile>
#include <QTranslator>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvelina"));
    QApplication::setApplicationVersion(QStringLiteral(MORVELINA_VERSION));
    QApplication::setQuitOnLastWindowClosed(true);
    InstallToolkit();
    InstallFirstPaintReport();

    // Qt's own dialog buttons in Czech.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Czech, QLocale::Czechia), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    RegistraceHlavnihoOknaProgramu();
    RegistraceOknaReceptu();
    RegistraceOkenHledani();
    RegistraceOknaMenu();
    RegistraceOkenOnline();

    std::unique_ptr<QLockFile> lock;
    const StartResult result = Main(QApplication::applicationFilePath(), ZobrazeniHlavnihoOkna, &lock);
    if (result != StartResult::Started)
        return 0;
    const int rc = QApplication::exec();
    UkonceniAplikace();
    return rc;
}
