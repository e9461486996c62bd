#include "core/Categories.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/Region.h"

#include <array>

namespace {
std::array<QString, 83>& names()
{
    static std::array<QString, 83> n;
    return n;
}

struct Range {
    int first, last, base;
    const char* prefix;
};
constexpr Range kRanges[] = {
    {1, 18, 0, "S10"}, {21, 44, 20, "S11"}, {51, 61, 50, "S12"}, {71, 73, 70, "S13"}, {81, 82, 80, "S14"}};
}

QString KlicKategorie(int number)
{
    for (const Range& r : kRanges)
        if (number >= r.first && number <= r.last)
            return QLatin1String(r.prefix) + QStringLiteral("%1").arg(number - r.base, 2, 10, QLatin1Char('0'));
    return QString();
}

bool JeKategorie(int number)
{
    return !KlicKategorie(number).isEmpty() && !JeSkupina(number);
}

void NacteniKategorii()
{
    auto& n = names();
    for (QString& s : n)
        s.clear();
    for (const Range& r : kRanges)
        for (int i = r.first; i <= r.last; ++i)
            n[static_cast<size_t>(i)] = TextLokalizace(KlicKategorie(i));
    for (int g : {3, 7, 8, 9})
        n[static_cast<size_t>(g)].clear();
}

QString& NazvyKategorii(int number)
{
    static QString none;
    if (number < 0 || number > 82) {
        none.clear();
        return none;
    }
    return names()[static_cast<size_t>(number)];
}

QVariant NazevKategorie(const QVariant& value)
{
    const bool isNumber = value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong
                          || value.typeId() == QMetaType::Double;
    const QString text = isNumber ? QString() : value.toString();
    if (isNumber || Region::isNumeric(text)) {
        const double d = isNumber ? value.toDouble() : Region::toNumber(text);
        const qint64 k = Region::roundHalfEven(d);
        if (k < 0 || k > 82) {
            Dialogs::unexpectedError(QStringLiteral("Index je mimo povolený rozsah."));
            return QVariant();
        }
        return QVariant(names()[static_cast<size_t>(k)]);
    }
    if (text.isEmpty())
        return QVariant();
    const QString wanted = text.toUpper();
    for (int i = 1; i <= 82; ++i) {
        const QString& n = names()[static_cast<size_t>(i)];
        if (!n.isEmpty() && n.toUpper() == wanted)
            return QVariant(i);
    }
    return QVariant();
}

QString PrevodKategorie(int version, int number)
{
    if (version != 0)
        return QString::number(number);
    static const int table[][2] = {{16, 17}, {17, 18}, {23, 26}, {24, 28}, {25, 30}, {26, 31}, {27, 33}, {28, 35},
                                   {29, 36}, {30, 37}, {31, 38}, {32, 39}, {33, 41}, {34, 42}, {35, 43}, {36, 44},
                                   {41, 51}, {42, 52}, {43, 53}, {44, 54}, {45, 55}, {46, 56}, {47, 57}, {48, 58},
                                   {49, 59}, {50, 60}, {51, 61}, {61, 71}, {62, 72}, {63, 73}, {71, 81}, {72, 82}};
    for (const auto& row : table)
        if (row[0] == number)
            return QString::number(row[1]);
    return QString::number(number);
}
