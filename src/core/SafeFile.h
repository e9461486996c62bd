#pragma once
#include <QByteArray>
#include <QString>

// Replacing files without ever leaving a half-written one in place: the new content goes to a
// work file in the target's folder, is flushed, and only then renamed over the target.
namespace SafeFile {
// Copies `source` over `target`. On failure `target` is as it was and `error` says why.
bool copy(const QString& source, const QString& target, QString* error);
// Writes `data` to `target` in the same way.
bool write(const QString& target, const QByteArray& data, QString* error);
// Moves `source` to `target` (rename, or copy and remove across file systems); the target
// is replaced only once the new one is complete.
bool move(const QString& source, const QString& target, QString* error);

// The work file of one write: "<target's name>.morvelina-XXXXXX~" beside the target (a link is
// followed to the file it names), locked while it is open so that removeLeftovers leaves it
// alone. Removed when it goes unless committed.
class WorkFile {
public:
    explicit WorkFile(const QString& target);
    ~WorkFile();
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;

    // Creates the work file: with the target's permissions when the target exists, else as a
    // new file. False with the system's error number in `code`.
    bool open(int* code);
    int handle() const { return m_fd; }
    QString path() const { return m_path; }
    // The file the commit replaces.
    QString target() const { return m_target; }
    // Flushes the work file to disk, closes it and renames it over the target.
    bool commit(int* code);
    // Closes and removes the work file.
    void discard();

private:
    QString m_target;
    QString m_path;
    int m_fd = -1;
};

// Whether `name` is the name of a work file (the pattern above).
bool isWorkFileName(const QString& name);
// Removes the work files that writes stopped half-way (a killed program) left in `folder`:
// only files named by the pattern, and none a running write holds. Returns how many went.
int removeLeftovers(const QString& folder);
}
