#include "core/Servings.h"
#include "core/Region.h"
#include "core/Settings.h"

#include <QObject>
#include <QStringList>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

bool scalingOn()
{
    return Konfigurace(5) == QLatin1String("True");
}

// Length of the amount at the start of a line: digits and commas.
qsizetype amountLength(const QString& line)
{
    qsizetype n = 0;
    while (n < line.size() && ((line[n] >= QLatin1Char('0') && line[n] <= QLatin1Char('9')) || line[n] == QLatin1Char(',')))
        ++n;
    return n;
}

QString scaleText(const QString& text, int servings)
{
    QStringList lines = text.split(kCrLf);
    for (QString& line : lines)
        line = PrepocetRadku(line, servings, false);
    QString out = lines.join(kCrLf);
    if (out.endsWith(kCrLf))
        out.chop(2);
    return out;
}
}

QString PrepocetNaOsobu(const QString& text, double& servings, bool dropHeadings)
{
    if (!scalingOn())
        return text;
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
        if (!ok) {
            out.append(line);
            continue;
        }
        out.append(Region::formatNumber(Region::roundHalfEven(amount / servings, 2)) + line.mid(n));
    }
    return out.join(kCrLf);
}

QString PrepocetRadku(const QString& line, int servings, bool listItem)
{
    if (listItem && line.startsWith(QLatin1Char('@')))
        return line.mid(1);
    const qsizetype n = amountLength(line);
    if (n == 0)
        return line;
    qint64 amount = 0, scaled = 0;
    if (!Region::toCurrency(line.left(n), &amount) || !Region::multiplyCurrency(amount, servings, &scaled))
        return QStringLiteral("? ") + line;
    return Region::formatCurrency(scaled) + line.mid(n);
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
    const int servings = PocetPorci();
    const int count = target.servingsItemCount();
    for (int i = 0; i < count; ++i)
        target.setServingsItem(i, PrepocetRadku(target.servingsItem(i), servings, true));
    target.servingsRepaint();
}

void PrepocetPorci(QObject* window)
{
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
    for (QString& line : lines)
        line.prepend(QLatin1Char('@'));
    return lines.join(kCrLf);
}
