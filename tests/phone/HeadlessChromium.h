#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

// Debian's chromium, headless, driven over its DevTools pipe (file descriptors 3 and 4, messages
// ended by NUL) by a tiny client: one page at a phone's size, every request it makes recorded.
class HeadlessChromium {
public:
    // The browser's path, or "" when it is not installed.
    static QString binary();

    HeadlessChromium() = default;
    ~HeadlessChromium();
    HeadlessChromium(const HeadlessChromium&) = delete;
    HeadlessChromium& operator=(const HeadlessChromium&) = delete;

    // Starts the browser with a new empty profile and opens a page of `width` x `height` CSS
    // pixels at `scale` device pixels each, as a phone with touch. "" on success, else why not.
    QString start(int width = 390, int height = 844, double scale = 3);

    // A command on the page; its result, or an object with "error".
    QJsonObject call(const QString& method, const QJsonObject& params = {}, int timeoutMs = 20000);
    // Waits for an event of the page; true when it came.
    bool waitEvent(const QString& method, int timeoutMs = 20000);
    // Loads `url` and waits until it has loaded.
    bool navigate(const QString& url);
    bool reload();
    // The value of a JavaScript expression (promises awaited).
    QJsonValue eval(const QString& expression);
    // A tap of the finger on the middle of the first element `selector` finds (a user's gesture,
    // unlike a click from script); false when there is none.
    bool tap(const QString& selector);
    // Lets pages of `origin` write and read the clipboard.
    void grantClipboard(const QString& origin);
    // The page as the phone's screen shows it, PNG.
    QByteArray screenshot();
    // Every URL the page requested so far.
    QStringList requests() const { return m_requests; }

private:
    QJsonObject send(const QString& method, const QJsonObject& params, const QString& session, int timeoutMs);
    bool readMessages(int timeoutMs);
    void handle(const QJsonObject& message);

    int m_pid = 0;
    int m_to = -1;
    int m_from = -1;
    int m_nextId = 1;
    QString m_session;
    QByteArray m_buffer;
    QVector<QJsonObject> m_replies;
    QVector<QString> m_events;
    QStringList m_requests;
    QTemporaryDir m_profile;
};
