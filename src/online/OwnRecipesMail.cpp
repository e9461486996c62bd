/*
 * Mails the user's own unsent recipes to the maker as one package. The steps build on each other:
 * the unsent IDs are read, ZapisDatVlastnichReceptu writes them into TmpZip,
 * ZabaleniVlastnichReceptu packs that folder, and OdeslaniVlastnichReceptu sends the package,
 * marks the recipes and deletes the package. The data file and the package share one base name,
 * which ties the steps together.
 */
#include "online/OwnRecipesMail.h"

#include "core/AppConfig.h"
#include "core/Database.h"
#include "core/DatabaseDamage.h"
#include "core/RecipeStore.h"
#include "core/Language.h"
#include "core/ProgramFolder.h"
#include "core/Region.h"
#include "core/TextUtils.h"
#include "core/ResultSet.h"
#include "formats/ExchangeDataFile.h"
#include "archives/Packages.h"
#include "online/SmtpMail.h"

#include <QDir>
#include <QFile>

QString CestaBalickuVlastnichReceptu()
{
    return ProgramPath(QStringLiteral("TmpZip/") + QLatin1String(kNazevVlastnichReceptu) + QStringLiteral(".mvf"));
}

int PocetNeodeslanychReceptu()
{
    const QVariant r = ProvedeniSQL(QStringLiteral("SELECT Count(ID) FROM Recepty WHERE ")
                                    + QLatin1String(kPodminkaNeodeslanych));
    bool ok = false;
    const int n = r.toString().toInt(&ok);
    // A result counts only when it parses as an integer and is not a bool, so 0 means nothing to
    // send and -1 an unreadable count.
    return ok && r.typeId() != QMetaType::Bool ? n : -1;
}

bool OznaceniOdeslanychReceptu()
{
    // A mark of this machine alone: the recipe store writes it without noting a change.
    RecipeStore::Writer zapis;
    // The filter is Puvod=0 alone, so own recipes already marked are simply set again. A negative
    // setAll() skips the commit.
    if (zapis.setAll(RecipeStore::Flag::Odeslano, true, QStringLiteral("Puvod=0")) >= 0 && zapis.commit())
        return true;
    DatabaseDamage::ReportFailure(zapis.failure());
    return false;
}

QStringList NeodeslaneReceptyID()
{
    QStringList ids;
    // A query that does not open gives the same empty list as a table with nothing to send.
    if (!OtevreniVysledku(QStringLiteral("SELECT ID FROM Recepty WHERE ") + QLatin1String(kPodminkaNeodeslanych)))
        return ids;
    // The shared result set is read whole before anything else queries.
    ResultSet& rows = VysledekDotazu();
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        ids << rows.text(0);
    return ids;
}

bool ZapisDatVlastnichReceptu(const QStringList& ids, const std::function<void(int radek)>& radek, QString* chyba)
{
    QDir().mkpath(CestaTmpZip());
    ZapisMVD data;
    for (const QString& id : ids) {
        // A recipe that zapsatRecept() turns down is passed over without a call to `radek`; the
        // loop goes on with the next.
        if (data.zapsatRecept(id) && radek)
            radek(data.pocetZaznamu());
    }
    return data.ulozit(CestaTmpZip() + QLatin1Char('/') + QLatin1String(kNazevVlastnichReceptu) + QStringLiteral(".mvd"),
                       chyba);
}

int ZabaleniVlastnichReceptu()
{
    return ZabaleniMVF(QString::fromLatin1(kNazevVlastnichReceptu));
}

QString TextZpravyVlastnichReceptu(const QDate& today)
{
    return OdstraneniDiakritiky(QStringLiteral("Datum odeslani: ") + Region::formatDate(today)
                                + QStringLiteral("\r\nVerze: ") + VerzeProgramu());
}

QString TextOtazkyVlastnichReceptu(int pocet)
{
    // The two-argument arg() fills both places in one pass, so a percent sign in the mailbox is
    // not taken for a placeholder.
    return TextLokalizace(QStringLiteral("UV101")).arg(AppConfig::makerMailbox(), QString::number(pocet));
}

MailMessage ZpravaVlastniRecepty(const QString& packagePath, const QDate& today)
{
    MailMessage m;
    m.to = AppConfig::makerMailbox();
    m.subject = QString::fromLatin1(kPredmetVlastniRecepty);
    m.attachment = packagePath;
    m.body = TextZpravyVlastnichReceptu(today);
    return m;
}

bool OdeslaniVlastnichReceptu(SmtpMail& mail, const QString& packagePath, const QDate& today)
{
    const bool sent = OdeslaniPosty(mail, ZpravaVlastniRecepty(packagePath, today));
    // A failed marking is reported by OznaceniOdeslanychReceptu() itself and leaves the result
    // true, because the mail has already gone.
    if (sent)
        OznaceniOdeslanychReceptu();
    if (!packagePath.isEmpty())
        QFile::remove(packagePath);
    return sent;
}

QString& VysledekExportMail()
{
    static QString result;
    return result;
}

QString TextUspechuVlastnichReceptu()
{
    return TextLokalizace(QStringLiteral("11417")) + QLatin1Char('.');
}

QString TextZadneVlastniRecepty()
{
    return TextLokalizace(QStringLiteral("II011")) + QLatin1Char('.');
}

QString TextChybyBaleni(int error)
{
    return TextLokalizace(QStringLiteral("PE004")) + QStringLiteral(" (") + QString::number(error) + QStringLiteral(")!");
}
