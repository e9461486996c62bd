/*
 * Runs Chromium without a window and drives one page of it through the DevTools protocol over two
 * pipes. start() launches the browser, opens a page and keeps its session id, which call() adds to
 * later commands. send() writes a command and reads until the reply with the same id arrives;
 * whatever else comes in meanwhile is sorted by handle() into replies, event names and requested
 * addresses. Nothing is read in the background, so events are noticed only while send() or
 * waitEvent() is waiting. start() has to succeed before the page methods are used.
 */
#include "HeadlessChromium.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

// The first name found on the search path wins; an empty result means neither is there, and
// start() reports that.
QString HeadlessChromium::binary()
{
    for (const char* name : {"chromium", "chromium-browser"}) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(name));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

// Also cleans up after a start() that failed halfway. The browser gets 50 × 100 ms, about five
// seconds, to end by itself before it is killed, and waitpid() collects it so that no dead process
// is left behind.
HeadlessChromium::~HeadlessChromium()
{
    if (m_to >= 0)
        ::close(m_to);
    if (m_from >= 0)
        ::close(m_from);
    // A failed fork leaves -1 here, and kill() with -1 would signal every process the user may
    // signal.
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        for (int i = 0; i < 50; ++i) {
            if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid)
                return;
            ::usleep(100 * 1000);
        }
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

// Returns an empty string on success and otherwise the reason. Descriptors and process id are
// stored before the browser is first spoken to, so the destructor can clean up after a later
// failure.
QString HeadlessChromium::start(int width, int height, double scale)
{
    const QString path = binary();
    if (path.isEmpty())
        return QStringLiteral("chromium is not installed");
    if (!m_profile.isValid())
        return QStringLiteral("no temporary folder for the profile");
    int toBrowser[2];
    int fromBrowser[2];
    if (::pipe(toBrowser) != 0 || ::pipe(fromBrowser) != 0)
        return QStringLiteral("no pipes");
    // With --remote-debugging-pipe the browser talks over descriptors 3 and 4 instead of a network
    // port. The temporary profile keeps it apart from the user's own.
    QList<QByteArray> args = {path.toLocal8Bit(),
                              "--headless",
                              "--no-sandbox",
                              "--disable-gpu",
                              "--disable-quic",
                              "--no-first-run",
                              "--disable-background-networking",
                              "--disable-component-update",
                              "--disable-sync",
                              "--disable-default-apps",
                              "--disable-extensions",
                              "--mute-audio",
                              "--remote-debugging-pipe",
                              "--user-data-dir=" + m_profile.path().toLocal8Bit(),
                              "--window-size=" + QByteArray::number(width) + ',' + QByteArray::number(height),
                              "about:blank"};
    m_pid = ::fork();
    if (m_pid == 0) {
        // The browser reads commands on 3 and writes answers on 4.
        ::dup2(toBrowser[0], 3);
        ::dup2(fromBrowser[1], 4);
        // Starts at 5 to spare the two pipe ends just placed; the other files inherited from the
        // test program do not stay open in the browser.
        for (int fd = 5; fd < 1024; ++fd)
            ::close(fd);
        const int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
        std::vector<char*> argv;
        for (QByteArray& a : args)
            argv.push_back(a.data());
        // execv() needs the list to end with a null pointer and returns only when it fails. The
        // child then leaves through _exit(), without running the test program's exit handlers.
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(toBrowser[0]);
    ::close(fromBrowser[1]);
    // The parent has closed the browser's two ends, so reading from m_from reports the end of the
    // data once the browser is gone.
    m_to = toBrowser[1];
    m_from = fromBrowser[0];
    if (m_pid < 0)
        return QStringLiteral("fork failed");

    // No page exists yet, so the command goes to the browser itself with an empty session. The
    // longer limit also has to cover the browser's start.
    const QJsonObject target = send(QStringLiteral("Target.createTarget"),
                                    {{QStringLiteral("url"), QStringLiteral("about:blank")}}, QString(), 30000);
    const QString targetId = target.value(QLatin1String("targetId")).toString();
    if (targetId.isEmpty())
        return QStringLiteral("the browser gave no page: ") + QString::fromUtf8(QJsonDocument(target).toJson());
    // With flatten, messages of the page travel over the same pipe and are told apart by a
    // sessionId.
    const QJsonObject attached = send(QStringLiteral("Target.attachToTarget"),
                                      {{QStringLiteral("targetId"), targetId}, {QStringLiteral("flatten"), true}}, QString(),
                                      20000);
    m_session = attached.value(QLatin1String("sessionId")).toString();
    if (m_session.isEmpty())
        return QStringLiteral("could not attach to the page");
    // Without Page.enable there would be no load event for navigate() and reload() to wait for,
    // and without Network.enable m_requests would stay empty.
    call(QStringLiteral("Page.enable"));
    call(QStringLiteral("Network.enable"));
    call(QStringLiteral("Runtime.enable"));
    // Width and height are in CSS pixels: a width of 400 at a scale of 2 gives a picture 800
    // pixels wide.
    call(QStringLiteral("Emulation.setDeviceMetricsOverride"), {{QStringLiteral("width"), width},
                                                                {QStringLiteral("height"), height},
                                                                {QStringLiteral("deviceScaleFactor"), scale},
                                                                {QStringLiteral("mobile"), true}});
    call(QStringLiteral("Emulation.setTouchEmulationEnabled"), {{QStringLiteral("enabled"), true}});
    return {};
}

QJsonObject HeadlessChromium::call(const QString& method, const QJsonObject& params, int timeoutMs)
{
    return send(method, params, m_session, timeoutMs);
}

// Returns the result object, or an object with "error" when the browser refuses, the pipe fails or
// time runs out. Callers therefore test for that key.
QJsonObject HeadlessChromium::send(const QString& method, const QJsonObject& params, const QString& session, int timeoutMs)
{
    // Each command has its own number, so a late reply to one that timed out is never taken for
    // the reply to another.
    const int id = m_nextId++;
    QJsonObject message{{QStringLiteral("id"), id}, {QStringLiteral("method"), method}, {QStringLiteral("params"), params}};
    if (!session.isEmpty())
        message.insert(QStringLiteral("sessionId"), session);
    QByteArray bytes = QJsonDocument(message).toJson(QJsonDocument::Compact);
    // A null byte ends each message on the pipe, in both directions.
    bytes.append('\0');
    qsizetype sent = 0;
    // write() may take only part of a long message, so the rest is sent from where it stopped.
    while (sent < bytes.size()) {
        const ssize_t n = ::write(m_to, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent));
        if (n <= 0)
            return {{QStringLiteral("error"), QStringLiteral("the browser is gone")}};
        sent += n;
    }
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        for (int i = 0; i < m_replies.size(); ++i) {
            if (m_replies[i].value(QLatin1String("id")).toInt() != id)
                continue;
            const QJsonObject reply = m_replies.takeAt(i);
            if (reply.contains(QLatin1String("error")))
                return {{QStringLiteral("error"), reply.value(QLatin1String("error"))}};
            return reply.value(QLatin1String("result")).toObject();
        }
        // The limit covers the whole wait and not each read: with 20000 ms allowed and 15000 gone,
        // the next read gets 5000. An ended pipe makes readMessages() fail, which stops the wait
        // early.
        const qint64 left = timeoutMs - timer.elapsed();
        if (left <= 0 || !readMessages(static_cast<int>(left)))
            return {{QStringLiteral("error"), QStringLiteral("no answer to ") + method}};
    }
}

// Does one read at most. True means that some bytes came, perhaps not yet a whole message, so
// callers look again and repeat.
bool HeadlessChromium::readMessages(int timeoutMs)
{
    pollfd p{m_from, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0)
        return false;
    char chunk[65536];
    const ssize_t n = ::read(m_from, chunk, sizeof chunk);
    if (n <= 0)
        return false;
    m_buffer.append(chunk, n);
    qsizetype end;
    // One read can bring several messages or a piece of one. Two complete messages and the start
    // of a third are handled twice, and the piece stays in m_buffer for the next read.
    while ((end = m_buffer.indexOf('\0')) >= 0) {
        handle(QJsonDocument::fromJson(m_buffer.left(end)).object());
        m_buffer.remove(0, end + 1);
    }
    return true;
}

// Replies carry an id and events do not. Of an event only the name is kept, and for a request its
// address too.
void HeadlessChromium::handle(const QJsonObject& message)
{
    if (message.contains(QLatin1String("id"))) {
        m_replies.append(message);
        return;
    }
    const QString method = message.value(QLatin1String("method")).toString();
    if (method == QLatin1String("Network.requestWillBeSent"))
        m_requests << message.value(QLatin1String("params"))
                          .toObject()
                          .value(QLatin1String("request"))
                          .toObject()
                          .value(QLatin1String("url"))
                          .toString();
    m_events.append(method);
}

bool HeadlessChromium::waitEvent(const QString& method, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        const int i = m_events.indexOf(method);
        if (i >= 0) {
            // The event found and those before it are dropped, later ones stay: waiting for B in
            // A, B, C leaves C.
            m_events.remove(0, i + 1);
            return true;
        }
        const qint64 left = timeoutMs - timer.elapsed();
        if (left <= 0 || !readMessages(static_cast<int>(left)))
            return false;
    }
}

bool HeadlessChromium::navigate(const QString& url)
{
    // Cleared before the command, since an old load event would end the wait at once, while the
    // new one may already arrive during call().
    m_events.clear();
    const QJsonObject r = call(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), url}});
    // An unreachable address is not a protocol error: the reply is normal but carries errorText.
    // Both are checked first, so a failed navigation does not wait for a load event.
    return !r.contains(QLatin1String("error")) && r.value(QLatin1String("errorText")).toString().isEmpty()
           && waitEvent(QStringLiteral("Page.loadEventFired"));
}

bool HeadlessChromium::reload()
{
    m_events.clear();
    return !call(QStringLiteral("Page.reload")).contains(QLatin1String("error"))
           && waitEvent(QStringLiteral("Page.loadEventFired"));
}

// A promise is awaited and its value returned as plain JSON. A failed call or a script without a
// value gives an undefined QJsonValue.
QJsonValue HeadlessChromium::eval(const QString& expression)
{
    const QJsonObject r = call(QStringLiteral("Runtime.evaluate"), {{QStringLiteral("expression"), expression},
                                                                    {QStringLiteral("returnByValue"), true},
                                                                    {QStringLiteral("awaitPromise"), true}});
    return r.value(QLatin1String("result")).toObject().value(QLatin1String("value"));
}

// The picture comes as base64 text; a failed call has no "data" and gives an empty array.
QByteArray HeadlessChromium::screenshot()
{
    const QJsonObject r = call(QStringLiteral("Page.captureScreenshot"),
                               {{QStringLiteral("format"), QStringLiteral("png")}});
    return QByteArray::fromBase64(r.value(QLatin1String("data")).toString().toLatin1());
}

bool HeadlessChromium::tap(const QString& selector)
{
    // Scrolls first and measures afterwards, because touches use coordinates of the visible area.
    // A box at x = 20 and 100 wide is touched at 70. The selector lands inside single quotes, so
    // it must not contain any.
    const QJsonArray centre = eval(
                                  QStringLiteral("(() => { const e = document.querySelector('%1'); if (!e) return null; "
                                                 "e.scrollIntoView({block: 'center'}); const r = e.getBoundingClientRect(); "
                                                 "return [r.x + r.width / 2, r.y + r.height / 2]; })()")
                                      .arg(selector))
                                  .toArray();
    // A selector that matches nothing gives null, which becomes an empty array.
    if (centre.size() != 2)
        return false;
    const QJsonArray points{QJsonObject{{QStringLiteral("x"), centre[0]}, {QStringLiteral("y"), centre[1]}}};
    call(QStringLiteral("Input.dispatchTouchEvent"),
         {{QStringLiteral("type"), QStringLiteral("touchStart")}, {QStringLiteral("touchPoints"), points}});
    call(QStringLiteral("Input.dispatchTouchEvent"),
         {{QStringLiteral("type"), QStringLiteral("touchEnd")}, {QStringLiteral("touchPoints"), QJsonArray{}}});
    // Says that the touch was sent, not that the page has reacted to it.
    return true;
}

void HeadlessChromium::grantClipboard(const QString& origin)
{
    // Permissions belong to the browser and not to the page, so this goes through send() with an
    // empty session instead of call().
    send(QStringLiteral("Browser.grantPermissions"),
         {{QStringLiteral("origin"), origin},
          {QStringLiteral("permissions"),
           QJsonArray{QStringLiteral("clipboardReadWrite"), QStringLiteral("clipboardSanitizedWrite")}}},
         QString(), 20000);
}
