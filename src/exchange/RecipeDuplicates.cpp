#include "exchange/RecipeDuplicates.h"

#include "core/SqlConnection.h"

#include <QStringView>

QString IndexDuplicit::slozeni(const QString& text)
{
    QString vysledek;
    vysledek.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80) {
            vysledek.append(QChar(c >= u'A' && c <= u'Z' ? c + 32 : c));
            continue;
        }
        char32_t znak = c;
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            znak = QChar::surrogateToUcs4(c, text.at(i + 1).unicode());
            ++i;
        }
        const char32_t slozeny = QChar::toCaseFolded(znak);
        if (QChar::requiresSurrogates(slozeny)) {
            vysledek.append(QChar(QChar::highSurrogate(slozeny)));
            vysledek.append(QChar(QChar::lowSurrogate(slozeny)));
        } else {
            vysledek.append(QChar(static_cast<char16_t>(slozeny)));
        }
    }
    return vysledek;
}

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
    const auto it = m_klice.find(klic(nazev, postup));
    if (it != m_klice.end() && --it.value() <= 0)
        m_klice.erase(it);
}
