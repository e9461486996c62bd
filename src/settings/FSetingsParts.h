#pragma once
// Small builders shared by the pieces of the settings dialog and the three tools: controls carry
// their form names and text keys, captions come from the localiser.
#include "toolkit/IconMap.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace nastaveni_okno {

// A label whose caption the localiser sets from `tag`; a design caption ending in ":" keeps the
// colon after localisation.
inline QLabel* popisek(const QString& tag, QWidget* parent, const QString& name = QString(), bool colon = true)
{
    auto* l = new QLabel(tag + (colon ? QStringLiteral(":") : QString()), parent);
    NastavTag(l, tag);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

inline QCheckBox* zaskrtavatko(const QString& name, const QString& tag, QWidget* parent)
{
    auto* c = new QCheckBox(tag, parent);
    c->setObjectName(name);
    NastavTag(c, tag);
    return c;
}

inline QLineEdit* policko(const QString& name, int maxLength, QWidget* parent)
{
    auto* t = new QLineEdit(parent);
    t->setObjectName(name);
    if (maxLength > 0)
        t->setMaxLength(maxLength);
    return t;
}

// A box that takes only digits, however the text gets in (typing or pasting).
inline QLineEdit* cislice(const QString& name, int maxLength, QWidget* parent)
{
    QLineEdit* t = policko(name, maxLength, parent);
    t->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), t));
    t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return t;
}

// An edged button with a small picture.
inline QuorixButton* tlacitko(const QString& name, const QString& tag, const QString& design, const QString& picture,
                              QWidget* parent)
{
    auto* b = new QuorixButton(design, parent);
    b->setObjectName(name);
    b->setBorderEdged(true);
    b->setPictureSize(QuorixButton::Small);
    if (!picture.isEmpty())
        b->setPicture(Ikona(picture));
    NastavTag(b, tag);
    return b;
}

}
