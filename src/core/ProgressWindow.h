#pragma once
#include <QString>

class QWidget;

// The progress windows as the logic drives them. The windows themselves are widgets of the
// toolkit (toolkit/FProgressWindow.h, toolkit/FUpdateDatabaseWindow.h), which plugs them in at
// start-up with SetProgressWindows(); without them nothing can be shown.

// What every progress window does: an icon, one line of text and a bar.
class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    // False where no window can be made (no windows plugged in, or no QApplication).
    static bool canShow();

    virtual void setCaption(const QString& caption) = 0;
    virtual void setInfo(const QString& text) = 0;
    virtual QString info() const = 0;
    virtual void setMaximum(int maximum) = 0;
    virtual int maximum() const = 0;
    virtual void setMinimumValue(int minimum) = 0;
    // Moves the bar; the change shows at once, although the caller does not return to the event loop.
    virtual void setValue(int value) = 0;
    virtual int value() const = 0;
    // Shows the window modeless, centred, over `owner` (or without one) and paints it.
    virtual void showModeless(QWidget* owner = nullptr) = 0;
    virtual void hideProgress() = 0;
};

// The one progress window of the long operations (deleting picked recipes, backup, restore,
// exports). Each user fills it, shows it, moves the bar and hides it again, also after a failure:
//
//   FProgress& p = FProgress::instance();
//   p.setMaximum(count);
//   p.setCaption(title);
//   p.setInfo(title + " ...");
//   p.setPicture("Vymazani");           // key of the main window's picture list
//   p.showModeless(mainWindow);          // or nullptr for no owner
//   for (...) { p.setValue(step); ... }  // 1-based step numbers
//   p.hideProgress();
class FProgress : public virtual ProgressWindow {
public:
    // The window, made on first use; it stays, hidden, until unload().
    static FProgress& instance();
    static bool isLoaded();
    // Destroys the window; the main window does this when it closes.
    static void unload();

    // The picture of a key of the menu picture list ("Zaloha", "Vymazani", "Export", ...).
    virtual void setPicture(const QString& key) = 0;
    virtual QString pictureKey() const = 0;
};

// The window shown while a delivered database takes over the user's data at start-up, before
// the language texts are loaded: its texts are fixed.
class FUpdateDatabase : public virtual ProgressWindow {
public:
    static FUpdateDatabase& instance();
    static bool isLoaded();
    static void unload();
};

// Hides the progress window however an operation that showed it ends.
struct FProgressGuard {
    bool shown = false;
    ~FProgressGuard()
    {
        if (shown && FProgress::isLoaded())
            FProgress::instance().hideProgress();
    }
};

// The same for the start-up's database window, its bar back at zero.
struct FUpdateDatabaseGuard {
    bool shown = false;
    ~FUpdateDatabaseGuard()
    {
        if (shown && FUpdateDatabase::isLoaded()) {
            FUpdateDatabase::instance().setValue(0);
            FUpdateDatabase::instance().hideProgress();
        }
    }
};

// Where the windows come from: the toolkit implements it and plugs it in at start-up.
class ProgressWindowProvider {
public:
    virtual ~ProgressWindowProvider() = default;
    virtual bool canShow() const = 0;
    // The window; made first when `create` is set, otherwise nullptr while there is none.
    virtual FProgress* progress(bool create) = 0;
    virtual FUpdateDatabase* updateDatabase(bool create) = 0;
    virtual void unloadProgress() = 0;
    virtual void unloadUpdateDatabase() = 0;
};
void SetProgressWindows(ProgressWindowProvider* provider);
