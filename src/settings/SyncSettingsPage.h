#pragma once
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QuorixButton;

// The settings page "Synchronizace": on or off, a WebDAV address with the user and app password
// or a local folder, this machine's name, how often; a button that tries the connection and
// says in Czech what is wrong. It loads and stores its own settings.
class SyncSettingsPage : public QWidget {
public:
    explicit SyncSettingsPage(QWidget* parent = nullptr);
    void load();
    // False when the password could not be protected (a message says so).
    bool save();
    // Tries the connection with what the page shows; the result shows on the page.
    void tryConnection();

private:
    void rules();

    QCheckBox* m_on = nullptr;
    QRadioButton* m_webdav = nullptr;
    QRadioButton* m_folderMode = nullptr;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_folder = nullptr;
    QuorixButton* m_choose = nullptr;
    QLineEdit* m_device = nullptr;
    QSpinBox* m_interval = nullptr;
    QuorixButton* m_try = nullptr;
    QLabel* m_result = nullptr;
};
