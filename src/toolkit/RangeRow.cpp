/*
 * Lays out the from-to row of a search form and works out how wide its fields must be. The width
 * is computed from the field's font, margins and style, so it should be asked for once these are
 * set.
 */
#include "toolkit/RangeRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOption>

int SirkaPoleProText(const QLineEdit* pole, const QString& text)
{
    // As the field measures its own size hint: the text, two pixels each side and one for the
    // cursor, its margins, then the style's frame.
    const QMargins okraje = pole->textMargins();
    const QMargins contents = pole->contentsMargins();
    const QFontMetrics fm = pole->fontMetrics();
    // A text 50 pixels wide in a field without margins gives 55, to which the style then adds its
    // frame.
    const int w = fm.horizontalAdvance(text) + 1 + 4 + okraje.left() + okraje.right() + contents.left() + contents.right();
    // The height only completes the size handed to the style; the caller gets the width alone.
    const int h = qMax(fm.height(), 14) + 2 + okraje.top() + okraje.bottom() + contents.top() + contents.bottom();
    QStyleOptionFrame opt;
    opt.initFrom(pole);
    opt.rect = pole->rect();
    opt.lineWidth = pole->hasFrame() ? pole->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, pole) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    if (pole->isReadOnly())
        opt.state |= QStyle::State_ReadOnly;
    opt.features = QStyleOptionFrame::None;
    return pole->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(w, h), pole).width();
}

// The layout makes both fields children of the returned widget, which then owns them along with
// the labels.
QWidget* RadekOdDo(QWidget* parent, QLineEdit* from, QLineEdit* to, int width, const QString& unitKey,
                   const TvorbaPopisku& popisek)
{
    auto* w = new QWidget(parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    h->addWidget(popisek(QStringLiteral("_od"), QStringLiteral("91419"), w));
    from->setFixedWidth(width);
    to->setFixedWidth(width);
    h->addWidget(from);
    h->addSpacing(4);
    h->addWidget(popisek(QStringLiteral("_do"), QStringLiteral("91420"), w));
    h->addWidget(to);
    if (!unitKey.isEmpty())
        h->addWidget(popisek(QStringLiteral("_min"), unitKey, w));
    // Takes the spare width, so the fields and labels stay packed at the start of the row.
    h->addStretch(1);
    return w;
}
