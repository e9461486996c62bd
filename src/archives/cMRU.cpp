/*
 * Keeps the list in order of use, newest first, and copies it to and from the current key of a
 * cRegistry. Loading builds a new list aside and replaces the old one only at the end, so a failed
 * load changes nothing here.
 */
#include "archives/cMRU.h"
#include "archives/cRegistry.h"

void cMRU::setMaxCount(qint32 lMaxCount)
{
    m_max = lMaxCount;
    const qint32 pocet = qMax(0, lMaxCount);
    if (pocet < Count())
        m_polozky = m_polozky.mid(0, pocet);
}

void cMRU::Add(const QString& sItem)
{
    // Without this, a new text in a list with no room would reach removeLast on an empty list.
    if (m_max <= 0)
        return;
    // With room for 3 and the list c, b, a, adding a gives a, c, b, while adding d gives d, c, b.
    const qsizetype i = m_polozky.indexOf(sItem);
    if (i >= 0)
        m_polozky.removeAt(i);
    else if (Count() >= m_max)
        m_polozky.removeLast();
    m_polozky.prepend(sItem);
}

bool cMRU::Serialise(cRegistry& cR) const
{
    cR.setValueKey(QStringLiteral("MaxCount"));
    cR.setValueType(cRegistry::REG_DWORD);
    if (!cR.setValue(m_max))
        return false;
    cR.setValueKey(QStringLiteral("Count"));
    cR.setValueType(cRegistry::REG_SZ);
    if (!cR.setValue(QString::number(Count())))
        return false;
    // Count limits what is read back, so higher-numbered items left from a longer list are
    // ignored.
    for (int i = 1; i <= Count(); ++i) {
        cR.setValueKey(QStringLiteral("Item") + QString::number(i));
        cR.setValueType(cRegistry::REG_SZ);
        if (!cR.setValue(Item(i)))
            return false;
    }
    return true;
}

bool cMRU::DeSerialise(cRegistry& cR)
{
    // A missing value reads as 0, whatever default the caller's object holds.
    const QVariant vychozi = cR.Default();
    cR.setDefault(0);
    // Count is stored as text and MaxCount as a number, so both forms are accepted.
    auto cislo = [&](const QString& nazev, bool* ok) {
        cR.setValueKey(nazev);
        const QVariant v = cR.Value();
        if (v.typeId() == QMetaType::QString)
            return v.toString().trimmed().toInt(ok);
        *ok = true;
        return v.toInt();
    };
    cR.setValueType(cRegistry::REG_DWORD);
    bool ok = true;
    qint32 max = cislo(QStringLiteral("MaxCount"), &ok);
    if (!ok || max <= 0)
        max = 16;
    qint32 pocet = cislo(QStringLiteral("Count"), &ok);
    if (!ok) {
        cR.setDefault(vychozi);
        return false;
    }
    pocet = qMin(pocet, max);
    // A missing item now reads as empty text and keeps its place.
    cR.setDefault(QString());
    QStringList polozky;
    for (int i = 1; i <= pocet; ++i) {
        cR.setValueKey(QStringLiteral("Item") + QString::number(i));
        polozky.append(cR.Value().toString());
    }
    cR.setDefault(vychozi);
    m_max = max;
    m_polozky = polozky;
    return true;
}
