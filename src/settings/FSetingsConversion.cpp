// The category conversion page of the settings dialog: table Konverze in a grid of names and
// categories, with a drop-down list of the categories over the category cell of the edited row.
#include "settings/FSetings.h"

#include "core/Language.h"
#include "toolkit/Localisation.h"
#include "toolkit/ScreenFit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Headings of the list are shown as such and are no choice: neither the mouse, the arrow keys
// of the opened list nor typing stops on them.
void markHeadings(QComboBox* list)
{
    auto* model = qobject_cast<QStandardItemModel*>(list->model());
    if (!model)
        return;
    for (int i = 0; i < model->rowCount(); ++i) {
        QStandardItem* item = model->item(i);
        if (!KonverzeKategorii::jeNadpis(item->text()))
            continue;
        QFont bold = list->font();
        bold.setBold(true);
        item->setFont(bold);
        item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    }
}
}

QWidget* FSetings::buildConversionPage()
{
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 4, 0, 0);
    m_mrizka = new QTableWidget(0, 2, page);
    m_mrizka->setObjectName(QStringLiteral("FGridKategorie"));
    m_mrizka->setSelectionMode(QAbstractItemView::NoSelection);
    m_mrizka->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_mrizka->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_mrizka->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_mrizka->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The edited row follows the rows the user scrolls by, so the view must not scroll back to it.
    m_mrizka->setAutoScroll(false);
    m_mrizka->verticalHeader()->hide();
    m_mrizka->horizontalHeader()->setHighlightSections(false);
    m_mrizka->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_mrizka->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
    m_mrizka->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_mrizka->setColumnWidth(0, 220);
    m_mrizka->setMinimumSize(480, 380);
    m_mrizka->setAlternatingRowColors(true);
    m_mrizka->setFocusPolicy(Qt::ClickFocus);

    m_kategorie = new QComboBox(m_mrizka->viewport());
    m_kategorie->setObjectName(QStringLiteral("FGKategorie"));
    OmezeniSeznamu(m_kategorie, 16);
    m_kategorie->hide();
    m_mrizka->verticalHeader()->setDefaultSectionSize(m_kategorie->sizeHint().height());
    l->addWidget(m_mrizka, 1);

    connect(m_mrizka, &QTableWidget::currentCellChanged, this, [this] { zmenaRadku(); });
    connect(m_mrizka->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int top) { posunMrizky(top); });
    connect(m_mrizka->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { umisteniSeznamu(); });
    connect(m_kategorie, &QComboBox::activated, this, [this](int index) { volbaKategorie(index); });
    m_kategorie->installEventFilter(this);
    m_mrizka->viewport()->installEventFilter(this);
    return page;
}

void FSetings::NaplneniKategoriiKonverze()
{
    m_mrizka->setHorizontalHeaderLabels({KonverzeKategorii::nadpisNazvu(), KonverzeKategorii::nadpisKategorie()});
    m_kategorie->clear();
    m_kategorie->addItems(KonverzeKategorii::seznamKategorii());
    markHeadings(m_kategorie);
    m_kategorie->setCurrentIndex(-1);
}

void FSetings::NacteniKonverze()
{
    m_konverze.nacteni();
    m_seznamRow = -1;
    m_poslTopRow = -1;
    const QSignalBlocker blockGrid(m_mrizka);
    const QSignalBlocker blockBar(m_mrizka->verticalScrollBar());
    m_mrizka->setRowCount(0);
    m_mrizka->setRowCount(m_konverze.pocet());
    for (int i = 0; i < m_konverze.pocet(); ++i) {
        const KonverzeKategorii::Radek& r = m_konverze.radek(i);
        m_mrizka->setItem(i, 0, new QTableWidgetItem(r.nazev));
        m_mrizka->setItem(i, 1, new QTableWidgetItem(r.kategorie));
    }
    m_mrizka->verticalScrollBar()->setValue(0);
    if (m_konverze.pocet() == 0) {
        m_kategorie->hide();
        return;
    }
    m_mrizka->setCurrentCell(0, 1);
    zmenaRadku();
}

void FSetings::UlozeniKonverze()
{
    m_konverze.ulozeni();
}

int FSetings::posledniRadek() const
{
    return m_mrizka->rowCount() - 1;
}

void FSetings::zmenaRadku()
{
    const int row = m_mrizka->currentRow();
    if (row < 0 || m_mrizka->rowCount() == 0)
        return;
    if (m_mrizka->currentColumn() != 1) {
        m_mrizka->setCurrentCell(row, 1); // comes back here
        return;
    }
    m_seznamRow = row;
    umisteniSeznamu();
    m_kategorie->show();
    const QString cell = m_mrizka->item(row, 1) ? m_mrizka->item(row, 1)->text() : QString();
    m_kategorie->setCurrentIndex(cell.isEmpty() ? -1 : m_kategorie->findText(cell, Qt::MatchExactly));
    if (stranka() == 6 && isVisible() && m_kategorie->isEnabled())
        m_kategorie->setFocus(Qt::OtherFocusReason);
}

void FSetings::umisteniSeznamu()
{
    if (m_seznamRow < 0 || m_seznamRow >= m_mrizka->rowCount())
        return;
    const QRect cell = m_mrizka->visualRect(m_mrizka->model()->index(m_seznamRow, 1));
    m_kategorie->setGeometry(cell.left(), cell.top(), m_mrizka->columnWidth(1), cell.height());
}

void FSetings::posunMrizky(int top)
{
    // Scrolling by a row moves the edited row with it, so the list stays where the eye is.
    const int last = m_poslTopRow < 0 ? 0 : m_poslTopRow;
    m_poslTopRow = top;
    if (m_posunKodem) {
        umisteniSeznamu();
        return;
    }
    if (m_seznamRow < 0 || top == last)
        return;
    const int row = top > last ? std::min(m_seznamRow + 1, posledniRadek()) : m_seznamRow - 1;
    if (row < 0 || row == m_seznamRow) {
        umisteniSeznamu();
        return;
    }
    m_mrizka->setCurrentCell(row, 1);
}

void FSetings::volbaKategorie(int index)
{
    if (index < 0 || m_seznamRow < 0)
        return;
    const QString text = m_kategorie->itemText(index);
    if (KonverzeKategorii::jeNadpis(text)) {
        // The list goes back to what the row holds.
        const QString cell = m_mrizka->item(m_seznamRow, 1) ? m_mrizka->item(m_seznamRow, 1)->text() : QString();
        m_kategorie->setCurrentIndex(cell.isEmpty() ? -1 : m_kategorie->findText(cell, Qt::MatchExactly));
        return;
    }
    if (m_konverze.zvoleni(m_seznamRow, text))
        m_mrizka->item(m_seznamRow, 1)->setText(text);
}

void FSetings::dalsiRadek()
{
    if (m_seznamRow >= 0)
        naRadek(m_konverze.radekPoEnteru(m_seznamRow));
}

void FSetings::naRadek(int next)
{
    if (m_seznamRow < 0 || next < 0 || next > posledniRadek() || next == m_seznamRow)
        return;
    m_mrizka->setCurrentCell(next, 1);
    // Enter may go below the visible rows: bring the row into view without the scroll moving it.
    m_posunKodem = true;
    m_mrizka->scrollToItem(m_mrizka->item(next, 1), QAbstractItemView::EnsureVisible);
    m_posunKodem = false;
    umisteniSeznamu();
}
