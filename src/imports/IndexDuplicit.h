#pragma once
#include <QSet>
#include <QString>

class SqlConnection;

// The duplicate test of an import over many records: the same answer as ExistujeRecept with no
// recipe left out (name and procedure equal without regard to letter case, an empty name
// matching an empty or missing one), from one reading of the stored recipes instead of one
// search of the whole table per record.
class IndexDuplicit {
public:
    // Reads the name and procedure of every stored recipe. False when the reading failed.
    bool nacteni(SqlConnection& spojeni);
    bool existuje(const QString& nazev, const QString& postup) const;
    void pridat(const QString& nazev, const QString& postup);
    void odebrat(const QString& nazev, const QString& postup);
    int pocet() const { return static_cast<int>(m_klice.size()); }

    // A record's key, for the test and the adding of one record without folding its texts twice.
    struct Klic {
        size_t a = 0;
        size_t b = 0;
        bool operator==(const Klic& o) const { return a == o.a && b == o.b; }
    };
    static Klic klic(const QString& nazev, const QString& postup);
    bool existuje(const Klic& k) const { return m_klice.contains(k); }
    void pridat(const Klic& k) { ++m_klice[k]; }
    void odebrat(const Klic& k);

    // A text with every character case-folded, as the database's like() and Qt's
    // case-insensitive comparison fold them.
    static QString slozeni(const QString& text);

private:
    friend size_t qHash(const Klic& k, size_t seed) { return k.a ^ seed; }

    // Two stored recipes may be equal: a key goes only when its last one does.
    QHash<Klic, int> m_klice;
};
