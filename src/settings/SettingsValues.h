#pragma once
#include "settings/LanguageList.h"
#include "settings/NastaveniBarev.h"

#include <QString>
#include <array>
#include <functional>

class KonverzeKategorii;

// The values of the settings dialog's ten pages without their widgets: read from the settings
// table at every activation, checked and written back in a fixed order when the user saves.

struct WebovyOdkaz {
    QString nazev;
    QString odkaz;
};

struct HodnotyNastaveni;
// What of a save takes effect only at the next start (the language, the web links of the tree
// and the menu), told in lines; "" when nothing of that changed.
QString TextPoRestartu(const HodnotyNastaveni& pred, const HodnotyNastaveni& po);

struct HodnotyNastaveni {
    // page 0
    QVector<PolozkaJazyka> jazyky;
    int jazyk = -1; // the chosen entry of `jazyky`, -1 for none
    // page 1
    bool velkeIkonky = false;
    NastaveniBarev barvy;
    // page 2: the links of table Web, rows 1-17
    std::array<WebovyOdkaz, 17> web;
    // page 3
    bool zobrazovatPruvodce = false;
    bool zobrazovatPomocnika = false; // not shown: written back as read
    QString zakazaneSuroviny;
    bool hledaniBezDiakritiky = true; // search words without diacritics find the words with them
    bool prepocetPorci = false;
    bool prepocetPostupu = false; // not shown: written back as read
    QString vychoziPocetPorci;
    QString adresarZalohy;
    QString novyRecept;
    bool automatAktualizace = false;
    bool vsechnyRecepty = false;
    // page 4: recipe editing
    bool editaceUpravaFormatu = false;
    bool editaceKonverzeZlomku = false;
    bool editacePrevodNaMale = false;
    bool editaceDuplicitni = false;
    bool automatVyzkouseno = false;
    // page 5: import
    bool importUpravaFormatu = false;
    bool importKonverzeZlomku = false;
    bool importPrevodNaMale = false;
    bool importDuplicitni = false;
    // page 7: tagged-text export
    QString cestaTGX;
    QString obrazkyTGX;
    QString obrazkyPPCTGX;
    // page 8: mail
    QString email;
    QString smtp;
    QString smtpPort;
    bool smtpPrihlaseni = false;
    QString smtpJmeno;
    QString smtpHeslo; // in clear, for the masked box only
    // page 9
    bool tiskEcek = false;

    // The servings box is enabled while servings recalculation is on; the user name and password
    // boxes while login is on.
    bool lzeZadatPocetPorci() const { return prepocetPorci; }
    bool lzeZadatPrihlaseni() const { return smtpPrihlaseni; }
};

// Reads every value of the pages (and the language list) from the settings table and table Web.
HodnotyNastaveni NacteniHodnotNastaveni();

// The servings box: "0" empties it.
QString UpravaPoctuPorci(const QString& text);
// The port box: empty gives "25".
QString UpravaPortu(const QString& text);

// The three checks of saving, in their order.
enum class KontrolaNastaveni {
    VPoradku,
    PrazdnyPocetPorci, // the servings box is empty
    ChybiServer,       // an e-mail address without an outgoing server
    NeplatnyEmail,     // an e-mail address without "." or without "@"
};
KontrolaNastaveni KontrolaUlozeni(const HodnotyNastaveni& h);
// The message and the title of a failed check.
QString ZpravaKontroly(KontrolaNastaveni k);
QString TitulekKontroly(KontrolaNastaveni k);
// The page a failed check shows (the servings page), or -1 when it leaves the page alone.
int StrankaKontroly(KontrolaNastaveni k);

// Saving: the checks (a failure shows its message, critical icon, and writes nothing), then
// every setting, table Web and table Konverze (when given) in their fixed order, the login rule
// (login without a user name is switched off, in `h` too), and the settings reloaded.
// `predZpravou` runs before a check's message is shown, so that the window can show the page
// and put the focus into the box first. False when a check stopped the saving, or when a write
// failed: then one message names the reason and nothing of the save is stored.
bool UlozeniHodnotNastaveni(HodnotyNastaveni& h, const KonverzeKategorii* konverze,
                            const std::function<void(KontrolaNastaveni)>& predZpravou = {});

// The title of page `n` (0-9) of the list on the left.
QString NazevStranky(int n);

// The tagged-text export path chosen in the save dialog: the chosen path, "" when cancelled.
QString VolbaCestyTGX();

// The test mail as the mail component takes it; sending is left to the mail component.
// The user name and password go to the component only when it reads the login flag back on.
struct ZkusebniPosta {
    QString server;
    QString odesilatel;
    QString jmenoOdesilatele;
    QString prijemce;
    QString jmenoPrijemce;
    qint32 port = 25;
    bool prihlaseni = false;
    QString uzivatel;
    QString heslo;
    QString predmet;
    QString text;
};
// Built from the mail page without checking it; an empty port box is first set to "25".
ZkusebniPosta SestaveniZkusebniPosty(HodnotyNastaveni& h);
