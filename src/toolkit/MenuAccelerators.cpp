#include "toolkit/MenuAccelerators.h"

#include <QAction>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

namespace {
// The text with "&" before the first free character: a word's first ASCII letter or digit, then
// any ASCII one, then (in long lists) a letter with a diacritic, which a Czech keyboard types
// too, and when all of them are taken a free digit or letter in brackets after the text.
QString withFreeKey(const QString& text, QSet<QChar>& taken)
{
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('&') || !c.isLetterOrNumber() || taken.contains(c.toUpper()))
                continue;
            if (pass < 2 && c.unicode() >= 128)
                continue;
            const bool wordStart = i == 0 || !text.at(i - 1).isLetterOrNumber();
            if (pass == 0 && !wordStart)
                continue;
            taken.insert(c.toUpper());
            return text.left(i) + QLatin1Char('&') + text.mid(i);
        }
    }
    // Every letter of the text is taken: a free digit or letter after it, in brackets.
    for (const QChar c : QStringLiteral("123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
        if (!taken.contains(c)) {
            taken.insert(c);
            return text + QStringLiteral(" (&") + c + QLatin1Char(')');
        }
    }
    return text;
}

void fill(const QList<QAction*>& actions)
{
    QSet<QChar> taken;
    for (const QAction* a : actions) {
        const QChar key = AkceleratorTextu(a->text());
        if (!a->isSeparator() && !key.isNull())
            taken.insert(key.toUpper());
    }
    for (QAction* a : actions) {
        if (a->isSeparator() || a->text().isEmpty())
            continue;
        if (AkceleratorTextu(a->text()).isNull())
            a->setText(withFreeKey(a->text(), taken));
        if (QMenu* sub = a->menu())
            DoplneniAkceleratoru(sub);
    }
}
}

QChar AkceleratorTextu(const QString& text)
{
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text.at(i + 1);
    }
    return QChar();
}

QString BezAkceleratoru(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text.at(i);
    }
    return shown;
}

void DoplneniAkceleratoru(QMenu* menu)
{
    if (menu)
        fill(menu->actions());
}

void DoplneniAkceleratoru(QMenuBar* bar)
{
    if (bar)
        fill(bar->actions());
}
