/*
 * Turns a search condition into the text the database keeps and back again, and reads or writes
 * the stored last search and forbidden ingredients. The two converting functions mirror each
 * other, so a change to one needs the same change in the other. Saving encodes before the UPDATE
 * and loading decodes after the SELECT, so callers see only plain conditions.
 */
#include "core/StoredSearch.h"
#include "core/Database.h"
#include "core/SqlConnection.h"

namespace {
const QLatin1Char kPipe('|');
const QLatin1Char kBackslash('\\');
const QLatin1Char kApostrophe('\'');
// In the escaped stored form "\!" stands for a "|" of the condition itself.
const QLatin1Char kPipeCode('!');
}

// For example "(a = 'x')" is stored as "(a = |x|)", but "(a = 'x|y')" as "\(a = |x\!y|)".
QString UlozenyTvarHledani(const QString& condition)
{
    if (!condition.contains(kPipe) && !condition.contains(kBackslash)) {
        QString plain = condition;
        return plain.replace(kApostrophe, kPipe);
    }
    // A condition always begins with "(", so the leading "\" tells the escaped form apart.
    QString out(kBackslash);
    out.reserve(condition.size() + 8);
    for (const QChar c : condition) {
        if (c == kBackslash)
            out += QStringLiteral("\\\\");
        else if (c == kPipe)
            out += QString(kBackslash) + kPipeCode;
        else if (c == kApostrophe)
            out += kPipe;
        else
            out += c;
    }
    return out;
}

QString PodminkaZUlozenehoHledani(const QString& stored)
{
    if (!stored.startsWith(kBackslash)) {
        QString plain = stored;
        return plain.replace(kPipe, kApostrophe);
    }
    QString out;
    out.reserve(stored.size());
    // Starts behind the leading mark. A "\" that begins neither "\\" nor "\!" is kept as it
    // stands.
    for (qsizetype i = 1; i < stored.size(); ++i) {
        const QChar c = stored.at(i);
        if (c == kBackslash && i + 1 < stored.size() && (stored.at(i + 1) == kBackslash || stored.at(i + 1) == kPipeCode)) {
            out += stored.at(i + 1) == kBackslash ? kBackslash : kPipe;
            // Steps over the pair's second character, so "\\!" reads as "\" and "!", not as "\"
            // and "|".
            ++i;
        } else if (c == kPipe) {
            out += kApostrophe;
        } else {
            out += c;
        }
    }
    return out;
}

void UlozeniPoslednihoHledani(const QString& condition)
{
    // LiteralSQL keeps an empty search as '' (HodnotaSQL would store NULL): the last-search
    // node then lists every recipe, as the empty search did.
    ProvedeniSQL(QStringLiteral("UPDATE NastaveniRoz SET ValueN = ") + LiteralSQL(UlozenyTvarHledani(condition))
                 + QStringLiteral(" WHERE NameN = 'PosledniHledani'"));
}

QString NacteniPoslednihoHledani()
{
    const QString stored = VariantText(
        ProvedeniSQL(QStringLiteral("SELECT ValueN FROM NastaveniRoz WHERE NameN = 'PosledniHledani'")));
    // These results are no conditions and must not reach the decoding.
    if (stored == QLatin1String("False") || stored == QString::number(kSqlRefused))
        return QString();
    return PodminkaZUlozenehoHledani(stored);
}

QString UlozeneZakazaneSuroviny()
{
    const QVariant v = ProvedeniSQL(QStringLiteral("SELECT ValueN FROM Nastaveni WHERE NameN = 'ZakazaneSuroviny'"));
    // Tested before the conversion to text, which would make a failure look like a list of
    // ingredients.
    if (JeSelhani(v) || JeOdmitnuto(v))
        return QString();
    return VariantText(v);
}
