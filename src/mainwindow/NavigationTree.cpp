#include "mainwindow/NavigationTree.h"

#include "toolkit/IconMap.h"

#include "core/Language.h"

#include <QHash>
#include <QTreeWidget>

NavigationTree::NavigationTree(QObject* parent) : QObject(parent), m_tree(new QTreeWidget)
{
    m_tree->setObjectName(QStringLiteral("Strom"));
    m_tree->setAccessibleName(TextLokalizace(QStringLiteral("AN002")));
    m_tree->setHeaderHidden(true);
    m_tree->setIconSize(QSize(16, 16));
    m_tree->setUniformRowHeights(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);

    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { onClicked(item); });
    // An open category shows an open book; the rating, time and difficulty groups keep theirs.
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        const int i = nodeIndex(item);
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
    m_items = QVector<QTreeWidgetItem*>(m_nodes.size() + 1, nullptr);
    QHash<QString, QTreeWidgetItem*> byKey;
    for (const NavigationNode& n : std::as_const(m_nodes)) {
        QTreeWidgetItem* parent = byKey.value(n.parentKey);
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        item->setText(0, n.caption);
        item->setIcon(0, Ikona(n.icon));
        item->setData(0, Qt::UserRole, n.index);
        if (n.key.startsWith(QLatin1String("Web")) && n.parentKey == QLatin1String("Web"))
            item->setToolTip(0, n.tag);
        byKey.insert(n.key, item);
        m_items[n.index] = item;
    }
    if (m_items.size() > 1)
        m_tree->setCurrentItem(m_items[1]);
}

int NavigationTree::nodeIndex(const QTreeWidgetItem* item) const
{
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
