#pragma once
// The run behind Sync::Synchronize, in three files: SyncRun.cpp plans it (what changed on either
// side and what follows from that), SyncReceive.cpp writes here, SyncSend.cpp reads and writes
// there.
#include "core/RecipeStore.h"
#include "sync/SyncOptions.h"
#include "sync/SyncState.h"
#include "sync/SyncTransfer.h"

#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>

class SqlConnection;

namespace Sync {

// What was read of a folder there that changed or is new.
struct Remote {
    QString folder;
    QString tag; // the folder's
    QJsonObject json;
    QString jsonTag;
    QString pictureTag;
};

// A folder there that changed or is new, as read (in a worker thread).
struct Look {
    enum State { Skip, TagsOnly, Read };
    Remote r;
    QString knownId;
    State state = Skip;
    Outcome failure;
    QString picture; // full.jpg fetched into the work folder
};

// A recipe to write there.
struct Upload {
    QString id;
    QString folder;  // "" for a new folder
    QString ifMatch; // recipe.json's tag there, for an existing folder
};

bool ValidId(const QString& id);

class Run {
public:
    Run(SqlConnection& db, Target& t, const Options& o);
    Report run();

private:
    // Planning (SyncRun.cpp).
    bool readChanges();
    Report fail(const Outcome& o);
    void step();
    bool stopping() const;

    // Writes here (SyncReceive.cpp).
    bool loadRecord(const QString& id, RecipeRecord& r);
    bool exists(const QString& id);
    qint64 lastCounter();
    bool writer();
    bool flush();
    bool batched();
    bool changedMeanwhile(const QString& id);
    // Writes a recipe read there into the collection: over recipe `id` when `update`, else as a
    // new one (under `id` when given and free). The ID written, "" on a failure.
    bool receive(const QString& id, const Remote& r, bool update) { return !receiveAs(id, r, update).isEmpty(); }
    QString receiveAs(const QString& id, const Remote& r, bool update, bool copy = false);
    QString freePictureName();
    bool link(const QString& id, const Remote& r, const QString& picture);
    bool removeHere(const QString& id);
    bool drop(const QString& id);
    bool databaseFailed();

    // Reads and writes there (SyncSend.cpp).
    bool readRemote(Remote& r);
    void look(Target& t, Look& l, const QString& work) const;
    bool prepare(const Upload& u, Outgoing& out, qint64 counter);
    bool finish(const Outgoing& out);
    bool send(const QList<Upload>& uploads);
    QString freeName(const QString& name);

    SqlConnection& m_db;
    Target& m_t;
    const Options& m_o;
    QString m_device;
    QString m_tempPrefix;
    Report m_report;
    Outcome m_failure;
    qint64 m_start = 0; // the change counter when the run began
    QHash<QString, Known> m_known;
    QHash<QString, QString> m_byFolder; // folder (lower case) → ID
    QSet<QString> m_changedHere;
    QSet<QString> m_tagsOnly;
    QSet<QString> m_sent;
    QSet<QString> m_written; // recipes this run wrote here
    QHash<QString, QString> m_sentPicture;
    QHash<QString, qint64> m_sentCounter;      // the change counter before the sent recipe was read
    QHash<QString, QString> m_fetchedPictures; // folder there → the picture fetched into the work folder
    QSet<QString> m_usedNames;
    QSet<QString> m_batchPictures;
    QStringList m_workFiles;
    std::unique_ptr<RecipeStore::Writer> m_writer;
    QElapsedTimer m_batchTime;
    int m_pending = 0;
    qint64 m_batchStart = 0;
    int m_remoteCount = 0;
    std::atomic<int> m_done{0};
    int m_total = 0;
    std::mutex m_progressLock;
};

}
