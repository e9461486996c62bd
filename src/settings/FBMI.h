#pragma once
#include "toolkit/JednoOkno.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QuorixButton;

// The body-mass index calculator: height, weight and sex give the index, its category and the
// normal weight range for the height. Its close button only hides it; the sex and the height
// are stored when the window is unloaded.
class FBMI : public JednoOkno<FBMI> {
    Q_OBJECT
public:
    // Fills the three results from the boxes.
    void VypocetBMI();

    QLineEdit* FTVyska() const { return m_vyska; }
    QLineEdit* FTHmotnost() const { return m_hmotnost; }
    QRadioButton* FTZena() const { return m_zena; }
    QRadioButton* FTMuz() const { return m_muz; }
    QLabel* FInfo1() const { return m_info1; }
    QLabel* FInfo2() const { return m_info2; }
    QLabel* FInfo3() const { return m_info3; }

private:
    friend class JednoOkno<FBMI>;
    explicit FBMI(QWidget* parent);
    static QWidget* rodic() { return vlastnikHlavnihoOkna(); }
    void build();
    void initialise();
    void activate() override;
    // Stores the sex and the height.
    void ulozeniPredUvolnenim() override;

    QLineEdit* m_vyska = nullptr;
    QLineEdit* m_hmotnost = nullptr;
    QRadioButton* m_zena = nullptr;
    QRadioButton* m_muz = nullptr;
    QLabel* m_info1 = nullptr;
    QLabel* m_info2 = nullptr;
    QLabel* m_info3 = nullptr;
};
