#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QLocalServer;

// A second start with files (a recipe package opened from the file manager) hands them to the
// copy that runs and ends. The running copy listens on a local socket beside its instance lock,
// in the user's runtime folder, open to the user only.
namespace PredaniSouboru {

// The socket's path for the program at `executablePath` (the lock's path with another ending).
QString CestaSoketu(const QString& executablePath);

// Sends the files' absolute paths to the copy listening at `socketPath`; true once it has taken
// them. Tries again until `timeoutMs` passes, since the other copy may still be starting.
bool Predat(const QString& socketPath, const QStringList& files, int timeoutMs = 5000);

// The running copy's side: `received` runs, in the GUI thread, for every file handed over.
class Prijemce : public QObject {
public:
    explicit Prijemce(std::function<void(const QString& file)> received, QObject* parent = nullptr);
    // Listens at `socketPath`, taking over a socket a killed copy left behind (the caller holds
    // the instance lock, so no copy listens there).
    bool naslouchat(const QString& socketPath);

private:
    QLocalServer* m_server;
    std::function<void(const QString&)> m_received;
};

}
