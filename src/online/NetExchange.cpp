/*
 * Fetches the list of recipe packages from the web, downloads chosen packages into the TmpNetMVF
 * folder and mails out the user's own recipes. Both download functions first ask the caller's
 * connection test, then empty the folder, and set ok in their result only at the end. The list is
 * compared with the packages from ZnameBalicky before it is returned. The mailing instead leaves
 * its outcome in the string behind VysledekExportMail, and TextOdeslaniNet turns that into the
 * text to show.
 */
#include "online/NetExchange.h"

#include "core/AppConfig.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/ProgramFolder.h"
#include "online/MailSending.h"
#include "online/OwnRecipesMail.h"
#include "online/PrubehNet.h"
#include "online/SmtpMail.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString CestaTmpNetMVF()
{
    return ProgramPath(QStringLiteral("TmpNetMVF"));
}

void PripravaTmpNetMVF()
{
    const QString slozka = CestaTmpNetMVF();
    QDir().mkpath(slozka);
    QDir dir(slozka);
    // Leftovers of an earlier run go, hidden ones included, so that an old file cannot pass for a
    // new download. Subfolders stay.
    for (const QString& s : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(s);
}

QString AdresaSeznamuBalicku()
{
    return AppConfig::webBaseUrl() + QStringLiteral("/aktrecepty/recepty.dat");
}

QString AdresaBalicku(const BalicekNaWebu& balicek)
{
    return AppConfig::webBaseUrl() + QStringLiteral("/aktrecepty") + balicek.cestaNaWebu();
}

QString TextChybejicihoNastaveniNet()
{
    return TextChybejicihoNastaveni();
}

QString TitulekNet()
{
    return TextLokalizace(QStringLiteral("II000"));
}

QString UvodniTextNet()
{
    return TextLokalizace(QStringLiteral("II005")) + QStringLiteral(".\r\n\r\n") + TextLokalizace(QStringLiteral("II006"))
           + QStringLiteral(".\r\n") + TextLokalizace(QStringLiteral("II007")) + QStringLiteral(".\r\n")
           + QString(60, QLatin1Char('-')) + QStringLiteral("\r\n") + TextLokalizace(QStringLiteral("II008"))
           + QLatin1Char('.');
}

OdeslaniNet TextOdeslaniNet(const QString& vysledek)
{
    OdeslaniNet o;
    o.vysledek = vysledek;
    // NO (nothing to send) and OK both count as success. Any other text is already the finished
    // failure message and is passed on as it is.
    if (vysledek == QLatin1String("NO")) {
        o.text = TextLokalizace(QStringLiteral("II011")) + QLatin1Char('.');
        o.uspech = true;
    } else if (vysledek == QLatin1String("OK")) {
        o.text = TextLokalizace(QStringLiteral("II009")) + QLatin1Char('.');
        o.uspech = true;
    } else {
        o.text = vysledek;
    }
    return o;
}

OdeslaniNet OdeslaniVlastnichReceptuNet(SmtpMail& mail, const QString& cestaBalicku, const QDate& dnes)
{
    // This is a reference, so each assignment below changes what VysledekExportMail hands to its
    // other callers. Clearing it first keeps an earlier outcome from being taken for this one.
    QString& vysledek = VysledekExportMail();
    vysledek.clear();
    if (PocetNeodeslanychReceptu() == 0) {
        if (!cestaBalicku.isEmpty())
            QFile::remove(cestaBalicku);
        vysledek = QStringLiteral("NO");
        return TextOdeslaniNet(vysledek);
    }
    QString vysvetleni;
    // The signal is the only source of the reason for a failure; if it is not emitted, the message
    // is built with an empty explanation. The connection must end before the local string does.
    const auto spojeni = QObject::connect(&mail, &SmtpMail::SendFailed, &mail,
                                          [&vysvetleni](const QString& e) { vysvetleni = e; });
    const bool odeslano = OdeslaniVlastnichReceptu(mail, cestaBalicku, dnes);
    QObject::disconnect(spojeni);
    vysledek = odeslano ? QStringLiteral("OK") : TextSelhaniOdeslani(vysvetleni);
    return TextOdeslaniNet(vysledek);
}

NacteniSeznamuNet NacteniSeznamuReceptuNet(const std::function<bool()>& pripojeno)
{
    NacteniSeznamuNet v;
    if (!pripojeno()) {
        v.info = TextLokalizace(QStringLiteral("AK001")) + QLatin1Char('!');
        Dialogs::message(v.info, Msg::Exclamation, TextLokalizace(QStringLiteral("AK000")));
        return v;
    }
    PripravaTmpNetMVF();
    const QString cesta = CestaTmpNetMVF() + QStringLiteral("/recepty.dat");
    SeznamBalicku seznam;
    // The order matters: the file is parsed only after StazeniSouboru has answered with the text
    // "True".
    if (StazeniSouboru(AdresaSeznamuBalicku(), cesta, QString()) != QLatin1String("True")
        || !NacteniSeznamuBalicku(cesta, false, &seznam)) {
        v.info = TextLokalizace(QStringLiteral("AK001"));
        Dialogs::message(TextLokalizace(QStringLiteral("AK001")) + QLatin1Char('.'), Msg::Critical, TitulekNet());
        return v;
    }
    if (seznam.stav == SeznamBalicku::StrankaHTML) {
        v.info = TextLokalizace(QStringLiteral("AK030"));
        Dialogs::message(TextLokalizace(QStringLiteral("AK030")) + QLatin1Char('.'), Msg::Critical, TitulekNet());
        return v;
    }
    if (seznam.stav == SeznamBalicku::ChybnyRadek) {
        Dialogs::unexpectedError(TextLokalizace(QStringLiteral("NX001")).arg(seznam.chybnyRadek));
        return v;
    }
    if (seznam.stav == SeznamBalicku::Prazdny) {
        Dialogs::unexpectedError(TextLokalizace(QStringLiteral("NX004")));
        return v;
    }
    QSet<QString> zname;
    if (!ZnameBalicky(&zname))
        return v;
    // An empty result is a success too: ok says that the list was read, not that it holds
    // something new.
    v.balicky = NoveBalicky(seznam.balicky, zname);
    v.ok = true;
    return v;
}

StazeniNet DownloadReceptuNet(const QVector<BalicekNaWebu>& vybrane, PrubehNet* prubeh,
                              const std::function<bool()>& pripojeno)
{
    // Used when the caller passes null, so the steps below report progress without testing the
    // pointer.
    PrubehNet zadny;
    PrubehNet& p = prubeh ? *prubeh : zadny;
    StazeniNet v;
    if (!pripojeno()) {
        v.info = TextLokalizace(QStringLiteral("AK001")) + QLatin1Char('!');
        Dialogs::message(v.info, Msg::Exclamation, TextLokalizace(QStringLiteral("AK000")));
        return v;
    }
    // This also deletes recepty.dat and the packages of an earlier call, so those must be used up
    // before.
    PripravaTmpNetMVF();
    const int pocet = int(vybrane.size());
    p.celkem(0, pocet);
    p.polozka(0, 0);
    for (int i = 0; i < pocet; ++i) {
        const BalicekNaWebu& b = vybrane[i];
        p.stahovani(b.soubor);
        p.celkem(i + 1, pocet);
        // The name was checked when the list was read; only its file-name part makes the path.
        const QString cil = CestaTmpNetMVF() + QLatin1Char('/') + QFileInfo(b.soubor).fileName();
        // The name is tested before anything is fetched. A failure removes what may have been
        // written and the loop goes on, so each chosen package ends up in exactly one of the two
        // lists.
        if (JePlatnyNazevBalicku(b.soubor) && StazeniSouboru(AdresaBalicku(b), cil, b.velikost) == QLatin1String("True")) {
            v.stazene << b.soubor;
        } else {
            QFile::remove(cil);
            v.nestazene << b.soubor;
        }
    }
    p.celkem(0, 0);
    p.polozka(0, 0);
    p.stahovani(QString());
    p.soubor(QString());
    // True even when some or all downloads failed; nestazene tells which.
    v.ok = true;
    return v;
}
