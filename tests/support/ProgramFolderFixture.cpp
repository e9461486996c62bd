#include "support/ProgramFolderFixture.h"

#include "core/Categories.h"
#include "core/Database.h"
#include "core/DatabaseOpening.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/ProgramFolder.h"
#include "core/SecretStore.h"
#include "core/Settings.h"
#include "core/Startup.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {
// What running the staged program adds or changes there: the user's collection and its files,
// never what a test starts from.
bool HouseholdFile(const QString& rel)
{
    const QString top = rel.section(QLatin1Char('/'), 0, 0);
    if (rel.contains(QLatin1Char('/')))
        return top == QLatin1String("Pictures") || top == QLatin1String("Data") || top.startsWith(QLatin1String("Tmp"));
    return top.contains(QLatin1String(".dnk")) || top == QLatin1String("morvelina.conf");
}
}

void CopyStagedProgram(const QString& folder)
{
    const QString stage = QStringLiteral(MORVELINA_STAGE_DIR);
    QDirIterator it(stage, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString rel = QDir(stage).relativeFilePath(file);
        const QFileInfo info(file);
        if (info.isExecutable() && !rel.contains(QLatin1Char('/')))
            continue;
        if (rel.endsWith(QLatin1String(".so")) || HouseholdFile(rel))
            continue;
        const QString target = folder + QLatin1Char('/') + rel;
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(file, target);
    }
    // The database as the build made it, whatever a run of the staged program did to its own.
    const QString database = folder + QStringLiteral("/data.dnk");
    QFile::copy(QStringLiteral(MORVELINA_PRISTINE_DIR "/data.dnk"), database);
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
}

void ProgramFolderFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    CopyStagedProgram(m_dir.path());
    SetProgramFolder(m_dir.path());
    SecretStore::setKeyPath(m_dir.path() + QStringLiteral("/user-config/secret.key"));
    Dialogs::clear();
    UkonceniProgramu() = false;
}

void ProgramFolderFixture::TearDown()
{
    UzavreniZalohyDatabaze();
    UzavreniDatabaze();
    ZapomenutiLokalizace();
    Dialogs::clear();
    SetProgramFolder(QString());
}

void ProgramFolderFixture::startCore()
{
    OtevreniDatabaze();
    ASSERT_FALSE(ChybaDatabaze());
    Konfigurace(0) = VariantText(ProvedeniSQL(QStringLiteral("SELECT ValueN FROM Nastaveni WHERE NameN = 'Langue'")));
    NacteniLokalizace();
    NacteniKategorii();
    NacteniKonfigurace();
    ASSERT_TRUE(Dialogs::messages().isEmpty()) << Dialogs::messages().first().text.toStdString();
}

QString ProgramFolderFixture::path(const QString& relative) const
{
    return m_dir.path() + QLatin1Char('/') + relative;
}

void ExecOrFail(const QString& sql)
{
    const QVariant r = ProvedeniSQL(sql);
    ASSERT_TRUE(r.typeId() == QMetaType::Bool && r.toBool()) << sql.toStdString() << " -> " << r.toString().toStdString();
}
