#include "mainwindow/MainWindowSetup.h"

#include "toolkit/AppWindows.h"
#include "core/Backup.h"
#include "core/ProgressWindow.h"
#include "core/ProgressSink.h"
#include "toolkit/HelpViewer.h"
#include "toolkit/Localisation.h"
#include "core/Restore.h"
#include "toolkit/IconMap.h"
#include "core/WindowRegistry.h"
#include "mainwindow/FMain.h"
#include "mainwindow/FSplash.h"

namespace {
// Long operations of the core show their progress in the progress window over the main window.
class ProgressWindowSink : public ProgressSink {
public:
    void begin(int maximum, const QString& caption, const QString& info, const QString& iconKey) override
    {
        FProgress& p = FProgress::instance();
        p.setMaximum(maximum);
        p.setCaption(caption);
        p.setInfo(info);
        p.setPicture(iconKey);
        p.showModeless(FMain::exists() ? FMain::instance() : nullptr);
    }
    void step(int value) override { FProgress::instance().setValue(value); }
    void end() override
    {
        if (FProgress::isLoaded())
            FProgress::instance().hideProgress();
    }
};
}

void RegistraceHlavnihoOknaProgramu()
{
    static ProgressWindowSink progress;
    SetProgressDisplay(&progress);
    Okna::registrovatZavreni(QStringLiteral("FProgress"), [] { FProgress::unload(); });
    Okna::registrovatZavreni(QStringLiteral("FUpdateDatabase"), [] { FUpdateDatabase::unload(); });
    Okna::registrovat(QStringLiteral("ZalohaDat"), [](const QString& folder) {
        QString f = folder;
        ZalohaDat(f, true);
    });
    Okna::registrovat(QStringLiteral("ObnovaDat"), [](const QString& folder) {
        QString f = folder;
        ObnovaDat(f, true);
    });
    // Help: "page#anchor".
    Okna::registrovat(QStringLiteral("Napoveda"), [](const QString& topic) {
        const int hash = topic.indexOf(QLatin1Char('#'));
        ZobrazeniNapovedy(hash < 0 ? topic : topic.left(hash), hash < 0 ? QString() : topic.mid(hash));
    });
    Okna::registrovat(QStringLiteral("Napoveda.zavrit"),
                      [](const QString&) { ZavreniOkna(QStringLiteral("Nápověda Morvelina")); });
    RegistraceHlavnihoOkna(
        [] {
            PripravaMotivuIkon();
            FMain* main = FMain::instance();
            Okna::registrovat(QStringLiteral("FSplash.about"), [main](const QString&) { FSplash::showAbout(main); });
            main->showMaximized();
            FSplash::showSplash(main);
        },
        [] {
            Okna::odregistrovat(QStringLiteral("FSplash.about"));
            FMain::destroy();
        });
}
