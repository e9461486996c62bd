/*
 * Shows the imported category values as a two-column grid, where the user maps each to a category
 * or sends all records into one. One combo box lies over the category cell of the current row;
 * umistitSeznam moves it by closing one persistent editor and opening another, and m_radek holds
 * its row, -1 for none. A choice travels from the delegate's signal to volbaVSeznamu, is judged by
 * m_konverze and then written into the cell. zobrazeni fills both m_konverze and the grid, so it
 * comes before the other steps.
 */
#include "exchange/PanelKonverzeImportu.h"
#include "core/Language.h"

#include "toolkit/CategoryList.h"
#include "toolkit/Localisation.h"
#include "toolkit/PaletteColours.h"
#include "toolkit/ScreenFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Column widths 3600 and 3000 twips, rows 315 twips high.
constexpr int kSirkaNazvu = 240;
// Fifteen twips make a pixel at 96 dpi: 3600 / 15 = 240, 3000 / 15 = 200 and 315 / 15 = 21.
constexpr int kSirkaKategorie = 200;
constexpr int kVyskaRadku = 21;
// The property under which a list carries its row; it is set once in createEditor, since moving
// the list creates a new one.
const char* kRadek = "radek";

// The list's items; the none item and the group headings are headings, never choices.
void naplnitSeznam(QComboBox* c)
{
    NaplnitSeznamKategorii(c, KonverzeImportu::seznamKategorii());
    OmezeniSeznamu(c, 20);
}

void nastavitPozadi(QWidget* w, const QColor& barva)
{
    NastavitPozadi(w, QPalette::Base, barva);
}
}

// ---- the list over the grid ----

QWidget* SeznamKategoriiDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QStringLiteral("FGKategorie"));
    c->setProperty(kRadek, index.row());
    naplnitSeznam(c);
    c->setFocusPolicy(Qt::StrongFocus);
    // activated comes from the user's choice and not from setCurrentIndex, so filling the list in
    // setEditorData reports nothing back.
    connect(c, &QComboBox::activated, this, [this, c](int i) { emit zvoleno(c->property(kRadek).toInt(), c->itemText(i)); });
    return c;
}

void SeznamKategoriiDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* c = static_cast<QComboBox*>(editor);
    const QString kategorie = index.data().toString();
    // Index -1 leaves the list blank; findText gives the same for a category that is not among the
    // items.
    c->setCurrentIndex(kategorie.isEmpty() ? -1 : c->findText(kategorie, Qt::MatchExactly));
}

bool SeznamKategoriiDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* c = qobject_cast<QComboBox*>(object);
    if (!c)
        return QStyledItemDelegate::eventFilter(object, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter ends here: the base delegate would commit and close the editor, whereas the panel
        // moves the list itself.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit enter(c->property(kRadek).toInt());
            return true;
        }
        if (key == Qt::Key_Escape)
            return false; // the window's, as anywhere else
        break;
    }
    // Focus changes are reported and then passed on to the combo box. They bypass the base
    // delegate, which closes an editor that loses the focus.
    case QEvent::FocusIn:
        emit fokus(true);
        return false;
    case QEvent::FocusOut:
        emit fokus(false);
        return false; // the list stays on its row
    default:
        break;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// ---- the panel ----

PanelKonverzeImportu::PanelKonverzeImportu(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("FF5"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(8);

    m_grid = new QTableWidget(0, 2, this);
    m_grid->setObjectName(QStringLiteral("FGridKategorie"));
    m_grid->setAccessibleName(TextLokalizace(QStringLiteral("IM017")));
    m_grid->setHorizontalHeaderLabels({KonverzeImportu::nadpisNazvu(), KonverzeImportu::nadpisKategorie()});
    m_grid->setColumnWidth(0, kSirkaNazvu);
    m_grid->setColumnWidth(1, kSirkaKategorie);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(kVyskaRadku + 6);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // No click or key opens an editor; umistitSeznam does it with openPersistentEditor.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_delegate = new SeznamKategoriiDelegate(m_grid);
    m_grid->setItemDelegateForColumn(1, m_delegate);
    outer->addWidget(m_grid, 1);

    m_prazdne = new QCheckBox(QStringLiteral("_Jen bez kategorie"), this);
    m_prazdne->setObjectName(QStringLiteral("FZobrazitPrazdne"));
    NastavTag(m_prazdne, QStringLiteral("IM024"));
    outer->addWidget(m_prazdne, 0, Qt::AlignLeft); // only its text takes clicks

    auto* vse = new QHBoxLayout;
    m_vse = new QCheckBox(QStringLiteral("_Vše do jedné"), this);
    m_vse->setObjectName(QStringLiteral("FCVse"));
    NastavTag(m_vse, QStringLiteral("IM022"));
    m_vseKategorie = new QComboBox(this);
    m_vseKategorie->setObjectName(QStringLiteral("FTVseKategorie"));
    m_vseKategorie->setAccessibleName(TextLokalizace(QStringLiteral("AN062")));
    naplnitSeznam(m_vseKategorie);
    m_vseKategorie->setCurrentIndex(-1);
    m_vseKategorie->setMinimumWidth(kSirkaKategorie + 40);
    vse->addWidget(m_vse);
    vse->addWidget(m_vseKategorie);
    vse->addStretch(1);
    outer->addLayout(vse);

    connect(m_delegate, &SeznamKategoriiDelegate::zvoleno, this, &PanelKonverzeImportu::volbaVSeznamu);
    connect(m_delegate, &SeznamKategoriiDelegate::fokus, this, &PanelKonverzeImportu::fokusSeznamu);
    connect(m_delegate, &SeznamKategoriiDelegate::enter, this, [this](int radek) {
        // On to the next row the filter shows; the last one keeps the list.
        for (int r = m_konverze.radekPoEnteru(radek); r > radek; r = m_konverze.radekPoEnteru(r)) {
            if (!m_grid->isRowHidden(r)) {
                umistitSeznam(r);
                return;
            }
        }
    });
    // A click on another row brings the list there. A click on the name in the list's own row puts
    // the current cell back on column 1; the signal this raises again has the same row and column
    // 1, so neither branch runs and it ends there.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int radek, int sloupec) {
        if (radek < 0)
            return;
        if (radek != m_radek)
            umistitSeznam(radek);
        else if (sloupec == 0)
            m_grid->setCurrentCell(radek, 1);
    });
    // clicked, unlike toggled, stays silent on setChecked, so the handlers can set the boxes
    // themselves without being called again.
    connect(m_prazdne, &QCheckBox::clicked, this, &PanelKonverzeImportu::zobrazitJenBezKategorie);
    connect(m_vse, &QCheckBox::clicked, this, &PanelKonverzeImportu::vseDoJedne);
    connect(m_vseKategorie, &QComboBox::activated, this, [this] {
        m_konverze.setKategorieVse(m_vseKategorie->currentText());
        KontrolaKategorii();
    });
}

QComboBox* PanelKonverzeImportu::seznam() const
{
    if (m_radek < 0 || m_radek >= m_grid->rowCount())
        return nullptr;
    return qobject_cast<QComboBox*>(m_grid->indexWidget(m_grid->model()->index(m_radek, 1)));
}

void PanelKonverzeImportu::zobrazeni(const VolbyImportu& volby, const PoleImportu& zaznamy)
{
    // The list goes first, while m_radek and the cell under it still belong to the old rows.
    umistitSeznam(-1);
    m_konverze.zobrazeni(volby, zaznamy);
    m_grid->setHorizontalHeaderLabels({KonverzeImportu::nadpisNazvu(), KonverzeImportu::nadpisKategorie()});
    // Keeps the current-cell handler from placing a list on rows that are only half filled.
    const QSignalBlocker blok(m_grid);
    m_grid->clearContents();
    m_grid->setRowCount(m_konverze.pocet());
    for (int i = 0; i < m_konverze.pocet(); ++i) {
        const KonverzeImportu::Radek& r = m_konverze.radek(i);
        auto* nazev = new QTableWidgetItem(r.nazev);
        nazev->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_grid->setItem(i, 0, nazev);
        auto* kategorie = new QTableWidgetItem(r.kategorie);
        kategorie->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_grid->setItem(i, 1, kategorie);
    }
    m_prazdne->setChecked(m_konverze.jenBezKategorie());
    // With no rows the box takes its choice from m_konverze; with rows m_konverze takes it from
    // the box, an unset box giving an empty text.
    if (m_konverze.pocet() == 0) {
        // The all-into choice of an earlier run stands.
        const QString vse = m_konverze.kategorieVse();
        m_vseKategorie->setCurrentIndex(vse.isEmpty() ? -1 : m_vseKategorie->findText(vse, Qt::MatchExactly));
    } else {
        m_konverze.setKategorieVse(m_vseKategorie->currentText());
    }
    m_vse->setChecked(m_konverze.vse());
    // The filter places the list first, so that nastavitVse finds it and can lock and colour it
    // with the grid.
    obnovitFiltr();
    nastavitVse();
    KontrolaKategorii();
}

bool PanelKonverzeImportu::ulozeni(VolbyImportu& volby)
{
    return m_konverze.ulozeni(volby);
}

void PanelKonverzeImportu::volbaVSeznamu(int radek, const QString& polozka)
{
    // The cell gets the category m_konverze holds for the row, not the text picked; a refused
    // choice leaves the cell as it was.
    if (m_konverze.zvoleni(radek, polozka))
        m_grid->item(radek, 1)->setText(m_konverze.radek(radek).kategorie);
    KontrolaKategorii();
}

void PanelKonverzeImportu::zobrazitJenBezKategorie(bool zapnuto)
{
    m_prazdne->setChecked(zapnuto);
    m_konverze.setJenBezKategorie(zapnuto);
    obnovitFiltr();
}

void PanelKonverzeImportu::vseDoJedne(bool zapnuto)
{
    // The click has already changed the tick, so a refusal must put it back; the grid's state has
    // not changed and needs no refresh.
    if (!m_konverze.setVse(zapnuto)) {
        // Without rows every record goes into one category.
        m_vse->setChecked(true);
        return;
    }
    m_vse->setChecked(zapnuto);
    nastavitVse();
    KontrolaKategorii();
}

// Closes the list on its old row and opens one on row `radek`. A row that is negative, past the
// end or hidden leaves no list and m_radek at -1, so -1 serves to take the list away.
void PanelKonverzeImportu::umistitSeznam(int radek)
{
    const QSignalBlocker blok(m_grid);
    if (m_radek >= 0 && m_radek < m_grid->rowCount()) {
        const QModelIndex stary = m_grid->model()->index(m_radek, 1);
        // Qt deletes a closed editor later, so without the cleared name two widgets called
        // FGKategorie could exist for a while.
        if (QWidget* w = m_grid->indexWidget(stary)) {
            w->setObjectName(QString()); // on its way out
            w->hide();
        }
        m_grid->closePersistentEditor(m_grid->item(m_radek, 1));
    }
    m_radek = -1;
    if (radek < 0 || radek >= m_grid->rowCount() || m_grid->isRowHidden(radek))
        return;
    m_radek = radek;
    m_grid->setCurrentCell(radek, 1);
    m_grid->openPersistentEditor(m_grid->item(radek, 1));
    m_grid->scrollToItem(m_grid->item(radek, 1));
    // seznam() looks the list up through m_radek, so it works only after the row is set and the
    // editor opened.
    QComboBox* c = seznam();
    if (!c)
        return;
    c->setEnabled(m_grid->isEnabled());
    nastavitPozadi(c, m_grid->palette().color(QPalette::Base));
    // A panel that is prepared while hidden must not pull the focus to itself.
    if (c->isEnabled() && isVisible())
        c->setFocus(Qt::OtherFocusReason);
}

void PanelKonverzeImportu::obnovitFiltr()
{
    for (int i = 0; i < m_konverze.pocet(); ++i)
        m_grid->setRowHidden(i, !m_konverze.zobrazen(i));
    umistitSeznam(m_konverze.prvniZobrazeny());
}

void PanelKonverzeImportu::nastavitVse()
{
    const bool vse = m_konverze.vse();
    // The application's palette is asked because the grid's own Base colour is overwritten just
    // below; umistitSeznam reads that colour for a new list.
    const QPalette& app = QApplication::palette();
    // Locked: the colour of a button face; open for choosing: the colour of a field.
    const QColor pozadi = vse ? app.color(QPalette::Button) : app.color(QPalette::Base);
    nastavitPozadi(m_grid, pozadi);
    m_grid->setEnabled(!vse);
    m_prazdne->setEnabled(!vse);
    m_vseKategorie->setEnabled(vse);
    if (QComboBox* c = seznam()) {
        c->setEnabled(!vse);
        nastavitPozadi(c, pozadi);
    }
}

void PanelKonverzeImportu::KontrolaKategorii()
{
    emit stavDalsiho(m_konverze.dalsiPovoleno());
}
