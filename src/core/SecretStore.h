#pragma once
#include <QString>

// Protects secrets stored in the database (the SMTP password) with a random key of the
// current user, kept in the configuration folder (ConfigPath) with mode 0600. The key file is
// written whole beside its place, synced and renamed into it, never in place.
namespace SecretStore {
enum class KeyState {
    Ok,
    Missing,
    Damaged, // unreadable, or not a key (a kill during a write of an earlier version left 0 bytes)
};
// The protected form, as text. An empty secret stays empty; an empty result for a secret
// means it could not be protected (the caller must then not store it). A missing or damaged
// key is replaced by a new one first.
QString protect(const QString& secret);
// The secret back. A value written in clear by an older version is returned as it stands; a
// protected value that cannot be opened (its key missing, damaged or another one) gives ""
// with `lost` set: the secret must be asked for again.
QString unprotect(const QString& stored, bool* lost = nullptr);
// Whether a stored value is in the protected form (not one stored in clear).
bool isProtected(const QString& stored);
KeyState keyState();
// Puts a new key in place of the old one (every secret protected before is lost).
bool renewKey();
// Where the key lives; tests point it elsewhere.
QString keyPath();
void setKeyPath(const QString& path);
}
