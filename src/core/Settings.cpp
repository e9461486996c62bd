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
}

QString& Konfigurace(int slot)
{
    static QString invalid;
    if (slot < 0 || slot >= 36) {
        invalid.clear();
        return invalid;
    }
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
    return query(key) == QLatin1String("1") ? QStringLiteral("True") : QStringLiteral("False");
}

QString NacteniNastaveni(const QString& key)
{
    return query(key);
}

bool BarvyZeSystemu()
{
    const QString stored = query(QStringLiteral("BarvaZeSystemu")).trimmed();
    if (stored.isEmpty())
        return TmavaPaleta(QGuiApplication::palette());
    return stored == QLatin1String("1");
}

bool UlozeniNastaveni(const QString& key, const QString& value)
{
    const QVariant r = ProvedeniSQL(QStringLiteral("UPDATE Nastaveni SET ValueN = ") + HodnotaSQL(value)
                                    + QStringLiteral(" WHERE NameN = ") + HodnotaSQL(key));
    return r.typeId() == QMetaType::Bool && r.toBool();
}

QString NacteniHeslaSMTP()
{
    bool lost = false;
    const QString heslo = SecretStore::unprotect(NacteniNastaveni(QStringLiteral("SMTPPassword")), &lost);
    // Its key is damaged, gone or another: the stored password can never be read again. Once a
    // good key is in place, the useless password goes and the user is asked for it again; where
    // no key can be made it stays, for a later start that can.
    if (lost && (SecretStore::keyState() == SecretStore::KeyState::Ok || SecretStore::renewKey())) {
        UlozeniNastaveni(QStringLiteral("SMTPPassword"), QString());
        Dialogs::message(TextLokalizace(QStringLiteral("SE117")), Msg::Exclamation, TextLokalizace(QStringLiteral("SE000")));
    }
    return heslo;
}

bool UlozeniHeslaSMTP(const QString& heslo)
{
    const QString stored = SecretStore::protect(heslo);
    if (stored.isEmpty() && !heslo.isEmpty())
        return false;
    UlozeniNastaveni(QStringLiteral("SMTPPassword"), stored);
    return true;
}

double CisloNeboVychozi(const QString& value, double fallback)
{
    bool ok = false;
    const double v = Region::toNumber(value, 0.0, &ok);
    return ok ? Region::roundHalfEven(v, 4) : fallback;
}

void NacteniKonfigurace()
{
    SettingsState& s = st();
    auto flag = [](int slot, const char* key) { Konfigurace(slot) = NastaveniAnoNe(QLatin1String(key)); };
    auto raw = [](int slot, const char* key) { Konfigurace(slot) = NacteniNastaveni(QLatin1String(key)); };

    for (int i = 0; i < 8; ++i) {
        QString v = NacteniNastaveni(QLatin1String(kColourKeys[i]));
        s.colours.hodnoty[static_cast<size_t>(i)] = v.isEmpty() ? QStringLiteral("16760767") : v;
    }
    s.sortColumn = NacteniNastaveni(QStringLiteral("vychozirazeni"));
    s.sortDirection = NacteniNastaveni(QStringLiteral("VychoziRazeniSmer"));
    if (s.sortDirection.isEmpty())
        s.sortDirection = QStringLiteral("ASC");
    raw(2, "AutomatVyzkouseno");
    flag(1, "VelkeIkonky");
    flag(4, "ZobrazovatPruvodce");
    flag(5, "PouzivatPrepocitaniReceptu");
    QString servings = NacteniNastaveni(QStringLiteral("VychoziPocetPorci"));
    if (!Region::isNumeric(servings))
        servings = QStringLiteral("4");
    flag(7, "ImportUpravaFormatuSurovin");
    flag(8, "ImportKonverzeZlomku");
    flag(9, "ImportPrevodNaMale");
    flag(10, "ImportDuplicitniRecepty");
    flag(11, "EditaceUpravaFormatuSurovin");
    flag(12, "EditaceKonverzeZlomku");
    flag(13, "EditacePrevodNaMale");
    flag(14, "EditaceDuplicitniRecepty");
    raw(16, "SMTP");
    raw(17, "Email");
    raw(18, "NazevUzivatele");
    if (Konfigurace(18).isEmpty())
        Konfigurace(18) = TextLokalizace(QStringLiteral("11326"));
    raw(19, "ExportUmisteniTGX");
    raw(20, "ExportPictureTGX");
    raw(21, "ExportPicturePPCTGX");
    if (!Konfigurace(21).isEmpty() && !Konfigurace(21).endsWith(QLatin1Char('\\')))
        Konfigurace(21).append(QLatin1Char('\\'));
    raw(22, "AdresarZalohyDat");
    if (Konfigurace(22).isEmpty() || !QFileInfo(Konfigurace(22)).isDir())
        Konfigurace(22) = ProgramFolder();
    const qint64 n = Region::roundHalfEven(Region::toNumber(servings, 4.0));
    s.servings = (n >= 1 && n <= 999) ? static_cast<int>(n) : 4;
    flag(25, "VsechnyRecPoSpusteni");
    Konfigurace(26) = ResourcePath(QStringLiteral("Help"));
    raw(27, "SMTPPort");
    if (!Region::isNumeric(Konfigurace(27)))
        Konfigurace(27) = QStringLiteral("25");
    flag(28, "SMTPAutentification");
    raw(29, "SMTPUserName");
    Konfigurace(30) = NacteniHeslaSMTP();
    flag(32, "TiskEcek");
    Konfigurace(33) = BarvyZeSystemu() ? QStringLiteral("True") : QStringLiteral("False");
    raw(34, "NovyRecept");
    flag(35, "AutomatKontrolaAktualizace");
    if (Konfigurace(35) == QLatin1String("True"))
        s.updateNoticeUp = true;
    s.assistantHidden = true;
    // On unless turned off: a database older than the setting has no row for it.
    SetLikeIgnoresDiacritics(NacteniNastaveni(QLatin1String(kSearchIgnoresDiacritics)) != QLatin1String("0"));
}

bool UlozeniNastaveniSPridanim(const QString& key, const QString& value)
{
    ProvedeniSQL(QStringLiteral("INSERT OR IGNORE INTO Nastaveni (NameN, ValueN) VALUES (") + LiteralSQL(key)
                 + QStringLiteral(", NULL)"));
    return UlozeniNastaveni(key, value);
}
