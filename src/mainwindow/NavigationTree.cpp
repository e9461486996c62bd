/*
 * Builds the navigation tree widget and its context menu, and turns mouse, keyboard and menu input
 * into one signal, activated(). build() copies the nodes and makes one item per node, storing the
 * node's 1-based index in the item's user data. That index is the link between the two sides:
 * m_items finds the item by it, and m_nodes holds the node one position lower. A click, Enter,
 * click() and the menu's open entry meet in onClicked(), which looks the node up and emits it.
 */
#include "mainwindow/NavigationTree.h"

#include "core/Language.h"
#include "toolkit/IconMap.h"
#include "toolkit/MenuAccelerators.h"

#include <QAction>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QTreeWidget>

NavigationTree::NavigationTree(QObject* parent) : QObject(parent), m_tree(new QTreeWidget), m_menu(new QMenu(m_tree))
{
    m_tree->setObjectName(QStringLiteral("Strom"));
    m_tree->setAccessibleName(TextLokalizace(QStringLiteral("AN002")));
    m_tree->setHeaderHidden(true);
    m_tree->setIconSize(QSize(16, 16));
    m_tree->setUniformRowHeights(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The keys are caught here because itemClicked comes from the mouse alone; eventFilter()
    // supplies Enter and the menu keys.
    m_tree->installEventFilter(this);
    m_menu->setObjectName(QStringLiteral("MStrom"));
    // The object names are what showMenu() finds the actions by, so a name changed here must be
    // changed there too.
    for (const auto& [name, key] :
         {std::pair{"MStromOtevrit", "KL001"}, {"MStromRozbalit", "KL002"}, {"MStromSbalit", "KL003"}})
        m_menu->addAction(TextLokalizace(QLatin1String(key)))->setObjectName(QLatin1String(name));
    DoplneniAkceleratoru(m_menu);
    // The point is in the viewport's coordinates, so it is mapped from the viewport and not from
    // the tree. A right click on the empty area finds no item and opens no menu.
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (QTreeWidgetItem* it = m_tree->itemAt(p))
            showMenu(it, m_tree->viewport()->mapToGlobal(p));
    });

    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { onClicked(item); });
    // An open category shows an open book; the rating, time and difficulty groups keep theirs.
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        const int i = nodeIndex(item);
        // Nodes 2 to 6 are left out, so they keep the icon that build() gave them. The collapse
        // handler below uses the same range.
        if (i < 2 || i > 6)
            item->setIcon(0, Ikona(QStringLiteral("Recept")));
    });
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        const int i = nodeIndex(item);
        if (i < 2 || i > 6)
            item->setIcon(0, Ikona(QStringLiteral("Recepty")));
    });
}

void NavigationTree::build(const QVector<NavigationNode>& nodes)
{
    m_nodes = nodes;
    // One slot more than there are nodes, so that an index serves directly as the position; slot 0
    // stays null.
    m_items = QVector<QTreeWidgetItem*>(m_nodes.size() + 1, nullptr);
    QHash<QString, QTreeWidgetItem*> byKey;
    for (const NavigationNode& n : std::as_const(m_nodes)) {
        // A parent must come before its children in the list. A key not met yet, or the empty key
        // of a root node, gives null here and the item lands at the top level.
        QTreeWidgetItem* parent = byKey.value(n.parentKey);
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        item->setText(0, n.caption);
        item->setIcon(0, Ikona(n.icon));
        item->setData(0, Qt::UserRole, n.index);
        if (n.key.startsWith(QLatin1String("Web")) && n.parentKey == QLatin1String("Web"))
            item->setToolTip(0, n.tag);
        byKey.insert(n.key, item);
        // Needs indexes from 1 to the number of nodes, without gaps or repeats: onClicked() and
        // currentNode() take node i from position i - 1.
        m_items[n.index] = item;
    }
    if (m_items.size() > 1)
        m_tree->setCurrentItem(m_items[1]);
}

int NavigationTree::nodeIndex(const QTreeWidgetItem* item) const
{
    // 0 stands for no item, which is below the first valid index, so callers need only their range
    // check.
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

QTreeWidgetItem* NavigationTree::item(int index) const
{
    return (index >= 1 && index < m_items.size()) ? m_items[index] : nullptr;
}

const NavigationNode* NavigationTree::currentNode() const
{
    const int current = nodeIndex(m_tree->currentItem());
    return (current >= 1 && current <= m_nodes.size()) ? &m_nodes[current - 1] : nullptr;
}

void NavigationTree::click(int index)
{
    QTreeWidgetItem* it = item(index);
    if (!it)
        return;
    // Making an item current does not emit itemClicked, so the activation follows as a call of its
    // own.
    m_tree->setCurrentItem(it);
    onClicked(it);
}

void NavigationTree::onClicked(QTreeWidgetItem* item)
{
    const int i = nodeIndex(item);
    if (i < 1 || i > m_nodes.size())
        return;
    emit activated(m_nodes[i - 1]);
}

bool NavigationTree::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const auto* ke = static_cast<QKeyEvent*>(event);
        // Only these three modifiers count. The Enter of the number pad carries the keypad
        // modifier as well and would otherwise fail the comparison with NoModifier.
        const Qt::KeyboardModifiers mods = ke->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        QTreeWidgetItem* current = m_tree->currentItem();
        if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && mods == Qt::NoModifier && current) {
            onClicked(current);
            return true;
        }
        if ((ke->key() == Qt::Key_Menu || (ke->key() == Qt::Key_F10 && mods == Qt::ShiftModifier)) && current) {
            // Brings the item into view first, so that the menu opens over a visible row.
            m_tree->scrollToItem(current);
            showMenu(current, m_tree->viewport()->mapToGlobal(m_tree->visualItemRect(current).center()));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void NavigationTree::showMenu(QTreeWidgetItem* item, const QPoint& globalPos)
{
    m_tree->setCurrentItem(item);
    const bool folds = item->childCount() > 0;
    QAction* open = m_menu->findChild<QAction*>(QStringLiteral("MStromOtevrit"));
    QAction* expand = m_menu->findChild<QAction*>(QStringLiteral("MStromRozbalit"));
    QAction* collapse = m_menu->findChild<QAction*>(QStringLiteral("MStromSbalit"));
    expand->setEnabled(folds && !item->isExpanded());
    collapse->setEnabled(folds && item->isExpanded());
    // Runs until the menu closes and gives null when it is dismissed; none of the branches below
    // then applies.
    QAction* chosen = m_menu->exec(globalPos);
    if (chosen == open)
        onClicked(item);
    else if (chosen == expand)
        item->setExpanded(true);
    else if (chosen == collapse)
        item->setExpanded(false);
}
