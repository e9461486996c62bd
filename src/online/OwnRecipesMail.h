#pragma once
#include "online/MailSending.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class SmtpMail;

// Sending the user's own new recipes to the maker: the message around the exchange package,
// the marking of the sent recipes and the outcome the internet exchange reads.

inline constexpr char kPredmetVlastniRecepty[] = "Zaslany recept MVF";
// The base name of the data file and the package in TmpZip.
inline constexpr char kNazevVlastnichReceptu[] = "ReceptMail";

// The recipes that go: the user's own (Puvod 0) not sent yet (Odeslano 0).
inline constexpr char kPodminkaNeodeslanych[] = "Odeslano=0 AND Puvod=0";

// TmpZip/ReceptMail.mvf in the program folder.
QString CestaBalickuVlastnichReceptu();
// The number of recipes to send; -1 when the count cannot be read.
int PocetNeodeslanychReceptu();
// Marks every own unsent recipe as sent. True when the statement ran.
bool OznaceniOdeslanychReceptu();

// The IDs of the recipes to send, in table order.
QStringList NeodeslaneReceptyID();
// Writes TmpZip/ReceptMail.mvd: one exchange record per recipe of `ids`, each picture that exists
// copied beside it (a picture whose file is missing is left out, as the package export does).
// `radek` hears the 1-based number of each record written. False, with why, when the file
// could not be written.
bool ZapisDatVlastnichReceptu(const QStringList& ids, const std::function<void(int radek)>& radek, QString* chyba);
// Packs everything in TmpZip into TmpZip/ReceptMail.mvf, which keeps the zip signature (mail to
// the maker is no exchange between users). 0, or the packer's error number.
int ZabaleniVlastnichReceptu();

// "Datum odeslani: d.M.yyyy" CR LF "Verze: major.minor.revision", without diacritics.
QString TextZpravyVlastnichReceptu(const QDate& today);
// The whole message: to the maker's mailbox with the package attached.
MailMessage ZpravaVlastniRecepty(const QString& packagePath, const QDate& today);

// Sends the package on `mail`, whose signals the caller has connected. Only after a successful
// send are the recipes marked sent; the package is deleted once the outcome is known, whatever it
// is. A missing package is refused through SendFailed. True when the package went out.
bool OdeslaniVlastnichReceptu(SmtpMail& mail, const QString& packagePath, const QDate& today);

// The outcome of the last silent run for the internet exchange: "NO" (nothing to send), "OK", or
// the failure text. A silent run empties it first, so that a run without an outcome never
// reads as the previous one.
QString& VysledekExportMail();

// The question before a send from the menu: how many recipes go, and to which mailbox.
QString TextOtazkyVlastnichReceptu(int pocet);
// Message texts: sent, nothing to send, the package could not be made (with its error number).
QString TextUspechuVlastnichReceptu();
QString TextZadneVlastniRecepty();
QString TextChybyBaleni(int error);
