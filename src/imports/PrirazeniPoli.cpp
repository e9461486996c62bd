/*
 * Keeps one field name for each import column, accepting names from the table in tlacitka.
 * prirazeni lets a field other than kNeimportovat sit in one column only; poradiPoli and obnoveni
 * turn the columns into semicolon-separated text and back. setPocetSloupcu must come first, as
 * neither prirazeni nor obnoveni adds columns.
 */
#include "imports/PrirazeniPoli.h"

#include "core/Language.h"

const QVector<PrirazeniPoli::Pole>& PrirazeniPoli::tlacitka()
{
    static const QVector<Pole> pole{
        {"Nazev", "91401"},           {"Suroviny", "91406"},  {"Postup", "91407"},   {"PocetOsob", "91428"},
        {"CasovaNarocnost", "91403"}, {"Kategorie", "91402"}, {"Autor", "91408"},    {"Hodnoceni", "91410"},
        {"Narocnost", "91405"},       {"Obrazek", "91439"},   {"Poznamka", "91445"}, {"NO", "IM019"},
    };
    return pole;
}

QString PrirazeniPoli::popisek(const QString& nazev)
{
    for (const Pole& p : tlacitka())
        if (nazev == QLatin1String(p.nazev))
            return TextLokalizace(QLatin1String(p.klic));
    return QString();
}

bool PrirazeniPoli::jePole(const QString& nazev)
{
    for (const Pole& p : tlacitka())
        if (nazev == QLatin1String(p.nazev))
            return true;
    return false;
}

void PrirazeniPoli::setPocetSloupcu(int pocet)
{
    m_sloupce.resize(qMax(0, pocet));
}

bool PrirazeniPoli::prirazeni(int sloupec, const QString& nazev)
{
    if (sloupec < 0 || sloupec >= m_sloupce.size() || !jePole(nazev))
        return false;
    // Giving a column the name it already has succeeds, though povoleno would find that name
    // taken.
    if (m_sloupce.at(sloupec) != nazev && !povoleno(nazev))
        return false;
    m_sloupce[sloupec] = nazev;
    return true;
}

bool PrirazeniPoli::povoleno(const QString& nazev) const
{
    return nazev == kNeimportovat || !m_sloupce.contains(nazev);
}

QString PrirazeniPoli::poradiPoli() const
{
    return m_sloupce.join(QLatin1Char(';'));
}

void PrirazeniPoli::obnoveni(const QString& poradi)
{
    // Splitting an empty text yields one empty name, which would clear column 0.
    if (poradi.isEmpty())
        return;
    const QStringList nazvy = poradi.split(QLatin1Char(';'));
    // With three columns, "Nazev;;Postup" sets the first and third and clears the second. An
    // unknown name, or a text with too few names, leaves the column unchanged.
    for (int i = 0; i < m_sloupce.size() && i < nazvy.size(); ++i) {
        const QString& nazev = nazvy.at(i);
        if (nazev.isEmpty())
            m_sloupce[i].clear();
        else if (jePole(nazev))
            m_sloupce[i] = nazev;
    }
}
