#pragma once
#include <QColor>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QString>

class QLabel;
class QuorixButton;
class QWidget;

// Small pieces the recipe window's parts share: its labels and buttons, the rule codes of its
// fields, its own pictures, and the multi-line box with a length limit.

// A label with its text key in the Tag (the localiser puts the text in place).
QLabel* popisek(QWidget* parent, const char* name, const char* key, const QString& design);
// A bordered small-picture button with its tag.
QuorixButton* tlacitko(QWidget* parent, const char* name, const char* tag, const QString& design, const char* picture);
// Field colours: edit mode, view mode.
inline const QColor kEditBack(0xF3, 0xF3, 0xF3);
inline const QColor kViewBack(0xFF, 0xFF, 0xFF);

// Rule and format codes of a field, as the check (Validace) reads them.
void kody(QWidget* control, const char* key, const char* rule, const char* format);
// Colours a field's back: `colour` invalid leaves option and check boxes without a back of their
// own. In view mode the locked fields read like printed text, not greyed.
void obarvit(QWidget* control, const QColor& colour, bool viewMode);

// The window's own pictures: a rating star, the favourite heart and the yes / no marks.
QPixmap hvezda(bool full, int size = 20);
QPixmap srdce(bool on, int size = 20);
QPixmap anoNe(bool yes, int size = 18);

// Texts in the window use LF; stored texts use CR LF.
QString naUlozeni(const QString& text);
QString naZobrazeni(const QString& text);

// A multi-line box whose typed and pasted input stops at a maximum length (a line break counts
// as CR LF), as a text box's MaxLength does; texts put in by the program are not cut.
class OmezenyText : public QPlainTextEdit {
public:
    OmezenyText(int maxLength, QWidget* parent) : QPlainTextEdit(parent), m_max(maxLength) { }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int m_max;
};
