/*
 * Sends one plain-text e-mail, with an optional attachment, over SMTP through libcurl. The setters
 * only store values; send() has refusal() check them and split the addresses into an Envelope,
 * from which transfer() builds the message. The transfer blocks the calling thread, and its
 * progress and outcome come out as signals on the way. The CA file and the timeout are shared by
 * all objects, the rest belongs to one object. After close() the password, subject and body must
 * be set again before another send.
 */
#include "online/SmtpMail.h"

#include "core/Language.h"
#include "online/MailFormat.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

QString& sharedCaFile()
{
    static QString path;
    return path;
}

int& sharedTimeout()
{
    static int seconds = 60;
    return seconds;
}

void initCurl()
{
    static std::once_flag once;
    // libcurl's global setup must not run in two threads at once; call_once makes later callers
    // wait until the first has finished.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// These deleters let unique_ptr free the libcurl objects on every way out of transfer(), early
// returns included.
struct EasyFree {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct MimeFree {
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};
struct ListFree {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using Easy = std::unique_ptr<CURL, EasyFree>;
using Mime = std::unique_ptr<curl_mime, MimeFree>;
using List = std::unique_ptr<curl_slist, ListFree>;

// Appends to a list; false when libcurl ran out of memory (the list stays as it was).
bool append(List& list, const QByteArray& line)
{
    curl_slist* grown = curl_slist_append(list.get(), line.constData());
    if (!grown)
        return false;
    // The grown list normally has the same head as the old one. Without release(), reset() would
    // free the very list that was just extended.
    list.release();
    list.reset(grown);
    return true;
}

QString quotedName(const QString& value)
{
    return QStringLiteral(": „") + MailFormat::singleLine(value) + QStringLiteral("“");
}

// The explanation of a failed transfer: our own sentence, then libcurl's detail.
QString explanationFor(CURLcode rc, const QString& detail, const QString& host, int port)
{
    // An unresolved or unreachable server is named in the sentence. For a refused connection to
    // port 25 the result is "<SM021>: „host:25“ (detail)"; codes without a case of their own fall
    // to SM030.
    QString sentence;
    switch (rc) {
    case CURLE_URL_MALFORMAT:
        sentence = TextLokalizace(QStringLiteral("SM011")) + quotedName(host);
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
        sentence = TextLokalizace(QStringLiteral("SM020")) + quotedName(host);
        break;
    case CURLE_COULDNT_CONNECT:
        sentence = TextLokalizace(QStringLiteral("SM021")) + quotedName(host + QLatin1Char(':') + QString::number(port));
        break;
    case CURLE_OPERATION_TIMEDOUT:
        sentence = TextLokalizace(QStringLiteral("SM022"));
        break;
    case CURLE_LOGIN_DENIED:
        sentence = TextLokalizace(QStringLiteral("SM023"));
        break;
    case CURLE_USE_SSL_FAILED:
        sentence = TextLokalizace(QStringLiteral("SM024"));
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
        sentence = TextLokalizace(QStringLiteral("SM025"));
        break;
    case CURLE_SSL_CONNECT_ERROR:
        sentence = TextLokalizace(QStringLiteral("SM026"));
        break;
    case CURLE_WEIRD_SERVER_REPLY:
        sentence = TextLokalizace(QStringLiteral("SM027"));
        break;
    case CURLE_SEND_ERROR:
        // MAIL, RCPT and DATA refusals come back as send errors naming the command.
        if (detail.contains(QLatin1String("failed:")))
            sentence = TextLokalizace(QStringLiteral("SM027"));
        else
            sentence = TextLokalizace(QStringLiteral("SM028"));
        break;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
        sentence = TextLokalizace(QStringLiteral("SM028"));
        break;
    case CURLE_READ_ERROR:
        sentence = TextLokalizace(QStringLiteral("SM029"));
        break;
    default:
        sentence = TextLokalizace(QStringLiteral("SM030"));
        break;
    }
    // The detail may hold a server's reply, so it is brought to one line; when nothing is left,
    // the sentence stands without brackets.
    const QString why = MailFormat::singleLine(detail).trimmed();
    return why.isEmpty() ? sentence : sentence + QStringLiteral(" (") + why + QLatin1Char(')');
}

}

// The recipients split into single addresses. refusal() fills it and transfer() reads it, so both
// work on the same split.
struct SmtpMail::Envelope {
    QStringList to;
    QStringList cc;
    QStringList bcc;
};

// libcurl takes a plain function, so `user` carries the object set as CURLOPT_XFERINFODATA. The
// download figures are ignored; returning anything but 0 here could abort the transfer.
struct SmtpMailCallbacks {
    static int progress(void* user, curl_off_t, curl_off_t, curl_off_t ultotal, curl_off_t ulnow)
    {
        static_cast<SmtpMail*>(user)->onProgress(static_cast<qint64>(ultotal), static_cast<qint64>(ulnow));
        return 0;
    }
};

SmtpMail::SmtpMail(QObject* parent) : QObject(parent) { }

SmtpMail::~SmtpMail()
{
    close();
}

void SmtpMail::setHostCheck(int level)
{
    m_hostCheck = level;
}
void SmtpMail::setAddressCheck(int level)
{
    m_addressCheck = level;
}
void SmtpMail::setSeparator(const QString& separator)
{
    // Only the first character counts, and an empty string keeps the separator set before.
    if (!separator.isEmpty())
        m_separator = separator.front();
}
void SmtpMail::setSmtpHost(const QString& host)
{
    m_host = host.trimmed();
}
void SmtpMail::setFrom(const QString& address)
{
    m_from = address.trimmed();
}
void SmtpMail::setFromDisplayName(const QString& name)
{
    m_fromName = name;
}
void SmtpMail::setRecipient(const QString& addresses)
{
    m_to = addresses;
}
void SmtpMail::setRecipientDisplayName(const QString& name)
{
    m_toName = name;
}
void SmtpMail::setCcRecipient(const QString& addresses)
{
    m_cc = addresses;
}
void SmtpMail::setBccRecipient(const QString& addresses)
{
    m_bcc = addresses;
}
void SmtpMail::setSmtpPort(qint32 port)
{
    m_port = port;
}
void SmtpMail::setUseAuthentication(bool on)
{
    m_useAuthentication = on;
}
void SmtpMail::setUsername(const QString& user)
{
    m_user = user;
}
void SmtpMail::setPassword(const QString& password)
{
    m_password.fill(QChar(0));
    m_password = password;
}
void SmtpMail::setSubject(const QString& subject)
{
    m_subject = subject;
}
void SmtpMail::setAttachment(const QString& path)
{
    m_attachment = path;
}
void SmtpMail::setMessage(const QString& body)
{
    m_body = body;
}

void SmtpMail::setCaFile(const QString& path)
{
    sharedCaFile() = path;
}
QString SmtpMail::caFile()
{
    return sharedCaFile();
}
void SmtpMail::setTimeout(int seconds)
{
    // Zero and negative values fall back to 60 seconds, since libcurl gives a 0 in its timeout
    // options a meaning of its own.
    sharedTimeout() = seconds > 0 ? seconds : 60;
}
int SmtpMail::timeout()
{
    return sharedTimeout();
}

// Returns the text of the first problem found, or an empty string when the mail can go. The
// envelope is filled on the way, so it is complete only when the result is empty.
QString SmtpMail::refusal(Envelope* envelope) const
{
    using MailFormat::Check;
    // Level 1 or higher asks for the syntax check, 0 or lower for the lesser one. This concerns
    // the written form of names only; the certificate check in transfer() does not depend on it.
    const Check hostLevel = m_hostCheck >= 1 ? Check::Syntax : Check::Safety;
    const Check addressLevel = m_addressCheck >= 1 ? Check::Syntax : Check::Safety;
    if (m_host.isEmpty())
        return TextLokalizace(QStringLiteral("SM010"));
    if (!MailFormat::hostUsable(m_host, hostLevel))
        return TextLokalizace(QStringLiteral("SM011")) + quotedName(m_host);
    if (m_port < 1 || m_port > 65535)
        return TextLokalizace(QStringLiteral("SM012")) + QStringLiteral(": ") + QString::number(m_port);
    if (m_from.isEmpty())
        return TextLokalizace(QStringLiteral("SM014"));
    if (MailFormat::addressProblem(m_from, addressLevel) != MailFormat::AddressProblem::Ok)
        return TextLokalizace(QStringLiteral("SM013")) + quotedName(m_from);
    envelope->to = MailFormat::splitAddresses(m_to, m_separator);
    envelope->cc = MailFormat::splitAddresses(m_cc, m_separator);
    envelope->bcc = MailFormat::splitAddresses(m_bcc, m_separator);
    // A copy or a blind copy alone is enough; To may stay empty.
    if (envelope->to.isEmpty() && envelope->cc.isEmpty() && envelope->bcc.isEmpty())
        return TextLokalizace(QStringLiteral("SM015"));
    for (const QStringList* list : {&envelope->to, &envelope->cc, &envelope->bcc})
        for (const QString& a : *list)
            if (MailFormat::addressProblem(a, addressLevel) != MailFormat::AddressProblem::Ok)
                return TextLokalizace(QStringLiteral("SM016")) + quotedName(a);
    if (m_useAuthentication && m_user.isEmpty())
        return TextLokalizace(QStringLiteral("SM017"));
    if (!m_attachment.isEmpty()) {
        const QFileInfo file(m_attachment);
        // A folder or an unreadable file is refused before any connection is made. The message
        // shows the file name without its path.
        if (!file.isFile() || !file.isReadable())
            return TextLokalizace(QStringLiteral("SM018")) + quotedName(file.fileName());
    }
    return QString();
}

bool SmtpMail::isReady()
{
    Envelope envelope;
    const QString problem = refusal(&envelope);
    if (problem.isEmpty())
        return true;
    // The same problem is announced once: when isReady() has reported a missing host, a send()
    // right after it returns without a second SendFailed.
    if (problem != m_reportedRefusal) {
        m_reportedRefusal = problem;
        fail(problem);
    }
    return false;
}

void SmtpMail::reportFailure(const QString& explanation)
{
    // Lets callers report a failure that happened before the send through the same signal and
    // password filter, without touching the remembered refusal.
    fail(explanation);
}

void SmtpMail::fail(const QString& explanation)
{
    emit SendFailed(scrubbed(explanation));
}

QString SmtpMail::scrubbed(const QString& text) const
{
    // The empty case must leave first: every text contains "", and replacing it would put
    // asterisks between all characters.
    if (m_password.isEmpty() || !text.contains(m_password))
        return text;
    QString s = text;
    return s.replace(m_password, QStringLiteral("********"));
}

void SmtpMail::send()
{
    // Slots connected directly run inside the transfer, so one of them could call send() again;
    // the nested call does nothing.
    if (m_sending)
        return;
    Envelope envelope;
    const QString problem = refusal(&envelope);
    if (!problem.isEmpty()) {
        // isReady() has already told the caller about this one.
        if (problem != m_reportedRefusal) {
            m_reportedRefusal = problem;
            fail(problem);
        }
        return;
    }
    m_sending = true;
    m_uploadStarted = false;
    m_lastPercent = 0;
    emit Status(TextLokalizace(QStringLiteral("SM001")) + QLatin1Char(' ') + m_host + QStringLiteral("..."));
    emit Progress(0);
    QString explanation;
    const bool sent = transfer(envelope, &explanation);
    // Cleared before the outcome is signalled, so a slot of SendSuccesful or SendFailed may start
    // the next mail.
    m_sending = false;
    if (sent) {
        // onProgress() may already have announced 100, or may never have got that far; either way
        // the bar ends full and 100 is sent once.
        if (m_lastPercent != 100)
            emit Progress(100);
        emit Status(TextLokalizace(QStringLiteral("SM003")));
        emit SendSuccesful();
    } else {
        fail(explanation);
    }
}

void SmtpMail::close()
{
    m_password.fill(QChar(0));
    m_password.clear();
    m_body.clear();
    m_subject.clear();
}

void SmtpMail::onProgress(qint64 total, qint64 now)
{
    // The total is 0 as long as libcurl does not know the size; this also keeps the division below
    // from dividing by zero.
    if (total <= 0)
        return;
    if (!m_uploadStarted && now > 0) {
        m_uploadStarted = true;
        emit Status(TextLokalizace(QStringLiteral("SM002")) + QStringLiteral("..."));
    }
    // 512 of 2048 bytes gives 25. libcurl calls far more often than the percentage changes, so
    // only a new value is signalled.
    const int percent = static_cast<int>(std::clamp<qint64>(now * 100 / total, 0, 100));
    if (percent != m_lastPercent) {
        m_lastPercent = percent;
        emit Progress(percent);
    }
}

bool SmtpMail::transfer(const Envelope& envelope, QString* explanation)
{
    initCurl();
    const QString noMemory = TextLokalizace(QStringLiteral("SM030"));
    // Declared first and therefore destroyed last, after the MIME tree built on it. The lists and
    // the tree are not copied by libcurl and must live until curl_easy_perform() returns.
    Easy curl(curl_easy_init());
    if (!curl) {
        *explanation = noMemory;
        return false;
    }
    CURL* h = curl.get();

    List headers;
    const QByteArray fromHeader = "From: " + MailFormat::mailbox(m_fromName, m_from);
    // With copies only, To names an empty group. A display name is used just for a single To
    // address; several are listed without it.
    QByteArray toHeader = "To: undisclosed-recipients:;";
    if (envelope.to.size() == 1 && !MailFormat::singleLine(m_toName).trimmed().isEmpty())
        toHeader = "To: " + MailFormat::mailbox(m_toName, envelope.to.first());
    else if (!envelope.to.isEmpty())
        toHeader = "To: " + MailFormat::addressList(envelope.to, 4);
    // The chain stops at the first failed append. Blind copies get no header, they appear only
    // among the envelope recipients below. The numbers 4 and 9 equal the lengths of "To: " or "Cc:
    // " and "Subject: ".
    bool ok = append(headers, "Date: " + MailFormat::dateHeader(QDateTime::currentDateTime()))
              && append(headers, "Message-ID: " + MailFormat::messageId(m_from)) && append(headers, fromHeader)
              && append(headers, toHeader)
              && (envelope.cc.isEmpty() || append(headers, "Cc: " + MailFormat::addressList(envelope.cc, 4)))
              && append(headers, "Subject: " + MailFormat::headerText(m_subject, 9));

    List recipients;
    // An address in both To and Cc, even in different letter case, is given to the server once, in
    // its first spelling; the headers still show both.
    QStringList seen;
    for (const QStringList* list : {&envelope.to, &envelope.cc, &envelope.bcc})
        for (const QString& a : *list) {
            if (seen.contains(a, Qt::CaseInsensitive))
                continue;
            seen << a;
            ok = ok && append(recipients, '<' + a.toUtf8() + '>');
        }

    Mime mime(curl_mime_init(h));
    curl_mimepart* body = mime ? curl_mime_addpart(mime.get()) : nullptr;
    // Line ends are settled first, then the text becomes UTF-8, then quoted-printable. The part
    // gets finished bytes, which is why the encoding header is added by hand and no libcurl
    // encoder is set.
    const QByteArray bodyBytes = MailFormat::quotedPrintable(MailFormat::crlfLines(m_body).toUtf8());
    List bodyHeaders;
    ok = ok && body && append(bodyHeaders, "Content-Transfer-Encoding: quoted-printable")
         && curl_mime_data(body, bodyBytes.constData(), static_cast<size_t>(bodyBytes.size())) == CURLE_OK
         && curl_mime_type(body, "text/plain; charset=UTF-8") == CURLE_OK
         && curl_mime_headers(body, bodyHeaders.get(), 1) == CURLE_OK;
    // Handing over the headers is the last link of the chain, so `ok` proves that the part took
    // them. In any other case the List still owns and frees them.
    if (ok)
        bodyHeaders.release(); // the part owns them now
    if (ok && !m_attachment.isEmpty()) {
        curl_mimepart* file = curl_mime_addpart(mime.get());
        List fileHeaders;
        for (const QString& line : MailFormat::attachmentHeaders(QFileInfo(m_attachment).fileName()))
            ok = ok && append(fileHeaders, line.toLatin1());
        // libcurl reads the file during the transfer, so it must stay in place until then.
        // curl_mime_filedata() also sets a file name; the null drops it, leaving the naming to the
        // prepared headers.
        ok = ok && file && curl_mime_filedata(file, QFile::encodeName(m_attachment).constData()) == CURLE_OK
             && curl_mime_filename(file, nullptr) == CURLE_OK && curl_mime_encoder(file, "base64") == CURLE_OK
             && curl_mime_headers(file, fileHeaders.get(), 1) == CURLE_OK;
        if (ok)
            fileHeaders.release(); // the part owns them now
    }
    if (!ok) {
        *explanation = noMemory;
        return false;
    }

    // Starts empty, so a failure for which libcurl writes no detail gives the bare sentence.
    char errors[CURL_ERROR_SIZE] = {};
    const QByteArray url = MailFormat::serverUrl(m_host, m_port);
    const QByteArray from = '<' + m_from.toUtf8() + '>';
    const QByteArray caFile = QFile::encodeName(sharedCaFile());
    const long seconds = sharedTimeout();
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errors);
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    // Whatever address serverUrl() builds, only these two protocols are accepted.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, seconds);
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, seconds);
    // With a timeout of 60, less than one byte per second for 60 seconds ends the transfer. The
    // total time has no limit, so a large attachment on a slow line can still finish.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, seconds);
    curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    // The certificate chain and the host name in it are both verified, whatever setHostCheck() was
    // given.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // Without a file of our own, libcurl keeps its default certificate store.
    if (!caFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
    // A password only ever goes over TLS; without one, TLS is used whenever the server offers it.
    curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(m_useAuthentication ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    QByteArray user, password;
    if (m_useAuthentication) {
        user = m_user.toUtf8();
        password = m_password.toUtf8();
        curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, recipients.get());
    // For a MIME mail libcurl puts these lines at the head of the message, before the parts.
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());
    // Progress is off by default in libcurl; without this line the callback would not be called.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &SmtpMailCallbacks::progress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);

    const CURLcode rc = curl_easy_perform(h);
    // libcurl copied the string when the option was set; the local bytes are overwritten before
    // the result is looked at, so this happens on failure too.
    password.fill('\0');
    if (rc == CURLE_OK)
        return true;
    *explanation = explanationFor(rc, QString::fromUtf8(errors), m_host, m_port);
    return false;
}
