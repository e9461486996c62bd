#pragma once
#include "toolkit/JednoOkno.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QuorixButton;

// The blood-alcohol estimate after one drink: per mille, the hours until it is broken down and an
// advice for the level; its information button says that the result is only an estimate. Its close
// button only hides it; the sex and the metabolism are stored when the window is unloaded.
class FAlkoholTest : public JednoOkno<FAlkoholTest> {
    Q_OBJECT
public:
    // Fills the three results from the inputs.
    void VypocetAlkoholu();

    QLineEdit* FTMnozstvi() const { return m_mnozstvi; }
    QLineEdit* FTProcento() const { return m_procento; }
    QLineEdit* FTHmotnost() const { return m_hmotnost; }
    QComboBox* FTMetabolismus() const { return m_metabolismus; }
    QRadioButton* FTZena() const { return m_zena; }
    QRadioButton* FTMuz() const { return m_muz; }
    QLabel* FInfo1() const { return m_info1; }
    QLabel* FInfo2() const { return m_info2; }
    QPlainTextEdit* FInfo3() const { return m_info3; }
    QuorixButton* FBInfo() const { return m_info; }

private:
    friend class JednoOkno<FAlkoholTest>;
    explicit FAlkoholTest(QWidget* parent);
    ~FAlkoholTest() override;
    static QWidget* rodic() { return vlastnikHlavnihoOkna(); }
    void build();
    void initialise();
    void activate() override;
    // Stores the sex and the metabolism.
    void ulozeniPredUvolnenim() override;
    void mnozstviChanged();

    QLineEdit* m_mnozstvi = nullptr;
    QLineEdit* m_procento = nullptr;
    QLineEdit* m_hmotnost = nullptr;
    QComboBox* m_metabolismus = nullptr;
    QRadioButton* m_zena = nullptr;
    QRadioButton* m_muz = nullptr;
    QLabel* m_info1 = nullptr;
    QLabel* m_info2 = nullptr;
    QPlainTextEdit* m_info3 = nullptr;
    QuorixButton* m_info = nullptr;
    bool m_filtering = false;
};
