#pragma once
#include "toolkit/JednoOkno.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QuorixButton;

// The kitchen unit converter: an amount in one unit shown in another unit of the same group.
// Callers write the text the user selected into FInZnak and show the window modally; its close
// button only hides it, so amount and units stay for the next showing.
class FJednotky : public JednoOkno<FJednotky> {
    Q_OBJECT
public:
    // Hands `text` over and shows the window modally.
    static void otevrit(const QString& text);

    // Loads the units and fills the first list.
    void NacteniJednotek();
    // Fills the second list with the units of group `typ` and selects the first of them.
    void NacteniJednotky2(int typ);
    // Recomputes the result.
    void Refres();
    // The row of PoleJednotek shown by the list's selected item; 0 when none matches.
    int ZobrazJedn(const QComboBox* seznam) const;
    // Takes amount and unit from FInZnak.
    void NacteniHodnoty();

    QLineEdit* FTMnozstvi1() const { return m_mnozstvi; }
    QComboBox* FCJednotka1() const { return m_jednotka1; }
    QComboBox* FCJednotka2() const { return m_jednotka2; }
    QLabel* FTMonzstvi2() const { return m_vysledek; }
    QLineEdit* FInZnak() const { return m_inZnak; }

private:
    friend class JednoOkno<FJednotky>;
    explicit FJednotky(QWidget* parent);
    void build();
    void initialise();
    void activate() override;
    void jednotka1Changed();
    void mnozstviChanged();

    QLineEdit* m_mnozstvi = nullptr;
    QComboBox* m_jednotka1 = nullptr;
    QComboBox* m_jednotka2 = nullptr;
    QLabel* m_rovno = nullptr;
    QLabel* m_vysledek = nullptr;
    QLineEdit* m_inZnak = nullptr;
    bool m_filtering = false;
};
