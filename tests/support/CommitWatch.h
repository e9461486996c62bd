#pragma once
#include <QFileInfo>
#include <QString>

#include <sqlite3.h>

// Watches the commits of one connection while it lives: counts them, notes whether a file was
// already in place at the last one, and refuses them on request (the engine then rolls back).
class CommitWatch {
public:
    CommitWatch(sqlite3* db, const QString& file) : m_db(db), m_file(file) { sqlite3_commit_hook(m_db, hook, this); }
    ~CommitWatch() { sqlite3_commit_hook(m_db, nullptr, nullptr); }
    CommitWatch(const CommitWatch&) = delete;
    CommitWatch& operator=(const CommitWatch&) = delete;

    bool refuse = false;
    int commits = 0;
    bool fileThere = false;

private:
    static int hook(void* p)
    {
        auto* w = static_cast<CommitWatch*>(p);
        ++w->commits;
        w->fileThere = QFileInfo::exists(w->m_file);
        return w->refuse ? 1 : 0;
    }
    sqlite3* m_db;
    QString m_file;
};
