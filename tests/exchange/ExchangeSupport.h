#pragma once
#include "support/ProgramFolderFixture.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// A program folder with its database open and an empty work folder TmpZip.
class ExchangeFixture : public ProgramFolderFixture {
protected:
    void SetUp() override;
    QString tmpZip(const QString& name = QString()) const;
    // The names of the files in TmpZip, sorted.
    QStringList tmpZipFiles() const;
};

QByteArray ReadAll(const QString& path);
void WriteAll(const QString& path, const QByteArray& data);
// Runs a program to its end; its exit code (-1 when it did not run). Output goes to `output`.
int RunProgram(const QString& program, const QStringList& arguments, QByteArray* output = nullptr);
// Runs a Python script (Debian's /usr/bin/python3) with `arguments` as sys.argv[1:].
int Python(const QString& script, const QStringList& arguments = {});
// Every file and link under `folder`, relative, sorted.
QStringList FilesUnder(const QString& folder);
// The user-visible messages shown since the last Dialogs::clear().
QStringList ShownMessages();
