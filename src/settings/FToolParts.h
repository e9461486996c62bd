#pragma once
// What the three small tools share: the instance handling of a modal tool window, the result
// label, and the frame of the results.
#include <QFrame>
#include <QLabel>

namespace nastaveni_okno {

// A result: bold, selectable, on a quiet background so that it reads as an output.
inline QLabel* vysledek(const QString& name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("000,0 - 000,0 kg")) + 12);
    return l;
}

// The box the results stand in.
inline QFrame* ramecekVysledku(QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QStringLiteral("Vysledky"));
    f->setFrameShape(QFrame::StyledPanel);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, p.color(QPalette::Base));
    f->setPalette(p);
    return f;
}

inline QFrame* cara(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}
