#pragma once
#include "core/ProgressWindow.h"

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
class FProgress : public ProgressWindow {
    Q_OBJECT
public:
    // The window, made on first use; it stays, hidden, until unload().
    static FProgress& instance();
    static bool isLoaded();
    // Destroys the window; the main window does this when it closes.
    static void unload();

    using ProgressWindow::setPicture;
    // The picture of a key of the menu picture list ("Zaloha", "Vymazani", "Export", ...).
    void setPicture(const QString& key);
    QString pictureKey() const { return m_pictureKey; }

    // Shows nothing while the program is closing.
    void showModeless(QWidget* owner = nullptr);

private:
    FProgress();
    QString m_pictureKey;
};

// The icon shown for a picture key of the menu picture list, from the desktop's icon theme.
QIcon IkonaProgresu(const QString& key);

// Hides the progress window however an operation that showed it ends.
struct FProgressGuard {
    bool shown = false;
    ~FProgressGuard()
    {
        if (shown && FProgress::isLoaded())
            FProgress::instance().hideProgress();
    }
};
