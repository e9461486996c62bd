#pragma once
#include <QString>
#include <array>

// The settings array (36 slots) and the typed settings loaded beside it from table Nastaveni.
QString& Konfigurace(int slot);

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
// Whether the program paints with the desktop's own colours (setting BarvaZeSystemu): the user's
// choice once one is stored; until then under a dark desktop scheme, for which the program's own
// colours (light bands and stripes) are not made.
bool BarvyZeSystemu();
// Writes one setting row (the row must exist).
bool UlozeniNastaveni(const QString& key, const QString& value);
// Writes one setting row, adding it first when the database is older than the setting.
bool UlozeniNastaveniSPridanim(const QString& key, const QString& value);
double CisloNeboVychozi(const QString& value, double fallback);
// The SMTP password in clear, from its protected form (a value stored in clear by an older
// version comes back as it stands). Only the settings dialog and the mail senders ask for it.
// A stored password that its key can no longer open is removed, the key renewed, and the user
// told to enter the password again; the result is "" then.
QString NacteniHeslaSMTP();
// Stores the SMTP password in its protected form only; an empty password empties the setting.
// False when it could not be protected: nothing is written then.
bool UlozeniHeslaSMTP(const QString& heslo);

// Search words typed without diacritics find the words with them ("1", the default, or "0").
inline constexpr const char* kSearchIgnoresDiacritics = "HledaniBezDiakritiky";

// The keys of the eight colours, in the order of VlastniBarvy.
inline constexpr const char* kColourKeys[8] = {"BarvaZahlaviSloupce", "BarvaAktivniRadek", "BarvaOznacenyRadek",
                                               "BarvaOddelovacRadku", "BarvaGrafikaOken",  "BarvaAktivniPolozka",
                                               "BarvaAktualText",     "BarvaOznacText"};
