#pragma once
#include <QObject>

class QCheckBox;
class QComboBox;
class QColor;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;
class RatingControl;
struct FormularReceptu;
struct UlozenyRecept;

// The recipe window's form: the labelled fields of one recipe (name, category, servings and
// their recalculation, time, difficulty, rating, origin, tried, date, author, note, hidden ID)
// in a grid with room for the picture on the right. The fields are children of the window, as
// its other controls are, and carry the window's object names, their text keys and the codes of
// the check (Validace); the window's logic works on them directly.
class RecipeForm : public QObject {
    Q_OBJECT
public:
    explicit RecipeForm(QWidget* window);

    // The fields and their labels; the window puts the grid into its layout.
    QGridLayout* grid() const { return m_grid; }
    // Puts the picture panel to the right of the fields.
    void setPicturePanel(QWidget* panel);

    // The category and difficulty lists, in the language of the texts.
    void NaplneniKategoriiRead();
    void NaplneniNarocnostiRead();

    // Shows a stored recipe; texts longer than a field allows are shown whole all the same.
    void fill(const UlozenyRecept& r);
    // Empties the fields for a new recipe (origin: the user's own, date: today).
    void clearForNew();
    // The fields' values as the save takes them.
    void read(FormularReceptu* f) const;

    // Edit mode enables the fields (the origin stays locked), shows the option and check boxes
    // and colours the fields.
    void setEditable(bool edits);
    // In edit mode the field with the focus takes the focus colour, the others the edit colour.
    void colourFocus(const QWidget* focus, const QColor& active);
    // The yes / no marks of the two check boxes, and the servings hint.
    void obnovitIkony();
    // While recalculation is on, the servings the main window recalculates for stand beside the
    // recipe's own number (view mode only).
    void aktualizovatPrepocet();
    // Chooses a rating as a click does (rating 1-3 may tick "tried", setting slot 2).
    void vybratHodnoceni(int hodnoceni);
    void klikHodnoceni(int hodnoceni);

    // The fields, named as the window's objects are.
    QLineEdit* nazev = nullptr;         // FTNazev
    QComboBox* kategorie = nullptr;     // FTKategorie
    QLineEdit* pocetOsob = nullptr;     // FTPocetOsob
    QCheckBox* prepocitavani = nullptr; // FPrepocitavani
    QLabel* pPrepocitavani = nullptr;   // FPPrepocitavani
    QLabel* prepocetPorci = nullptr;    // FLPrepocetPorci
    QLineEdit* cas = nullptr;           // FTCasovaNarocnost
    QComboBox* narocnost = nullptr;     // FTNarocnost
    RatingControl* rating = nullptr;    // FRating: FHv0-FHv3, FHvezda1-FHvezda3
    QLineEdit* puvod = nullptr;         // FTPuvod
    QCheckBox* vyzkouseno = nullptr;    // FVyzkouseno
    QLabel* pVyzkouseno = nullptr;      // FPVyzkouseno
    QLineEdit* datum = nullptr;         // FTDatum
    QLineEdit* autor = nullptr;         // FTAutor
    QLineEdit* poznamka = nullptr;      // FTPoznamka
    QLineEdit* id = nullptr;            // FID

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QWidget*> fields() const;

    QGridLayout* m_grid = nullptr;
    bool m_edits = false;
};
