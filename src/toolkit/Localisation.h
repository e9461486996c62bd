#pragma once
#include <QList>
#include <QString>

class QObject;
class QTabBar;
class QTabWidget;
class QWidget;
class QuorixButton;

// Windows are built with placeholder captions and carry the text keys of their real texts in
// a "Tag" property: on the window its caption key; on a control the text key, then after ";"
// an optional tooltip key ("SE012;", ";PP000", "91412"); a tag beginning "TA" puts the text of
// a push button into its tooltip instead of its caption. Toolbar actions carry their tooltip
// key, tabs their caption and tooltip keys.

inline constexpr const char* kTagProperty = "Tag";
// The caption of the help viewer, by which the main window closes it.
inline constexpr const char* kNazevNapovedy = "Nápověda Morvelina";

void NastavTag(QObject* object, const QString& tag);
QString Tag(const QObject* object);
// A tab's own tag (its caption key, optionally ";" and a tooltip key).
void NastavTagZalozky(QTabBar* tabs, int index, const QString& tag);
void NastavTagZalozky(QTabWidget* tabs, int index, const QString& tag);

// The kind of control the localiser sees: "Label", "CommandButton", "QuorixButton",
// "TabStrip", "ComboBox", "Frame", "OptionButton", "CheckBox", "DorvuBrowseFolder",
// "Toolbar", or "" for any other (text boxes, pictures, lists).
QString DruhOvladace(const QObject* control);

// One Alt-key accelerator: the key code as decimal text and the button's object name.
struct HorkaKlavesaZaznam {
    QString kod;
    QString nazev;
};
// The accelerators of the window localised last (one empty entry when it has none).
QList<HorkaKlavesaZaznam>& HorkeKlavesy();
// The accelerators collected when `window` was localised.
QList<HorkaKlavesaZaznam> HorkeKlavesyOkna(const QWidget* window);

// Puts the language texts of the tags in place and collects the window's accelerators.
void LokalizaceFormulare(QWidget* window);

// The common Alt-key handler. `keyCode` is the key's code (the upper-case character for a
// letter), `shift` the modifier state (Shift 1, Ctrl 2, Alt 4). With Alt alone, every
// visible, enabled button of the window whose accelerator is that key takes the focus and
// gets the Enter keystroke; `keyCode` then becomes 0 and the result is true.
bool HorkaKlavesa(QWidget* window, int& keyCode, int shift);
// Key preview for a window: its key releases go to HorkaKlavesa before its controls see
// them. The connection lives as long as the window.
void PripojeniHorkychKlaves(QWidget* window);

// Closes the top-level window whose caption is exactly `caption`, if there is one.
void ZavreniOkna(const QString& caption);
