#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The pieces of an Internet message that the mail component writes itself: header texts that
// cannot break out of their header, RFC 2047 words for texts beyond ASCII, addresses that are
// safe to put into the SMTP envelope, the Date and Message-ID headers and the attachment's
// headers with its file name.
namespace MailFormat {

// The text with every CR and LF removed: a header value can never start a new header.
QString singleLine(const QString& text);

// A header value for free text (subject, display name): plain ASCII folded at blanks, anything
// else as RFC 2047 encoded words (UTF-8, base64) folded between words. `nameLength` is the
// length of "Name: " in front of it, so that the first line stays short too.
QByteArray headerText(const QString& text, int nameLength);

// "Name" <address>, the name as RFC 2047 words when it is not ASCII; the address alone when the
// name is empty. The address must have passed `addressProblem`.
QByteArray mailbox(const QString& displayName, const QString& address);

// Addresses joined by ", ", folded so that no line grows long.
QByteArray addressList(const QStringList& addresses, int nameLength);

// The addresses of a recipient text split at `separator`: blanks around each trimmed, empty
// entries dropped, "Name <address>" reduced to the address.
QStringList splitAddresses(const QString& text, QChar separator);

// How strictly addresses and host names are checked before sending.
enum class Check { Safety = 0, Syntax = 1 };

// Why an address cannot be used, or Ok. Safety refuses what could change the SMTP dialogue
// (control characters, blanks, angle brackets); Syntax also asks for local@domain in ASCII.
enum class AddressProblem { Ok, Empty, Unsafe, Syntax };
AddressProblem addressProblem(const QString& address, Check level);

// Whether a server name can go into the connection address: never empty, no blanks, control
// characters or URL punctuation; with Syntax also a host name, IPv4 or bracketed IPv6 literal.
bool hostUsable(const QString& host, Check level);

// "Thu, 05 Mar 2004 14:30:00 +0100" (English names, whatever the locale).
QByteArray dateHeader(const QDateTime& when);

// <unique@domain>, the domain taken from the sender's address.
QByteArray messageId(const QString& senderAddress);

// The two header lines of an attachment: its type with the name and its disposition with the
// file name (RFC 2231 for names beyond ASCII, with an RFC 2047 name for older readers).
// `fileName` is reduced to its file-name part.
QStringList attachmentHeaders(const QString& fileName);

// Every line end as CR LF.
QString crlfLines(const QString& text);

// Quoted-printable (RFC 2045) of text whose line ends are CR LF: lines of at most 76 characters,
// blanks at a line end encoded. Encoded here rather than while sending, so that the size of the
// whole message is known and the progress can be told.
QByteArray quotedPrintable(const QByteArray& text);

// The connection address: smtps on port 465 (TLS from the first byte), smtp otherwise.
QByteArray serverUrl(const QString& host, int port);
}
