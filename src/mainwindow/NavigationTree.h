#pragma once
#include "mainwindow/NavigationNodes.h"

#include <QObject>
#include <QVector>

class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

// The navigation tree on the left of the main window ("Strom"): one item per node of
// UzlyStromu, addressed by the node's index. A click on an item, Enter, or click(), activates its
// node. Its context menu (right button, the Menu key or Shift+F10) opens or folds the node.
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
    // The context menu: open, expand, collapse.
    QMenu* menu() const { return m_menu; }

signals:
    void activated(const NavigationNode& node);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onClicked(QTreeWidgetItem* item);
    void showMenu(QTreeWidgetItem* item, const QPoint& globalPos);

    QTreeWidget* m_tree;
    QMenu* m_menu;
    QVector<NavigationNode> m_nodes;
    QVector<QTreeWidgetItem*> m_items; // index 0 unused
};
