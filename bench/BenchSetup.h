#pragma once
// What the benchmarks over a generated program folder share: the Czech texts and the settings
// the windows and documents read, and a main that runs the benchmarks on the offscreen platform.
#include "core/Categories.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/Settings.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <benchmark/benchmark.h>

namespace bench {

// Copies the staged Czech language file into `programFolder` and loads the texts, the
// categories and the settings, as the program does at start.
inline void LoadCzechAndSettings(const QString& programFolder)
{
    QDir().mkpath(programFolder + QStringLiteral("/Language"));
    QFile::copy(QStringLiteral(MORVELINA_STAGE_DIR "/Language/Cestina.lng"),
                programFolder + QStringLiteral("/Language/Cestina.lng"));
    Konfigurace(Setting::Langue) = QStringLiteral("Cestina");
    NacteniLokalizace();
    NacteniKategorii();
    NacteniKonfigurace();
}

// Runs the benchmarks under an application of type App on the offscreen platform, with message
// boxes answered silently; `atEnd` runs after them while the application still exists.
template <class App, class AtEnd>
int RunOffscreen(int argc, char** argv, AtEnd atEnd)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    Dialogs::setTestMode(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    atEnd();
    return 0;
}

template <class App>
int RunOffscreen(int argc, char** argv)
{
    return RunOffscreen<App>(argc, argv, [] {});
}

}
