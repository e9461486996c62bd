#pragma once
// The sqlcipher command-line tool, run on a database file the way a user runs it.
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

struct ToolRun {
    int exitCode = -1;
    QString out, err;
};

// Runs the sqlcipher tool on `file`; SQL goes in on standard input so that no key shows in the
// process list.
inline ToolRun Sqlcipher(const QString& file, const QStringList& extraArgs, const QString& input)
{
    ToolRun r;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    EXPECT_FALSE(tool.isEmpty()) << "the sqlcipher tool is missing (scripts/setup installs it)";
    if (tool.isEmpty())
        return r;
    QProcess p;
    p.start(tool, QStringList{QStringLiteral("-batch"), QStringLiteral("-bail"), file} + extraArgs);
    EXPECT_TRUE(p.waitForStarted(10000));
    p.write(input.toUtf8());
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(30000));
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
