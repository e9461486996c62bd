#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QComboBox;
class QToolBar;
class QWidget;
class RichDocument;

// The format toolbar of the print queue window and of the layout editor: the font box, the
// size box and buttons made from one table (key, tooltip key, picture, two-state). The window
// connects each button's key to its own command.
class FormatToolbar : public QObject {
    Q_OBJECT
public:
    // `keys`: the buttons in order, "|" for a separator.
    FormatToolbar(QWidget* window, const QStringList& keys);

    QToolBar* toolbar() const { return m_toolbar; }
    QComboBox* font() const { return m_font; }
    QComboBox* size() const { return m_size; }
    QAction* action(const QString& key) const { return m_actions.value(key); }

    // The boxes' lists: the screen's fonts (sorted), and the sizes 8 to 72.
    void NaplnitPisma();
    void NaplnitVelikostiPisma();
    // Shows the format of the selection: bold, italic and underline pressed exactly when the
    // whole selection has them, one alignment button for the paragraphs' alignment, the boxes
    // the font and size when the selection has a single one.
    void zobrazitFormat(const RichDocument& document);
    // Presses the alignment button of `alignment` (0 left, 1 right, 2 centred) alone.
    void stisknoutZarovnani(int alignment);

signals:
    // A button was clicked (two-state ones are already flipped).
    void clicked(const QString& key);
    // A font or a size was chosen from the box's list.
    void fontChosen(const QString& family);
    void sizeChosen(const QString& text);

private:
    QToolBar* m_toolbar;
    QComboBox* m_font;
    QComboBox* m_size;
    QHash<QString, QAction*> m_actions;
};
