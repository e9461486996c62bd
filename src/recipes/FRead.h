#pragma once
#include "toolkit/JedinyDialog.h"

#include <QDialog>
#include <QImage>
#include <QPlainTextEdit>
#include <QPointer>

class NutritionPanel;
class QTabBar;
class QTimer;
class QToolButton;
class QuorixButton;
class RecipeForm;
class RecipePicturePanel;

// The recipe window: shows one recipe, edits it, or takes a new one. One global instance shown
// modally; its own buttons only hide it, the title-bar close box unloads it. Its pieces: the form
// of fields (RecipeForm, with the rating RatingControl), the picture (RecipePicturePanel), and
// here the two recipe texts under their tabs, the buttons and the behaviour; saving is
// RecipeSave's logic.
class FRead : public JedinyDialog<FRead> {
    Q_OBJECT
public:
    static void destroy() { unload(); }
    // Built even while the program closes: its callers use it unchecked.
    static constexpr bool kBuiltWhileClosing = true;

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
    QImage obrazek() const;
    // Puts a picture from the clipboard into the window (edit mode). False when there is none.
    bool vlozitObrazekZeSchranky();
    // The title-bar close box was used: the caller unloads the window after it returns.
    bool unloadRequested() const { return m_uvolnit; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class JedinyDialog<FRead>;
    // The close button's caption before localisation: while it still reads so, the window has not
    // been localised yet (it was created while the program was closing).
    static inline const QString kDesignClose = QStringLiteral("_Zavřít");
    explicit FRead(QWidget* parent = nullptr);
    ~FRead() override;
    static void otevrit();
    void build();
    void initialise();
    void nejmensiVelikost();
    void aktivace();
    void ZobrazeniReceptu(const QString& id);
    // Shows the stored picture `name` of recipe `id`; true when its file is missing and the user
    // dropped the reference.
    bool NacteniObrazku(const QString& name, const QString& id);
    // Shows a picture file the user chose; false (after saying so) when it is no picture.
    bool zobrazitVybranyObrazek(const QString& path);
    void klikOblibeny();
    void ZobrazeniZalozky(int tab);
    void ZmenaFokusuRead();
    void focusChanged(QWidget* old, QWidget* now);
    void umistitJednotky();
    void mysNadJednotkami();
    void klikJednotky();
    void aktualizovatTitulek();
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

    RecipeForm* m_form = nullptr;
    RecipePicturePanel* m_picture = nullptr; // FPicturePanel
    // Controls, named as the window's objects are.
    QTabBar* m_zalozka = nullptr;          // FZalozka
    QWidget* m_textArea = nullptr;         // FTextArea
    QPlainTextEdit* m_suroviny = nullptr;  // FTSuroviny
    QPlainTextEdit* m_postup = nullptr;    // FTPostup
    QuorixButton* m_jednotky = nullptr;    // FBJednotky
    QuorixButton* m_help = nullptr;        // HelpImage
    QuorixButton* m_del = nullptr;         // FBDel
    QuorixButton* m_tisk = nullptr;        // FBTisk
    QuorixButton* m_naMobil = nullptr;     // FBNaMobil
    QuorixButton* m_kosik = nullptr;       // FBKosik
    QToolButton* m_oblibeny = nullptr;     // FBOblibeny
    QuorixButton* m_new = nullptr;         // FBNew
    QuorixButton* m_close = nullptr;       // FBClose
    QuorixButton* m_edit = nullptr;        // FBEdit
    QuorixButton* m_save = nullptr;        // FBSave
    NutritionPanel* m_nutrition = nullptr; // FNutricniHodnoty
    QTimer* m_nutritionTimer = nullptr;    // works the values out once typing pauses

    bool m_rezimEdit = false;
    bool m_rezimNew = false;
    bool m_butPrepnutiJednotky = false;
    bool m_rezimNacitani = false;
    bool m_zmenaObrazku = false;
    // What the fields held when editing began: closing asks only when they changed since.
    QString stavFormulare() const;
    QString m_puvodniStav;
    bool m_barveni = false;
    bool m_datumOdmitnuto = false;
    QPointer<QPlainTextEdit> m_textObjekt;
    QString m_ulozenyObrazek; // Obrazek as loaded
};
