#include "support/SmtpServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const char* const kServerScript = R"py(
import json, os, signal, ssl, sys
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

cfg = json.load(open(sys.argv[1]))
folder = cfg["folder"]
received_log = os.path.join(folder, "received.log")
auth_log = os.path.join(folder, "auth.log")

def on_tls(server, session):
    # STARTTLS shows in the session; TLS from the first byte only on the transport.
    return session.ssl is not None or server.transport.get_extra_info("sslcontext") is not None

def login_text(value):
    return value.decode("utf-8", "replace") if isinstance(value, bytes) else (value or "")

class Handler:
    def __init__(self):
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(folder, "mail%03d" % self.count)
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content or envelope.content)
        with open(base + ".tmp", "w") as f:
            json.dump({"mail_from": envelope.mail_from, "rcpt_tos": envelope.rcpt_tos,
                       "login": login_text(session.login_data), "tls": on_tls(server, session)}, f)
        os.rename(base + ".tmp", base + ".json")
        return "250 2.0.0 Message accepted"

def authenticator(server, session, envelope, mechanism, auth_data):
    login = getattr(auth_data, "login", b"") or b""
    password = getattr(auth_data, "password", b"") or b""
    with open(auth_log, "a") as f:
        f.write(json.dumps({"mechanism": mechanism, "login": login_text(login),
                            "password": login_text(password), "tls": on_tls(server, session)}) + "\n")
    ok = login == cfg["user"].encode() and password == cfg["password"].encode()
    return AuthResult(success=ok, handled=False, auth_data=auth_data)

class RecordingSMTP(SMTP):
    def data_received(self, data):
        with open(received_log, "ab") as f:
            f.write(data)
        super().data_received(data)

class RecordingController(Controller):
    def factory(self):
        return RecordingSMTP(self.handler, **self.SMTP_kwargs)

context = None
if cfg["tls"] != "none":
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cfg["cert"], cfg["key"])
kwargs = dict(hostname="127.0.0.1", port=cfg["port"], auth_require_tls=cfg["tls"] == "starttls")
if cfg["tls"] == "starttls":
    kwargs["tls_context"] = context
elif cfg["tls"] == "implicit":
    kwargs["ssl_context"] = context
if cfg["login"]:
    kwargs["authenticator"] = authenticator
    kwargs["auth_required"] = True

signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGTERM, signal.SIGINT})
controller = RecordingController(Handler(), **kwargs)
controller.start()
print("READY", flush=True)
signal.sigwait({signal.SIGTERM, signal.SIGINT})
controller.stop()
)py";

const char* const kParseScript = R"py(
import base64, email, email.utils, json, sys
from email import policy

raw = open(sys.argv[1], "rb").read()
msg = email.message_from_bytes(raw, policy=policy.default)
plain = email.message_from_bytes(raw, policy=policy.compat32)
out = {"headers": {}, "raw_headers": {}, "attachments": [],
       "defects": [type(d).__name__ for d in msg.defects]}
for k, v in msg.items():
    out["headers"].setdefault(k.lower(), []).append(str(v))
for k, v in plain.items():
    out["raw_headers"].setdefault(k.lower(), []).append(v)
try:
    out["date_epoch"] = int(email.utils.parsedate_to_datetime(msg["Date"]).timestamp())
except Exception:
    out["date_epoch"] = 0
body = msg.get_body(preferencelist=("plain",))
out["body"] = body.get_content() if body is not None else ""
out["body_charset"] = (body.get_content_charset() or "") if body is not None else ""
out["body_encoding"] = (body["Content-Transfer-Encoding"] or "") if body is not None else ""
for part in msg.walk():
    out["defects"] += [type(d).__name__ for d in part.defects]
for part in msg.iter_attachments():
    out["attachments"].append({"file_name": part.get_filename() or "",
                               "content_type": part.get_content_type(),
                               "encoding": part["Content-Transfer-Encoding"] or "",
                               "data": base64.b64encode(part.get_payload(decode=True) or b"").decode()})
print(json.dumps(out))
)py";

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QMap<QString, QStringList> headerMap(const QJsonObject& o)
{
    QMap<QString, QStringList> map;
    for (auto it = o.begin(); it != o.end(); ++it)
        for (const QJsonValue& v : it.value().toArray())
            map[it.key()] << v.toString();
    return map;
}

}

bool SmtpServer::start()
{
    return start(Options());
}

bool SmtpServer::start(const Options& options)
{
    const QString root = m_dir.path();
    const QString mail = root + QStringLiteral("/mail");
    QDir().mkpath(mail);
    if (!writeFile(root + QStringLiteral("/server.py"), kServerScript)
        || !writeFile(root + QStringLiteral("/parse.py"), kParseScript)) {
        m_error = QStringLiteral("cannot write the server scripts");
        return false;
    }
    if (options.tls != Tls::None) {
        QProcess openssl;
        openssl.setProcessChannelMode(QProcess::MergedChannels);
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1"), QStringLiteral("-keyout"),
                       root + QStringLiteral("/key.pem"), QStringLiteral("-out"), root + QStringLiteral("/cert.pem")});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
            m_error = QStringLiteral("openssl: ") + QString::fromLocal8Bit(openssl.readAll());
            return false;
        }
    }
    // A free port can be taken by another test between the look and the server's bind: then
    // the server tries again on another one.
    for (int attempt = 0;; ++attempt) {
        m_port = options.port > 0 ? options.port : FreeLocalPort();
        if (launch(options) || options.port > 0 || attempt == 4 || !m_error.contains(QLatin1String("already in use")))
            return m_error.isEmpty();
    }
}

bool SmtpServer::launch(const Options& options)
{
    m_error.clear();
    const QString root = m_dir.path();
    const QString mail = root + QStringLiteral("/mail");
    QJsonObject cfg{{QStringLiteral("folder"), mail},
                    {QStringLiteral("port"), m_port},
                    {QStringLiteral("tls"), options.tls == Tls::StartTls   ? QStringLiteral("starttls")
                                            : options.tls == Tls::Implicit ? QStringLiteral("implicit")
                                                                           : QStringLiteral("none")},
                    {QStringLiteral("cert"), root + QStringLiteral("/cert.pem")},
                    {QStringLiteral("key"), root + QStringLiteral("/key.pem")},
                    {QStringLiteral("login"), options.login == Login::Required},
                    {QStringLiteral("user"), options.user},
                    {QStringLiteral("password"), options.password}};
    if (!writeFile(root + QStringLiteral("/config.json"), QJsonDocument(cfg).toJson())) {
        m_error = QStringLiteral("cannot write the configuration");
        return false;
    }
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-u"), root + QStringLiteral("/server.py"), root + QStringLiteral("/config.json")});
    if (!m_process.waitForStarted(5000)) {
        m_error = QStringLiteral("python3 did not start");
        return false;
    }
    QElapsedTimer t;
    t.start();
    QByteArray output;
    while (t.elapsed() < 15000 && m_process.state() == QProcess::Running) {
        m_process.waitForReadyRead(50);
        output += m_process.readAll();
        if (output.contains("READY") && AcceptsLocal(m_port))
            return true;
    }
    output += m_process.readAll();
    stop();
    m_error = QStringLiteral("the SMTP server did not come up: ") + QString::fromLocal8Bit(output);
    return false;
}

void SmtpServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    ::kill(static_cast<pid_t>(m_process.processId()), SIGTERM);
    if (!m_process.waitForFinished(5000)) {
        ::kill(static_cast<pid_t>(m_process.processId()), SIGKILL);
        m_process.waitForFinished(5000);
    }
}

QString SmtpServer::caFile() const
{
    return m_dir.path() + QStringLiteral("/cert.pem");
}

int SmtpServer::messageCount() const
{
    return static_cast<int>(QDir(m_dir.path() + QStringLiteral("/mail")).entryList({QStringLiteral("*.json")}).size());
}

QList<ReceivedMail> SmtpServer::messages(int atLeast)
{
    QElapsedTimer t;
    t.start();
    while (messageCount() < atLeast && t.elapsed() < 10000)
        QThread::msleep(20);
    QList<ReceivedMail> list;
    const QDir dir(m_dir.path() + QStringLiteral("/mail"));
    for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
        list << parse(dir.filePath(QFileInfo(name).completeBaseName()));
    return list;
}

QByteArray SmtpServer::received() const
{
    return readFile(m_dir.path() + QStringLiteral("/mail/received.log"));
}

QList<QJsonObject> SmtpServer::loginAttempts() const
{
    QList<QJsonObject> list;
    for (const QByteArray& line : readFile(m_dir.path() + QStringLiteral("/mail/auth.log")).split('\n'))
        if (!line.trimmed().isEmpty())
            list << QJsonDocument::fromJson(line).object();
    return list;
}

ReceivedMail SmtpServer::parse(const QString& base) const
{
    ReceivedMail m;
    const QJsonObject envelope = QJsonDocument::fromJson(readFile(base + QStringLiteral(".json"))).object();
    m.mailFrom = envelope.value(QStringLiteral("mail_from")).toString();
    for (const QJsonValue& v : envelope.value(QStringLiteral("rcpt_tos")).toArray())
        m.rcptTos << v.toString();
    m.login = envelope.value(QStringLiteral("login")).toString();
    m.tls = envelope.value(QStringLiteral("tls")).toBool();
    m.raw = readFile(base + QStringLiteral(".eml"));

    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {m_dir.path() + QStringLiteral("/parse.py"), base + QStringLiteral(".eml")});
    python.waitForFinished(30000);
    const QJsonObject o = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    if (o.isEmpty())
        m.defects << QStringLiteral("parser: ") + QString::fromLocal8Bit(python.readAllStandardError());
    m.headers = headerMap(o.value(QStringLiteral("headers")).toObject());
    m.rawHeaders = headerMap(o.value(QStringLiteral("raw_headers")).toObject());
    m.dateEpoch = o.value(QStringLiteral("date_epoch")).toInteger();
    m.body = o.value(QStringLiteral("body")).toString();
    m.bodyCharset = o.value(QStringLiteral("body_charset")).toString();
    m.bodyEncoding = o.value(QStringLiteral("body_encoding")).toString();
    for (const QJsonValue& v : o.value(QStringLiteral("attachments")).toArray()) {
        const QJsonObject a = v.toObject();
        m.attachments << ReceivedMail::Attachment{a.value(QStringLiteral("file_name")).toString(),
                                                  a.value(QStringLiteral("content_type")).toString(),
                                                  a.value(QStringLiteral("encoding")).toString(),
                                                  QByteArray::fromBase64(
                                                      a.value(QStringLiteral("data")).toString().toLatin1())};
    }
    for (const QJsonValue& v : o.value(QStringLiteral("defects")).toArray())
        m.defects << v.toString();
    return m;
}

SilentServer::~SilentServer()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool SilentServer::start()
{
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // Connections wait in the backlog: the client is connected, and nothing ever answers.
    if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_fd, 8) != 0
        || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        return false;
    m_port = ntohs(a.sin_port);
    return true;
}
