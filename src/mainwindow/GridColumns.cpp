#include "mainwindow/GridColumns.h"

#include "core/Categories.h"
#include "core/Region.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "mainwindow/LayoutStore.h"
#include "mainwindow/RecipeGridModel.h"

#include <QDate>
#include <QEvent>
#include <QFontMetrics>
#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <algorithm>

namespace {
constexpr int kColumns = 11;
constexpr int kStored = 10;
// A cell's text has the style's focus margin and a little air on each side.
constexpr int kCellAir = 6;
// Room for the sort arrow, which the heading of the sorted column shows.
constexpr int kSortArrow = 22;
// The name column's width when the window has no room to spare.
constexpr int kNarrowestName = 160;
}

GridColumns::GridColumns(QTableView* view)
    : QObject(view), m_view(view), m_viewport(view->viewport()), m_base(kColumns, 0), m_dragged(kColumns, false)
{
    view->viewport()->installEventFilter(this);
    connect(view->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int oldWidth, int newWidth) { resized(column, oldWidth, newWidth); });
    // The optional column, chosen from the headings' context menu.
    QHeaderView* header = view->horizontalHeader();
    m_energy = new QAction(TextLokalizace(QStringLiteral("NV032")), header);
    m_energy->setObjectName(QStringLiteral("MSloupecEnergie"));
    m_energy->setCheckable(true);
    connect(m_energy, &QAction::triggered, this, [this](bool on) {
        setEnergyShown(on);
        UlozeniPriznaku(Setting::SloupecEnergie, on);
    });
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QWidget::customContextMenuRequested, this, [this, header](const QPoint& at) {
        QMenu menu(header);
        menu.addAction(m_energy);
        menu.exec(header->viewport()->mapToGlobal(at));
    });
}

void GridColumns::setEnergyShown(bool shown)
{
    m_energy->setChecked(shown);
    if (auto* model = qobject_cast<RecipeGridModel*>(m_view->model()))
        model->setEnergyShown(shown);
    m_view->setColumnHidden(kEnergie + 1, !shown);
    stretch();
}

QStringList GridColumns::typicalValues(int n)
{
    switch (n) {
    case 1: {
        QStringList names;
        for (int k = 0; k <= 83; ++k)
            if (!NazvyKategorii(k).isEmpty())
                names << NazvyKategorii(k);
        return names;
    }
    case 3:
        return {QStringLiteral("999")};
    case 5:
        return {QStringLiteral("Kateřina Procházková")};
    case 10:
        return {Region::formatDate(QDate(2026, 12, 28))};
    case kEnergie:
        return {QStringLiteral("≥ 1888")};
    default:
        return {};
    }
}

int GridColumns::pictureWidth(int n) const
{
    switch (n) {
    case 4:
    case 6:
    case 7:
    case 8:
        return m_view->iconSize().height(); // square pictures
    case 9:
        return m_view->iconSize().width(); // the three rating stars
    default:
        return 0;
    }
}

int GridColumns::fitted(int n) const
{
    const QHeaderView* header = m_view->horizontalHeader();
    const int margin = m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1;
    const QFontMetrics values(m_view->font());
    int value = pictureWidth(n);
    for (const QString& text : typicalValues(n))
        value = std::max(value, values.horizontalAdvance(text));
    value = std::min(value + 2 * (margin + kCellAir), kWidestFitted);
    const int heading = header->sectionSizeHint(n + 1) + kSortArrow;
    // The name column takes the rest of the window anyway: here only what it keeps on a
    // narrow one.
    const int own = n == kNazev ? kNarrowestName : LayoutStore::kNarrowestColumn;
    return std::max({heading, value, own});
}

void GridColumns::apply(const QVector<int>& stored)
{
    m_setting = true;
    for (int n = 1; n <= kColumns; ++n) {
        const int own = n <= kStored ? stored.value(n - 1) : 0;
        m_dragged[n - 1] = own > 0 && (n > kStored || own != LayoutStore::kDefaultWidths[n - 1]);
        m_base[n - 1] = m_dragged[n - 1] ? own : fitted(n);
        m_view->setColumnWidth(n + 1, m_base[n - 1]);
    }
    m_setting = false;
    stretch();
}

QVector<int> GridColumns::toStore() const
{
    QVector<int> widths;
    for (int n = 1; n <= kStored; ++n)
        widths << (m_dragged[n - 1] ? (n == kNazev ? m_base[n - 1] : m_view->columnWidth(n + 1))
                                    : LayoutStore::kDefaultWidths[n - 1]);
    return widths;
}

void GridColumns::stretch()
{
    m_stretchQueued = false;
    int others = 0;
    for (int n = 1; n <= kColumns; ++n)
        if (n != kNazev && !m_view->isColumnHidden(n + 1))
            others += m_view->columnWidth(n + 1);
    const int rest = m_view->viewport()->width() - others;
    const int width = std::max(m_base[kNazev - 1], rest);
    if (m_view->columnWidth(kNazev + 1) == width)
        return;
    m_setting = true;
    m_view->setColumnWidth(kNazev + 1, width);
    m_setting = false;
}

void GridColumns::resized(int column, int, int newWidth)
{
    const int n = column - 1;
    if (m_setting || n < 1 || n > kColumns)
        return;
    // The user's width (or one set from outside, as a restored layout): it stays.
    m_dragged[n - 1] = true;
    m_base[n - 1] = newWidth;
    // Another column grew or shrank: the name column takes up the difference, once the drag
    // has moved on.
    if (n != kNazev && !m_stretchQueued) {
        m_stretchQueued = true;
        QTimer::singleShot(0, this, [this] { stretch(); });
    }
}

bool GridColumns::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == m_viewport)
        stretch();
    return QObject::eventFilter(watched, event);
}
