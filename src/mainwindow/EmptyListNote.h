#pragma once
#include <QObject>
#include <QPointer>
#include <QLabel>
#include <QWidget>

class QAbstractItemView;
class RecipeGridModel;

// The text in the recipe grid's empty area while the list holds no row ("Nebyl nalezen žádný
// recept" after a search that found nothing; how to add the first recipe while the collection
// is empty). It sits on the viewport and lets the mouse through.
class EmptyListNote : public QObject {
    Q_OBJECT
public:
    EmptyListNote(QAbstractItemView* view, RecipeGridModel* model);
    QLabel* label() const { return m_label; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update();
    void place();

    // Guarded: the viewport and the label go before this object when the view is destroyed, and
    // the filter still sees the viewport's last events then.
    QPointer<QWidget> m_viewport;
    RecipeGridModel* m_model;
    QPointer<QLabel> m_label;
};
