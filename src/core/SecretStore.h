#pragma once
#include <QString>

// Protects secrets stored in the database (the SMTP password) with a random key of the
// current user, kept in the user's configuration folder with mode 0600.
namespace SecretStore {
// The protected form, as text. An empty secret stays empty; an empty result for a secret
// means it could not be protected (the caller must then not store it).
QString protect(const QString& secret);
// The secret back; a value that cannot be unprotected (written in clear by an older version)
// is returned as it stands.
QString unprotect(const QString& stored);
// Where the key lives; tests point it elsewhere.
QString keyPath();
void setKeyPath(const QString& path);
}
