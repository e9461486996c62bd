#pragma once
#include "core/ProgressWindow.h"

// The window shown while a delivered database takes over the user's data at start-up, before
// the language texts are loaded: its texts are fixed.
class FUpdateDatabase : public ProgressWindow {
    Q_OBJECT
public:
    static FUpdateDatabase& instance();
    static bool isLoaded();
    static void unload();

private:
    FUpdateDatabase();
};
