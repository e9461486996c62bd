/*
 * Starts the Qt application, registers the windows and lets Main decide whether this process
 * becomes the running copy. A second copy passes its file names over the socket and ends. The
 * first listens on that socket and sends files from its own command line and from other copies
 * alike through OtevreniSouboru.
 */
#include "app/BenchDriver.h"
#include "core/InstanceHandoff.h"
#include "core/MainWindowServices.h"
#include "core/Startup.h"
#include "core/WindowRegistry.h"
#include "toolkit/AppWindows.h"
#include "toolkit/Toolkit.h"
#include "capture/CaptureWindowSetup.h"
#include "exchange/ExchangeWindowSetup.h"
#include "mainwindow/MainWindowSetup.h"
#include "mainwindow/SecondStart.h"
#include "menuplanner/MenuWindowSetup.h"
#include "printing/PrintingWindowSetup.h"
#include "recipes/RecipeWindowSetup.h"
#include "recipes/SearchWindowSetup.h"
#include "online/OnlineWindowSetup.h"
#include "phone/PhoneWindowSetup.h"
#include "settings/SettingsWindowSetup.h"

#include <QApplication>
#include <QFileInfo>
#include <QLockFile>
#include <QTimer>

namespace {
// Files named on the command line (the desktop entry's %f): the packages to import.
QStringList SouboryZPrikazoveRadky()
{
    // Names become absolute, since the running copy that receives them may have another working
    // directory. Arguments starting with a dash are dropped, so a file "-a.mvf" has to be given as
    // "./-a.mvf".
    QStringList files;
    const QStringList args = QApplication::arguments().mid(1);
    for (const QString& a : args)
        if (!a.startsWith(QLatin1Char('-')) && QFileInfo(a).isFile())
            files << QFileInfo(a).absoluteFilePath();
    return files;
}

// Starts the import wizard on a file once no other dialog is open (the wizard is modal).
void OtevreniSouboru(const QString& file)
{
    // Tries again every half second while a modal window is open or there is no main window yet.
    // Each file keeps its own timer, so with several files the rest wait until the wizard is
    // closed.
    if (QApplication::activeModalWidget() || !HlavniOkno()) {
        QTimer::singleShot(500, qApp, [file] { OtevreniSouboru(file); });
        return;
    }
    DopreduOkno(HlavniOkno()->ownerWidget());
    Okna::otevrit(QStringLiteral("FImportSouboru"), file);
}
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvelina"));
    QApplication::setApplicationVersion(QStringLiteral(MORVELINA_VERSION));
    QApplication::setQuitOnLastWindowClosed(true);
    InstallToolkit();
    InstallBenchDriver();

    RegistraceHlavnihoOknaProgramu();
    RegistraceOknaReceptu();
    RegistraceOkenHledani();
    RegistraceOkenNastaveni();
    RegistraceOkenVymeny();
    RegistraceOknaMenu();
    RegistraceOkenOnline();
    RegistraceOknaZachyceni();
    RegistraceOkenTisku();
    RegistraceOknaNaMobil();

    const QStringList files = SouboryZPrikazoveRadky();
    const QString socket = PredaniSouboru::CestaSoketu(QApplication::applicationFilePath());
    // Declared here so that a lock handed back by Main is held until main returns.
    std::unique_ptr<QLockFile> lock;
    const StartResult result = Main(QApplication::applicationFilePath(), ZobrazeniHlavnihoOkna, &lock);
    // Without files the hand-over is empty: it only brings the running copy to the front.
    if (result == StartResult::AnotherInstance)
        return PredaniSouboru::Predat(socket, files) ? 0 : 1;
    if (result != StartResult::Started)
        return 0;
    PredaniSouboru::Prijemce handoff(OtevreniSouboru);
    handoff.naslouchat(socket);
    DopreduPriPredani(handoff);
    // The zero timers fire once exec runs the event loop, not inside this loop.
    for (const QString& f : files)
        QTimer::singleShot(0, qApp, [f] { OtevreniSouboru(f); });
    const int rc = QApplication::exec();
    UkonceniAplikace();
    return rc;
}
