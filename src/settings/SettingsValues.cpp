#include "settings/SettingsValues.h"

#include "settings/CategoryConversion.h"

#include "core/BoundSql.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "core/TextUtils.h"

#include <QHash>

namespace {
bool box(const char* key)
{
    return NacteniNastaveni(QLatin1String(key)) == QLatin1String("1");
}

QString raw(const char* key)
{
    return NacteniNastaveni(QLatin1String(key));
}

// A text as the settings store it: NULL for an empty one, otherwise quoted as it stands.
QString textLiteral(const QString& value)
{
    return value.isEmpty() ? QStringLiteral("NULL") : LiteralSQL(value);
}

void writeText(const char* key, const QString& value)
{
    ProvedeniSQL(QStringLiteral("UPDATE Nastaveni SET ValueN = ") + textLiteral(value) + QStringLiteral(" WHERE NameN = ")
                 + LiteralSQL(QLatin1String(key)));
}

void writeBox(const char* key, bool on)
{
    writeText(key, on ? QStringLiteral("1") : QStringLiteral("0"));
}

}

QString UpravaPoctuPorci(const QString& value)
{
    return value == QLatin1String("0") ? QString() : value;
}

QString UpravaPortu(const QString& value)
{
    return value.isEmpty() ? QStringLiteral("25") : value;
}

HodnotyNastaveni NacteniHodnotNastaveni()
{
    HodnotyNastaveni h;
    h.jazyky = NacteniJazyku();
    h.jazyk = VyberJazyka(h.jazyky, raw("Langue"));

    h.velkeIkonky = box("VelkeIkonky");
    h.barvy.nacteni();

    // The links of rows 1-17; the first row of an ID counts.
    if (OtevreniVysledku(QStringLiteral("SELECT ID,Nazev,Odkaz FROM Web"))) {
        const ResultSet& rs = VysledekDotazu();
        QHash<qint64, bool> seen;
        for (int i = 0; i < rs.rowCount(); ++i) {
            const QVector<QVariant>& row = rs.row(i);
            bool ok = false;
            const qint64 id = row.value(0).toLongLong(&ok);
            if (!ok || id < 1 || id > 17 || seen.contains(id))
                continue;
            seen.insert(id, true);
            h.web[static_cast<size_t>(id - 1)] = {VariantText(row.value(1)), VariantText(row.value(2))};
        }
    }

    h.zobrazovatPruvodce = box("ZobrazovatPruvodce");
    h.zobrazovatPomocnika = box("ZobrazovatPomocnika");
    h.zakazaneSuroviny = raw("ZakazaneSuroviny");
    h.hledaniBezDiakritiky = raw(kSearchIgnoresDiacritics) != QLatin1String("0");
    h.prepocetPorci = box("PouzivatPrepocitaniReceptu");
    h.automatAktualizace = box("AutomatKontrolaAktualizace");
    h.prepocetPostupu = box("PouzivatPrepocitaniReceptuPostup");
    h.vychoziPocetPorci = UpravaPoctuPorci(raw("VychoziPocetPorci"));
    h.novyRecept = raw("NovyRecept");
    h.adresarZalohy = raw("AdresarZalohyDat");
    h.vsechnyRecepty = box("VsechnyRecPoSpusteni");
    h.editaceUpravaFormatu = box("EditaceUpravaFormatuSurovin");
    h.editaceKonverzeZlomku = box("EditaceKonverzeZlomku");
    h.editacePrevodNaMale = box("EditacePrevodNaMale");
    h.editaceDuplicitni = box("EditaceDuplicitniRecepty");
    h.automatVyzkouseno = box("AutomatVyzkouseno");
    h.importUpravaFormatu = box("ImportUpravaFormatuSurovin");
    h.importKonverzeZlomku = box("ImportKonverzeZlomku");
    h.importPrevodNaMale = box("ImportPrevodNaMale");
    h.importDuplicitni = box("ImportDuplicitniRecepty");
    h.email = raw("Email");
    h.smtp = raw("SMTP");
    h.smtpPort = UpravaPortu(raw("SMTPPort"));
    h.smtpJmeno = raw("SMTPUserName");
    h.smtpHeslo = NacteniHeslaSMTP();
    h.smtpPrihlaseni = box("SMTPAutentification");
    h.cestaTGX = raw("ExportUmisteniTGX");
    h.obrazkyTGX = raw("ExportPictureTGX");
    h.obrazkyPPCTGX = raw("ExportPicturePPCTGX");
    h.tiskEcek = box("TiskEcek");
    return h;
}

KontrolaNastaveni KontrolaUlozeni(const HodnotyNastaveni& h)
{
    if (h.vychoziPocetPorci.isEmpty())
        return KontrolaNastaveni::PrazdnyPocetPorci;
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
    return k == KontrolaNastaveni::PrazdnyPocetPorci ? 3 : -1;
}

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

    bool passwordKept = true;
    {
        // All or nothing: the first failed write ends the save, and nothing of it is stored.
        TransakceSQL transaction;
        // Without a chosen language the stored one stays: it must keep naming a file.
        if (h.jazyk >= 0 && h.jazyk < h.jazyky.size()) {
            const QString langue = LangueZeSouboru(h.jazyky[h.jazyk].soubor);
            if (!langue.isEmpty())
                writeText("Langue", langue);
        }
        writeBox("VelkeIkonky", h.velkeIkonky);
        for (int i = 0; i < 8; ++i)
            writeText(kColourKeys[i], h.barvy.text(i));
        writeBox("BarvaZeSystemu", h.barvy.zeSystemu());
        for (int n = 1; n <= 17; ++n) {
            const WebovyOdkaz& w = h.web[static_cast<size_t>(n - 1)];
            ProvedeniSQL(QStringLiteral("UPDATE Web SET Nazev = ") + textLiteral(w.nazev) + QStringLiteral(", Odkaz = ")
                         + textLiteral(w.odkaz) + QStringLiteral(" WHERE ID = ") + LiteralSQL(QString::number(n)));
        }
        writeBox("ZobrazovatPruvodce", h.zobrazovatPruvodce);
        writeBox("ZobrazovatPomocnika", h.zobrazovatPomocnika);
        writeText("ZakazaneSuroviny", h.zakazaneSuroviny);
        writeBox("PouzivatPrepocitaniReceptu", h.prepocetPorci);
        writeBox("PouzivatPrepocitaniReceptuPostup", h.prepocetPostupu);
        writeText("VychoziPocetPorci", h.vychoziPocetPorci);
        writeText("AdresarZalohyDat", h.adresarZalohy);
        writeText("NovyRecept", h.novyRecept);
        writeBox("AutomatKontrolaAktualizace", h.automatAktualizace);
        writeBox("EditaceUpravaFormatuSurovin", h.editaceUpravaFormatu);
        writeBox("EditaceKonverzeZlomku", h.editaceKonverzeZlomku);
        writeBox("EditacePrevodNaMale", h.editacePrevodNaMale);
        writeBox("EditaceDuplicitniRecepty", h.editaceDuplicitni);
        writeBox("AutomatVyzkouseno", h.automatVyzkouseno);
        writeBox("ImportUpravaFormatuSurovin", h.importUpravaFormatu);
        writeBox("ImportKonverzeZlomku", h.importKonverzeZlomku);
        writeBox("ImportPrevodNaMale", h.importPrevodNaMale);
        writeBox("ImportDuplicitniRecepty", h.importDuplicitni);
        writeBox("VsechnyRecPoSpusteni", h.vsechnyRecepty);
        if (konverze)
            konverze->ulozeni();
        writeText("ExportUmisteniTGX", h.cestaTGX);
        writeText("ExportPictureTGX", h.obrazkyTGX);
        writeText("ExportPicturePPCTGX", h.obrazkyPPCTGX);
        writeText("Email", h.email);
        writeText("SMTP", h.smtp);
        // Login without a user name cannot work: it is switched off, whatever the password.
        if (h.smtpPrihlaseni && h.smtpJmeno.isEmpty())
            h.smtpPrihlaseni = false;
        // The port box puts "25" back when it is left empty.
        h.smtpPort = UpravaPortu(h.smtpPort);
        writeText("SMTPPort", h.smtpPort);
        writeText("SMTPUserName", h.smtpJmeno);
        passwordKept = UlozeniHeslaSMTP(h.smtpHeslo);
        writeBox("SMTPAutentification", h.smtpPrihlaseni);
        writeBox("TiskEcek", h.tiskEcek);
        // Newer than the others: a database from before it gets its row here.
        UlozeniNastaveniSPridanim(QLatin1String(kSearchIgnoresDiacritics),
                                  h.hledaniBezDiakritiky ? QStringLiteral("1") : QStringLiteral("0"));
        if (!transaction.potvrdit()) {
            transaction.oznamitSelhani(TextLokalizace(QStringLiteral("SE000")));
            return false;
        }
    }
    NacteniKonfigurace();
    if (!passwordKept)
        Dialogs::message(TextLokalizace(QStringLiteral("SE115")) + QLatin1Char('.'), Msg::Exclamation,
                         TextLokalizace(QStringLiteral("SE000")));
    return true;
}

QString TextPoRestartu(const HodnotyNastaveni& pred, const HodnotyNastaveni& po)
{
    auto soubor = [](const HodnotyNastaveni& h) {
        return h.jazyk >= 0 && h.jazyk < h.jazyky.size() ? h.jazyky[h.jazyk].soubor : QString();
    };
    QStringList lines;
    if (soubor(pred) != soubor(po))
        lines << TextLokalizace(QStringLiteral("UV103"));
    for (size_t i = 0; i < pred.web.size(); ++i)
        if (pred.web[i].nazev != po.web[i].nazev || pred.web[i].odkaz != po.web[i].odkaz) {
            lines << TextLokalizace(QStringLiteral("UV104"));
            break;
        }
    return lines.join(QStringLiteral("\r\n"));
}

QString NazevStranky(int n)
{
    static const char* const kKeys[10] = {"SE100", "SE101", "SE102", "SE103", "SE104",
                                          "SE105", "SE106", "SE107", "SE108", "SE109"};
    return n >= 0 && n < 10 ? TextLokalizace(QLatin1String(kKeys[n])) : QString();
}

QString VolbaCestyTGX()
{
    // The filter names the tagged text, the file kind of the export.
    return Dialogs::saveFile(TextLokalizace(QStringLiteral("SE031")),
                             TextLokalizace(QStringLiteral("M2216")) + QStringLiteral(" (*.tgx)"));
}

ZkusebniPosta SestaveniZkusebniPosty(HodnotyNastaveni& h)
{
    h.smtpPort = UpravaPortu(h.smtpPort);
    ZkusebniPosta m;
    m.server = h.smtp;
    m.odesilatel = h.email;
    m.jmenoOdesilatele = TextLokalizace(QStringLiteral("91444"));
    m.prijemce = h.email;
    m.port = 25;
    bool ok = false;
    const qlonglong port = h.smtpPort.trimmed().toLongLong(&ok);
    if (ok && port > 0 && port <= 65535)
        m.port = static_cast<qint32>(port);
    m.prihlaseni = h.smtpPrihlaseni;
    m.uzivatel = h.smtpJmeno;
    m.heslo = h.smtpHeslo;
    m.predmet = OdstraneniDiakritiky(TextLokalizace(QStringLiteral("SE111")));
    m.text = OdstraneniDiakritiky(TextLokalizace(QStringLiteral("SE112")));
    return m;
}
