/*
 * A table of texts kept in one flat array, one record's fields next to the following record's. The
 * constructor and zmenitPocetZaznamu keep the array's size equal to fields times records, which
 * the index arithmetic relies on.
 */
#include "formats/PoleImportu.h"

PoleImportu::PoleImportu(int pocetPoli, int pocetZaznamu) : m_pocetPoli(qMax(0, pocetPoli)), m_zaznamy(qMax(0, pocetZaznamu))
{
    m_bunky.resize(static_cast<qsizetype>(m_pocetPoli) * m_zaznamy);
}

QString PoleImportu::hodnota(int pole, int zaznam) const
{
    if (pole < 0 || pole >= m_pocetPoli || zaznam < 0 || zaznam >= pocetZaznamu())
        return QString();
    return m_bunky[index(pole, zaznam)];
}

void PoleImportu::zmenitPocetZaznamu(int pocet)
{
    m_zaznamy = qMax(0, pocet);
    const qsizetype bunky = static_cast<qsizetype>(m_pocetPoli) * m_zaznamy;
    // Readers add one record at a time: grow the room geometrically.
    if (bunky > m_bunky.capacity())
        m_bunky.reserve(qMax(bunky, m_bunky.capacity() * 2));
    // Field count stays fixed, so kept cells do not move: with 3 fields, record 2 starts at cell 6
    // before and after.
    m_bunky.resize(bunky);
}

bool PoleImportu::prazdnyZaznam(int zaznam) const
{
    for (int f = 0; f < m_pocetPoli; ++f)
        if (!m_bunky[index(f, zaznam)].isEmpty())
            return false;
    return true;
}

// `od` and `pocet` are not checked here: the whole range must lie inside the table.
PoleImportu PoleImportu::vyber(int od, int pocet) const
{
    PoleImportu part(m_pocetPoli, pocet);
    for (int r = 0; r < pocet; ++r)
        for (int f = 0; f < m_pocetPoli; ++f)
            part(f, r) = m_bunky[index(f, od + r)];
    return part;
}
