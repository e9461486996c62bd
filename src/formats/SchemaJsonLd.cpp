// Recipes in a page's JSON-LD: the script's text made readable JSON, and the Recipe objects found
// in it with the objects they refer to.
#include "formats/SchemaRecipe.h"

#include <QJsonArray>

#include <cctype>
#include <cstring>

// One pass that tracks only whether it stands inside a string: outside, bytes are copied
// unchanged; inside, bad escapes and raw control characters are repaired. Trailing commas stay in;
// BezKoncovychCarek drops those.
QByteArray CisteniJsonLd(const QByteArray& json)
{
    QByteArray t = json.trimmed();
    // Wrappers older pages put around a script's text.
    for (const char* zacatek : {"<!--", "//<![CDATA[", "/*<![CDATA[*/", "<![CDATA["})
        if (t.startsWith(zacatek))
            t = t.mid(qsizetype(std::strlen(zacatek))).trimmed();
    // Each end is tried once, in this order. "//]]>" has to come before "]]>", which would match
    // first and leave the slashes behind.
    for (const char* konec : {"-->", "//]]>", "/*]]>*/", "]]>"})
        if (t.endsWith(konec))
            t.chop(qsizetype(std::strlen(konec)));
    t = t.trimmed();
    if (t.endsWith(';'))
        t.chop(1);

    QByteArray vysledek;
    vysledek.reserve(t.size() + 16);
    bool retezec = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (!retezec) {
            if (c == '"')
                retezec = true;
            vysledek += c;
            continue;
        }
        if (c == '\\') {
            if (i + 1 >= t.size())
                break;
            const char d = t[i + 1];
            if (std::strchr("\"\\/bfnrtu", d)) {
                bool platne = true;
                if (d == 'u')
                    for (qsizetype k = i + 2; k < i + 6; ++k)
                        if (k >= t.size() || !std::isxdigit(static_cast<unsigned char>(t[k])))
                            platne = false;
                if (platne) {
                    vysledek += c;
                    vysledek += d;
                    ++i;
                    continue;
                }
            }
            // An escape JSON does not have: the character stands for itself.
            continue;
        }
        if (c == '"')
            retezec = false;
        // JSON forbids raw control characters in a string. A carriage return is dropped, so CR LF
        // gives a single "\n".
        if (static_cast<unsigned char>(c) < 0x20) {
            if (c == '\n')
                vysledek += "\\n";
            else if (c == '\t')
                vysledek += "\\t";
            else if (c != '\r')
                vysledek += ' ';
            continue;
        }
        vysledek += c;
    }
    return vysledek;
}

// Drops a comma when the next byte other than white space closes an object or a list: "[1, 2, ]"
// becomes "[1, 2 ]".
QByteArray BezKoncovychCarek(const QByteArray& json)
{
    QByteArray vysledek;
    vysledek.reserve(json.size());
    bool retezec = false;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (retezec) {
            vysledek += c;
            // The byte after a backslash goes along with it; otherwise the escaped quote in
            // "a\",]" would end the string early and the text would lose its comma.
            if (c == '\\' && i + 1 < json.size())
                vysledek += json[++i];
            else if (c == '"')
                retezec = false;
            continue;
        }
        if (c == '"')
            retezec = true;
        if (c == ',') {
            qsizetype k = i + 1;
            while (k < json.size() && std::isspace(static_cast<unsigned char>(json[k])))
                ++k;
            if (k < json.size() && (json[k] == '}' || json[k] == ']'))
                continue;
        }
        vysledek += c;
    }
    return vysledek;
}

namespace {
constexpr int kHloubkaJson = 32;

void hledaniReceptu(const QJsonValue& v, QList<QJsonObject>& recepty, OdkazySchematu& odkazy, int hloubka)
{
    if (hloubka > kHloubkaJson)
        return;
    if (v.isArray()) {
        for (const QJsonValue& x : v.toArray())
            hledaniReceptu(x, recepty, odkazy, hloubka + 1);
        return;
    }
    if (!v.isObject())
        return;
    const QJsonObject o = v.toObject();
    const QString id = o.value(QLatin1String("@id")).toString();
    // An object with nothing but "@id" is a reference, not a definition, and stays out. Of several
    // definitions with one id the first is kept.
    if (!id.isEmpty() && o.size() > 1 && !odkazy.contains(id))
        odkazy.insert(id, o);
    if (JeTypSchematu(o, QStringLiteral("Recipe"))) {
        // The search does not go down into a Recipe, so one nested in another is no result of its
        // own.
        recepty << o;
        return;
    }
    for (auto it = o.begin(); it != o.end(); ++it)
        if (it.value().isObject() || it.value().isArray())
            hledaniReceptu(it.value(), recepty, odkazy, hloubka + 1);
}
}

// Adds to both containers without clearing them; an id already in them keeps its object.
void HledaniReceptuSchematu(const QJsonValue& hodnota, QList<QJsonObject>& recepty, OdkazySchematu& odkazy)
{
    hledaniReceptu(hodnota, recepty, odkazy, 0);
}
