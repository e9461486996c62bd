/*
 * Sets up a program folder with its core started and the work folder TmpZip, and gives the
 * exchange tests helpers for files, outside programs and recorded dialog messages. Tests put files
 * in place with WriteAll, let the program work in TmpZip, and compare what ReadAll and the sorted
 * listings return.
 */
#include "ExchangeSupport.h"

#include "core/Dialogs.h"
#include "archives/Packages.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

void ExchangeFixture::SetUp()
{
    ProgramFolderFixture::SetUp();
    startCore();
    QDir().mkpath(path(QStringLiteral("TmpZip")));
    // The program must use the very folder that the tests look into, otherwise their listings
    // would say nothing about its work.
    ASSERT_EQ(CestaTmpZip(), path(QStringLiteral("TmpZip")));
}

QString ExchangeFixture::tmpZip(const QString& name) const
{
    return name.isEmpty() ? path(QStringLiteral("TmpZip")) : path(QStringLiteral("TmpZip/") + name);
}

QStringList ExchangeFixture::tmpZipFiles() const
{
    // Hidden and system entries are included so that an unexpected leftover shows up in a
    // comparison.
    QStringList files = QDir(tmpZip()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    files.sort();
    return files;
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives the same empty result as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed ASSERT leaves this helper but not the calling test, which runs on with the failure
    // recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(data), data.size());
}

int RunProgram(const QString& program, const QStringList& arguments, QByteArray* output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    // Waits at most two minutes for the end. On this early return the output argument is left
    // untouched.
    if (!p.waitForStarted() || !p.waitForFinished(120000))
        return -1;
    if (output)
        *output = p.readAll();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

int Python(const QString& script, const QStringList& arguments)
{
    QByteArray output;
    const int code = RunProgram(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + arguments,
                                &output);
    // ADD_FAILURE is used because the fatal ASSERT macros cannot stand in a function that returns
    // a value.
    if (code != 0)
        ADD_FAILURE() << "python: " << output.toStdString();
    return code;
}

QStringList FilesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

QStringList ShownMessages()
{
    QStringList texts;
    for (const Dialogs::Shown& s : Dialogs::messages())
        texts.append(s.text);
    return texts;
}
