// The staged program folder build/Morvelina/ gets a data.dnk whenever it has none (its user
// removed it), and never loses the one it has; tests copy the pristine database beside it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs one of the staging scripts of data/ as the build does; "" when it ran well.
QString RunScript(const char* script, const QStringList& definitions)
{
    QStringList args;
    for (const QString& d : definitions)
        args << QStringLiteral("-D") + d;
    args << QStringLiteral("-P") << QStringLiteral(MORVELINA_SOURCE_DIR "/data/") + QLatin1String(script);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(MORVELINA_CMAKE), args);
    if (!p.waitForFinished(120000))
        return QStringLiteral("did not finish");
    return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAll());
}
}

TEST(Staging, AMissingDatabaseIsMadeAgainAndAPresentOneKept)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString stage = dir.filePath(QStringLiteral("Morvelina"));
    const QString pristine = dir.filePath(QStringLiteral("pristine"));
    const QStringList full = {QStringLiteral("DATA_DIR=" MORVELINA_SOURCE_DIR "/data"), QStringLiteral("STAGE=") + stage,
                              QStringLiteral("PRISTINE=") + pristine,
                              QStringLiteral("MKDB=" MORVELINA_TOOLS_DIR "/morvelina-mkdb")};
    const QStringList everyBuild = {QStringLiteral("STAGE=") + stage, QStringLiteral("PRISTINE=") + pristine};
    ASSERT_EQ(RunScript("stage.cmake", full), QString());
    const QByteArray shipped = Bytes(pristine + QStringLiteral("/data.dnk"));
    ASSERT_FALSE(shipped.isEmpty());
    EXPECT_EQ(Bytes(stage + QStringLiteral("/data.dnk")), shipped);

    struct Case {
        const char* name;
        bool removed;       // the user removed data.dnk; else it holds their recipes
        const char* script; // the step that runs: every build's, or the whole staging
    } cases[] = {
        {"removed, next build", true, "stage-database.cmake"},
        {"removed, data changed", true, "stage.cmake"},
        {"the user's, next build", false, "stage-database.cmake"},
        {"the user's, data changed", false, "stage.cmake"},
    };
    const QByteArray users("the household's recipes");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString live = stage + QStringLiteral("/data.dnk");
        QFile::remove(live);
        if (!c.removed) {
            QFile f(live);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(users);
        }
        const bool whole = QLatin1String(c.script) == QLatin1String("stage.cmake");
        ASSERT_EQ(RunScript(c.script, whole ? full : everyBuild), QString());
        // The pristine copy is made anew by each whole staging and never takes the user's
        // recipes; a missing staged database is a copy of it.
        const QByteArray pristineNow = Bytes(pristine + QStringLiteral("/data.dnk"));
        ASSERT_FALSE(pristineNow.isEmpty());
        EXPECT_NE(pristineNow, users);
        EXPECT_EQ(Bytes(live), c.removed ? pristineNow : users);
        EXPECT_FALSE(QFileInfo::exists(live + QStringLiteral(".part")));
    }
}

// The step above runs on every build of the program (scripts/run), not only when the staged
// files changed: a dry run of the staging target, with everything up to date, still runs it.
TEST(Staging, EveryBuildLooksForTheDatabase)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(MORVELINA_CMAKE),
            {QStringLiteral("--build"), QStringLiteral(MORVELINA_BINARY_DIR), QStringLiteral("--target"),
             QStringLiteral("morvelina_stage"), QStringLiteral("--"), QStringLiteral("-n")});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString out = QString::fromUtf8(p.readAll());
    EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("stage-database.cmake"))) << out.toStdString();
}
