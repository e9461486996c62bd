#pragma once
#include "core/CriteriaTree.h"
#include "toolkit/CheckList.h"

#include <QObject>
#include <functional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QWidget;

// How a window shows the shared criteria form.
struct CriteriaFormLook {
    // The rows from top to bottom; the Tab order follows them, the lists last.
    std::vector<Criterion> rows;
    bool colons = false; // the labels end with ":"
    bool noMargins = false;
    int verticalSpacing = 6;
    int fieldMinimumWidth = 300;
    // A check box in the field column is only as wide as its box, so that a click beside it does nothing.
    bool narrowCheckBoxes = false;
    int noteLength = 0;   // the note box's longest text (0: any)
    int categoryRows = 9; // rows the category list shows when it opens
    // A value for property DataMember on every label and input, so that the window finds them.
    QString mark;
    // The widths of the range boxes, given the range's first box.
    std::function<int(const QLineEdit* from)> timeWidth;
    std::function<int(const QLineEdit* from)> dateWidth;
    // The rows of the category list a heading's tick goes to.
    CheckList::HeadingRange headingRange;
    // Switching the category list on ticks every category.
    bool switchingTicksCategories = false;
    // Switching the tried criterion on moves the focus to its value box even when the click did not focus the switch.
    bool triedTakesFocus = false;
    // What leaving a time or a date box does (the box left).
    std::function<void(QLineEdit*)> timeLeft;
    std::function<void(QLineEdit*)> dateLeft;
    // The text "T" puts into a date box; with `todayAnyModifier` also with Ctrl or Alt held.
    std::function<QString()> today;
    bool todayAnyModifier = false;
};

// The criteria form that the search window and the planner share: labelled word boxes, check
// lists switched on by their check boxes, the time and date ranges and the tried switch. It fills
// the window's own frame (its grid goes onto `frame`), so that the controls are the frame's
// children with the names, access keys and Tab order the windows have always had, and it keeps
// the behaviour common to both: a list opens with the focus and is enabled by its switch, the
// tried value box is grey until the switch is on, Alt with a letter types nothing in a box.
class CriteriaForm : public QObject {
    Q_OBJECT
public:
    CriteriaForm(QWidget* frame, const CriteriaFormLook& look);

    // The controls of the rows shown; nullptr for a row the window does not show.
    QLineEdit* nazev = nullptr;
    QLineEdit* suroviny = nullptr;
    QLineEdit* zakazaneSuroviny = nullptr;
    QLineEdit* postup = nullptr;
    QLineEdit* casOd = nullptr;
    QLineEdit* casDo = nullptr;
    QLineEdit* datumOd = nullptr;
    QLineEdit* datumDo = nullptr;
    QLineEdit* autor = nullptr;
    QLineEdit* poznamka = nullptr;
    QLineEdit* energieOd = nullptr;
    QLineEdit* energieDo = nullptr;
    QCheckBox* cKategorie = nullptr;
    QCheckBox* cNarocnost = nullptr;
    QCheckBox* cHodnoceni = nullptr;
    QCheckBox* cPuvod = nullptr;
    QCheckBox* cVyzkouseno = nullptr;
    QCheckBox* cVyzkousenoHod = nullptr;
    CheckList* kategorie = nullptr;
    CheckList* narocnost = nullptr;
    CheckList* hodnoceni = nullptr;
    CheckList* puvod = nullptr;

    // The lists shown, top to bottom.
    std::vector<CheckList*> lists() const;
    // Closes every list to one line.
    void closeLists();
    // Follows the tried switch: the value box is enabled and ticked while it is on, grey while
    // it is off; with `takeFocus` the focus moves to the value box.
    void followTried(bool takeFocus);

signals:
    // A field took or gave up the focus: the window recolours its fields.
    void focusChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build(QWidget* frame);
    void switchList(QCheckBox* box, CheckList* list);

    CriteriaFormLook m_look;
};
