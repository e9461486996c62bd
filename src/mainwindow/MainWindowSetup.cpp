#include "mainwindow/MainWindowSetup.h"

#include "core/AppWindows.h"
#include "core/IconMap.h"
#include "core/WindowRegistry.h"
#include "mainwindow/FMain.h"
#include "mainwindow/FSplash.h"

void RegistraceHlavnihoOknaProgramu()
{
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
