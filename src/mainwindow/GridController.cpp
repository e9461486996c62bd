/*
 * Ties the recipe grid's selection, type-ahead text and row marks to the model, the table view and
 * status panels 4 and 5. The marks themselves live in the model, while m_pocetOznacenych counts
 * them here, so each change of a mark must go with a change of the count. Commands over many rows
 * work between bulkStart and bulkEnd, a single row goes through markRow. Rows are 1-based
 * throughout and become 0-based only for a QModelIndex; 0 means no row.
 */
#include "mainwindow/GridController.h"

#include "core/Language.h"
#include "core/PickedRecipes.h"
#include "core/SqlFunctions.h"
#include "mainwindow/NavigationNodes.h"
#include "mainwindow/RecipeGridModel.h"
#include "mainwindow/StatusPanels.h"

#include <QStringList>
#include <QTableView>
#include <algorithm>
#include <functional>

GridController::GridController(RecipeGridModel* model, QTableView* view, StatusPanels* status, QObject* parent)
    : QObject(parent), m_model(model), m_view(view), m_status(status)
{
    // A mouse click makes the row current before it selects it: the commands would see no
    // selected row if they listened to the current row alone.
    const auto changed = [this] { emit selectedRecipeChanged(); };
    // The view must already have its model here: QTableView gets a new selection model with
    // setModel, and a later one would leave these connections on the old object.
    QItemSelectionModel* selection = m_view->selectionModel();
    connect(selection, &QItemSelectionModel::selectionChanged, this, changed);
    connect(selection, &QItemSelectionModel::currentChanged, this, changed);
    // A new list clears the selection without a signal of the selection model.
    connect(m_model, &QAbstractItemModel::modelReset, this, changed);
    // The same row number can come to hold another recipe without any move of the selection, so
    // changes of the model count too. One action may emit the signal more than once.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(m_model, &QAbstractItemModel::dataChanged, this, changed);
}

int GridController::selectedRow() const
{
    // A current index alone is not enough, since a row can be current without being selected.
    // Index row 0 gives 1, which leaves 0 free for "none".
    const QModelIndex current = m_view->selectionModel()->currentIndex();
    if (!current.isValid() || !m_view->selectionModel()->isRowSelected(current.row(), QModelIndex()))
        return 0;
    return current.row() + 1;
}

void GridController::selectRow(int row)
{
    // Row 0 from selectedRow() and rows past the end leave the selection as it is.
    if (row < 1 || row > m_model->rows())
        return;
    // The current cell lies in column 3; the Rows flag selects the whole row, which isRowSelected
    // in selectedRow() depends on.
    const QModelIndex idx = m_model->index(row - 1, 3);
    m_view->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(idx);
}

QString GridController::selectedId() const
{
    // Column 2 holds the recipe's id. With nothing selected the model is asked for row 0.
    return m_model->text(selectedRow(), 2);
}

// ---- remembered row ----

void GridController::UlozeniRadku()
{
    m_ulozenyRadek = selectedRow();
}

void GridController::ObnoveniRadku()
{
    // Nothing was selected when the row was remembered, so nothing is selected now.
    if (m_ulozenyRadek == 0)
        return;
    // With row 8 remembered and 5 rows in the new list, row 5 is selected, but only if some row is
    // selected at this moment.
    if (m_ulozenyRadek <= m_model->rows())
        selectRow(m_ulozenyRadek);
    else if (selectedRow() > 0)
        selectRow(m_model->rows());
}

// ---- type-ahead ----

int GridController::HledaniVGridu(const QString& text)
{
    // Typed without diacritics, the name's beginning is compared without them too ("gul" finds
    // "Guláš"), as the searches compare.
    const QByteArray typed = text.toUtf8();
    // The view points into typed, which therefore has to stay alive until the folding is done.
    const std::string_view typedView(typed.constData(), static_cast<size_t>(typed.size()));
    std::function<bool(QByteArrayView)> matches;
    if (LikePatternIgnoresDiacritics(typedView, false)) {
        std::string want;
        FoldUtf8(typedView, want, true);
        // The lambda is mutable so that name keeps its buffer from row to row instead of
        // allocating for each one.
        matches = [want, name = std::string()](QByteArrayView bytes) mutable {
            name.clear();
            FoldUtf8(std::string_view(bytes.data(), static_cast<size_t>(bytes.size())), name, true);
            return name.starts_with(want);
        };
    } else {
        // Capturing text by reference holds because matches does not outlive this call.
        matches = [&text](QByteArrayView bytes) { return QString::fromUtf8(bytes).startsWith(text, Qt::CaseInsensitive); };
    }
    const int r = m_model->firstRowWhereName(text, matches);
    if (r > 0) {
        // The flag tells selectionChanged() that the search moved the selection; without it the
        // typed text would be wiped after its first letter.
        m_automatickyVyber = true;
        selectRow(r);
        m_automatickyVyber = false;
    }
    return r;
}

void GridController::handleTypeAhead(const QString& text, int key)
{
    if (key == Qt::Key_Escape || m_model->rows() == 0 || m_model->text(1, 2).isEmpty())
        return;
    if (key == Qt::Key_Backspace) {
        if (!m_rychleHledani.isEmpty())
            m_rychleHledani.chop(1);
    } else {
        // Control characters and the space (code 32) do not extend the text; only the first
        // character is tested.
        if (text.isEmpty() || text.at(0).unicode() <= 32)
            return;
        m_rychleHledani += text;
    }
    // Without a match the selection stays, but the typed text is kept and shown, so Backspace can
    // shorten it.
    HledaniVGridu(m_rychleHledani);
    m_status->setText(5, m_rychleHledani);
}

void GridController::selectionChanged()
{
    if (!m_automatickyVyber) {
        m_rychleHledani.clear();
        m_status->setText(5, QString());
    }
}

// ---- marking ----

bool GridController::handleMarkingKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Other modifier bits are dropped, such as the keypad flag that arrow keys carry on macOS, so
    // that the comparisons below still match.
    const Qt::KeyboardModifiers mods = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int row = selectedRow();
    switch (key) {
    case Qt::Key_Insert:
        // Marking and stepping down lets repeated presses mark a run of rows; on the last row the
        // selection stays.
        if (row > 0) {
            markRow(row, !m_model->isMarked(row));
            if (row < m_model->rows())
                selectRow(row + 1);
        }
        return true;
    case Qt::Key_A:
        if (mods == Qt::ControlModifier) {
            PrepnoutOznaceniVse();
            return true;
        }
        return false;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (mods == Qt::ShiftModifier && row > 0)
            markRow(row, !m_model->isMarked(row));
        return false; // the grid still moves the selection
    case Qt::Key_Home:
        // Without a selected row the range is empty, yet the key still counts as used up.
        if (mods == Qt::ShiftModifier) {
            PrepnoutOznaceniNahoru(row);
            return true;
        }
        return false;
    case Qt::Key_End:
        if (mods == Qt::ShiftModifier) {
            PrepnoutOznaceniDolu(row);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void GridController::markRow(int row, bool mark)
{
    if (row < 1 || row > m_model->rows())
        return;
    // The count moves only when the mark really changes, so marking a row twice counts it once.
    if (mark && !m_model->isMarked(row)) {
        m_model->setMarked(row, true);
        ++m_pocetOznacenych;
    } else if (!mark && m_model->isMarked(row)) {
        m_model->setMarked(row, false);
        --m_pocetOznacenych;
    }
    showMarkedCount();
}

void GridController::showMarkedCount()
{
    // The old count is cut off at the slash before a new one is appended, so repeated calls do not
    // pile up suffixes.
    QString base = m_status->text(4);
    const int slash = base.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        base = base.left(slash);
    while (base.endsWith(QLatin1Char(' ')))
        base.chop(1);
    m_status->setBold(m_pocetOznacenych != 0);
    if (m_pocetOznacenych == 0) {
        m_status->setText(4, base);
        return;
    }
    const int n = m_pocetOznacenych;
    const QString count = QLatin1Char(' ') + QString::number(n) + QLatin1Char(' ');
    QString label;
    // Czech has separate forms for 1, for 2 to 4 and for 5 upwards; 0 has already returned above.
    if (n == 1)
        label = TextLokalizace(QStringLiteral("11343")) + count + TextLokalizace(QStringLiteral("11318"));
    else if (n <= 4)
        label = TextLokalizace(QStringLiteral("11344")) + count + TextLokalizace(QStringLiteral("11319"));
    else
        label = TextLokalizace(QStringLiteral("11342")) + count + TextLokalizace(QStringLiteral("11302"));
    m_status->setText(4, base + QStringLiteral(" / ") + label);
}

void GridController::OznacitRadek(int row)
{
    markRow(row, true);
}

void GridController::OdznacitRadek(int row)
{
    markRow(row, false);
}

void GridController::bulkStart(const char* progressKey)
{
    // There is one saved text, so bulk runs must not nest, and each needs its bulkEnd to bring
    // painting back.
    m_bulkSavedText = m_status->text(4);
    m_status->setText(4, TextLokalizace(QLatin1String(progressKey)) + QStringLiteral(" ..."));
    // The loop that follows does not return to the event loop, so the message has to be painted
    // now.
    m_status->repaintNow();
    m_view->setUpdatesEnabled(false);
    m_model->beginBulk();
}

void GridController::bulkEnd()
{
    m_model->endBulk();
    m_status->setText(4, m_bulkSavedText);
    showMarkedCount();
    m_view->setUpdatesEnabled(true);
}

void GridController::OznacitVse()
{
    bulkStart("11345");
    // The loop sets marks directly, because markRow would rewrite panel 4 for each row.
    for (int r = 1, n = m_model->rows(); r <= n; ++r)
        if (!m_model->isMarked(r)) {
            m_model->setMarked(r, true);
            ++m_pocetOznacenych;
        }
    bulkEnd();
}

void GridController::OdznacitVse()
{
    bulkStart("11346");
    for (int r = 1, n = m_model->rows(); r <= n; ++r)
        if (m_model->isMarked(r))
            m_model->setMarked(r, false);
    m_pocetOznacenych = 0;
    bulkEnd();
}

void GridController::InvertovatOznaceni()
{
    bulkStart("11345");
    for (int r = 1, n = m_model->rows(); r <= n; ++r) {
        const bool marked = m_model->isMarked(r);
        m_model->setMarked(r, !marked);
        // With 3 of 10 rows marked, three steps of -1 and seven of +1 lead to 7.
        m_pocetOznacenych += marked ? -1 : 1;
    }
    bulkEnd();
}

void GridController::PrepnoutOznaceniVse()
{
    if (m_model->rows() == 0)
        return;
    // Row 1 decides for the whole list: if it is unmarked, all rows become marked, otherwise all
    // lose their marks.
    if (!m_model->isMarked(1)) {
        bulkStart("11345");
        for (int r = 1, n = m_model->rows(); r <= n; ++r)
            if (!m_model->isMarked(r)) {
                m_model->setMarked(r, true);
                ++m_pocetOznacenych;
            }
    } else {
        bulkStart("11346");
        for (int r = 1, n = m_model->rows(); r <= n; ++r)
            m_model->setMarked(r, false);
        m_pocetOznacenych = 0;
    }
    bulkEnd();
}

void GridController::PrepnoutOznaceniNahoru(int row)
{
    bulkStart("11345");
    for (int r = 1; m_model->rows() > 0 && r <= row && r <= m_model->rows(); ++r) {
        const bool marked = m_model->isMarked(r);
        m_model->setMarked(r, !marked);
        m_pocetOznacenych += marked ? -1 : 1;
    }
    bulkEnd();
}

void GridController::PrepnoutOznaceniDolu(int row)
{
    bulkStart("11345");
    // For row 0 the start is raised to 1, but the row > 0 test keeps the loop from running.
    for (int r = std::max(row, 1), n = m_model->rows(); row > 0 && r <= n; ++r) {
        const bool marked = m_model->isMarked(r);
        m_model->setMarked(r, !marked);
        m_pocetOznacenych += marked ? -1 : 1;
    }
    bulkEnd();
}

void GridController::OznaceneRecepty()
{
    // This is a reference to the shared queue; clearing it first keeps earlier picks from
    // surviving an empty grid.
    QString& picked = VybraneID();
    picked.clear();
    if (m_model->rows() == 0)
        return;
    QStringList ids;
    for (int r = 1; r <= m_model->rows(); ++r)
        if (m_model->isMarked(r) && !m_model->text(r, 2).isEmpty())
            ids << m_model->text(r, 2);
    picked = ids.join(QLatin1Char(','));
    // The selected row counts only when no marked row gave an id.
    if (picked.isEmpty() && selectedRow() > 0)
        picked = m_model->text(selectedRow(), 2);
}

void GridController::removeRow(int row)
{
    m_view->setUpdatesEnabled(false);
    // The selection moves while the old numbers still hold: removing row 2 of 5 selects row 3,
    // which then becomes row 2.
    if (row < m_model->rows())
        selectRow(row + 1);
    else if (row > 1)
        selectRow(row - 1);
    // The mark has to be read before the row is gone from the model.
    if (m_model->isMarked(row))
        --m_pocetOznacenych;
    m_model->removeGridRow(row);
    m_view->setUpdatesEnabled(true);
    showCount();
}

void GridController::showCount()
{
    m_status->setText(4, TextSeznamu(m_model->rows(), m_model->recipeCount()));
    // The new text has overwritten the old count, so it is appended again.
    if (m_pocetOznacenych > 0)
        showMarkedCount();
}
