#pragma once
#include <QString>
#include <QTemporaryDir>
#include "support/QtPrinters.h"
#include <gtest/gtest.h>

// A temporary program folder holding a copy of the staged program files (language files, help)
// and of the pristine database: every test works on real files and leaves nothing behind.
class ProgramFolderFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the database and loads texts, categories and settings as start-up does.
    void startCore();
    QString path(const QString& relative) const;

    QTemporaryDir m_dir;
};

// Copies the staged program files into `folder` (without the executable, the libraries and what a
// run of the staged program made there), with the database as the build made it.
void CopyStagedProgram(const QString& folder);
// Runs an SQL statement on the live database and fails the test when it fails.
void ExecOrFail(const QString& sql);
