#pragma once
#include <QObject>

class QAbstractItemView;
class QLabel;
class RecipeGridModel;

// The text in the recipe grid's empty area while the list holds no row ("Nebyl nalezen žádný
// recept" after a search that found nothing). It sits on the viewport and lets the mouse through.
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

    QAbstractItemView* m_view;
    RecipeGridModel* m_model;
    QLabel* m_label;
};
