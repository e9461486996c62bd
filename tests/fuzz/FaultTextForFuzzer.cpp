// The RTF fuzzer links the file writer without the language texts and the database: the reason
// of a failed write is the system's own text there.
#include "core/FaultText.h"

#include <QFileInfo>
#include <cstring>

QString DuvodChybySouboru(int code, const QString&)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

QString NelzeZapsat(const QString& path, int code)
{
    return QFileInfo(path).fileName() + QStringLiteral(": ") + DuvodChybySouboru(code, QString());
}
