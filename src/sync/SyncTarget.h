#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <memory>

// Where the household's recipes are kept in step: a WebDAV collection (Nextcloud, any WebDAV
// server) or a folder that a sync client keeps. Both look the same to the sync: folders of one
// level under the root, files inside them, each with a tag (ETag) that changes with its content.
namespace Sync {

enum class Fault {
    None,
    Address,     // no server there, or an address that is refused (plain http off the machine)
    Password,    // 401
    Forbidden,   // 403
    NotFound,    // 404
    Changed,     // 412: someone else changed it meanwhile
    NoSpace,     // 507, or a full disk
    Timeout,     // no answer in time
    Certificate, // the server's certificate does not hold
    NotWebDav,   // an answer, but no WebDAV collection
    Other,
    Stopped, // the run was told to stop (the program closes)
};

struct Outcome {
    Fault fault = Fault::None;
    int status = 0; // the HTTP status, 0 for none
    QString detail; // what the server or the system said, for the log
    bool ok() const { return fault == Fault::None; }
};

// The message that says in Czech what is wrong; `where` is the address or folder.
QString FaultMessage(const Outcome& outcome, const QString& where);

struct Entry {
    QString name; // one segment, decoded
    QString tag;  // the ETag as given ("" when none)
    bool folder = false;
};

// A tag with its weak mark dropped: a server marks a file written within the last second weak
// and the same file strong later.
QString PlainTag(const QString& tag);

class Target {
public:
    virtual ~Target() = default;
    // The folders and files right under `folder` ("" for the root).
    virtual Outcome list(const QString& folder, QList<Entry>& entries) = 0;
    virtual Outcome get(const QString& path, QByteArray& data, QString* tag = nullptr) = 0;
    // Writes the file whole; with `ifMatch` only over that version, with `createOnly` only when
    // there is none. `tag` receives the new version's tag when the server gives it.
    virtual Outcome put(const QString& path, const QByteArray& data, const QString& ifMatch, bool createOnly,
                        QString* tag = nullptr)
        = 0;
    // Renames a file or folder; without `overwrite` it fails with Changed when `to` exists.
    virtual Outcome move(const QString& from, const QString& to, bool overwrite) = 0;
    // Deletes a file or a folder with what it holds; one already gone is no failure.
    virtual Outcome remove(const QString& path) = 0;
    virtual Outcome makeFolder(const QString& path) = 0;
    // The address or folder, for messages.
    virtual QString where() const = 0;
    // Another connection to the same place, for work in another thread.
    virtual std::unique_ptr<Target> clone() const = 0;

    // While `*stop` holds, a request under way ends at once and new ones fail with Stopped.
    void stopWhen(const std::atomic<bool>* stop) { m_stop = stop; }
    const std::atomic<bool>* stopFlag() const { return m_stop; }
    bool stopped() const { return m_stop && m_stop->load(); }

private:
    const std::atomic<bool>* m_stop = nullptr;
};

// A WebDAV collection at `address`: https with the certificate checked, plain http only to this
// machine (127.0.0.1, ::1, localhost). Null (and `refused` set) for an address it refuses.
std::unique_ptr<Target> OpenWebDav(const QString& address, const QString& user, const QString& password, Outcome* refused,
                                   int timeoutSeconds = 30);
// A folder on this machine (one that a sync client keeps).
std::unique_ptr<Target> OpenFolder(const QString& folder);

namespace Testing {
// Every WebDAV request waits this long before it goes (a slow server); 0 for none.
void SetRequestDelay(int milliseconds);
}

}
