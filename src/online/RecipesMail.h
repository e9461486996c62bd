#pragma once
#include "online/MailSending.h"

#include <QDate>
#include <QString>

#include <functional>

class SmtpMail;

// Sending picked recipes to any addresses as an exchange package or an RTF document: the input
// check, the remembered format, the attachment's name and the message.

// Positions of the attachment format in its list.
inline constexpr int kFormatBalicek = 0; // MVF exchange package
inline constexpr int kFormatRtf = 1;

struct VstupReceptu {
    QString komu;
    QString kopie;
    QString skryta;
    int format = -1; // -1: none chosen
};

// The input that fails the check, in the order it is checked, or Zadne.
enum class PoleReceptu { Zadne, Komu, Kopie, Skryta, Format };
// To must hold an "@"; copy and blind copy, when filled, too; a format must be chosen.
PoleReceptu KontrolaAdresy(const VstupReceptu& vstup);
// The message for a failed input (naming the input's label: "OR001", "OR002", "OR003", "OR007")
// and its title.
QString TextChybyAdresy(PoleReceptu pole);
QString TitulekChybyAdresy();

// The remembered format: setting FormatSendRec rounded, when it is 0 or 1; otherwise -1.
int NacteniFormatu();
// Stores the chosen format (nothing for -1).
bool UlozeniFormatu(int format);

// The number of recipes in the queue (IDs joined by ","; "" is none).
int PocetReceptu(const QString& vybraneId);

// "<OR011>_d.M.yyyy.mvf" or ".rtf": the attachment's file name.
QString NazevPrilohyReceptu(int format, const QDate& today);
// The attachment's path in TmpSend of the program folder, which is created when missing.
QString CestaPrilohyReceptu(int format, const QDate& today);

// The message: addresses in lower case, subject and text without diacritics, the text closed by
// a line of 43 hyphens and the program's web site.
MailMessage ZpravaReceptu(const VstupReceptu& vstup, const QString& predmet, const QString& text, const QString& attachment);

// Sends on `mail`, whose signals the window has connected, and deletes the attachment once the
// outcome is known. A missing attachment (an empty queue) is refused through SendFailed.
bool OdeslaniReceptu(SmtpMail& mail, const MailMessage& message);

// The export that writes the attachment: the recipes of a queue (IDs joined by ",") as an exchange
// package (kFormatBalicek) or an RTF document (kFormatRtf) to `cesta`, without dialogs. The exports
// belong to the exchange subsystem: RegistraceOkenOnline plugs them in, tests may plug in others.
struct ZapisPrilohy {
    int zapsano = 0; // recipes written; 0: no file
    QString chyba;   // why the file could not be written ("" when there was simply nothing)
};
using ExportPrilohy = std::function<ZapisPrilohy(int format, const QString& vybraneId, const QString& cesta)>;
void NastaveniExportuPrilohy(ExportPrilohy exportPrilohy);

// The send of the send-recipes window on `mail`, whose signals the window has connected: writes
// the attachment of the queue `vybraneId` into TmpSend, sends the message and deletes the
// attachment once the outcome is known. An empty queue (or one of no stored recipe) and an
// attachment that could not be written are refused through SendFailed. True when it went out.
bool OdeslaniReceptu(SmtpMail& mail, const VstupReceptu& vstup, const QString& predmet, const QString& text,
                     const QString& vybraneId, const QDate& today);

// The message after a successful send.
QString TextUspechuReceptu();
