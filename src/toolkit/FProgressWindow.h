#pragma once
#include "toolkit/ProgressDialog.h"

class QIcon;

// The window behind FProgress (core/ProgressWindow.h): the logic drives it through that
// interface; the main window and tests reach the widget here.
class FProgressWindow : public ProgressDialog, public FProgress {
    Q_OBJECT
public:
    // The window, made on first use; it stays, hidden, until unload().
    static FProgressWindow& instance();
    static bool isLoaded();
    // Destroys the window; the main window does this when it closes.
    static void unload();

    using ProgressDialog::setPicture;
    // The picture of a key of the menu picture list ("Zaloha", "Vymazani", "Export", ...).
    void setPicture(const QString& key) override;
    QString pictureKey() const override { return m_pictureKey; }

    // Shows nothing while the program is closing.
    void showModeless(QWidget* owner = nullptr) override;

private:
    FProgressWindow();
    QString m_pictureKey;
};

// The icon shown for a picture key of the menu picture list, from the desktop's icon theme.
QIcon IkonaProgresu(const QString& key);
