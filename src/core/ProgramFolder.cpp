/*
 * Picks the program's folders by trying three cases in a fixed order: a folder set with
 * SetProgramFolder, the executable's folder when it is writable and holds data.dnk, and last the
 * installed or per-user places. The path functions join their relative part to the folder function
 * of the same kind. Only the two overrides are remembered; past the first case the disk is looked
 * at anew on each call, so the answer changes once data.dnk appears or goes.
 */
#include "core/ProgramFolder.h"
#include "core/SystemError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef MORVELINA_BIN_TO_SHARE
#define MORVELINA_BIN_TO_SHARE "../share/morvelina"
#endif
#ifndef MORVELINA_BIN_TO_LIB
#define MORVELINA_BIN_TO_LIB "../lib/morvelina"
#endif

namespace {
const char kAppFolder[] = "morvelina";

QString& overrideFolder()
{
    static QString folder;
    return folder;
}

QString& executableOverride()
{
    static QString folder;
    return folder;
}

QString clean(const QString& path)
{
    // A relative folder is fixed against the current directory now, so a later change of directory
    // does not move the override.
    return QDir::cleanPath(QDir(path).absolutePath());
}

// applicationDirPath() needs the application object, so a call made before that exists gets the
// current directory unless an override is set.
QString executableFolder()
{
    if (!executableOverride().isEmpty())
        return executableOverride();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString join(const QString& folder, const QString& relative)
{
    // Folds ".." by text alone, without asking the disk: /usr/bin with ../share/morvelina gives
    // /usr/share/morvelina. An empty `relative` gives the folder itself.
    return QDir::cleanPath(folder + QLatin1Char('/') + relative);
}

bool executableFolderIsData()
{
    const QString exe = executableFolder();
    return QFileInfo(exe).isWritable() && QFileInfo(join(exe, QStringLiteral("data.dnk"))).isFile();
}

// An executable's folder that holds the read-only files itself (a staged build run by someone who
// cannot write to it) serves them from there; an install from its share folder.
QString installedResources()
{
    const QString exe = executableFolder();
    const QString share = join(exe, QStringLiteral(MORVELINA_BIN_TO_SHARE));
    // The executable's folder is chosen only when bdf.ctf is there and not in the share folder.
    // With neither, the share path is returned although it may not exist.
    if (QFileInfo(join(share, QStringLiteral("bdf.ctf"))).isFile()
        || !QFileInfo(join(exe, QStringLiteral("bdf.ctf"))).isFile())
        return share;
    return exe;
}

QString installedLibraries()
{
    const QString exe = executableFolder();
    const QString lib = join(exe, QStringLiteral(MORVELINA_BIN_TO_LIB));
    // An existing library folder wins even when it is empty; components.reg beside the executable
    // counts only without one.
    if (QFileInfo(lib).isDir() || !QFileInfo(join(exe, QStringLiteral("components.reg"))).isFile())
        return lib;
    return exe;
}
}

bool PortableMode()
{
    return !overrideFolder().isEmpty() || executableFolderIsData();
}

QString DataFolder()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    if (executableFolderIsData())
        return executableFolder();
    return join(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), QLatin1String(kAppFolder));
}

QString ResourceFolder()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    if (executableFolderIsData())
        return executableFolder();
    return installedResources();
}

QString LibraryFolder()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    if (executableFolderIsData())
        return executableFolder();
    return installedLibraries();
}

QString ConfigFolder()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    if (executableFolderIsData())
        return executableFolder();
    return join(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), QLatin1String(kAppFolder));
}

QString ConfigPath(const QString& relative)
{
    return join(ConfigFolder(), relative);
}

QString DataPath(const QString& relative)
{
    return join(DataFolder(), relative);
}

QString ResourcePath(const QString& relative)
{
    return join(ResourceFolder(), relative);
}

QString LibraryPath(const QString& relative)
{
    return join(LibraryFolder(), relative);
}

QString ProgramFolder()
{
    return DataFolder();
}

QString ProgramPath(const QString& relative)
{
    return DataPath(relative);
}

void SetProgramFolder(const QString& folder)
{
    // Empty must stay empty: clean() would turn it into the current directory and leave portable
    // mode on.
    overrideFolder() = folder.isEmpty() ? QString() : clean(folder);
}

void SetExecutableFolder(const QString& folder)
{
    executableOverride() = folder.isEmpty() ? QString() : clean(folder);
}

QString OldUserConfigFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return join(base, QStringLiteral("Morvelina"));
}
