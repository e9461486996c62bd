#pragma once
#include "imports/WebImport.h"
#include "toolkit/RamPruvodce.h"

#include <array>

struct PrehledNacteni;
class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QuorixButton;
class PanelKonverzeImportu;
class PanelNahleduImportu;
class PanelPrirazeniImportu;

// The import wizard: seven steps from the file type to the stored recipes. 0 type, 1 file,
// 2 start row and separator with a preview, 3 fields of the columns, 4 loading, 5 category
// conversion, 6 saving. The choices of a run stay in NastaveniImportu() for the next one; the
// loaded records in ZaznamyImportu(). Every showing starts again at step 0 (or at step 1 when
// the main window gave the type).
class FImport : public JedenPruvodce<FImport> {
    Q_OBJECT
public:
    // Shows the window modally; a non-empty `typ` ("CSV", "MVF", ...) skips the choice of type.
    static void zobrazit(const QString& typ = QString());
    // Shows the window on a file opened from outside (a package opened from the file manager):
    // the type from the file's ending (a package when it has none of the wizard's), the file
    // chosen, at step 1.
    static void zobrazitSoubor(const QString& cesta);

    // The type the next activation starts with (the hidden box FTTyp).
    void nastavitTyp(const QString& typ);
    // Shows step 0-6 (steps a type does not have forward to the next one).
    void ZobrazeniKrokuImportu(int krok);
    // Next, Back and the file button, as their clicks run them.
    void Dalsi() override;
    void Zpet() override;
    void VolbaSouboru();

protected:
    void showEvent(QShowEvent* e) override;
    void panelPrebarven(const QColor& text) override;

private:
    friend class JedinyDialog<FImport, RamPruvodce>;
    FImport();
    ~FImport() override;
    void build();
    QFrame* buildTypeFrame();
    QFrame* buildFileFrame();
    QFrame* buildLoadFrame();
    QFrame* buildSaveFrame();
    void nastaveni();
    void aktivace();
    void nejmensiVelikost();
    void zobrazitRamec(QFrame* frame);
    void ZmenaFokusu();
    // Step 3's Next: the load by type, then step 5 (or 6).
    void nacteni();
    // The reading of a recipe file's load on a thread of its own while the window answers:
    // false when Close, Esc or the close box ended the showing (the reading stops then).
    bool cteniMimoOkno(PrehledNacteni& prehled);
    // Step 6: stores the records and shows the result.
    void ulozeni();
    // The web pages source (FImportWeb.cpp): its address box on step 1, Next there, the
    // addresses of a text file, the load page by page (Esc stops after the current one).
    void pridatAdresy(QWidget* f, class QVBoxLayout* l);
    void zobrazitAdresy(bool web);
    // The character set drop-down of step 1, for the formats whose files name none.
    void zobrazitZnakovouSadu(const VolbyImportu& volby);
    void povolitDalsiNaKroku1();
    void adresyZeSouboru(const QString& cesta);
    void nacteniWebu();
    bool eventFilter(QObject* watched, QEvent* e) override;

    std::array<QFrame*, 7> m_ramce{}; // FF0-FF6
    QButtonGroup* m_typy = nullptr;   // FOT_*
    QLineEdit* m_cesta = nullptr;     // FTCesta
    QuorixButton* m_tlacitkoCesty = nullptr;
    PanelNahleduImportu* m_nahled = nullptr;
    PanelPrirazeniImportu* m_prirazeni = nullptr;
    PanelKonverzeImportu* m_konverze = nullptr;
    QLabel* m_endInfo = nullptr;  // FEndInfo
    QLabel* m_pict = nullptr;     // FPict
    QLabel* m_ukladani = nullptr; // Label4
    QLineEdit* m_typ = nullptr;   // FTTyp
    QLabel* m_popisekSady = nullptr;
    class QComboBox* m_sada = nullptr; // FCSada
    QLabel* m_popisekAdres = nullptr;
    QPlainTextEdit* m_adresy = nullptr; // FTAdresy
    QLabel* m_prubehWebu = nullptr;     // FPrubehWebu
    bool m_nacitaWeb = false;
    bool m_zastavit = false;
    VysledekWebu m_web;
};
