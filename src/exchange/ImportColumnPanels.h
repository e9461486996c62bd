#pragma once
#include "imports/ImportLoading.h"
#include "imports/ImportOptions.h"
#include "imports/PrirazeniPoli.h"

#include <QFrame>
#include <QMap>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// Step 2 of the import wizard (frame FF2): the first record to import, the separator and the
// preview of the file's first records, with the error line when they do not divide.
class PanelNahleduImportu : public QFrame {
    Q_OBJECT
public:
    explicit PanelNahleduImportu(QWidget* parent);

    // Puts the start row, the separator option and the other separator of the choices in
    // place, without rebuilding the preview.
    void obnoveni(const VolbyImportu& volby);
    // What step 2's Next stores.
    QString prvniZaznam() const;
    QString kodOddelovace() const; // "1" to "5", "" with no option chosen
    QString jinyOddelovac() const;
    // The separator the chosen option names.
    QString oddelovac() const;
    // Shows the preview of the file `cesta`; one that was not made (the start row is no
    // number) changes nothing.
    void zobrazitNahled(const NahledImportu& nahled, const QString& cesta);
    QTableWidget* grid() const { return m_grid; }
    QComboBox* startovniRadek() const { return m_start; }

signals:
    // The start row or the separator changed: the preview is to be made again.
    void zmena();

private:
    QComboBox* m_start = nullptr; // FSStartRadek
    QButtonGroup* m_oddelovace = nullptr;
    QLineEdit* m_jiny = nullptr; // FTJinyOddelovac
    QLabel* m_chyba1 = nullptr;
    QLabel* m_chyba2 = nullptr;
    QLabel* m_sloupce = nullptr;    // a file that is no text, or columns beyond those read
    QTableWidget* m_grid = nullptr; // FGrid
};

// Step 3 (frame FF3): the field of each column, given with the twelve field buttons to the
// selected column of the assignment grid, which shows the preview's records below the fields.
class PanelPrirazeniImportu : public QFrame {
    Q_OBJECT
public:
    explicit PanelPrirazeniImportu(QWidget* parent);

    // The preview's records and columns; columns that no longer exist lose their field.
    void zobrazitNahled(const NahledImportu& nahled);
    // Showing the step: a remembered field order back on the columns, the buttons of the
    // fields in use disabled, the first column selected when there are records.
    void zobrazeni(const QString& poradiPoli);
    // The field order for slot 5.
    QString poradiPoli() const { return m_prirazeni.poradiPoli(); }
    // The field button `nazev` clicked: the field goes to the selected column.
    void PrirazeniPolozky(const QString& nazev);
    // The selected column, -1 when none.
    int vybranySloupec() const;
    QTableWidget* grid() const { return m_grid; }

private:
    void obnovitZahlavi();

    PrirazeniPoli m_prirazeni;
    QMap<QString, QPushButton*> m_tlacitka; // FBP* by field name
    QTableWidget* m_grid = nullptr;         // FGrid1
};
