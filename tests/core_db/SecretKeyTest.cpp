// The key that protects the stored mail password: written whole or not at all, and a damaged
// one replaced with the user told to enter the password again.
#include "support/ProgramFolderFixture.h"
#include "support/SmallDisk.h"

#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/SecretStore.h"
#include "core/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sodium.h>

namespace {
// ifnull gives NULL a text of its own, so a removed password can be told from one stored as an
// empty text.
QString storedPassword()
{
    return VariantText(ProvedeniSQL("SELECT ifnull(ValueN, '<NULL>') FROM Nastaveni WHERE NameN = 'SMTPPassword'"));
}

QStringList workFiles(const QString& folder)
{
    return QDir(folder).entryList({".secret.key*"}, QDir::Files | QDir::Hidden);
}
}

class SecretKey : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        startCore();
    }
};

TEST_F(SecretKey, ADamagedKeyIsReplacedAndThePasswordAskedForAgain)
{
    // The first three contents have a wrong length. The last has the right one, so it shows only
    // when the password fails to decrypt: crypto_secretbox authenticates what it opens.
    const struct {
        const char* name;
        QByteArray content; // what stands in the key file
    } cases[] = {
        {"0 bytes (killed during its first write)", QByteArray()},
        {"too short", QByteArray(10, 'k')},
        {"too long", QByteArray(crypto_secretbox_KEYBYTES + 1, 'k')},
        {"another key", QByteArray(crypto_secretbox_KEYBYTES, 'k')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts without a key file, so saving "prvni" has to make a new one and the
        // key of the round before plays no part.
        QFile::remove(SecretStore::keyPath());
        ASSERT_TRUE(UlozeniHeslaSMTP("prvni"));
        ASSERT_EQ(NacteniHeslaSMTP(), "prvni");
        QFile key(SecretStore::keyPath());
        ASSERT_TRUE(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
        key.write(c.content);
        key.close();
        Dialogs::clear();

        // Said once, the useless password gone, a new key in place.
        EXPECT_EQ(NacteniHeslaSMTP(), "");
        ASSERT_EQ(Dialogs::messages().size(), 1);
        EXPECT_EQ(Dialogs::messages().first().text, TextLokalizace("SE117"));
        EXPECT_EQ(storedPassword(), "<NULL>");
        EXPECT_EQ(SecretStore::keyState(), SecretStore::KeyState::Ok);
        EXPECT_EQ(QFileInfo(SecretStore::keyPath()).size(), crypto_secretbox_KEYBYTES);
        // Qt can report the owner's rights under both the Owner and the User flags, so both are
        // masked out. Any bit left over would mean rights for the group or others, or an
        // executable file.
        EXPECT_EQ(QFile(SecretStore::keyPath()).permissions()
                      & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                  QFile::Permissions());

        // The password entered again is kept for good.
        Dialogs::clear();
        EXPECT_TRUE(UlozeniHeslaSMTP("druhe"));
        EXPECT_EQ(NacteniHeslaSMTP(), "druhe");
        EXPECT_TRUE(Dialogs::messages().isEmpty());
        EXPECT_TRUE(workFiles(QFileInfo(SecretStore::keyPath()).absolutePath()).isEmpty());
    }
}

TEST_F(SecretKey, SavingAPasswordOverADamagedKeyWorks)
{
    // What a kill during the first write of the key left, before any password was stored.
    QDir().mkpath(QFileInfo(SecretStore::keyPath()).absolutePath());
    QFile key(SecretStore::keyPath());
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    key.close();
    ASSERT_EQ(SecretStore::keyState(), SecretStore::KeyState::Damaged);
    // The first password has to replace the damaged key; the second is saved with a sound key
    // already there.
    for (const char* password : {"prvni", "druhe"}) {
        EXPECT_TRUE(UlozeniHeslaSMTP(password));
        EXPECT_EQ(NacteniHeslaSMTP(), password);
    }
    EXPECT_TRUE(Dialogs::messages().isEmpty());
}

class SecretKeyOnAFullDisk : public SmallDiskFixture { };

TEST_F(SecretKeyOnAFullDisk, AKeyThatCannotBeWrittenWholeLeavesTheOldFile)
{
    startCore();
    const QString path = program + "/user-config/secret.key";
    SecretStore::setKeyPath(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile key(path);
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    // Nine bytes are not the length of a key, so protect needs a new key before it can encrypt.
    // The size check below counts on exactly these nine.
    key.write("poskozeny");
    key.close();
    ASSERT_TRUE(disk->fill());

    // With no room for a new key the result is empty, not a text protected by a key that was never
    // kept.
    EXPECT_EQ(SecretStore::protect("heslo"), "");
    EXPECT_FALSE(SecretStore::renewKey());
    EXPECT_EQ(QFileInfo(path).size(), 9); // never a half-written key
    EXPECT_TRUE(workFiles(QFileInfo(path).absolutePath()).isEmpty());

    // Once there is room, the same call succeeds without a restart and a full key takes the place
    // of the nine bytes.
    disk->freeUp();
    const QString stored = SecretStore::protect("heslo");
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_EQ(QFileInfo(path).size(), crypto_secretbox_KEYBYTES);
    EXPECT_EQ(SecretStore::unprotect(stored), "heslo");
}
