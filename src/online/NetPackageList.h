#pragma once
#include <QSet>
#include <QString>
#include <QVector>

// The list of recipe packages published on the program's web site (aktrecepty/recepty.dat):
// CR LF lines "label;size;file", ended by a line "[END]". Both the start-up check and the
// internet exchange read it here.

// One package of the list.
struct BalicekNaWebu {
    QString popisek;  // free text shown after the date; may be ""
    QString velikost; // the package's length in bytes as the list writes it
    QString soubor;   // the package's file name, a bare name ending ".mvf" (JePlatnyNazevBalicku)

    // The file name without ".mvf".
    QString nazev() const;
    // The path below the site's package folder: "/" and the file name.
    QString cestaNaWebu() const;
    // As the list box shows it: the date of the name's first eight characters (YYYYMMDD) as
    // DD.MM.YYYY, then " - " and the label when there is one.
    QString zobrazeni() const;
};

// The list as read from the file's text.
struct SeznamBalicku {
    enum Stav {
        Nacten,      // read; `balicky` holds the entries before "[END]"
        StrankaHTML, // the site sent a web page instead of the list: nothing is taken
        ChybnyRadek, // a line before "[END]" has fewer than three fields: nothing is taken
        Prazdny,     // the file holds no line at all
    };
    Stav stav = Nacten;
    QVector<BalicekNaWebu> balicky;
    // Lines left out because their file name or size is not allowed.
    int vynechano = 0;
    // The 1-based number of the faulty line (ChybnyRadek).
    int chybnyRadek = 0;
};

// Reads the list. A line "[END]" ends it. With `posledniRadekJeZaznam` false the text's last line
// is never an entry (the exchange window reads the list so), with true a list without "[END]"
// ends with its last line (the start-up check). A line whose file name is not a bare package
// name ([A-Za-z0-9._-]{1,100}.mvf without "..") or whose size is no whole number is left out.
SeznamBalicku RozborSeznamuBalicku(const QString& text, bool posledniRadekJeZaznam);
// The list file read from disk (Windows-1250 or UTF-8). False when it cannot be read.
bool NacteniSeznamuBalicku(const QString& cesta, bool posledniRadekJeZaznam, SeznamBalicku* seznam);

// True for a file name a package of the list may have.
bool JePlatnyNazevBalicku(const QString& nazev);

// The package names recorded in NetRecept (the packages imported before). False, after the
// common error box, when the table cannot be read.
bool ZnameBalicky(QSet<QString>* nazvy);
// The entries of `seznam` whose file name is not in `zname`, in list order.
QVector<BalicekNaWebu> NoveBalicky(const QVector<BalicekNaWebu>& seznam, const QSet<QString>& zname);
