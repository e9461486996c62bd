#include "mainwindow/MainWindowSetup.h"

#include "core/AppWindows.h"
#include "core/Backup.h"
#include "core/Localisation.h"
#include "core/Restore.h"
#include "core/IconMap.h"
#include "core/WindowRegistry.h"
#include "mainwindow/FMain.h"
#include "mainwindow/FSplash.h"

void RegistraceHlavnihoOknaProgramu()
{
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
    Okna::registrovat(QStringLiteral("Napoveda.zavrit"), [](const QString&) { ZavreniOkna(QStringLiteral("Nápověda Morvelina")); });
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
