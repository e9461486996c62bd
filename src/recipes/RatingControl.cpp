/*
 * Lays out three stars above four option buttons and reports the user's choice through chosen().
 * The stars and the checked button are separate states: showStars() changes the pictures,
 * setRating() the button, and a click redraws no star here. A caller that wants them in step has
 * to set both.
 */
#include "recipes/RatingControl.h"
#include "recipes/ReadWidgets.h"
#include "core/Language.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

RatingControl::RatingControl(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FRating"));
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(2);
    m_grid->setVerticalSpacing(0);
    for (int col = 0; col < 4; ++col)
        m_grid->setColumnMinimumWidth(col, 24);
    for (int i = 0; i < 4; ++i) {
        m_hv[i] = new QRadioButton(this);
        m_hv[i]->setObjectName(QStringLiteral("FHv%1").arg(i));
        m_hv[i]->setToolTip(QString::number(i));
        static const char* const kStupne[4] = {"L0000", "M3310", "M3320", "M3330"};
        m_hv[i]->setAccessibleName(TextLokalizace(QStringLiteral("91410")) + QStringLiteral(": ")
                                   + TextLokalizace(QString::fromLatin1(kStupne[i])));
        m_grid->addWidget(m_hv[i], 1, i, Qt::AlignCenter);
        // clicked comes from the user and not from setChecked(), which keeps setRating() silent.
        connect(m_hv[i], &QRadioButton::clicked, this, [this, i] { emit chosen(i); });
    }
    for (int i = 0; i < 3; ++i) {
        m_hvezda[i] = new QLabel(this);
        m_hvezda[i]->setObjectName(QStringLiteral("FHvezda%1").arg(i + 1));
        m_hvezda[i]->setPixmap(hvezda(false));
        m_hvezda[i]->setAlignment(Qt::AlignCenter);
        m_hvezda[i]->setMinimumWidth(24);
        m_hvezda[i]->installEventFilter(this);
        // Star i stands over the button of rating i + 1; column 0 has no star.
        m_grid->addWidget(m_hvezda[i], 0, i + 1, Qt::AlignCenter);
    }
}

void RatingControl::showStars(int rating)
{
    // A value outside 1 to 3 shows no full star; 2 fills the first two.
    const int full = (rating >= 1 && rating <= 3) ? rating : 0;
    for (int i = 0; i < 3; ++i) {
        m_hvezda[i]->setPixmap(hvezda(i < full));
        m_hvezda[i]->setProperty("Plna", i < full);
    }
}

void RatingControl::setRating(int rating)
{
    // The rating is used directly as an index, so it must be 0 to 3. The buttons share a parent,
    // so checking one unchecks the others.
    m_hv[rating]->setChecked(true);
}

int RatingControl::rating() const
{
    for (int i = 0; i < 4; ++i)
        if (m_hv[i]->isChecked())
            return i;
    // Before any button is checked the rating reads as 0.
    return 0;
}

void RatingControl::setEditable(bool edits)
{
    m_edits = edits;
    for (QRadioButton* r : m_hv)
        r->setVisible(edits);
    for (QLabel* star : m_hvezda)
        star->setCursor(edits ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The column of rating 0 holds only its option button: in view mode the stars move left.
    m_grid->setColumnMinimumWidth(0, edits ? 24 : 0);
}

bool RatingControl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && m_edits) {
        for (int i = 0; i < 3; ++i) {
            if (watched == m_hvezda[i]) {
                // In edit mode a star chooses its rating.
                m_hv[i + 1]->setChecked(true);
                // setChecked() emits no clicked, so the choice is announced here. Returning true
                // then keeps the press from the label.
                emit chosen(i + 1);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
