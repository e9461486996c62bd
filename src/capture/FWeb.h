#pragma once
#include "capture/CaptureFields.h"
#include "toolkit/JedinyDialog.h"

#include <QImage>
#include <QPointer>

class FWebProhlizec;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenuBar;
class QMovie;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabBar;
class QTextEdit;
class QTimer;
class QToolBar;
class QToolButton;
class QuorixButton;

// The recipe capture window: a web page (mode "HTML"), an RTF document ("RTF") or a text file
// ("TXT") on top, the twelve values of the recipe being captured below. The user selects a piece
// of the source and adds it to a value with a button or F2-F12; Import stores the recipe.
// One global instance shown modally; Close hides it, the title bar's close box unloads it.
class FWeb : public JedinyDialog<FWeb> {
    Q_OBJECT
public:
    // The window registry's entry: "MODE|address" (the address only for a web link).
    static void otevrit(const QString& argument);
    // The address shown on opening, set while a web link opens the window ("" otherwise).
    static QString& UvodniAdresa();

    // The mode as the hidden box FRezim holds it.
    QString rezim() const;
    void setRezim(const QString& rezim);
    // Navigates the browser to the text of the address box (unusable addresses are ignored).
    void FBPrejit_Click();
    // Opens a file for the current mode (the open button and File > Open).
    void otevritSoubor();

    // The fields.
    void PridaniDoPole(int n);
    void VymazaniPoli();
    void KontrolaImportu();
    void ZmenaHvezd(int hodnoceni);
    // The Import button and Recipe > Import.
    void Import();
    const PoleReceptu& pole() const { return m_pole; }
    // The picture taken from the clipboard, in its own size (null for none).
    QImage obrazek() const { return m_obrazek; }
    // The control whose selection the add commands read: the browser or the rich-text box.
    QWidget* TextZdroj() const { return m_textZdroj; }
    // The editor of the selected tab (tab 10, the picture, keeps the one before).
    QWidget* TextObjekt() const { return m_textObjekt; }
    // The status line under the page: what the last loaded page gave.
    QLabel* stavStranky() const { return m_stav; }
    // Fills the values from the recipe a loaded page carries (the browser calls it when a page
    // has finished loading); a page without one leaves them and says so in the status line.
    // True when the page had a recipe.
    bool nactenaStranka(const QUrl& url, const QString& html);
    FWebProhlizec* prohlizec() const { return m_prohlizec; }
    QTextEdit* richText() const { return m_richText; }
    QAction* akce(const QString& klic) const;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend class JedinyDialog<FWeb>;
    // The close button's caption before localisation: while it reads so, the window was made while
    // the program was closing and has not been set up.
    static constexpr const char* kDesignClose = "_Zavřít";
    FWeb();
    ~FWeb() override;
    // Building (CaptureWindowLayout.cpp).
    void build();
    QWidget* buildAddressRow();
    QWidget* buildAddPanel();
    void VytvoreniMenuWebu();
    void kliknutiNabidky(const QString& klic);
    // Set-up, activation and navigation (FWeb.cpp).
    void initialise();
    void aktivace();
    void NacteniOdkazu();
    void obarveniPanelu();
    void prejitZBoxu();
    void tikProcesu();
    void zavrit();
    // The fields (FWebPole.cpp).
    QWidget* buildFieldArea();
    bool kliknutiHvezdy(QObject* watched, QEvent* e);
    void NaplneniKategoriiWebu();
    void NaplneniNarocnostiWebu();
    void zobrazeniZalozky();
    void vybratZalozku(int zalozka);
    void oznacitHodnotu(int index);
    void zmenaTextu(const QString& text);
    void zmenaSeznamu(QComboBox* seznam);
    void klikHodnoceni(int k);
    void klikPrepocitavat();
    void klikVymazat();
    void zobrazitObrazek();
    // Values captured and not yet imported.
    bool neulozeno() const;
    QString vyber() const;
    // The page's picture arrived (FWebRecept.cpp).
    void obrazekStranky(const QString& adresaStranky, const QImage& obrazek);

    // The source, the menu, the toolbar and the address box.
    QMenuBar* m_menu = nullptr;        // SmartMenuXP
    QToolBar* m_toolbar = nullptr;     // Toolbar
    QLabel* m_labelAdresa = nullptr;   // Label1
    QComboBox* m_adresa = nullptr;     // FAdresa
    QToolButton* m_prejit = nullptr;   // FBPrejit
    QToolButton* m_otevrit = nullptr;  // FBOtevrit
    QCheckBox* m_skripty = nullptr;    // FSkripty: the page's scripts, off for every new page
    QWidget* m_proces = nullptr;       // FFrameProges
    QLabel* m_procesObrazek = nullptr; // FProgressB
    QMovie* m_animace = nullptr;
    FWebProhlizec* m_prohlizec = nullptr; // FWProhlizec
    QTextEdit* m_richText = nullptr;      // FRichText
    QFrame* m_panel = nullptr;            // Frame1
    QLabel* m_nadpisPanelu = nullptr;     // Label3
    QPushButton* m_pridat[11] = {};       // FBPNazev ... FBPPoznamka
    QuorixButton* m_close = nullptr;      // FBClose
    QuorixButton* m_import = nullptr;     // FBImport
    QTimer* m_timer = nullptr;            // TimerProces
    QLineEdit* m_rezim = nullptr;         // FRezim
    QLabel* m_stav = nullptr;             // the status line of the loaded page
    QList<QAction*> m_akce;               // the toolbar's
    QList<QAction*> m_akceNabidky;        // the menu bar's

    // The fields.
    QTabBar* m_tab = nullptr;          // FTab
    QPlainTextEdit* m_text = nullptr;  // FText
    QLineEdit* m_text2 = nullptr;      // FText2
    QFrame* m_min = nullptr;           // FFMin
    QFrame* m_ramKategorie = nullptr;  // FFKategorie
    QComboBox* m_kategorie = nullptr;  // FTKategorie
    QFrame* m_ramHodnoceni = nullptr;  // FFHodnoceni
    QRadioButton* m_hv[4] = {};        // FHv0 ... FHv3
    QLabel* m_hvezda[3] = {};          // FHvezda1 ... FHvezda3
    QFrame* m_ramNarocnost = nullptr;  // FFNarocnost
    QComboBox* m_narocnost = nullptr;  // FTNarocnost
    QFrame* m_ramObrazku = nullptr;    // FFObrazek
    QLabel* m_obrazekView = nullptr;   // FObrazek
    QCheckBox* m_check = nullptr;      // FCheck
    QuorixButton* m_vymazat = nullptr; // FBVymazat

    PoleReceptu m_pole; // PoleReceptu
    QImage m_obrazek;
    QPointer<QWidget> m_textZdroj;
    QPointer<QWidget> m_textObjekt;
    bool m_plneni = false; // the program fills an editor: its change handler stays quiet
};
