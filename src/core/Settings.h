#pragma once
#include <QString>
#include <array>

// The program's settings, each a row of table Nastaveni named by its key there. The settings
// held in the array Konfigurace have their slot as their value; the others (from 100) are read
// into the typed variables below or read where they are used. Their kinds and defaults are in
// one table (Settings.cpp): a new setting is one entry there plus its users.
enum class Setting : int {
    Langue = 0,
    VelkeIkonky = 1,
    AutomatVyzkouseno = 2, // held raw: "1" or "0"
    ZobrazovatPruvodce = 4,
    PouzivatPrepocitaniReceptu = 5,
    ImportUpravaFormatuSurovin = 7,
    ImportKonverzeZlomku = 8,
    ImportPrevodNaMale = 9,
    ImportDuplicitniRecepty = 10,
    EditaceUpravaFormatuSurovin = 11,
    EditaceKonverzeZlomku = 12,
    EditacePrevodNaMale = 13,
    EditaceDuplicitniRecepty = 14,
    SMTP = 16,
    Email = 17,
    NazevUzivatele = 18,
    ExportUmisteniTGX = 19,
    ExportPictureTGX = 20,
    ExportPicturePPCTGX = 21,
    AdresarZalohyDat = 22,
    VsechnyRecPoSpusteni = 25,
    HelpFolder = 26, // not stored: the folder of the help pages
    SMTPPort = 27,
    SMTPAutentification = 28,
    SMTPUserName = 29,
    SMTPPassword = 30, // held in clear
    TiskEcek = 32,
    BarvaZeSystemu = 33,
    NovyRecept = 34,
    AutomatKontrolaAktualizace = 35,

    BarvaZahlaviSloupce = 100,
    BarvaAktivniRadek,
    BarvaOznacenyRadek,
    BarvaOddelovacRadku,
    BarvaGrafikaOken,
    BarvaAktivniPolozka,
    BarvaAktualText,
    BarvaOznacText,
    vychozirazeni,
    VychoziRazeniSmer,
    VychoziPocetPorci,
    HledaniBezDiakritiky,
    ZakazaneSuroviny,
    ZobrazovatPomocnika,
    PouzivatPrepocitaniReceptuPostup,
    // Keeping the collection in step with the household's WebDAV folder or a synced folder.
    SyncZapnuto,
    SyncAdresa, // the WebDAV collection's address; "" for a local folder
    SyncUzivatel,
    SyncHeslo,      // the app password, only in the secret store's protected form
    SyncSlozka,     // the local folder a sync client keeps
    SyncZarizeni,   // this machine's name in the synced files; "" for the host name
    SyncInterval,   // minutes between runs while the program runs; 0 for start-up and by hand only
    SloupecEnergie, // the recipe list shows the column of kcal per serving
};

// The key of a setting in table Nastaveni ("" for one that is not stored).
QString SettingName(Setting key);

// The settings array (36 slots) and the typed settings loaded beside it from table Nastaveni.
QString& Konfigurace(int slot);
// The slot of an array setting by its name.
QString& Konfigurace(Setting key);
// An array flag, held as "True" or "False".
bool SettingOn(Setting key);
void SetSettingOn(Setting key, bool on);

struct Barvy {
    // In the order of their keys: column header, current row, marked row, row separator,
    // window strips, active item, current-row text, marked-row text. Windows BGR numbers as text.
    std::array<QString, 8> hodnoty;
};
Barvy& VlastniBarvy();
QString& RazeniSloupec();
QString& RazeniSmer();
int& PocetPorci();
bool& SmerInfoAktualizace();
bool& PomocnikSkryty();

void NacteniKonfigurace();
QString NastaveniAnoNe(const QString& key);
QString NacteniNastaveni(const QString& key);
// The stored text of a setting as it stands, "" for a missing row or NULL.
QString NacteniNastaveni(Setting key);
// A stored flag: "1" is on; a missing row or NULL gives the setting's default.
bool NacteniPriznaku(Setting key);
// Whether the program paints with the desktop's own colours (setting BarvaZeSystemu): the user's
// choice once one is stored; until then under a dark desktop scheme, for which the program's own
// colours (light bands and stripes) are not made.
bool BarvyZeSystemu();
// Writes one setting row (the row must exist).
bool UlozeniNastaveni(const QString& key, const QString& value);
// Writes one setting row, adding it first when the database is older than the setting.
bool UlozeniNastaveniSPridanim(const QString& key, const QString& value);
// Writes a setting as the settings dialog stores it: the text quoted as it stands ("True" stays
// a text), NULL for "", its row added first when the database is older than the setting.
bool UlozeniNastaveni(Setting key, const QString& value);
// Writes a flag setting as "1" or "0", in the same way.
bool UlozeniPriznaku(Setting key, bool on);
double CisloNeboVychozi(const QString& value, double fallback);
// The SMTP password in clear, from its protected form (a value stored in clear by an older
// version comes back as it stands). Only the settings dialog and the mail senders ask for it.
// A stored password that its key can no longer open is removed, the key renewed, and the user
// told to enter the password again; the result is "" then.
QString NacteniHeslaSMTP();
// Stores the SMTP password in its protected form only; an empty password empties the setting, and
// the same password as stored keeps its stored form. False when it could not be protected:
// nothing is written then.
bool UlozeniHeslaSMTP(const QString& heslo);

// Search words typed without diacritics find the words with them ("1", the default, or "0").
inline constexpr const char* kSearchIgnoresDiacritics = "HledaniBezDiakritiky";

// The keys of the eight colours, in the order of VlastniBarvy.
inline constexpr const char* kColourKeys[8] = {"BarvaZahlaviSloupce", "BarvaAktivniRadek", "BarvaOznacenyRadek",
                                               "BarvaOddelovacRadku", "BarvaGrafikaOken",  "BarvaAktivniPolozka",
                                               "BarvaAktualText",     "BarvaOznacText"};
inline constexpr Setting kColourSettings[8] = {Setting::BarvaZahlaviSloupce, Setting::BarvaAktivniRadek,
                                               Setting::BarvaOznacenyRadek,  Setting::BarvaOddelovacRadku,
                                               Setting::BarvaGrafikaOken,    Setting::BarvaAktivniPolozka,
                                               Setting::BarvaAktualText,     Setting::BarvaOznacText};
