#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QLocalServer;

// A second start with files (a recipe package opened from the file manager) hands them to the
// copy that runs and ends. The running copy listens on a local socket beside its instance lock,
// in the user's runtime folder, open to the user only.
// The lock that keeps a second copy from running; keyed by the executable's path, in the user's
// private runtime folder (PredaniSouboru::SlozkaBehu), without one in the user's cache folder.
QString CestaZamkuInstance(const QString& executablePath);

namespace PredaniSouboru {

// The most files one hand-over brings: more would queue a wizard for each.
inline constexpr int kNejviceSouboru = 8;

// True when `dir` is a folder nobody but this user can enter: made here with mode 0700, or found
// as a real folder (no link) that this user owns with mode 0700.
bool JeSoukromaSlozka(const QString& dir);

// The folder for the instance lock and the socket: the user's runtime folder, or without one a
// folder of the user's own in the temporary folder. Empty when neither is private (another user
// made it first): the program then runs without the hand-over.
QString SlozkaBehu();

// The socket's path for the program at `executablePath` (the lock's name with another ending),
// empty without a private runtime folder.
QString CestaSoketu(const QString& executablePath);

// Sends the files' absolute paths (the first kNejviceSouboru) to the copy listening at
// `socketPath`; true once it has taken them. Tries again until `timeoutMs` passes, since the
// other copy may still be starting.
bool Predat(const QString& socketPath, const QStringList& files, int timeoutMs = 5000);

// The running copy's side: `received` runs, in the GUI thread, for every file handed over. It
// takes one message a connection, and of it only absolute paths, in UTF-8, of files that exist,
// at most kNejviceSouboru.
class Prijemce : public QObject {
public:
    explicit Prijemce(std::function<void(const QString& file)> received, QObject* parent = nullptr);
    // Listens at `socketPath`, taking over a socket a killed copy left behind (the caller holds
    // the instance lock, so no copy listens there). False for an empty path.
    bool naslouchat(const QString& socketPath);
    // Runs for every message taken, with files or none (a second start without files sends an
    // empty one), before the files go to `received`.
    void priKazdemPredani(std::function<void()> taken) { m_taken = std::move(taken); }

private:
    QLocalServer* m_server;
    std::function<void(const QString&)> m_received;
    std::function<void()> m_taken;
};

}
