#pragma once
#include <QString>
#include <QStringList>

class cRegistry;

// A most-recently-used list of texts, item 1 the most recent, with room for MaxCount items
// (16 at first). It can be saved through a cRegistry and loaded back.
class cMRU {
public:
    qint32 MaxCount() const { return m_max; }
    // A maximum below Count lowers Count to it.
    void setMaxCount(qint32 lMaxCount);
    qint32 Count() const { return static_cast<qint32>(m_polozky.size()); }
    // Item `nIndex` (from 1); "" outside the list.
    QString Item(int nIndex) const { return m_polozky.value(nIndex - 1); }
    // Puts the text first: an equal item (letter case counts) moves up, a new one pushes the
    // last item out of a full list. A list without room keeps nothing.
    void Add(const QString& sItem);
    // Writes MaxCount, Count and Item1..ItemN under the current key of `cR`.
    bool Serialise(cRegistry& cR) const;
    // Reads them back; false when the stored count is no number or the registry fails.
    bool DeSerialise(cRegistry& cR);

private:
    qint32 m_max = 16;
    QStringList m_polozky;
};
