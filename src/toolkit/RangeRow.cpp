#include "toolkit/RangeRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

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
    h->addStretch(1);
    return w;
}
