/*
 * Tells whether a recipe is already known by counting recipes under a hash key of their
 * case-folded name and method. nacteni fills the counts from the table Recepty; pridat and odebrat
 * then keep them in step with what the caller adds and removes. Texts are not kept, so a match
 * means equal hashes.
 */
#include "exchange/RecipeDuplicates.h"

#include "core/SqlConnection.h"

#include <QStringView>

QString IndexDuplicit::slozeni(const QString& text)
{
    const qsizetype n = text.size();
    // A folded character takes at most two code units: written in place, cut to size at the end.
    QString vysledek(2 * n, Qt::Uninitialized);
    const QChar* in = text.constData();
    QChar* o = vysledek.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i].unicode();
        if (c < 0x80) {
            *o++ = QChar(c >= u'A' && c <= u'Z' ? c + 32 : c);
            continue;
        }
        char32_t znak = c;
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(in[i + 1].unicode())) {
            znak = QChar::surrogateToUcs4(c, in[i + 1].unicode());
            ++i;
        }
        // Folding changes case but not accents: "GULÁŠ" equals "guláš" and differs from "gulas". A
        // lone surrogate passes through as it is.
        const char32_t slozeny = QChar::toCaseFolded(znak);
        if (QChar::requiresSurrogates(slozeny)) {
            *o++ = QChar(QChar::highSurrogate(slozeny));
            *o++ = QChar(QChar::lowSurrogate(slozeny));
        } else {
            *o++ = QChar(static_cast<char16_t>(slozeny));
        }
    }
    vysledek.truncate(o - vysledek.constData());
    return vysledek;
}

// The NUL keeps the texts apart: "ab" with "c" and "a" with "bc" get different keys.
IndexDuplicit::Klic IndexDuplicit::klic(const QString& nazev, const QString& postup)
{
    // Two hashes of different seeds: 128 bits make a false match practically impossible.
    const QString text = slozeni(nazev) + QChar(0) + slozeni(postup);
    return {qHash(QStringView(text), size_t(0x9E3779B97F4A7C15ull)),
            qHash(QStringView(text), size_t(0xC2B2AE3D27D4EB4Full))};
}

bool IndexDuplicit::nacteni(SqlConnection& spojeni)
{
    m_klice.clear();
    SqlQuery dotaz(spojeni, QStringLiteral("SELECT Nazev,Postup FROM Recepty"));
    while (dotaz.next())
        ++m_klice[klic(dotaz.text(0), dotaz.text(1))];
    // After a failed query the rows read so far stay counted.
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
    // Of two equal recipes one removal leaves the count at 1 and existuje still true; at 0 the key
    // must go, because existuje tests its presence.
    const auto it = m_klice.find(k);
    if (it != m_klice.end() && --it.value() <= 0)
        m_klice.erase(it);
}
