#pragma once
#include "support/ProgramFolderFixture.h"
#include "support/Seed.h"

#include "core/Dialogs.h"
#include "core/WindowRegistry.h"
#include "mainwindow/FMain.h"

#include <QSet>

// A real main window on the offscreen platform over a database with known recipes.
class MainWindowFixture : public ProgramFolderFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // Opens the main window (again), as start-up does.
    void openWindow();
    // Recipe IDs listed in the grid, in grid order.
    QStringList listedIds() const;
    QSet<QString> listedSet() const;
    FMain* w = nullptr;
};
