/*
 * Moves the settings dialog's values between the database and one HodnotyNastaveni. Loading fills
 * the whole structure; saving checks it first, then writes everything in a single transaction and
 * reloads the program's configuration. The check result is an enum that separate functions turn
 * into a message, a title and a page to show. The remaining functions compare two sets of values
 * for the restart notice, name the pages, ask for the export path and build the test mail from the
 * current values.
 */
#include "settings/SettingsValues.h"

#include "settings/KonverzeKategorii.h"

#include "core/BoundSql.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "core/TextUtils.h"

#include <QHash>

namespace {
// A text as the settings store it: NULL for an empty one, otherwise quoted as it stands.
QString textLiteral(const QString& value)
{
    return value.isEmpty() ? QStringLiteral("NULL") : LiteralSQL(value);
}
}

// Turns a stored "0" into an empty box. KontrolaUlozeni refuses an empty count, so the user has to
// enter one before anything can be saved.
QString UpravaPoctuPorci(const QString& value)
{
    return value == QLatin1String("0") ? QString() : value;
}

// Fills in only an empty port. Text that is not a number passes through unchanged;
// SestaveniZkusebniPosty copes with that itself.
QString UpravaPortu(const QString& value)
{
    return value.isEmpty() ? QStringLiteral("25") : value;
}

HodnotyNastaveni NacteniHodnotNastaveni()
{
    HodnotyNastaveni h;
    h.jazyky = NacteniJazyku();
    // Becomes -1 when the stored language has no file in the list; saving then leaves Langue
    // untouched.
    h.jazyk = VyberJazyka(h.jazyky, NacteniNastaveni(Setting::Langue));

    h.velkeIkonky = NacteniPriznaku(Setting::VelkeIkonky);
    h.barvy.nacteni();

    // The links of rows 1-17; the first row of an ID counts.
    if (OtevreniVysledku(QStringLiteral("SELECT ID,Nazev,Odkaz FROM Web"))) {
        const ResultSet& rs = VysledekDotazu();
        QHash<qint64, bool> seen;
        for (int i = 0; i < rs.rowCount(); ++i) {
            const QVector<QVariant>& row = rs.row(i);
            bool ok = false;
            const qint64 id = row.value(0).toLongLong(&ok);
            // The range test has to come before the index is formed: ID 1 goes to web[0] and ID 17
            // to web[16], while 0, 18 or a value that is not a number is skipped.
            if (!ok || id < 1 || id > 17 || seen.contains(id))
                continue;
            seen.insert(id, true);
            h.web[static_cast<size_t>(id - 1)] = {VariantText(row.value(1)), VariantText(row.value(2))};
        }
    }

    h.zobrazovatPruvodce = NacteniPriznaku(Setting::ZobrazovatPruvodce);
    h.zobrazovatPomocnika = NacteniPriznaku(Setting::ZobrazovatPomocnika);
    h.zakazaneSuroviny = NacteniNastaveni(Setting::ZakazaneSuroviny);
    h.hledaniBezDiakritiky = NacteniPriznaku(Setting::HledaniBezDiakritiky);
    h.prepocetPorci = NacteniPriznaku(Setting::PouzivatPrepocitaniReceptu);
    h.automatAktualizace = NacteniPriznaku(Setting::AutomatKontrolaAktualizace);
    h.prepocetPostupu = NacteniPriznaku(Setting::PouzivatPrepocitaniReceptuPostup);
    h.vychoziPocetPorci = UpravaPoctuPorci(NacteniNastaveni(Setting::VychoziPocetPorci));
    h.novyRecept = NacteniNastaveni(Setting::NovyRecept);
    h.adresarZalohy = NacteniNastaveni(Setting::AdresarZalohyDat);
    h.vsechnyRecepty = NacteniPriznaku(Setting::VsechnyRecPoSpusteni);
    h.editaceUpravaFormatu = NacteniPriznaku(Setting::EditaceUpravaFormatuSurovin);
    h.editaceKonverzeZlomku = NacteniPriznaku(Setting::EditaceKonverzeZlomku);
    h.editacePrevodNaMale = NacteniPriznaku(Setting::EditacePrevodNaMale);
    h.editaceDuplicitni = NacteniPriznaku(Setting::EditaceDuplicitniRecepty);
    h.automatVyzkouseno = NacteniPriznaku(Setting::AutomatVyzkouseno);
    h.importUpravaFormatu = NacteniPriznaku(Setting::ImportUpravaFormatuSurovin);
    h.importKonverzeZlomku = NacteniPriznaku(Setting::ImportKonverzeZlomku);
    h.importPrevodNaMale = NacteniPriznaku(Setting::ImportPrevodNaMale);
    h.importDuplicitni = NacteniPriznaku(Setting::ImportDuplicitniRecepty);
    h.email = NacteniNastaveni(Setting::Email);
    h.smtp = NacteniNastaveni(Setting::SMTP);
    h.smtpPort = UpravaPortu(NacteniNastaveni(Setting::SMTPPort));
    h.smtpJmeno = NacteniNastaveni(Setting::SMTPUserName);
    // The password has its own reader here and its own writer in the save, apart from the plain
    // text settings.
    h.smtpHeslo = NacteniHeslaSMTP();
    h.smtpPrihlaseni = NacteniPriznaku(Setting::SMTPAutentification);
    h.cestaTGX = NacteniNastaveni(Setting::ExportUmisteniTGX);
    h.obrazkyTGX = NacteniNastaveni(Setting::ExportPictureTGX);
    h.obrazkyPPCTGX = NacteniNastaveni(Setting::ExportPicturePPCTGX);
    h.tiskEcek = NacteniPriznaku(Setting::TiskEcek);
    return h;
}

// Returns the first problem found, so the order of the tests decides which message the user sees
// when several values are wrong.
KontrolaNastaveni KontrolaUlozeni(const HodnotyNastaveni& h)
{
    if (h.vychoziPocetPorci.isEmpty())
        return KontrolaNastaveni::PrazdnyPocetPorci;
    // Mail settings are tested only when an address is given; an empty address passes without a
    // server.
    if (!h.email.isEmpty()) {
        if (h.smtp.isEmpty())
            return KontrolaNastaveni::ChybiServer;
        if (!h.email.contains(QLatin1Char('.')) || !h.email.contains(QLatin1Char('@')))
            return KontrolaNastaveni::NeplatnyEmail;
    }
    return KontrolaNastaveni::VPoradku;
}

QString ZpravaKontroly(KontrolaNastaveni k)
{
    // Each message is assembled from localised pieces around the quoted caption of the field. The
    // piece that does not open the sentence is lowered, which is why texts 11402 and 11404 swap
    // roles between the first two cases.
    switch (k) {
    case KontrolaNastaveni::PrazdnyPocetPorci:
        return TextLokalizace(QStringLiteral("11402")) + QStringLiteral(" '") + TextLokalizace(QStringLiteral("SE012"))
               + QStringLiteral("' ") + TextLokalizace(QStringLiteral("11404")).toLower() + QLatin1Char('.');
    case KontrolaNastaveni::ChybiServer:
        return TextLokalizace(QStringLiteral("11404")) + QLatin1Char(' ') + TextLokalizace(QStringLiteral("11402")).toLower()
               + QStringLiteral(": '") + TextLokalizace(QStringLiteral("SE027")) + QStringLiteral("'.");
    case KontrolaNastaveni::NeplatnyEmail:
        return TextLokalizace(QStringLiteral("11410")) + QStringLiteral(": '") + TextLokalizace(QStringLiteral("SE028"))
               + QStringLiteral("'.");
    case KontrolaNastaveni::VPoradku:
        break;
    }
    return QString();
}

QString TitulekKontroly(KontrolaNastaveni k)
{
    return k == KontrolaNastaveni::PrazdnyPocetPorci ? TextLokalizace(QStringLiteral("11400"))
                                                     : TextLokalizace(QStringLiteral("SE000"));
}

int StrankaKontroly(KontrolaNastaveni k)
{
    // Only the empty portion count leads to a page; -1 means there is none to turn to.
    return k == KontrolaNastaveni::PrazdnyPocetPorci ? 3 : -1;
}

// Returns false when the check fails or the transaction cannot be committed, true once the values
// are stored. It takes `h` by reference because the login flag and the port may be corrected on
// the way, so the caller afterwards holds the values that were written. predZpravou, if given,
// runs before the error box opens, which lets the caller prepare the dialog while the message is
// still to come.
bool UlozeniHodnotNastaveni(HodnotyNastaveni& h, const KonverzeKategorii* konverze,
                            const std::function<void(KontrolaNastaveni)>& predZpravou)
{
    const KontrolaNastaveni check = KontrolaUlozeni(h);
    if (check != KontrolaNastaveni::VPoradku) {
        if (predZpravou)
            predZpravou(check);
        Dialogs::message(ZpravaKontroly(check), Msg::Critical, TitulekKontroly(check));
        return false;
    }

    // Declared outside the block because the warning about it waits until the transaction is over.
    bool passwordKept = true;
    {
        // All or nothing: the first failed write ends the save, and nothing of it is stored.
        TransakceSQL transaction;
        // Without a chosen language the stored one stays: it must keep naming a file.
        if (h.jazyk >= 0 && h.jazyk < h.jazyky.size()) {
            // Langue is stored without folder and extension; a file name that leaves nothing is
            // not written.
            const QString langue = LangueZeSouboru(h.jazyky[h.jazyk].soubor);
            if (!langue.isEmpty())
                UlozeniNastaveni(Setting::Langue, langue);
        }
        UlozeniPriznaku(Setting::VelkeIkonky, h.velkeIkonky);
        for (int i = 0; i < 8; ++i)
            UlozeniNastaveni(kColourSettings[i], h.barvy.text(i));
        UlozeniPriznaku(Setting::BarvaZeSystemu, h.barvy.zeSystemu());
        for (int n = 1; n <= 17; ++n) {
            const WebovyOdkaz& w = h.web[static_cast<size_t>(n - 1)];
            // UPDATE changes existing rows only, so an ID missing from table Web is not added. An
            // emptied name or link is stored as NULL.
            ProvedeniSQL(QStringLiteral("UPDATE Web SET Nazev = ") + textLiteral(w.nazev) + QStringLiteral(", Odkaz = ")
                         + textLiteral(w.odkaz) + QStringLiteral(" WHERE ID = ") + LiteralSQL(QString::number(n)));
        }
        UlozeniPriznaku(Setting::ZobrazovatPruvodce, h.zobrazovatPruvodce);
        UlozeniPriznaku(Setting::ZobrazovatPomocnika, h.zobrazovatPomocnika);
        UlozeniNastaveni(Setting::ZakazaneSuroviny, h.zakazaneSuroviny);
        UlozeniPriznaku(Setting::PouzivatPrepocitaniReceptu, h.prepocetPorci);
        UlozeniPriznaku(Setting::PouzivatPrepocitaniReceptuPostup, h.prepocetPostupu);
        UlozeniNastaveni(Setting::VychoziPocetPorci, h.vychoziPocetPorci);
        UlozeniNastaveni(Setting::AdresarZalohyDat, h.adresarZalohy);
        UlozeniNastaveni(Setting::NovyRecept, h.novyRecept);
        UlozeniPriznaku(Setting::AutomatKontrolaAktualizace, h.automatAktualizace);
        UlozeniPriznaku(Setting::EditaceUpravaFormatuSurovin, h.editaceUpravaFormatu);
        UlozeniPriznaku(Setting::EditaceKonverzeZlomku, h.editaceKonverzeZlomku);
        UlozeniPriznaku(Setting::EditacePrevodNaMale, h.editacePrevodNaMale);
        UlozeniPriznaku(Setting::EditaceDuplicitniRecepty, h.editaceDuplicitni);
        UlozeniPriznaku(Setting::AutomatVyzkouseno, h.automatVyzkouseno);
        UlozeniPriznaku(Setting::ImportUpravaFormatuSurovin, h.importUpravaFormatu);
        UlozeniPriznaku(Setting::ImportKonverzeZlomku, h.importKonverzeZlomku);
        UlozeniPriznaku(Setting::ImportPrevodNaMale, h.importPrevodNaMale);
        UlozeniPriznaku(Setting::ImportDuplicitniRecepty, h.importDuplicitni);
        UlozeniPriznaku(Setting::VsechnyRecPoSpusteni, h.vsechnyRecepty);
        // Runs inside the same transaction, so the category changes stand or fall with the rest of
        // the settings. A null pointer leaves table Konverze alone.
        if (konverze)
            konverze->ulozeni();
        UlozeniNastaveni(Setting::ExportUmisteniTGX, h.cestaTGX);
        UlozeniNastaveni(Setting::ExportPictureTGX, h.obrazkyTGX);
        UlozeniNastaveni(Setting::ExportPicturePPCTGX, h.obrazkyPPCTGX);
        UlozeniNastaveni(Setting::Email, h.email);
        UlozeniNastaveni(Setting::SMTP, h.smtp);
        // Login without a user name cannot work: it is switched off, whatever the password.
        if (h.smtpPrihlaseni && h.smtpJmeno.isEmpty())
            h.smtpPrihlaseni = false;
        // The port box puts "25" back when it is left empty.
        h.smtpPort = UpravaPortu(h.smtpPort);
        UlozeniNastaveni(Setting::SMTPPort, h.smtpPort);
        UlozeniNastaveni(Setting::SMTPUserName, h.smtpJmeno);
        // A false result does not stop the save; it is remembered and reported after the commit.
        passwordKept = UlozeniHeslaSMTP(h.smtpHeslo);
        // Has to follow the correction above, otherwise the login flag would be stored as it was
        // before the user name was looked at.
        UlozeniPriznaku(Setting::SMTPAutentification, h.smtpPrihlaseni);
        UlozeniPriznaku(Setting::TiskEcek, h.tiskEcek);
        UlozeniPriznaku(Setting::HledaniBezDiakritiky, h.hledaniBezDiakritiky);
        // A failed commit is reported through the transaction object and ends here, before the
        // configuration is reloaded.
        if (!transaction.potvrdit()) {
            transaction.oznamitSelhani(TextLokalizace(QStringLiteral("SE000")));
            return false;
        }
    }
    // The block above has closed, so the transaction object is gone before the configuration is
    // read again and before a message box can wait for the user.
    NacteniKonfigurace();
    // Just a warning: the other settings are already stored, so the result stays true.
    if (!passwordKept)
        Dialogs::message(TextLokalizace(QStringLiteral("SE115")) + QLatin1Char('.'), Msg::Exclamation,
                         TextLokalizace(QStringLiteral("SE000")));
    return true;
}

// Builds the notice from the values before and after a save: one line for a changed language, one
// for changed links. Both changes give two lines, no change gives an empty text.
QString TextPoRestartu(const HodnotyNastaveni& pred, const HodnotyNastaveni& po)
{
    // Compares by file name rather than index, since the two structures carry their own lists and
    // the same index could mean different files. No selection counts as an empty name.
    auto soubor = [](const HodnotyNastaveni& h) {
        return h.jazyk >= 0 && h.jazyk < h.jazyky.size() ? h.jazyky[h.jazyk].soubor : QString();
    };
    QStringList lines;
    if (soubor(pred) != soubor(po))
        lines << TextLokalizace(QStringLiteral("UV103"));
    for (size_t i = 0; i < pred.web.size(); ++i)
        if (pred.web[i].nazev != po.web[i].nazev || pred.web[i].odkaz != po.web[i].odkaz) {
            lines << TextLokalizace(QStringLiteral("UV104"));
            // One changed link is enough; going on would repeat the same line for each further
            // one.
            break;
        }
    return lines.join(QStringLiteral("\r\n"));
}

QString NazevStranky(int n)
{
    // Pages 0-9 use the consecutive keys SE100 to SE109, page 10 uses SY001. The bounds in the
    // return below must match the size of this table.
    static const char* const kKeys[11] = {"SE100", "SE101", "SE102", "SE103", "SE104", "SE105",
                                          "SE106", "SE107", "SE108", "SE109", "SY001"};
    return n >= 0 && n < 11 ? TextLokalizace(QLatin1String(kKeys[n])) : QString();
}

QString VolbaCestyTGX()
{
    // The filter names the tagged text, the file kind of the export.
    return Dialogs::saveFile(TextLokalizace(QStringLiteral("SE031")),
                             TextLokalizace(QStringLiteral("M2216")) + QStringLiteral(" (*.tgx)"));
}

// Uses the values in `h` and not the stored ones, so entries can be tried before they are saved.
// An empty port is also filled in within `h` itself, as saving does. The mail goes from the user's
// address to that same address.
ZkusebniPosta SestaveniZkusebniPosty(HodnotyNastaveni& h)
{
    h.smtpPort = UpravaPortu(h.smtpPort);
    ZkusebniPosta m;
    m.server = h.smtp;
    m.odesilatel = h.email;
    m.jmenoOdesilatele = TextLokalizace(QStringLiteral("91444"));
    m.prijemce = h.email;
    // Stays in force unless the text is a whole number from 1 to 65535: " 587 " gives 587, while
    // "0", "70000" or "abc" leave 25. Parsing into 64 bits lets the range test see a large number
    // before it is narrowed.
    m.port = 25;
    bool ok = false;
    const qlonglong port = h.smtpPort.trimmed().toLongLong(&ok);
    if (ok && port > 0 && port <= 65535)
        m.port = static_cast<qint32>(port);
    m.prihlaseni = h.smtpPrihlaseni;
    m.uzivatel = h.smtpJmeno;
    m.heslo = h.smtpHeslo;
    // Subject and text lose their diacritics; the sender's name above is passed on as localised.
    m.predmet = OdstraneniDiakritiky(TextLokalizace(QStringLiteral("SE111")));
    m.text = OdstraneniDiakritiky(TextLokalizace(QStringLiteral("SE112")));
    return m;
}
