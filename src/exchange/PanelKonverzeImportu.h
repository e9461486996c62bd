#pragma once
#include "imports/ImportCategories.h"

#include <QFrame>
#include <QStyledItemDelegate>

class QCheckBox;
class QComboBox;
class QTableWidget;

// The drop-down list over the category column of the conversion grid: the category names with
// the group headings. It shows the row's category; what the user picks goes to the panel,
// which decides whether the row takes it.
class SeznamKategoriiDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    // The panel writes the cells itself.
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override { }

signals:
    void zvoleno(int row, const QString& item) const;
    // Enter in the list: on to the next row.
    void enter(int row) const;
    void fokus(bool in) const;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
};

// Step 5 of the import wizard (frame FF5): one row per distinct category value of the file with
// the category it maps to, a filter for the rows without one, and the choice of one category
// for all records.
class PanelKonverzeImportu : public QFrame {
    Q_OBJECT
public:
    explicit PanelKonverzeImportu(QWidget* parent);

    // Builds the step from the records (table Konverze gains the new values) and sets its
    // controls; tells the window whether Next is enabled.
    void zobrazeni(const VolbyImportu& volby, const PoleImportu& zaznamy);
    // Next: writes slot 6 and table Konverze. False when the step stays.
    bool ulozeni(VolbyImportu& volby);

    const KonverzeImportu& konverze() const { return m_konverze; }
    QTableWidget* grid() const { return m_grid; }
    // The list over the current row (FGKategorie); nullptr when there is none.
    QComboBox* seznam() const;
    int radekSeznamu() const { return m_radek; }

    // The controls' events, as the user raises them.
    void volbaVSeznamu(int radek, const QString& polozka);
    void zobrazitJenBezKategorie(bool zapnuto);
    void vseDoJedne(bool zapnuto);

signals:
    void stavDalsiho(bool povoleno);
    // The list gained or lost the focus: Enter is then the list's, not Next's.
    void fokusSeznamu(bool in);

private:
    void umistitSeznam(int radek);
    void obnovitFiltr();
    void nastavitVse();
    void KontrolaKategorii();

    KonverzeImportu m_konverze;
    SeznamKategoriiDelegate* m_delegate = nullptr;
    QTableWidget* m_grid = nullptr;      // FGridKategorie
    QCheckBox* m_prazdne = nullptr;      // FZobrazitPrazdne
    QCheckBox* m_vse = nullptr;          // FCVse
    QComboBox* m_vseKategorie = nullptr; // FTVseKategorie
    int m_radek = -1;                    // SeznamRow (0-based)
};
