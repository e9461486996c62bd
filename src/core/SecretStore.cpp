/*
 * Encrypts short texts with libsodium's secretbox and turns them into prefixed Base64 text that
 * fits a database column. The key is not cached: protect, unprotect and keyState read it again
 * from the file that keyPath names. protect puts a new key in place when none can be read, while
 * unprotect never does and only reports the loss, so the decision to renew stays with its caller.
 * The one shared setting is the path override, which has to be set before the first call that
 * should use it.
 */
#include "core/SecretStore.h"
#include "core/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SecretStore {

namespace {
const QString kPrefix = QStringLiteral("MVS1:");

QString& keyOverride()
{
    static QString p;
    return p;
}

bool initSodium()
{
    // sodium_init gives 0 on the first success, 1 when it is already initialised and -1 on
    // failure, so both good results pass. The static keeps the answer for the whole run: a failure
    // is not tried again.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

// Writes a new key in place of whatever is at `path`: a complete file beside it, synced,
// then renamed over it, so that a kill leaves either the old file or the whole new one.
bool writeKey(const QString& path, const unsigned char key[crypto_secretbox_KEYBYTES])
{
    const QFileInfo info(path);
    QDir().mkpath(info.absolutePath());
    // The temporary file sits in the key's own folder because rename replaces a file atomically
    // only within one file system. mkstemp fills in the six X in place, hence the writable array:
    // secret.key gives ".secret.key.XXXXXX".
    QByteArray temp = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, 0600) == 0;
    size_t done = 0;
    // write may take fewer bytes than asked, so `done` marks where to go on. An interrupted call
    // is repeated; a result of 0 ends the loop as a failure.
    while (ok && done < crypto_secretbox_KEYBYTES) {
        const ssize_t n = ::write(fd, key + done, crypto_secretbox_KEYBYTES - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    // close stands first in the expression so that the descriptor is released even after an
    // earlier step failed.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.constData(), QFile::encodeName(path).constData()) == 0;
    if (!ok) {
        ::unlink(temp.constData());
        return false;
    }
    // The rename itself reaches the disk with its folder.
    const int dir = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new key is already in place here, so a folder that cannot be opened does not turn the
    // result into a failure.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// Reads the user's key.
KeyState readKey(unsigned char key[crypto_secretbox_KEYBYTES])
{
    QFile f(keyPath());
    if (!f.exists())
        return KeyState::Missing;
    if (!f.open(QIODevice::ReadOnly))
        return KeyState::Damaged;
    // One byte more than a key is asked for, so that a file that is too long shows: with a key of
    // 32 bytes it gives 33 and is refused, as a shorter one is.
    const QByteArray k = f.read(crypto_secretbox_KEYBYTES + 1);
    if (k.size() != crypto_secretbox_KEYBYTES)
        return KeyState::Damaged;
    memcpy(key, k.constData(), crypto_secretbox_KEYBYTES);
    return KeyState::Ok;
}

// Makes a new key and stores it in place of a missing or damaged one.
bool makeKey(unsigned char key[crypto_secretbox_KEYBYTES])
{
    // The buffer holds a key even when the file cannot be written, so callers wipe it in both
    // cases.
    randombytes_buf(key, crypto_secretbox_KEYBYTES);
    return writeKey(keyPath(), key);
}
}

bool isProtected(const QString& stored)
{
    return stored.startsWith(kPrefix);
}

KeyState keyState()
{
    unsigned char key[crypto_secretbox_KEYBYTES];
    const KeyState state = readKey(key);
    sodium_memzero(key, sizeof key);
    return state;
}

bool renewKey()
{
    if (!initSodium())
        return false;
    unsigned char key[crypto_secretbox_KEYBYTES];
    const bool ok = makeKey(key);
    sodium_memzero(key, sizeof key);
    return ok;
}

QString keyPath()
{
    if (!keyOverride().isEmpty())
        return keyOverride();
    return ConfigPath(QStringLiteral("secret.key"));
}

void setKeyPath(const QString& path)
{
    keyOverride() = path;
}

QString protect(const QString& secret)
{
    if (secret.isEmpty() || !initSodium())
        return QString();
    unsigned char key[crypto_secretbox_KEYBYTES];
    // A damaged key protects nothing any more: the secret in hand goes under a new one.
    if (readKey(key) != KeyState::Ok && !makeKey(key)) {
        sodium_memzero(key, sizeof key);
        return QString();
    }
    const QByteArray plain = secret.toUtf8();
    // Layout: nonce (24 bytes), authentication tag (16), then as many bytes as the text has in
    // UTF-8. A secret of 5 bytes gives 45, which is 60 characters of Base64 and 65 with the
    // prefix.
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    // A nonce must not repeat under one key. A fresh random one on each call also means that the
    // same secret never gives the same text twice in practice, so stored forms cannot be compared.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.constData()),
                          static_cast<unsigned long long>(plain.size()), nonce, key);
    sodium_memzero(key, sizeof key);
    return kPrefix + QString::fromLatin1(box.toBase64());
}

QString unprotect(const QString& stored, bool* lost)
{
    if (lost)
        *lost = false;
    if (!stored.startsWith(kPrefix) || !initSodium())
        return stored;
    const auto unreadable = [lost] {
        if (lost)
            *lost = true;
        return QString();
    };
    const QByteArray box = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1());
    // Below 40 bytes the lengths computed further down would be negative. Exactly 40 is a valid
    // box around an empty text.
    if (box.size() < static_cast<int>(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return unreadable();
    unsigned char key[crypto_secretbox_KEYBYTES];
    if (readKey(key) != KeyState::Ok)
        return unreadable();
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
    const int cipherLen = box.size() - static_cast<int>(crypto_secretbox_NONCEBYTES);
    QByteArray plain(cipherLen - static_cast<int>(crypto_secretbox_MACBYTES), '\0');
    // The tag is checked before anything is decrypted: another key or a single changed byte gives
    // a non-zero result, and `plain` is then not used.
    const int rc = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                              nonce + crypto_secretbox_NONCEBYTES,
                                              static_cast<unsigned long long>(cipherLen), nonce, key);
    sodium_memzero(key, sizeof key);
    if (rc != 0)
        return unreadable();
    return QString::fromUtf8(plain);
}

}
