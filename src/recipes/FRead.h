#pragma once
#include <QDialog>
#include <QImage>
#include <QPlainTextEdit>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabBar;
class QToolButton;
class QuorixButton;

// The recipe window: shows one recipe, edits it, or takes a new one. One global instance shown
// modally; its own buttons only hide it, the title-bar close box unloads it.
class FRead : public QDialog {
    Q_OBJECT
public:
    static FRead* instance();
    static bool exists();
    static void destroy();

    // Entry points of the window registry: view or edit the recipe in VybraneID, or a new one.
    static void otevritProhlizeni();
    static void otevritUpravu();
    static void otevritNovy();

    // Mode flags.
    bool RezimEdit() const { return m_rezimEdit; }
    bool RRezimNew() const { return m_rezimNew; }
    void setRRezimNew(bool on) { m_rezimNew = on; }
    bool ButPrepnutiJednotky() const { return m_butPrepnutiJednotky; }
    bool RezimNacitani() const { return m_rezimNacitani; }
    bool ZmenaObrazku() const { return m_zmenaObrazku; }
    // The ingredients or procedure box that last had the focus.
    QPlainTextEdit* TextObjekt() const { return m_textObjekt; }

    // Shows 0-3 full stars.
    void ZmenaHvezd(int hodnoceni);
    // True: edit mode; false: view mode.
    void RezimRead(bool edits);
    // Checks the fields; false after a message about the first that fails.
    bool Validace();
    // Clears the window for a new recipe and enters edit mode.
    void RezimNew();
    // Shows or hides the unit-converter button at the top-right corner of a text box whose top
    // and right edge are given (pixels in the text area).
    void ButJednotky(bool zobrazeni, int textPoleTop, int textPoleRight);
    // Sets the favourite toggle's picture from its state.
    void ZmenaSmajl();

    // The picture held at its own size (null for none).
    QImage obrazek() const { return m_obrazek; }
    // Puts a picture from the clipboard into the window (edit mode). False when there is none.
    bool vlozitObrazekZeSchranky();
    // The title-bar close box was used: the caller unloads the window after it returns.
    bool unloadRequested() const { return m_unload; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FRead(QWidget* parent = nullptr);
    static void otevrit();
    void build();
    QWidget* buildPicturePanel();
    void initialise();
    void NaplneniKategoriiRead();
    void NaplneniNarocnostiRead();
    void aktivace();
    void ZobrazeniReceptu(const QString& id);
    // Shows the stored picture `name` of recipe `id`; true when its file is missing and the user
    // dropped the reference.
    bool NacteniObrazku(const QString& name, const QString& id);
    // Shows a picture file the user chose; false (after saying so) when it is no picture.
    bool zobrazitVybranyObrazek(const QString& path);
    void zobrazitObrazek(const QImage& picture);
    void vyprazdnitObrazek();
    void vybratHodnoceni(int hodnoceni);
    void klikHodnoceni(int hodnoceni);
    int hodnoceni() const;
    void klikOblibeny();
    void obnovitIkony();
    void ZobrazeniZalozky(int tab);
    void ZmenaFokusuRead();
    void focusChanged(QWidget* old, QWidget* now);
    void umistitJednotky();
    void mysNadJednotkami();
    void klikJednotky();
    void aktualizovatTitulek();
    void aktualizovatPrepocet();
    void obarvit(QWidget* control, const QColor& colour);
    QColor barvaFokusu() const;
    void datumOpusteno();
    // True (once) when the click that is being handled came with a refused date: the
    // field keeps the focus and the button does nothing.
    bool odmitnutoDatem();
    // Focuses a button and gives it the Enter key, as the function keys do.
    void stisk(QuorixButton* button);

    // Buttons.
    void klikEdit();
    void klikNew();
    void klikClose();
    void klikDel();
    void klikTisk();
    void klikKosik();
    void klikSave();
    void klikInsertPicture();
    void klikVymazat();

    // Controls, named as the window's objects are.
    QLineEdit* m_nazev = nullptr;        // FTNazev
    QComboBox* m_kategorie = nullptr;    // FTKategorie
    QLineEdit* m_pocetOsob = nullptr;    // FTPocetOsob
    QCheckBox* m_prepocitavani = nullptr; // FPrepocitavani
    QLabel* m_pPrepocitavani = nullptr;  // FPPrepocitavani
    QLabel* m_prepocetPorci = nullptr;   // FLPrepocetPorci
    QLineEdit* m_cas = nullptr;          // FTCasovaNarocnost
    QComboBox* m_narocnost = nullptr;    // FTNarocnost
    QRadioButton* m_hv[4] = {};          // FHv0-FHv3
    QLabel* m_hvezda[3] = {};            // FHvezda1-FHvezda3
    QGridLayout* m_ratingGrid = nullptr;
    QLineEdit* m_puvod = nullptr;        // FTPuvod
    QCheckBox* m_vyzkouseno = nullptr;   // FVyzkouseno
    QLabel* m_pVyzkouseno = nullptr;     // FPVyzkouseno
    QLineEdit* m_datum = nullptr;        // FTDatum
    QLineEdit* m_autor = nullptr;        // FTAutor
    QLineEdit* m_poznamka = nullptr;     // FTPoznamka
    QLineEdit* m_id = nullptr;           // FID
    QFrame* m_ramObrazku = nullptr;
    QLabel* m_obrazekView = nullptr;     // FObrazek
    QLineEdit* m_nazevObrazku = nullptr; // FTObrazek
    QuorixButton* m_vymazat = nullptr;   // FBVymazat
    QuorixButton* m_insertPicture = nullptr; // FBInsertPicture
    QuorixButton* m_pastePicture = nullptr;  // FBPastePicture
    QTabBar* m_zalozka = nullptr;        // FZalozka
    QWidget* m_textArea = nullptr;
    QPlainTextEdit* m_suroviny = nullptr; // FTSuroviny
    QPlainTextEdit* m_postup = nullptr;  // FTPostup
    QuorixButton* m_jednotky = nullptr;  // FBJednotky
    QuorixButton* m_help = nullptr;      // HelpImage
    QuorixButton* m_del = nullptr;       // FBDel
    QuorixButton* m_tisk = nullptr;      // FBTisk
    QuorixButton* m_kosik = nullptr;     // FBKosik
    QToolButton* m_oblibeny = nullptr;   // FBOblibeny
    QuorixButton* m_new = nullptr;       // FBNew
    QuorixButton* m_close = nullptr;     // FBClose
    QuorixButton* m_edit = nullptr;      // FBEdit
    QuorixButton* m_save = nullptr;      // FBSave

    bool m_rezimEdit = false;
    bool m_rezimNew = false;
    bool m_butPrepnutiJednotky = false;
    bool m_rezimNacitani = false;
    bool m_zmenaObrazku = false;
    bool m_unload = false;
    bool m_barveni = false;
    bool m_datumOdmitnuto = false;
    QPointer<QPlainTextEdit> m_textObjekt;
    QImage m_obrazek;
    QString m_ulozenyObrazek; // Obrazek as loaded
};
