#pragma once
#include "SettingsSnapshot.h"
#include "support/ProgramFolderFixture.h"

#include <QApplication>
#include <QStringList>
#include <QTest>

class FSetings;

// The settings dialog and the tools over a real database, their windows registered as the
// program registers them.
class SettingsWindowFixture : public ProgramFolderFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the dialog without a modal loop (its activation runs), so that the test can drive it.
    FSetings* showSettings();
    template <typename T>
    T* child(QWidget* window, const char* name)
    {
        T* c = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // The stored value of a setting ("<NULL>" for NULL).
    static QString stored(const QString& key);
    // Every row of the three tables the dialog writes.
    static QStringList snapshot() { return SettingsTablesSnapshot(); }
    // Makes the window active, so that focus moves as it would on screen.
    static void activate(QWidget* window);
};
