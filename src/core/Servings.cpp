/*
 * Rewrites the number at the start of each CRLF-separated line and leaves the rest of the line
 * alone. The work takes two steps: PrepocetNaOsobu brings a text down to one serving, and later a
 * PrepocetPorci overload multiplies it by the shared PocetPorci(). The overloads differ in where
 * the text comes from and goes to, and they all end in PrepocetRadku for the single line.
 */
#include "core/Servings.h"
#include "core/Region.h"
#include "core/Settings.h"

#include <QObject>
#include <algorithm>
#include <cmath>
#include <QStringList>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

bool scalingOn()
{
    return SettingOn(Setting::PouzivatPrepocitaniReceptu);
}

// Length of the amount at the start of a line: digits and commas.
qsizetype amountLength(const QString& line)
{
    qsizetype n = 0;
    while (n < line.size() && ((line[n] >= QLatin1Char('0') && line[n] <= QLatin1Char('9')) || line[n] == QLatin1Char(',')))
        ++n;
    return n;
}

// Beyond this an amount no longer has four exact decimals in a double.
constexpr double kLargestAmount = 1e11;

QString scaleText(const QString& text, int servings)
{
    QStringList lines = text.split(kCrLf);
    for (QString& line : lines)
        line = PrepocetRadku(line, servings, false);
    QString out = lines.join(kCrLf);
    // A text ending in a line break splits into a last empty item, which join turns back into that
    // break. One break is taken off here: "a\r\n" comes out as "a".
    if (out.endsWith(kCrLf))
        out.chop(2);
    return out;
}
}

QString PrepocetNaOsobu(const QString& text, double& servings, bool dropHeadings)
{
    if (!scalingOn())
        return text;
    // `servings` is a reference, so the caller sees the 4 as well and the division below cannot be
    // by zero.
    if (servings == 0)
        servings = 4;
    QStringList out;
    for (const QString& line : text.split(kCrLf)) {
        const qsizetype n = amountLength(line);
        if (n == 0) {
            if (!(dropHeadings && line.trimmed().endsWith(QLatin1Char(':'))))
                out.append(line);
            continue;
        }
        bool ok = false;
        const double amount = Region::toNumber(line.left(n), 0.0, &ok);
        // A run of digits and commas need not be a number. The line passes unchanged here and gets
        // its "? " from PrepocetRadku when it is scaled.
        if (!ok) {
            out.append(line);
            continue;
        }
        // Unrounded: the amount is rounded once, when it is multiplied for the servings shown.
        out.append(Region::formatNumber(amount / servings) + line.mid(n));
    }
    return out.join(kCrLf);
}

QString TextMnozstvi(double amount)
{
    // An amount that comes out exact to four places (0,0625, or 0,333 scaled to its own
    // servings) is written so; one that does not end there (1/3 of a kilogram) to two places.
    const double exact = Region::roundHalfEven(amount, 4);
    // The tolerance absorbs the error of dividing and multiplying back, and grows with amounts
    // above 1. 0,333 comes back within it and stays 0,333; 1/3 differs from 0,3333 by about
    // 0,00003 and goes on to two places.
    if (std::fabs(amount - exact) < 1e-9 * std::max(1.0, std::fabs(amount)))
        return Region::formatNumber(exact);
    const double rounded = Region::roundHalfEven(amount, 2);
    // 1/300 would be 0 at two places, so 0,0033 is written instead.
    return Region::formatNumber(rounded != 0.0 ? rounded : exact);
}

QString PrepocetRadku(const QString& line, int servings, bool listItem)
{
    // The mark is gone after this, so a second pass over the same item would scale it: "@2 vejce"
    // becomes "2 vejce" once, then is multiplied like any other.
    if (listItem && line.startsWith(QLatin1Char('@')))
        return line.mid(1);
    const qsizetype n = amountLength(line);
    if (n == 0)
        return line;
    bool ok = false;
    const double amount = Region::toNumber(line.left(n), 0.0, &ok);
    // "0,25 kg" for 6 servings gives 1.5 and is written "1,5 kg".
    const double scaled = amount * servings;
    if (!ok || !std::isfinite(scaled) || std::fabs(scaled) >= kLargestAmount)
        return QStringLiteral("? ") + line;
    return TextMnozstvi(scaled) + line.mid(n);
}

void PrepocetPorci(QString& text)
{
    if (!scalingOn() || PocetPorci() <= 0)
        return;
    text = scaleText(text, PocetPorci());
}

void PrepocetPorci(ServingsTextTarget& target)
{
    if (!scalingOn() || PocetPorci() <= 0)
        return;
    target.setServingsText(scaleText(target.servingsText(), PocetPorci()));
}

void PrepocetPorci(ServingsListTarget& target)
{
    if (!scalingOn() || PocetPorci() <= 0)
        return;
    // Read once, so that every item is multiplied by the same number whatever the target does in
    // between.
    const int servings = PocetPorci();
    const int count = target.servingsItemCount();
    for (int i = 0; i < count; ++i)
        target.setServingsItem(i, PrepocetRadku(target.servingsItem(i), servings, true));
    target.servingsRepaint();
}

void PrepocetPorci(QObject* window)
{
    // The list is tried first, so a window that implements both targets is handled as a list. A
    // null window fails both casts and nothing happens.
    if (auto* list = dynamic_cast<ServingsListTarget*>(window))
        PrepocetPorci(*list);
    else if (auto* text = dynamic_cast<ServingsTextTarget*>(window))
        PrepocetPorci(*text);
}

QString OznaceniNeprepocitat(const QString& text)
{
    if (!scalingOn())
        return text;
    QStringList lines = text.split(kCrLf);
    // Empty lines get the mark too. It comes off only where lines are scaled as list items; in a
    // plain text the "@" stays visible.
    for (QString& line : lines)
        line.prepend(QLatin1Char('@'));
    return lines.join(kCrLf);
}
