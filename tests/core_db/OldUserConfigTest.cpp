// The key of stored secrets and registry.ini, which earlier versions kept in ~/.config/Morvelina/,
// come into the configuration folder on the first start: moved by an installed program, copied
// by a portable one, and never lost, whatever point a killed start stopped at.
#include "support/ScopedEnvironment.h"

#include "core/Database.h"
#include "core/DatabaseOpening.h"
#include "core/Dialogs.h"
#include "core/DataFolderSetup.h"
#include "core/ProgramFolder.h"
#include "core/SecretStore.h"
#include "core/Settings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/stat.h>

namespace {
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& bytes, QFile::Permissions permissions)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    QFile::setPermissions(path, permissions);
}

unsigned modeOf(const QString& path)
{
    struct stat info { };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777u : 0u;
}

QStringList filesUnder(const QString& root)
{
    QStringList all;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        all << QDir(root).relativeFilePath(it.next());
    all.sort();
    return all;
}

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
const QByteArray kRegistry = "[HKEY_CURRENT_USER]\nk=1\n";
}

class OldUserConfig : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        SecretStore::setKeyPath(QString());
        Dialogs::clear();
        // A key as the earlier version wrote it.
        m_key = QByteArray(crypto_secretbox_KEYBYTES, '\0');
        randombytes_buf(m_key.data(), static_cast<size_t>(m_key.size()));
        put(old("secret.key"), m_key, kOwnerOnly);
        put(old("registry.ini"), kRegistry, kOwnerOnly | QFile::ReadGroup | QFile::ReadOther);
    }
    void TearDown() override
    {
        UzavreniDatabaze();
        SetProgramFolder(QString());
        SetExecutableFolder(QString());
        Dialogs::clear();
    }

    // As an installed program: its executable in a folder without a database.
    void installed()
    {
        QDir().mkpath(path("usr/bin"));
        SetProgramFolder(QString());
        SetExecutableFolder(path("usr/bin"));
        ASSERT_FALSE(PortableMode());
        ASSERT_EQ(ConfigFolder(), path("home/.config/morvelina"));
    }
    QString path(const QString& relative) const { return m_root.path() + QLatin1Char('/') + relative; }
    QString old(const QString& name) const { return path("home/.config/Morvelina/") + name; }

    QTemporaryDir m_root;
    Environment m_home{"HOME", path("home").toUtf8()};
    Environment m_config{"XDG_CONFIG_HOME", path("home/.config").toUtf8()};
    Environment m_data{"XDG_DATA_HOME", path("home/.local/share").toUtf8()};
    QByteArray m_key;
};

TEST_F(OldUserConfig, AnInstalledProgramMovesTheFilesWhereverAKilledStartStopped)
{
    const QByteArray own(crypto_secretbox_KEYBYTES, 'o');
    const struct {
        const char* name;
        QByteArray present; // the configuration folder's key before the start, null for none
        bool workFile;      // a killed copy's work file beside it
        bool oldGoes;
    } cases[] = {
        {"first start", QByteArray(), false, true},
        {"killed while copying", QByteArray(), true, true},
        {"killed after the copy, before the old files went", m_key, false, true},
        {"a key of its own already there", own, false, false},
    };
    installed();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(path("home/.config/morvelina")).removeRecursively();
        put(old("secret.key"), m_key, kOwnerOnly);
        put(old("registry.ini"), kRegistry, kOwnerOnly | QFile::ReadGroup | QFile::ReadOther);
        if (!c.present.isNull())
            put(ConfigPath("secret.key"), c.present, kOwnerOnly);
        if (c.workFile)
            put(ConfigPath("secret.key.morvelina-Ab12Cd~"), m_key.left(5), kOwnerOnly);

        QString why;
        ASSERT_TRUE(PripravaDatoveSlozky(&why)) << why.toStdString();
        EXPECT_EQ(SecretStore::keyPath(), ConfigPath("secret.key"));
        EXPECT_EQ(bytesOf(ConfigPath("secret.key")), c.present.isNull() ? m_key : c.present);
        EXPECT_EQ(modeOf(ConfigPath("secret.key")), 0600u);
        EXPECT_EQ(bytesOf(ConfigPath("registry.ini")), kRegistry);
        EXPECT_EQ(filesUnder(ConfigFolder()), QStringList({"registry.ini", "secret.key"}));
        // The old key goes only where the new folder holds the same one.
        EXPECT_EQ(QFileInfo::exists(old("secret.key")), !c.oldGoes);
        EXPECT_FALSE(QFileInfo::exists(old("registry.ini")));
        EXPECT_EQ(QFileInfo::exists(old("")), !c.oldGoes);
        if (!c.oldGoes) {
            EXPECT_EQ(bytesOf(old("secret.key")), m_key);
        }

        // A second start has nothing left to do.
        ASSERT_TRUE(PripravaDatoveSlozky(&why)) << why.toStdString();
        EXPECT_EQ(bytesOf(ConfigPath("secret.key")), c.present.isNull() ? m_key : c.present);
    }
}

TEST_F(OldUserConfig, TheMovedKeyStillOpensThePasswordStoredInTheDatabase)
{
    installed();
    ASSERT_TRUE(QDir().mkpath(DataFolder()));
    ASSERT_TRUE(QFile::copy(QStringLiteral(MORVELINA_PRISTINE_DIR "/data.dnk"), DataPath("data.dnk")));
    QFile::setPermissions(DataPath("data.dnk"), kOwnerOnly);
    OtevreniDatabaze();
    ASSERT_FALSE(ChybaDatabaze());
    // Stored by the earlier version, under its key in the old folder.
    SecretStore::setKeyPath(old("secret.key"));
    ASSERT_TRUE(UlozeniHeslaSMTP(QStringLiteral("tajné heslo")));
    SecretStore::setKeyPath(QString());
    ASSERT_EQ(bytesOf(old("secret.key")), m_key);

    QString why;
    ASSERT_TRUE(PripravaDatoveSlozky(&why)) << why.toStdString();
    EXPECT_FALSE(QFileInfo::exists(old("secret.key")));
    EXPECT_EQ(NacteniHeslaSMTP(), QStringLiteral("tajné heslo"));
    EXPECT_TRUE(Dialogs::messages().isEmpty());
}

TEST_F(OldUserConfig, APortableFolderTakesACopyAndKeepsEverythingInItself)
{
    const QStringList home = filesUnder(path("home"));
    SetProgramFolder(path("stick"));
    ASSERT_TRUE(PortableMode());
    QString why;
    ASSERT_TRUE(PripravaDatoveSlozky(&why)) << why.toStdString();
    EXPECT_EQ(SecretStore::keyPath(), path("stick/secret.key"));
    EXPECT_EQ(ConfigPath("registry.ini"), path("stick/registry.ini"));
    EXPECT_EQ(bytesOf(path("stick/secret.key")), m_key);
    EXPECT_EQ(modeOf(path("stick/secret.key")), 0600u);
    EXPECT_EQ(bytesOf(path("stick/registry.ini")), kRegistry);
    // The user's own folder may still serve an installed program: it stays as it was.
    EXPECT_EQ(bytesOf(old("secret.key")), m_key);

    // A secret protected now uses the stick's key; nothing is written outside it.
    QFile::remove(path("stick/secret.key"));
    EXPECT_FALSE(SecretStore::protect(QStringLiteral("heslo")).isEmpty());
    EXPECT_TRUE(QFileInfo(path("stick/secret.key")).isFile());
    EXPECT_EQ(filesUnder(path("home")), home);
}
