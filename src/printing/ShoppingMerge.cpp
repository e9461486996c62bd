#include "printing/ShoppingMerge.h"

#include "core/Language.h"
#include "core/Region.h"
#include "core/Servings.h"

#include <QHash>
#include <QVector>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

bool asciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The lines as a list that PrepocetPorci rewrites item by item.
class SeznamRadku : public ServingsListTarget {
public:
    explicit SeznamRadku(QStringList& lines) : m_lines(lines) { }
    int servingsItemCount() const override { return static_cast<int>(m_lines.size()); }
    QString servingsItem(int index) const override { return m_lines.at(index); }
    void setServingsItem(int index, const QString& text) override { m_lines[index] = text; }
    void servingsRepaint() override { }

private:
    QStringList& m_lines;
};

struct Skupina {
    int prvni;      // index of the first line with this key
    qint64 soucet;  // amounts of the later lines, in ten-thousandths
    bool preteceni; // the sum no longer fits: the line stays as it was
};
}

qsizetype DelkaMnozstvi(const QString& line)
{
    // The Czech number test read one character at a time: a leading part is a number while it
    // is digits with at most one comma, starting with a digit, followed only by blanks. A sign
    // or a comma alone, or a leading blank, is no number, so the amount must start with a digit.
    const qsizetype n = line.size();
    if (n == 0 || !asciiDigit(line[0]))
        return 0;
    bool comma = false;
    bool blanks = false;
    for (qsizetype i = 1; i < n; ++i) {
        const QChar c = line[i];
        if (c.isSpace())
            blanks = true;
        else if (blanks)
            return i;
        else if (c == QLatin1Char(',') && !comma)
            comma = true;
        else if (!asciiDigit(c))
            return i;
    }
    return n;
}

RozborRadku RozborRadkuNakupu(const QString& line)
{
    RozborRadku r;
    qsizetype k = DelkaMnozstvi(line);
    // "1,2,5 kg": the number test stops at the second comma, but the amount written is no
    // number. Reading "1,2" would leave ",5 kg" as the rest and add up nonsense, so such a
    // line has no amount, as the scaling treats it.
    if (k > 0 && k < line.size() && line[k] == QLatin1Char(',') && !line[k - 1].isSpace())
        k = 0;
    r.mnozstvi = line.left(k);
    r.zbytek = line.mid(k);
    r.klic = r.zbytek.trimmed().toLower();
    r.jeCislo = k > 0 && Region::toCurrency(r.mnozstvi, &r.hodnota);
    if (!r.jeCislo)
        r.hodnota = 0;
    return r;
}

QStringList RadkyKosiku(const QString& basket)
{
    QStringList lines = basket.split(kCrLf);
    for (QString& line : lines)
        line.remove(QLatin1Char('\t'));
    return lines;
}

void PrepocetRadkuNakupu(QStringList& lines)
{
    SeznamRadku target(lines);
    PrepocetPorci(target);
}

QStringList SlouceniRadku(const QStringList& lines, const std::function<void(int)>& progress)
{
    // One pass with the keys in a hash: merging every later line into the first line of its
    // key is the same as comparing each line with all lines below it, without the n² cost.
    QVector<RozborRadku> parts;
    parts.reserve(lines.size());
    QVector<Skupina> groups;
    QHash<QString, int> groupOfKey;
    groupOfKey.reserve(lines.size());
    for (const QString& line : lines) {
        RozborRadku r = RozborRadkuNakupu(line);
        const auto found = groupOfKey.constFind(r.klic);
        if (found == groupOfKey.constEnd()) {
            groupOfKey.insert(r.klic, static_cast<int>(groups.size()));
            groups.append({static_cast<int>(parts.size()), 0, false});
        } else if (r.jeCislo) {
            Skupina& g = groups[*found];
            g.preteceni = g.preteceni || __builtin_add_overflow(g.soucet, r.hodnota, &g.soucet);
        }
        parts.append(std::move(r));
    }

    QStringList merged;
    merged.reserve(groups.size());
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (progress)
            progress(static_cast<int>(i));
        const Skupina& g = groups[i];
        const RozborRadku& first = parts[g.prvni];
        qint64 total = 0;
        if (g.soucet > 0 && !g.preteceni
            && !__builtin_add_overflow(g.soucet, first.jeCislo ? first.hodnota : Region::kCurrencyScale, &total))
            merged.append(Region::formatCurrency(total) + QLatin1Char(' ') + first.zbytek.trimmed());
        else
            merged.append(lines[g.prvni]);
    }
    return merged;
}

QString TextSlucovani(int index)
{
    return TextLokalizace(QStringLiteral("NL003")) + QStringLiteral(" (") + QString::number(index) + QStringLiteral(") ...");
}

QStringList SestaveniNakupnihoSeznamu(const QString& basket, const std::function<void(int)>& progress)
{
    QStringList lines = RadkyKosiku(basket);
    PrepocetRadkuNakupu(lines);
    return SlouceniRadku(lines, progress);
}
