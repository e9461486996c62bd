#include "core/SecretStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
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
    static const bool ok = sodium_init() >= 0;
    return ok;
}

// Reads the user's key, making one the first time it is needed.
bool loadKey(unsigned char key[crypto_secretbox_KEYBYTES], bool create)
{
    const QString path = keyPath();
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray k = f.read(crypto_secretbox_KEYBYTES + 1);
        if (k.size() == crypto_secretbox_KEYBYTES) {
            memcpy(key, k.constData(), crypto_secretbox_KEYBYTES);
            return true;
        }
        return false;
    }
    if (!create)
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    randombytes_buf(key, crypto_secretbox_KEYBYTES);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return false;
    const ssize_t n = ::write(fd, key, crypto_secretbox_KEYBYTES);
    const bool ok = n == static_cast<ssize_t>(crypto_secretbox_KEYBYTES) && ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}
}

QString keyPath()
{
    if (!keyOverride().isEmpty())
        return keyOverride();
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Morvelina/secret.key");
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
    if (!loadKey(key, true))
        return QString();
    const QByteArray plain = secret.toUtf8();
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.constData()),
                          static_cast<unsigned long long>(plain.size()), nonce, key);
    sodium_memzero(key, sizeof key);
    return kPrefix + QString::fromLatin1(box.toBase64());
}

QString unprotect(const QString& stored)
{
    if (!stored.startsWith(kPrefix) || !initSodium())
        return stored;
    const QByteArray box = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1());
    if (box.size() < static_cast<int>(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return stored;
    unsigned char key[crypto_secretbox_KEYBYTES];
    if (!loadKey(key, false))
        return stored;
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
    const int cipherLen = box.size() - static_cast<int>(crypto_secretbox_NONCEBYTES);
    QByteArray plain(cipherLen - static_cast<int>(crypto_secretbox_MACBYTES), '\0');
    const int rc = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                              nonce + crypto_secretbox_NONCEBYTES,
                                              static_cast<unsigned long long>(cipherLen), nonce, key);
    sodium_memzero(key, sizeof key);
    if (rc != 0)
        return stored;
    return QString::fromUtf8(plain);
}

}
