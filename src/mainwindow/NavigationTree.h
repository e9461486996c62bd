#pragma once
#include "mainwindow/NavigationNodes.h"

#include <QObject>
#include <QVector>

class QTreeWidget;
class QTreeWidgetItem;

// The navigation tree on the left of the main window ("Strom"): one item per node of
// UzlyStromu, addressed by the node's index. A click on an item, or click(), activates its node.
class NavigationTree : public QObject {
    Q_OBJECT
public:
    explicit NavigationTree(QObject* parent);

    QTreeWidget* widget() const { return m_tree; }
    // Fills the tree; the first node becomes current.
    void build(const QVector<NavigationNode>& nodes);
    const QVector<NavigationNode>& nodes() const { return m_nodes; }
    int nodeIndex(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* item(int index) const;
    // The node of the current item, or nullptr.
    const NavigationNode* currentNode() const;
    // Makes node `index` current and activates it, as a click does.
    void click(int index);

signals:
    void activated(const NavigationNode& node);

private:
    void onClicked(QTreeWidgetItem* item);

    QTreeWidget* m_tree;
    QVector<NavigationNode> m_nodes;
    QVector<QTreeWidgetItem*> m_items; // index 0 unused
};
