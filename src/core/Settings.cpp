/*
 * Moves the program's settings between table Nastaveni and memory. kTable tells for each setting
 * its row, its kind and its default; NacteniKonfigurace walks it and spreads the converted values
 * over the slot array, the colours and the typed variables in one static state. The functions that
 * write rows change the database only, so a caller that wants the new value at once must also set
 * it through Konfigurace or the typed accessors, or load everything again. Stored and held forms
 * differ for some kinds, flags above all: "1" in the table is "True" in memory.
 */
#include "core/Settings.h"
#include "core/Colours.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/ProgramFolder.h"
#include "core/Region.h"
#include "core/SecretStore.h"
#include "core/SqlFunctions.h"

#include <QFileInfo>
#include <QGuiApplication>

namespace {
// Applied by load only. NacteniNastaveni goes past it and gives the raw text, so a setting read
// that way has neither its default nor its held form.
enum class Kind {
    Flag,         // stored "1" or "0", held "True" or "False"; a missing row gives the default
    Text,         // held as stored; "" gives the default
    LanguageText, // as Text, the default being the language text of that key
    DevicePath,   // a folder on a handheld device: held ending in "\" unless empty
    Number,       // the default unless the stored text is a number
    Folder,       // the program's folder unless the stored text names a folder
    Secret,       // stored protected, held in clear
    Resource,     // not stored: the program's read-only file of that name
};

struct Entry {
    Setting key;
    const char* name; // in table Nastaveni
    Kind kind;
    // Written in the stored form and read according to the kind: "1" or "0" for a Flag, the key of
    // a language text for LanguageText, the name of the resource for Resource.
    const char* fallback;
    // False keeps NacteniKonfigurace from touching the setting; its users query the row
    // themselves.
    bool loaded; // by NacteniKonfigurace, in the order of the table
};

// Every setting, in the order NacteniKonfigurace reads them.
constexpr Entry kTable[] = {
    {Setting::BarvaZahlaviSloupce, "BarvaZahlaviSloupce", Kind::Text, "16760767", true},
    {Setting::BarvaAktivniRadek, "BarvaAktivniRadek", Kind::Text, "16760767", true},
    {Setting::BarvaOznacenyRadek, "BarvaOznacenyRadek", Kind::Text, "16760767", true},
    {Setting::BarvaOddelovacRadku, "BarvaOddelovacRadku", Kind::Text, "16760767", true},
    {Setting::BarvaGrafikaOken, "BarvaGrafikaOken", Kind::Text, "16760767", true},
    {Setting::BarvaAktivniPolozka, "BarvaAktivniPolozka", Kind::Text, "16760767", true},
    {Setting::BarvaAktualText, "BarvaAktualText", Kind::Text, "16760767", true},
    {Setting::BarvaOznacText, "BarvaOznacText", Kind::Text, "16760767", true},
    {Setting::vychozirazeni, "vychozirazeni", Kind::Text, "", true},
    {Setting::VychoziRazeniSmer, "VychoziRazeniSmer", Kind::Text, "ASC", true},
    {Setting::AutomatVyzkouseno, "AutomatVyzkouseno", Kind::Text, "", true},
    {Setting::VelkeIkonky, "VelkeIkonky", Kind::Flag, "0", true},
    {Setting::ZobrazovatPruvodce, "ZobrazovatPruvodce", Kind::Flag, "0", true},
    {Setting::PouzivatPrepocitaniReceptu, "PouzivatPrepocitaniReceptu", Kind::Flag, "0", true},
    {Setting::VychoziPocetPorci, "VychoziPocetPorci", Kind::Number, "4", true},
    {Setting::ImportUpravaFormatuSurovin, "ImportUpravaFormatuSurovin", Kind::Flag, "0", true},
    {Setting::ImportKonverzeZlomku, "ImportKonverzeZlomku", Kind::Flag, "0", true},
    {Setting::ImportPrevodNaMale, "ImportPrevodNaMale", Kind::Flag, "0", true},
    {Setting::ImportDuplicitniRecepty, "ImportDuplicitniRecepty", Kind::Flag, "0", true},
    {Setting::EditaceUpravaFormatuSurovin, "EditaceUpravaFormatuSurovin", Kind::Flag, "0", true},
    {Setting::EditaceKonverzeZlomku, "EditaceKonverzeZlomku", Kind::Flag, "0", true},
    {Setting::EditacePrevodNaMale, "EditacePrevodNaMale", Kind::Flag, "0", true},
    {Setting::EditaceDuplicitniRecepty, "EditaceDuplicitniRecepty", Kind::Flag, "0", true},
    {Setting::SMTP, "SMTP", Kind::Text, "", true},
    {Setting::Email, "Email", Kind::Text, "", true},
    {Setting::NazevUzivatele, "NazevUzivatele", Kind::LanguageText, "11326", true},
    {Setting::ExportUmisteniTGX, "ExportUmisteniTGX", Kind::Text, "", true},
    {Setting::ExportPictureTGX, "ExportPictureTGX", Kind::Text, "", true},
    {Setting::ExportPicturePPCTGX, "ExportPicturePPCTGX", Kind::DevicePath, "", true},
    {Setting::AdresarZalohyDat, "AdresarZalohyDat", Kind::Folder, "", true},
    {Setting::VsechnyRecPoSpusteni, "VsechnyRecPoSpusteni", Kind::Flag, "0", true},
    {Setting::HelpFolder, "", Kind::Resource, "Help", true},
    {Setting::SMTPPort, "SMTPPort", Kind::Number, "25", true},
    {Setting::SMTPAutentification, "SMTPAutentification", Kind::Flag, "0", true},
    {Setting::SMTPUserName, "SMTPUserName", Kind::Text, "", true},
    {Setting::SMTPPassword, "SMTPPassword", Kind::Secret, "", true},
    {Setting::TiskEcek, "TiskEcek", Kind::Flag, "0", true},
    {Setting::BarvaZeSystemu, "BarvaZeSystemu", Kind::Flag, "0", true},
    {Setting::NovyRecept, "NovyRecept", Kind::Text, "", true},
    {Setting::AutomatKontrolaAktualizace, "AutomatKontrolaAktualizace", Kind::Flag, "0", true},
    // On unless turned off: a database older than the setting has no row for it.
    {Setting::HledaniBezDiakritiky, kSearchIgnoresDiacritics, Kind::Flag, "1", true},
    // Start-up reads the language before the texts exist.
    {Setting::Langue, "Langue", Kind::Text, "", false},
    // Read where they are used.
    {Setting::ZakazaneSuroviny, "ZakazaneSuroviny", Kind::Text, "", false},
    {Setting::ZobrazovatPomocnika, "ZobrazovatPomocnika", Kind::Flag, "0", false},
    {Setting::PouzivatPrepocitaniReceptuPostup, "PouzivatPrepocitaniReceptuPostup", Kind::Flag, "0", false},
    {Setting::SyncZapnuto, "SyncZapnuto", Kind::Flag, "0", false},
    {Setting::SyncAdresa, "SyncAdresa", Kind::Text, "", false},
    {Setting::SyncUzivatel, "SyncUzivatel", Kind::Text, "", false},
    {Setting::SyncHeslo, "SyncHeslo", Kind::Text, "", false},
    {Setting::SyncSlozka, "SyncSlozka", Kind::Text, "", false},
    {Setting::SyncZarizeni, "SyncZarizeni", Kind::Text, "", false},
    {Setting::SyncInterval, "SyncInterval", Kind::Number, "0", false},
    {Setting::SloupecEnergie, "SloupecEnergie", Kind::Flag, "0", false},
};

const Entry& entry(Setting key)
{
    for (const Entry& e : kTable)
        if (e.key == key)
            return e;
    // Reaching this is undefined behaviour, so each enumerator of Setting needs its entry in
    // kTable.
    Q_UNREACHABLE();
}

int slotOf(Setting key)
{
    const int n = static_cast<int>(key);
    // The enumerator's value is the slot: SMTPPort is 27 and lies in slot 27. Settings numbered
    // from 100 give -1, which callers take as "not in the array".
    return n >= 0 && n < 36 ? n : -1;
}

struct SettingsState {
    std::array<QString, 36> values;
    Barvy colours;
    QString sortColumn;
    QString sortDirection;
    int servings = 4;
    bool updateNoticeUp = false;
    bool assistantHidden = false;
};
SettingsState& st()
{
    static SettingsState s;
    return s;
}

QString query(const QString& key)
{
    return VariantText(ProvedeniSQL(QStringLiteral("SELECT ValueN FROM Nastaveni WHERE NameN = ") + HodnotaSQL(key)));
}

// A setting as the program holds it.
QString load(const Entry& e)
{
    const QString fallback = QLatin1String(e.fallback);
    // These two kinds leave before the query: a Resource has no row, and the password has to be
    // decrypted first, which may also renew the key and show a message.
    if (e.kind == Kind::Resource)
        return ResourcePath(fallback);
    if (e.kind == Kind::Secret)
        return NacteniHeslaSMTP();
    QString v = query(QLatin1String(e.name));
    switch (e.kind) {
    case Kind::Flag:
        // Only "1" is on. Any other stored text counts as off, even "True"; the default steps in
        // only for an empty one.
        return (v.isEmpty() ? fallback : v) == QLatin1String("1") ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Text:
        return v.isEmpty() ? fallback : v;
    case Kind::LanguageText:
        return v.isEmpty() ? TextLokalizace(fallback) : v;
    case Kind::DevicePath:
        if (!v.isEmpty() && !v.endsWith(QLatin1Char('\\')))
            v.append(QLatin1Char('\\'));
        return v;
    case Kind::Number:
        // The text is kept as the user typed it, not normalised; whoever needs a number converts
        // it.
        return Region::isNumeric(v) ? v : fallback;
    case Kind::Folder:
        // A stored folder that does not exist at the moment is replaced in memory only. Its row
        // stays, so the folder is used again at a later load once it is back.
        return v.isEmpty() || !QFileInfo(v).isDir() ? ProgramFolder() : v;
    case Kind::Secret:
    case Kind::Resource:
        break;
    }
    return v;
}
}

QString SettingName(Setting key)
{
    return QLatin1String(entry(key).name);
}

QString& Konfigurace(Setting key)
{
    // Only for settings with a slot. One numbered from 100 ends in the spare string for invalid
    // slots, where a written value is lost.
    return Konfigurace(slotOf(key));
}

bool SettingOn(Setting key)
{
    // Right only for settings of kind Flag. AutomatVyzkouseno is held raw, so its "1" does not
    // compare equal to "True" and this gives false.
    return Konfigurace(key) == QLatin1String("True");
}

void SetSettingOn(Setting key, bool on)
{
    // Changes memory alone; UlozeniPriznaku writes the row.
    Konfigurace(key) = on ? QStringLiteral("True") : QStringLiteral("False");
}

QString NacteniNastaveni(Setting key)
{
    return query(SettingName(key));
}

bool NacteniPriznaku(Setting key)
{
    const QString v = NacteniNastaveni(key);
    // The default comes from kTable, so HledaniBezDiakritiky is on without a row while SyncZapnuto
    // is off.
    return (v.isEmpty() ? QLatin1String(entry(key).fallback) : v) == QLatin1String("1");
}

QString& Konfigurace(int slot)
{
    static QString invalid;
    if (slot < 0 || slot >= 36) {
        // All invalid slots share this string. Clearing it on each call keeps a text written
        // through one bad slot from showing up in the next read.
        invalid.clear();
        return invalid;
    }
    if (slot == static_cast<int>(Setting::Langue))
        return LanguageName(); // the language's own unit holds it
    return st().values[static_cast<size_t>(slot)];
}

Barvy& VlastniBarvy()
{
    return st().colours;
}
QString& RazeniSloupec()
{
    return st().sortColumn;
}
QString& RazeniSmer()
{
    return st().sortDirection;
}
int& PocetPorci()
{
    // Starts at 4 and is the factor for PrepocetPorci, which leaves texts alone at 0 or below.
    // NacteniKonfigurace sets it again from the stored default.
    return st().servings;
}
bool& SmerInfoAktualizace()
{
    return st().updateNoticeUp;
}
bool& PomocnikSkryty()
{
    return st().assistantHidden;
}

QString NastaveniAnoNe(const QString& key)
{
    // Does not look at kTable: a missing row is always "False" here, also for a setting whose
    // default is on. NacteniPriznaku is the one that knows the defaults.
    return query(key) == QLatin1String("1") ? QStringLiteral("True") : QStringLiteral("False");
}

QString NacteniNastaveni(const QString& key)
{
    return query(key);
}

bool BarvyZeSystemu()
{
    const QString stored = query(QStringLiteral("BarvaZeSystemu")).trimmed();
    // No choice stored yet, so the desktop's palette decides. A stored "0" is a choice and keeps
    // the program's own colours even on a dark desktop.
    if (stored.isEmpty())
        return TmavaPaleta(QGuiApplication::palette());
    return stored == QLatin1String("1");
}

bool UlozeniNastaveni(const QString& key, const QString& value)
{
    const QVariant r = ProvedeniSQL(QStringLiteral("UPDATE Nastaveni SET ValueN = ") + HodnotaSQL(value)
                                    + QStringLiteral(" WHERE NameN = ") + HodnotaSQL(key));
    // The type is checked as well, because toBool would also turn a result such as a non-zero
    // number into true.
    return r.typeId() == QMetaType::Bool && r.toBool();
}

QString NacteniHeslaSMTP()
{
    bool lost = false;
    // An empty row comes back as "" without `lost`, so a user who never entered a password gets no
    // message.
    const QString heslo = SecretStore::unprotect(NacteniNastaveni(QStringLiteral("SMTPPassword")), &lost);
    // Its key is damaged, gone or another: the stored password can never be read again. Once a
    // good key is in place, the useless password goes and the user is asked for it again; where
    // no key can be made it stays, for a later start that can.
    if (lost && (SecretStore::keyState() == SecretStore::KeyState::Ok || SecretStore::renewKey())) {
        // renewKey has run only if the key was not Ok. A good key that merely does not fit this
        // password is kept, because other secrets, such as SyncHeslo, may be protected with it.
        // Emptying the row also ends the matter: the next load finds nothing to open and does not
        // show the message again.
        UlozeniNastaveni(QStringLiteral("SMTPPassword"), QString());
        Dialogs::message(TextLokalizace(QStringLiteral("SE117")), Msg::Exclamation, TextLokalizace(QStringLiteral("SE000")));
    }
    return heslo;
}

bool UlozeniHeslaSMTP(const QString& heslo)
{
    // The stored form of the same password stays: a protected value is new on every write, and
    // a dialog saved unchanged changes no row.
    const QString current = NacteniNastaveni(QStringLiteral("SMTPPassword"));
    // The comparison is made on the opened password, as two protected forms of one password
    // differ. A stored password still in clear fails isProtected and goes on to be replaced by its
    // protected form, even when the text is the same.
    bool lost = false;
    if (!heslo.isEmpty() && SecretStore::isProtected(current) && SecretStore::unprotect(current, &lost) == heslo && !lost)
        return true;
    const QString stored = SecretStore::protect(heslo);
    // protect gives "" both for an empty password and for a failure; only the second has a
    // non-empty input. Returning here leaves the old row as it was.
    if (stored.isEmpty() && !heslo.isEmpty())
        return false;
    UlozeniNastaveni(QStringLiteral("SMTPPassword"), stored);
    return true;
}

double CisloNeboVychozi(const QString& value, double fallback)
{
    bool ok = false;
    const double v = Region::toNumber(value, 0.0, &ok);
    // Rounded to four decimals, a half going to the even neighbour. The fallback is returned as
    // given, without rounding.
    return ok ? Region::roundHalfEven(v, 4) : fallback;
}

// Needs the open database and the loaded language texts, since the default of NazevUzivatele is
// one of them. Loading the password can open a message box in the middle of the loop, when the
// entries after it still hold their earlier values.
void NacteniKonfigurace()
{
    SettingsState& s = st();
    for (const Entry& e : kTable) {
        if (!e.loaded)
            continue;
        // Under a dark desktop the colours follow the desktop until the user chooses.
        const QString v = e.key != Setting::BarvaZeSystemu ? load(e)
                          : BarvyZeSystemu()               ? QStringLiteral("True")
                                                           : QStringLiteral("False");
        // Settings with a slot are finished here; the switch below sees only those numbered from
        // 100.
        const int slot = slotOf(e.key);
        if (slot >= 0) {
            s.values[static_cast<size_t>(slot)] = v;
            continue;
        }
        switch (e.key) {
        case Setting::vychozirazeni:
            s.sortColumn = v;
            break;
        case Setting::VychoziRazeniSmer:
            s.sortDirection = v;
            break;
        case Setting::VychoziPocetPorci: {
            // Rounded to a whole number first, then checked: 2.5 gives 2, while 0 and 1000 lie
            // outside 1 to 999 and give 4.
            const qint64 n = Region::roundHalfEven(Region::toNumber(v, 4.0));
            s.servings = (n >= 1 && n <= 999) ? static_cast<int>(n) : 4;
            break;
        }
        case Setting::HledaniBezDiakritiky:
            // This flag is not kept in the state here but handed on to the SQL functions, so a
            // changed setting acts on searches only after such a call.
            SetLikeIgnoresDiacritics(v == QLatin1String("True"));
            break;
        default:
            // The position in kColourSettings is the position in hodnoty: BarvaOznacenyRadek is
            // third in both, index 2. A loaded setting from 100 that is no colour and has no case
            // above would be dropped here without notice.
            for (size_t i = 0; i < std::size(kColourSettings); ++i)
                if (kColourSettings[i] == e.key)
                    s.colours.hodnoty[i] = v;
            break;
        }
    }
    // Only ever switches the notice on; a load with the flag off leaves the variable as it was.
    if (SettingOn(Setting::AutomatKontrolaAktualizace))
        s.updateNoticeUp = true;
    s.assistantHidden = true;
}

bool UlozeniNastaveniSPridanim(const QString& key, const QString& value)
{
    // With a unique key on NameN the insert is ignored when the row exists, so the old value stays
    // until the UPDATE replaces it. A new row starts as NULL and is filled by the same UPDATE.
    ProvedeniSQL(QStringLiteral("INSERT OR IGNORE INTO Nastaveni (NameN, ValueN) VALUES (") + LiteralSQL(key)
                 + QStringLiteral(", NULL)"));
    return UlozeniNastaveni(key, value);
}

bool UlozeniNastaveni(Setting key, const QString& value)
{
    // Already quoted as an SQL literal, so it goes into the statements below as it is.
    const QString name = LiteralSQL(SettingName(key));
    // Not INSERT OR IGNORE: a table of an old database may lack its key.
    ProvedeniSQL(QStringLiteral("INSERT INTO Nastaveni (NameN, ValueN) SELECT ") + name
                 + QStringLiteral(", NULL WHERE NOT EXISTS (SELECT 1 FROM Nastaveni WHERE NameN = ") + name
                 + QLatin1Char(')'));
    // NULL and a missing row both read back as "", so saving an empty text brings the setting's
    // default back at the next load.
    const QVariant r = ProvedeniSQL(QStringLiteral("UPDATE Nastaveni SET ValueN = ")
                                    + (value.isEmpty() ? QStringLiteral("NULL") : LiteralSQL(value))
                                    + QStringLiteral(" WHERE NameN = ") + name);
    return r.typeId() == QMetaType::Bool && r.toBool();
}

bool UlozeniPriznaku(Setting key, bool on)
{
    // The row takes "1" or "0", not the held "True" or "False": a stored "True" would be read back
    // as off.
    return UlozeniNastaveni(key, on ? QStringLiteral("1") : QStringLiteral("0"));
}
