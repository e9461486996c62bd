#pragma once
#include <QWidget>

class QGridLayout;
class QLabel;
class QRadioButton;

// The recipe window's rating "FRating": three stars FHvezda1-FHvezda3 over the option buttons
// FHv0-FHv3 (rating 0 to 3). In edit mode the option buttons show and a click on a star chooses
// its rating too; in view mode only the stars show, moved to the left.
class RatingControl : public QWidget {
    Q_OBJECT
public:
    explicit RatingControl(QWidget* parent);

    // Shows 0-3 full stars.
    void showStars(int rating);
    // Ticks the option button of a rating (0-3) without announcing it.
    void setRating(int rating);
    int rating() const;
    void setEditable(bool edits);
    QRadioButton* option(int rating) const { return m_hv[rating]; }

signals:
    // The user chose a rating (option button or star).
    void chosen(int rating);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRadioButton* m_hv[4] = {};
    QLabel* m_hvezda[3] = {};
    QGridLayout* m_grid = nullptr;
    bool m_edits = false;
};
