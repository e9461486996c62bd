#pragma once
#include "recipes/SearchCriteria.h"

#include "toolkit/CheckList.h"
#include "toolkit/JedinyDialog.h"

class CriteriaForm;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QuorixButton;

// The search window: criteria on the recipes, turned into the main window's recipe list.
class FSearch : public JedinyDialog<FSearch> {
    Q_OBJECT
public:
    // Shows the window modally, as the main window's search node does.
    static void zobrazit();

    // Recolours the fields after a focus change: the focused one takes the active colour.
    void ZmenaFokusu();
    // Closes every check list to one line.
    void VseMin();

    // The criteria as the controls hold them now.
    KriteriaHledani kriteria() const;
    // Find: lists the recipes found in the main window, stores the search, hides the window.
    void Hledat();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    friend class JedinyDialog<FSearch>;
    FSearch();
    void build();
    void nastaveni();
    void aktivace();
    void opusteniCasu(QLineEdit* box);
    bool opusteniData(QLineEdit* box);
    bool platneDatum(const QLineEdit* box) const;

    QFrame* m_panel = nullptr;
    QFrame* m_fields = nullptr;
    CriteriaForm* m_form = nullptr;
    QLabel* m_picture = nullptr;
    QuorixButton* m_close = nullptr;
    QuorixButton* m_ok = nullptr;
    // The date box whose leave was just refused (its message is already shown).
    QLineEdit* m_refusedDate = nullptr;
};
