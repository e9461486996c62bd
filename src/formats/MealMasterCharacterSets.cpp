// The character sets of MealMaster files: their names, the guess from a file's bytes, decoding
// and encoding.
#include "formats/MealMasterReader.h"

#include "core/TextEncoding.h"

#include <optional>

// Turns the names users and files give to character sets into eight fixed names, and uses those to
// guess, decode and encode MealMaster bytes. The other functions here that take a set's name pass
// it through this one first, and an empty result means the name is unknown. Decoding then falls
// back to a guess from the bytes, encoding to UTF-8.
QString ZnakovaSadaMM(const QString& nazev)
{
    QString n = nazev.trimmed().toUpper();
    // Only underscores go, hyphens stay: "iso_8859-2" becomes "ISO8859-2" and is found by that
    // alias, while "CP-852" matches nothing.
    n.remove(QLatin1Char('_'));
    static const struct {
        const char* alias;
        const char* sada;
    } sady[] = {{"UTF-8", "UTF-8"},
                {"UTF8", "UTF-8"},
                {"CP852", "CP852"},
                {"IBM852", "CP852"},
                {"852", "CP852"},
                {"WINDOWS-1250", "WINDOWS-1250"},
                {"CP1250", "WINDOWS-1250"},
                {"WINDOWS1250", "WINDOWS-1250"},
                {"1250", "WINDOWS-1250"},
                {"ISO-8859-2", "ISO-8859-2"},
                {"ISO8859-2", "ISO-8859-2"},
                {"LATIN2", "ISO-8859-2"},
                {"LATIN-2", "ISO-8859-2"},
                {"CP437", "CP437"},
                {"IBM437", "CP437"},
                {"437", "CP437"},
                {"CP850", "CP850"},
                {"IBM850", "CP850"},
                {"850", "CP850"},
                {"WINDOWS-1252", "WINDOWS-1252"},
                {"CP1252", "WINDOWS-1252"},
                {"WINDOWS1252", "WINDOWS-1252"},
                {"1252", "WINDOWS-1252"},
                {"ISO-8859-1", "ISO-8859-1"},
                {"ISO8859-1", "ISO-8859-1"},
                {"LATIN1", "ISO-8859-1"},
                {"LATIN-1", "ISO-8859-1"}};
    for (const auto& s : sady)
        if (n == QLatin1String(s.alias))
            return QLatin1String(s.sada);
    return {};
}

// UTF-8 must stay first, since the guess below skips the first entry by position.
const QStringList& ZnakoveSadyMM()
{
    static const QStringList sady = {QStringLiteral("UTF-8"),        QStringLiteral("CP852"),
                                     QStringLiteral("WINDOWS-1250"), QStringLiteral("ISO-8859-2"),
                                     QStringLiteral("CP437"),        QStringLiteral("CP850"),
                                     QStringLiteral("WINDOWS-1252"), QStringLiteral("ISO-8859-1")};
    return sady;
}

QString OdhadZnakoveSadyMM(const TextEncoding::HighBytes& bajty)
{
    return TextEncoding::guessCodePage(bajty, ZnakoveSadyMM().mid(1));
}

QString OdhadZnakoveSadyMM(const QByteArray& bytes)
{
    if (TextEncoding::asUtf8(bytes))
        return QStringLiteral("UTF-8");
    // Must start at zero: countHighBytes adds to the counts, which lets a file be counted piece by
    // piece.
    TextEncoding::HighBytes bajty{};
    TextEncoding::countHighBytes(bytes, bajty);
    return OdhadZnakoveSadyMM(bajty);
}

// Valid UTF-8 wins over the set asked for.
QString DekodovaniMM(const QByteArray& bytes, const QString& sada)
{
    if (std::optional<QString> text = TextEncoding::asUtf8(bytes))
        return TextEncoding::withoutNul(*text);
    // Bytes that are no UTF-8 are read in the set chosen, or in the set they look like.
    const QString nazev = ZnakovaSadaMM(sada);
    // The bytes have just failed as UTF-8, so "utf8" is passed on as an empty name, which makes
    // the next function guess instead of decoding them as UTF-8 after all.
    return DekodovaniSadouMM(bytes, nazev.isEmpty() || nazev == QLatin1String("UTF-8") ? QString() : nazev);
}

// Here a known name is obeyed without testing the bytes, so each piece of a file is read in the
// set found for the whole file, even a piece that would pass as UTF-8 alone.
QString DekodovaniSadouMM(const QByteArray& bytes, const QString& sada)
{
    QString name = ZnakovaSadaMM(sada);
    if (name == QLatin1String("UTF-8"))
        return TextEncoding::withoutNul(QString::fromUtf8(bytes));
    if (name.isEmpty())
        name = OdhadZnakoveSadyMM(bytes);
    if (name == QLatin1String("UTF-8"))
        return TextEncoding::withoutNul(QString::fromUtf8(bytes));
    return TextEncoding::withoutNul(TextEncoding::fromCodePage(bytes, name));
}

QByteArray KodovaniMM(const QString& text, const QString& sada, bool* ok, qsizetype* ztraceno)
{
    const QString name = ZnakovaSadaMM(sada);
    // False for an unknown name although text is still returned, as UTF-8; the loss count is 0
    // then too, so only this flag tells.
    if (ok)
        *ok = !name.isEmpty() && (name == QLatin1String("UTF-8") || TextEncoding::hasCodePage(name));
    if (ztraceno)
        *ztraceno = 0;
    if (name.isEmpty() || name == QLatin1String("UTF-8") || !TextEncoding::hasCodePage(name))
        return text.toUtf8();
    return TextEncoding::toCodePage(text, name, ztraceno);
}
