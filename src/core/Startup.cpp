#include "core/Startup.h"
#include "core/NutritionStore.h"
#include "core/NutritionUpkeep.h"
#include "core/Upgrade.h"
#include "core/SearchIndex.h"
#include "core/Pictures.h"
#include "core/Categories.h"
#include "core/Database.h"
#include "core/DatabaseOpening.h"
#include "core/DatabaseCheck.h"
#include "core/DatabaseDamage.h"
#include "core/DatabaseFiles.h"
#include "core/Dialogs.h"
#include "core/FaultText.h"
#include "core/InstanceHandoff.h"
#include "core/Language.h"
#include "core/NameOrderIndex.h"
#include "core/PageWarmUp.h"
#include "core/DataFolderSetup.h"
#include "core/ProgramFolder.h"
#include "core/RecipeStore.h"
#include "core/Settings.h"
#include "core/SystemError.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QStandardPaths>
#include <csignal>
#include <unistd.h>

namespace {
struct StartState {
    bool closing = false;
    bool printAfterPreview = false;
    int margins[4] = {1, 1, 1, 1};
};
StartState& ss()
{
    static StartState s;
    return s;
}
}

bool& UkonceniProgramu()
{
    return ss().closing;
}
bool& TiskPoNahledu()
{
    return ss().printAfterPreview;
}
int& OkrajVlevo()
{
    return ss().margins[0];
}
int& OkrajVpravo()
{
    return ss().margins[1];
}
int& OkrajNahore()
{
    return ss().margins[2];
}
int& OkrajDole()
{
    return ss().margins[3];
}

namespace {
QMap<QString, std::function<void()>>& cleanups()
{
    static QMap<QString, std::function<void()>> c;
    return c;
}
}

void RegistraceUklidu(const QString& name, std::function<void()> cleanup)
{
    cleanups().insert(name, std::move(cleanup));
}

std::unique_ptr<QLockFile> ZamekInstance(const QString& executablePath)
{
    auto lock = std::make_unique<QLockFile>(CestaZamkuInstance(executablePath));
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

void PripravaProcesu()
{
    // A write beyond a file-size limit then fails with EFBIG and the operation reports it, where
    // the signal's default action would end the program in the middle of a backup.
    std::signal(SIGXFSZ, SIG_IGN);
}

namespace {
// Before the database names the language, the Czech texts that every install ships word the
// reason of a failure; without them the system's own text stands in.
void CeskeTextyPredDatabazi()
{
    if (JazykNacten() || !QFileInfo(CestaJazyka(QStringLiteral("Cestina"))).isFile())
        return;
    Konfigurace(Setting::Langue) = QStringLiteral("Cestina");
    NacteniLokalizace();
}
}

void OpravaPuvoduImportuPriStartu()
{
    DatabaseCheck::WhenSound([] {
        SqlConnection* db = Spojeni();
        QString why;
        if (db && !OpravaPuvoduImportu(*db, &why))
            qWarning("the origin of imported recipes could not be corrected: %s", qUtf8Printable(why));
    });
}

StartResult Main(const QString& executablePath, const std::function<void()>& showWindows,
                 std::unique_ptr<QLockFile>* instanceLock)
{
    PripravaProcesu();
    UkonceniProgramu() = false;
    auto lock = ZamekInstance(executablePath);
    if (!lock)
        return StartResult::AnotherInstance;
    if (instanceLock)
        *instanceLock = std::move(lock);
    // The first start of an installed program makes the household's folder with its database.
    QString why;
    if (!PripravaDatoveSlozky(&why)) {
        const int code = SystemError::last();
        CeskeTextyPredDatabazi();
        Dialogs::message(why + QStringLiteral(" Důvod: ") + DuvodChybySouboru(code, DataFolder())
                             + QStringLiteral(".\r\nAplikace bude ukončena."),
                         Msg::Critical, QStringLiteral("Chyba"));
        return StartResult::DatabaseFailed;
    }
    // No other copy runs from this folder now: working files found here are left over from a
    // backup, restore or install that was killed.
    DatabaseFiles::RemoveStaleWorkFiles(ProgramFolder(), DatabaseFiles::WorkFileStems());
    for (const auto& cleanup : std::as_const(cleanups()))
        cleanup();
    OdstraneniNedokoncenychKopii();

    TiskPoNahledu() = false;
    OkrajVlevo() = OkrajVpravo() = OkrajNahore() = OkrajDole() = 1;

    OtevreniDatabaze();
    if (ChybaDatabaze())
        return StartResult::DatabaseFailed;

    {
        // A damaged page read here is told once, in words of its own, and the file is left alone.
        DatabaseDamage::Quiet quiet;
        auto damaged = [] {
            if (!DatabaseDamage::Seen())
                return false;
            UzavreniDatabaze();
            Dialogs::message(DatabaseDamage::Message(QStringLiteral("data.dnk"), true), Msg::Critical,
                             QStringLiteral("Poškozená databáze"));
            return true;
        };
        Konfigurace(Setting::Langue) = VariantText(
            ProvedeniSQL(QStringLiteral("SELECT ValueN FROM Nastaveni WHERE NameN = 'Langue'")));
        if (damaged())
            return StartResult::DatabaseFailed;
        const QFileInfo language(CestaJazyka(Konfigurace(Setting::Langue)));
        if (!language.isFile()) {
            Dialogs::message(QStringLiteral("Nebyl nalezen soubor lokalizace!\r\nAplikace bude ukončena."), Msg::Critical,
                             QStringLiteral("Chyba"));
            return StartResult::LanguageMissing;
        }
        NacteniLokalizace();
        NacteniKategorii();
        NacteniKonfigurace();
        if (damaged())
            return StartResult::DatabaseFailed;
    }
    // Pictures of a recipe write that a killed program left half done.
    RecipeStore::RecoverPictures(*Spojeni());
    if (!DatabaseFiles::SameFile(Konfigurace(Setting::AdresarZalohyDat), ProgramFolder()))
        DatabaseFiles::RemoveStaleWorkFiles(Konfigurace(Setting::AdresarZalohyDat), {QStringLiteral("databackup.dnk")});
    if (showWindows) {
        showWindows();
        PageWarmUp::Start();
        DatabaseCheck::Start();
        SearchIndex::EnsureForMainConnection();
        NameOrderIndex::EnsureForMainConnection();
        Vyziva::UdrzovatHlavniSpojeni();
        OpravaPuvoduImportuPriStartu();
    }
    return StartResult::Started;
}
