#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

class SqlConnection;

// The foods and their Czech names, the kitchen units and measures, and the user's choices: what
// an ingredient line is matched against. Logic only; the tables come from the database
// (Potraviny, PotravinyCesky, Jednotky, VolbyPotravin) or are filled by hand in tests.
namespace Vyziva {

// The values of a food per 100 g, and of a recipe in total: energy in kcal, the rest in grams.
enum Slozka { Energie, Bilkoviny, Tuky, NasyceneTuky, Sacharidy, Cukry, Vlaknina, Sul, PocetSlozek };
using Hodnoty = std::array<double, PocetSlozek>;
inline constexpr double kKjNaKcal = 4.184;

struct Potravina {
    int ndb = 0;
    QString nazev;   // English name of the source
    QString cesky;   // the Czech base name when the Czech table names it
    QString slozeny; // both names folded, for the search (filled by the table)
    Hodnoty na100g{};
};

// How a line was read.
enum class Stav {
    Zadny,        // no ingredient: empty, or a heading ("Na těsto:")
    Zapocten,     // food and weight known: counted
    NicNepocita,  // counted as nothing ("sůl a pepř podle chuti", "voda", "na ozdobu")
    BezHmotnosti, // the food is known, its weight is not
    Nenalezen,    // no food found
};

struct Radek {
    QString text;           // the line as written
    QString zneni;          // the line without its amount (folded): the key of a weight the user typed
    QString zneniPotraviny; // its food words alone (folded): the key of a food the user picked
    Stav stav = Stav::Zadny;
    bool maMnozstvi = false;
    double mnozstvi = 0; // the amount written (1 when none)
    QString jednotka;    // the unit or measure word found, folded ("" for none)
    int ndb = 0;         // the food, 0 for none
    double gramy = 0;    // the weight counted
    bool volba = false;  // the user's choice decided food or weight
    bool zapocitano() const { return stav == Stav::Zapocten || stav == Stav::NicNepocita; }
};

// The user's choice for a wording: a food, and/or the grams of one of its amount (< 0: none).
struct Volba {
    int ndb = 0;
    double gramy = -1;
};

// Lower case without the Czech and Slovak diacritics: the form names are compared in.
QString Slozeni(const QString& text);

class Tabulka {
public:
    Tabulka();
    // Reads the four tables; a table missing from an older file leaves its part empty.
    static Tabulka nacist(SqlConnection& connection);

    void pridatPotravinu(const Potravina& potravina);
    // A Czech name: base name, other forms ("|" between them), food, grams of a piece (<= 0 for
    // none), measures "lžíce=10;hrnek=130".
    void pridatCeskyNazev(const QString& nazev, const QString& tvary, int ndb, double kus, const QString& miry);
    // A unit of table Jednotky: its words "|g|gram|", size in its group's measure, group
    // (1 grams, 2 millilitres, 3 pieces).
    void pridatJednotku(const QString& hledText, double koeficient, int skupina);
    void nastavitVolbu(const QString& zneni, const Volba& volba);
    void odebratVolbu(const QString& zneni);

    // Reads one ingredient line.
    Radek rozbor(const QString& line) const;

    const Potravina* potravina(int ndb) const;
    // The name to show for a food: its Czech name when there is one, else the English one.
    QString nazevPotraviny(int ndb) const;
    // Foods whose Czech or English name holds every word of `text` (folded), Czech names first;
    // at most `nejvic`.
    QList<int> hledat(const QString& text, int nejvic) const;
    int pocetPotravin() const { return static_cast<int>(m_potraviny.size()); }
    int pocetCeskychNazvu() const { return static_cast<int>(m_cesky.size()); }

private:
    struct Cesky {
        QString nazev;
        int ndb = 0;
        double kus = 0;
        QHash<QString, double> miry; // measure's base word (folded) -> grams
    };
    struct Jednotka {
        int skupina = 0;       // 1 grams, 2 millilitres, 3 pieces, 4 a measure
        double koeficient = 0; // grams, millilitres or pieces of one
        QString mira;          // a measure's base word (folded): looked up in the food's measures
    };
    struct Nalez {
        int cesky = -1;
        int zacatek = 0; // first word
        int slov = 0;
    };

    const Jednotka* jednotka(const QStringList& slova, int od, int* slov) const;
    Nalez najit(const QStringList& slova, int od) const;
    double hustota(const Cesky& c) const;
    double gramyMiry(const Cesky* c, const Jednotka& j, const QString& slovo) const;

    QHash<int, Potravina> m_potraviny;
    QList<Cesky> m_cesky;
    QHash<QString, int> m_tvary; // folded form -> index in m_cesky
    int m_nejdelsiTvar = 1;      // words
    QHash<QString, Jednotka> m_jednotky;
    QHash<QString, Volba> m_volby;
};

}
