#pragma once
// What the three small tools share besides their window (toolkit/JednoOkno.h): the result
// label, the frame of the results and the sex choice.
#include "toolkit/Localisation.h"
#include "toolkit/PaletteColours.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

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
    NastavitPozadi(f, QPalette::Window, f->palette().color(QPalette::Base));
    return f;
}

// The sex choice: woman (chosen at first) and man, one of the two, side by side in `radek`.
struct VolbaPohlavi {
    QRadioButton* zena = nullptr;
    QRadioButton* muz = nullptr;
    QHBoxLayout* radek = nullptr;
};

inline VolbaPohlavi volbaPohlavi(QWidget* parent)
{
    VolbaPohlavi v;
    v.zena = new QRadioButton(QStringLiteral("BM004"), parent);
    v.zena->setObjectName(QStringLiteral("FTZena"));
    NastavTag(v.zena, QStringLiteral("BM004"));
    v.zena->setChecked(true);
    v.muz = new QRadioButton(QStringLiteral("BM005"), parent);
    v.muz->setObjectName(QStringLiteral("FTMuz"));
    NastavTag(v.muz, QStringLiteral("BM005"));
    auto* sexes = new QButtonGroup(parent);
    sexes->addButton(v.zena);
    sexes->addButton(v.muz);
    v.radek = new QHBoxLayout;
    v.radek->setSpacing(16);
    v.radek->addWidget(v.zena);
    v.radek->addWidget(v.muz);
    v.radek->addStretch(1);
    return v;
}

}
