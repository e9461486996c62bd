#pragma once
#include <QDialog>
#include <array>

class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class QuorixButton;
class PanelKonverzeImportu;
class PanelNahleduImportu;
class PanelPrirazeniImportu;

// The import wizard: seven steps from the file type to the stored recipes. 0 type, 1 file,
// 2 start row and separator with a preview, 3 fields of the columns, 4 loading, 5 category
// conversion, 6 saving. The choices of a run stay in NastaveniImportu() for the next one; the
// loaded records in ZaznamyImportu(). Every showing starts again at step 0 (or at step 1 when
// the main window gave the type).
class FImport : public QDialog {
    Q_OBJECT
public:
    // The one window, created on first use (nullptr while the program closes).
    static FImport* instance();
    static bool exists();
    // Unloads the window: the next use builds it afresh.
    static void unload();
    // Shows the window modally; a non-empty `typ` ("CSV", "MVF", ...) skips the choice of type.
    static void zobrazit(const QString& typ = QString());

    // The type the next activation starts with (the hidden box FTTyp).
    void nastavitTyp(const QString& typ);
    // Shows step 0-6 (steps a type does not have forward to the next one).
    void ZobrazeniKrokuImportu(int krok);
    // The step shown (FPozice).
    int krok() const;

    // Next, Back and the file button, as their clicks run them.
    void Dalsi();
    void Zpet();
    void VolbaSouboru();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    FImport();
    void build();
    QFrame* buildSidePanel();
    QFrame* buildTypeFrame();
    QFrame* buildFileFrame();
    QFrame* buildLoadFrame();
    QFrame* buildSaveFrame();
    void nastaveni();
    void aktivace();
    void ZobrazeniFajfekImportu(int k);
    void zobrazitRamec(QFrame* frame);
    void ZmenaFokusu();
    // Step 3's Next: the load by type, then step 5 (or 6).
    void nacteni();
    // Step 6: stores the records and shows the result.
    void ulozeni();

    QFrame* m_panel = nullptr;         // FFFG
    std::array<QLabel*, 7> m_kroky{};  // FL0-FL6
    std::array<QLabel*, 7> m_fajfky{}; // Fajfka0-Fajfka6
    std::array<QFrame*, 7> m_znacky{}; // Shape0-Shape6
    std::array<QFrame*, 7> m_ramce{};  // FF0-FF6
    QLabel* m_nadpis = nullptr;        // FNadpis
    QStackedWidget* m_strany = nullptr;
    QButtonGroup* m_typy = nullptr; // FOT_*
    QLineEdit* m_cesta = nullptr;   // FTCesta
    QuorixButton* m_tlacitkoCesty = nullptr;
    PanelNahleduImportu* m_nahled = nullptr;
    PanelPrirazeniImportu* m_prirazeni = nullptr;
    PanelKonverzeImportu* m_konverze = nullptr;
    QLabel* m_endInfo = nullptr;   // FEndInfo
    QLabel* m_pict = nullptr;      // FPict
    QLabel* m_ukladani = nullptr;  // Label4
    QLineEdit* m_pozice = nullptr; // FPozice
    QLineEdit* m_typ = nullptr;    // FTTyp
    QuorixButton* m_close = nullptr;
    QuorixButton* m_zpet = nullptr;
    QuorixButton* m_dalsi = nullptr;
};
