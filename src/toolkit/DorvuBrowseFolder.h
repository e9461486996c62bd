#pragma once
#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;

// The folder-browse control: the chosen folder's path in a box that cannot be typed into, and a
// button beside it that lets the user pick a folder (through the Dialogs service). Caption is the
// title of the folder dialog (the localiser sets it from the control's tag).
class DorvuBrowseFolder : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QString folder READ folder WRITE setFolder NOTIFY folderChanged USER true)
public:
    explicit DorvuBrowseFolder(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    QString folder() const;
    void setFolder(const QString& path);
    // Asks for a folder, starting at the one chosen now; a cancel keeps it.
    void browse();

    QLineEdit* pathBox() const { return m_path; }
    QToolButton* browseButton() const { return m_button; }

signals:
    void folderChanged(const QString& path);

private:
    QString m_caption;
    QLineEdit* m_path = nullptr;
    QToolButton* m_button = nullptr;
};
