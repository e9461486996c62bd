#pragma once
#include <QByteArray>
#include <QString>

// Replacing files without ever leaving a half-written one in place: the new content goes to a
// temporary file in the target's folder, is flushed, and only then renamed over the target.
namespace SafeFile {
// Copies `source` over `target`. On failure `target` is as it was and `error` says why.
bool copy(const QString& source, const QString& target, QString* error);
// Writes `data` to `target` in the same way.
bool write(const QString& target, const QByteArray& data, QString* error);
// Moves `source` to `target` (rename, or copy and remove across file systems); the target
// is replaced only once the new one is complete.
bool move(const QString& source, const QString& target, QString* error);
}
