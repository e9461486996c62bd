#include "imports/IndexDuplicit.h"

#include "core/SqlConnection.h"

#include <QStringView>
#include <QVarLengthArray>

namespace {
// Writes `text` case-folded, with its quotes as older versions stored them, at `o` (room for two
// code units per unit of the text); the end.
QChar* slozeniDo(const QString& text, QChar* o)
{
    const qsizetype n = text.size();
    const QChar* in = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i].unicode();
        // Older versions stored an apostrophe as an acute accent and a double quote as two.
        if (c == u'\'' || c == u'\u00B4') {
            *o++ = QChar(u'\'');
            continue;
        }
        if (c == u'"') {
            *o++ = QChar(u'\'');
            *o++ = QChar(u'\'');
            continue;
        }
        if (c < 0x80) {
            *o++ = QChar(c >= u'A' && c <= u'Z' ? c + 32 : c);
            continue;
        }
        char32_t znak = c;
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(in[i + 1].unicode())) {
            znak = QChar::surrogateToUcs4(c, in[i + 1].unicode());
            ++i;
        }
        const char32_t slozeny = QChar::toCaseFolded(znak);
        if (QChar::requiresSurrogates(slozeny)) {
            *o++ = QChar(QChar::highSurrogate(slozeny));
            *o++ = QChar(QChar::lowSurrogate(slozeny));
        } else {
            *o++ = QChar(static_cast<char16_t>(slozeny));
        }
    }
    return o;
}
}

QString IndexDuplicit::slozeni(const QString& text)
{
    // A folded character takes at most two code units: written in place, cut to size at the end.
    QString vysledek(2 * text.size(), Qt::Uninitialized);
    vysledek.truncate(slozeniDo(text, vysledek.data()) - vysledek.constData());
    return vysledek;
}

IndexDuplicit::Klic IndexDuplicit::klic(const QString& nazev, const QString& postup)
{
    // Two hashes of different seeds over name, NUL and procedure folded: 128 bits make a false
    // match practically impossible. Folded into one buffer of the stack where they fit.
    QVarLengthArray<QChar, 4096> text(2 * (nazev.size() + postup.size()) + 1);
    QChar* o = slozeniDo(nazev, text.data());
    *o++ = QChar(0);
    o = slozeniDo(postup, o);
    const QStringView pohled(text.data(), o - text.data());
    return {qHash(pohled, size_t(0x9E3779B97F4A7C15ull)), qHash(pohled, size_t(0xC2B2AE3D27D4EB4Full))};
}

bool IndexDuplicit::nacteni(SqlConnection& spojeni)
{
    m_klice.clear();
    SqlQuery dotaz(spojeni, QStringLiteral("SELECT Nazev,Postup FROM Recepty"));
    while (dotaz.next())
        ++m_klice[klic(dotaz.text(0), dotaz.text(1))];
    return !dotaz.failed();
}

bool IndexDuplicit::existuje(const QString& nazev, const QString& postup) const
{
    return m_klice.contains(klic(nazev, postup));
}

void IndexDuplicit::pridat(const QString& nazev, const QString& postup)
{
    ++m_klice[klic(nazev, postup)];
}

void IndexDuplicit::odebrat(const QString& nazev, const QString& postup)
{
    odebrat(klic(nazev, postup));
}

void IndexDuplicit::odebrat(const Klic& k)
{
    const auto it = m_klice.find(k);
    if (it != m_klice.end() && --it.value() <= 0)
        m_klice.erase(it);
}
