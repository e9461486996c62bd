#pragma once
#include "menuplanner/MenuRestrictions.h"

#include <QWidget>

class CheckList;
class CriteriaForm;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidgetItem;
class QRadioButton;

// The course steps of the meal planner: how the course's recipe is found (frame FFGenerovani)
// and the course's restrictions (frame FOP), shown from the store and stored back into it.
class PanelOmezeniMenu : public QWidget {
    Q_OBJECT
public:
    explicit PanelOmezeniMenu(QWidget* parent);

    // Fills the difficulty and rating lists, every item ticked.
    void inicializace();
    // The category list of course `chod` (no course: empty), every item ticked, no current item.
    void NaplneniKategoriiMenu(int chod);
    // Unticks every item of the category, difficulty and rating lists.
    void zruseniVyberu();
    // Shows course `chod` as the store holds it; the defaults it fills in are written back.
    void obnoveni(UlozisteOmezeni& omezeni, int chod);
    // Stores what the fields of course `chod` hold.
    void ulozeni(UlozisteOmezeni& omezeni, int chod) const;

    // Enables the restriction inputs in the restrictions mode and disables them otherwise;
    // a list only while its box is ticked.
    void PovoleniOmezeni();
    // Closes every list to one line.
    void SbaleniSeznamu();

    // The first date box that holds no date; nullptr when both do.
    QLineEdit* chybneDatum() const;
    // Says that the date box holds no date and keeps the focus there, unless that was just said.
    void odmitnutiData(QLineEdit* box);

    QGroupBox* ramecRezimu() const { return m_rezimy; }
    QGroupBox* ramecOmezeni() const { return m_omezeni; }

signals:
    // A field took or gave up the focus: the window recolours its fields.
    void zmenaFokusu();

private:
    void build();
    void opusteniCasu(QLineEdit* box);
    bool opusteniData(QLineEdit* box);
    RezimChodu rezim() const;

    QGroupBox* m_rezimy = nullptr;  // FFGenerovani
    QGroupBox* m_omezeni = nullptr; // FOP
    CriteriaForm* m_form = nullptr;
    QRadioButton* m_dleOmezeni = nullptr;
    QRadioButton* m_nahodne = nullptr;
    QRadioButton* m_zadne = nullptr;
    // The date box whose leave was just refused (its message is already shown).
    QLineEdit* m_odmitnuteDatum = nullptr;
};
