#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QRadioButton;
class QuorixButton;

// The body-mass index calculator: height, weight and sex give the index, its category and the
// normal weight range for the height. Its close button only hides it; the sex and the height
// are stored when the window is unloaded.
class FBMI : public QDialog {
    Q_OBJECT
public:
    static FBMI* instance();
    static bool exists();
    // Unloads the window (storing the sex and height); the next use builds it anew.
    static void destroy();
    // Shows the window modally.
    static void otevrit();

    // Fills the three results from the boxes.
    void VypocetBMI();

    QLineEdit* FTVyska() const { return m_vyska; }
    QLineEdit* FTHmotnost() const { return m_hmotnost; }
    QRadioButton* FTZena() const { return m_zena; }
    QRadioButton* FTMuz() const { return m_muz; }
    QLabel* FInfo1() const { return m_info1; }
    QLabel* FInfo2() const { return m_info2; }
    QLabel* FInfo3() const { return m_info3; }
    QuorixButton* FBClose() const { return m_close; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit FBMI(QWidget* parent = nullptr);
    void build();
    void initialise();
    void activate();
    void unload();

    QLineEdit* m_vyska = nullptr;
    QLineEdit* m_hmotnost = nullptr;
    QRadioButton* m_zena = nullptr;
    QRadioButton* m_muz = nullptr;
    QLabel* m_info1 = nullptr;
    QLabel* m_info2 = nullptr;
    QLabel* m_info3 = nullptr;
    QuorixButton* m_close = nullptr;
    QuorixButton* m_help = nullptr;
    bool m_unload = false;
};
