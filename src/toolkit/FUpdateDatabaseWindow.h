#pragma once
#include "toolkit/ProgressDialog.h"

// The window behind FUpdateDatabase (core/ProgressWindow.h), shown while a delivered
// database takes over the user's data at start-up, before the language texts are loaded: its
// texts are fixed.
class FUpdateDatabaseWindow : public ProgressDialog, public FUpdateDatabase {
    Q_OBJECT
public:
    static FUpdateDatabaseWindow& instance();
    static bool isLoaded();
    static void unload();

private:
    FUpdateDatabaseWindow();
};
