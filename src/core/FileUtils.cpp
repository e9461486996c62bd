#include "core/FileUtils.h"
#include "core/Dialogs.h"
#include "core/Language.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {
QString cancelled()
{
    return QString::fromLatin1(kDialogZrusen);
}

// Where the file-name part of a path begins.
qsizetype nameStart(const QString& path)
{
    return qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
}

bool hasWildcard(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')) || name.contains(QLatin1Char('['));
}

// "Soubor typu (*.txt *.*)": the program's file type text in the form Qt's dialogs read.
QString filterFor(const QString& pattern, const QString& typeName = QString())
{
    QStringList parts = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& p : parts)
        p = p.trimmed();
    const QString name = typeName.isEmpty() ? QStringLiteral("Soubor typu") : typeName;
    return name + QStringLiteral(" (") + parts.join(QLatin1Char(' ')) + QLatin1Char(')');
}

// The answer was nothing but the pattern (or another wildcard): nothing was chosen.
bool nothingChosen(const QString& answer, const QString& pattern)
{
    return answer.isEmpty() || answer == pattern || hasWildcard(answer.mid(nameStart(answer)));
}

// Gives the file name the pattern's extension: a short extension of its own (a "." among
// the last five characters of the name) is replaced, otherwise the extension is appended.
// Only the file-name part is looked at, never a folder of the path.
QString forceExtension(const QString& path, const QString& pattern)
{
    const QString extension = pattern.mid(1).toLower(); // "*.csv" -> ".csv"
    if (!extension.startsWith(QLatin1Char('.')) || extension.size() < 2 || hasWildcard(extension))
        return path;
    const qsizetype start = nameStart(path);
    QString name = path.mid(start);
    if (name.toLower().endsWith(extension))
        return path;
    const QString tail = name.right(5);
    const qsizetype dot = tail.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name = name.left(name.size() - tail.size() + dot + 1) + extension.mid(1);
    else
        name += extension;
    return path.left(start) + name;
}

bool readOnly(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && !(info.permissions() & QFileDevice::WriteOwner);
}

std::function<bool()>& printerProbe()
{
    static std::function<bool()> probe;
    return probe;
}

std::function<bool()>& printerQuery()
{
    static std::function<bool()> query;
    return query;
}
}

QString DialogOtevrit(const QString& title, const QString& pattern, const QString& initialFile, const QString& typeName)
{
    const QString answer = Dialogs::openFile(title, filterFor(pattern, typeName), initialFile);
    if (nothingChosen(answer, pattern))
        return cancelled();
    return answer;
}

QString DialogUlozit(const QString& title, const QString& pattern, const QString& initialFile, NahrazeniSouboru nahrazeni)
{
    for (;;) {
        const QString answer = Dialogs::saveFile(title, filterFor(pattern), initialFile);
        if (nothingChosen(answer, pattern))
            return cancelled();
        const QString path = forceExtension(answer, pattern);
        if (!QFileInfo::exists(path))
            return path;

        const QString file = TextLokalizace(QStringLiteral("11329")) + QStringLiteral(" '") + path + QStringLiteral("' ");
        const int choice = Dialogs::message(file + TextLokalizace(QStringLiteral("11330")).toLower() + QStringLiteral(".\n")
                                                + TextLokalizace(QStringLiteral("11331")) + QLatin1Char('?'),
                                            Msg::YesNo | Msg::Exclamation | Msg::DefaultButton2, title);
        if (choice != Msg::Yes)
            continue; // choose again

        int error = 0;
        if (readOnly(path))
            error = EACCES; // a read-only file is not replaced behind the user's back
        else if (nahrazeni == NahrazeniSouboru::PriZapisu)
            return path;
        else if (::unlink(QFile::encodeName(path).constData()) != 0)
            error = errno;
        if (error == 0)
            return path;
        if (error == EACCES || error == EPERM || error == EROFS) {
            Dialogs::message(file + TextLokalizace(QStringLiteral("11333")).toLower() + QStringLiteral("!\n")
                                 + TextLokalizace(QStringLiteral("11334")) + QLatin1Char('.'),
                             Msg::Critical, title);
        } else {
            Dialogs::message(QStringLiteral("Došlo k chybě: ") + QString::fromLocal8Bit(std::strerror(error))
                                 + QStringLiteral(" (") + QString::number(error) + QLatin1Char(')'),
                             Msg::Critical, QStringLiteral("Chyba programu"));
        }
        return cancelled();
    }
}

bool ExistujeSoubor(const QString& path)
{
    if (path.isEmpty())
        return false;
    const qsizetype start = nameStart(path);
    const QString name = path.mid(start);
    if (name.isEmpty())
        return false;
    if (hasWildcard(name)) {
        const QString folder = start > 0 ? path.left(start) : QStringLiteral(".");
        return !QDir(folder).entryList({name}, QDir::Files).isEmpty();
    }
    const QFileInfo info(path);
    return info.isFile() && !info.isHidden();
}

bool ExistujeTiskarna()
{
    if (const auto& probe = printerProbe())
        return probe();
    return printerQuery() && printerQuery()();
}

void RegistraceDotazuTiskarny(std::function<bool()> query)
{
    printerQuery() = std::move(query);
}

void NastaveniTestuTiskarny(std::function<bool()> probe)
{
    printerProbe() = std::move(probe);
}

bool VytvoreniSlozky(const QString& path)
{
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).isDir())
        return true;
    QDir().mkpath(path); // parents first, outermost first
    return QFileInfo(path).isDir();
}
