#pragma once
#include "core/Nutrition.h"

#include <QFrame>
#include <QString>

class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;
class QTreeWidget;
class QuorixButton;

// The recipe window's panel "Nutriční hodnoty": one line with the energy per serving, and when
// opened the values per serving and per 100 g, every ingredient line with its food and weight
// (unmatched lines marked), and a chooser that gives a line's wording its food or weight for
// every recipe. The working out is core's (core/Nutrition.h).
class NutritionPanel : public QFrame {
    Q_OBJECT
public:
    explicit NutritionPanel(QWidget* parent);

    // The ingredients and servings shown; worked out again at once.
    void setRecipe(const QString& suroviny, int porce);
    void setExpanded(bool open);
    bool expanded() const;
    const Vyziva::Vysledek& vysledek() const { return m_vysledek; }

private:
    void refresh();
    void showLine(int row);
    void search();
    void apply();
    void dropChoice();

    QToolButton* m_toggle = nullptr;               // FBNutricniHodnoty
    QLabel* m_summary = nullptr;                   // FLNutricniSouhrn
    QWidget* m_details = nullptr;                  // FNutricniPodrobnosti
    QLabel* m_values[Vyziva::PocetSlozek][2] = {}; // energy, then the nutrients; per serving, per 100 g
    QLabel* m_perServing = nullptr;                // FLNutricniNaPorci
    QTreeWidget* m_lines = nullptr;                // FNutricniRadky
    QLineEdit* m_search = nullptr;                 // FNutricniHledani
    QListWidget* m_found = nullptr;                // FNutricniNalezy
    QLineEdit* m_grams = nullptr;                  // FNutricniGramy
    QuorixButton* m_apply = nullptr;               // FBNutricniPouzit
    QuorixButton* m_drop = nullptr;                // FBNutricniZrusit
    QLabel* m_lineLabel = nullptr;                 // FLNutricniRadek

    QString m_suroviny;
    int m_porce = 0;
    Vyziva::Vysledek m_vysledek;
    int m_row = -1; // the line chosen in the list (index into m_vysledek.radky)
};
