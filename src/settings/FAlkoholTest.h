#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QuorixButton;

// The blood-alcohol estimate after one drink: per mille, the hours until it is broken down and an
// advice for the level; its information button says that the result is only an estimate. Its close
// button only hides it; the sex and the metabolism are stored when the window is unloaded.
class FAlkoholTest : public QDialog {
    Q_OBJECT
public:
    static FAlkoholTest* instance();
    static bool exists();
    // Unloads the window (storing the sex and metabolism); the next use builds it anew.
    static void destroy();
    // Shows the window modally.
    static void otevrit();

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
    QuorixButton* FBClose() const { return m_close; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit FAlkoholTest(QWidget* parent = nullptr);
    void build();
    void initialise();
    void activate();
    void unload();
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
    QuorixButton* m_close = nullptr;
    QuorixButton* m_help = nullptr;
    bool m_filtering = false;
    bool m_unload = false;
};
