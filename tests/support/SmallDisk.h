#pragma once
#include "support/ProgramFolderFixture.h"

#include <QByteArray>
#include <QString>
#include <memory>

// A file system of its own, small enough to fill up: a tmpfs of `size` ("20m") mounted on
// `folder` while this lives. Mounting needs the right to (root, as in CI); without it
// mounted() is false and why() says so, for the test to skip.
class SmallDisk {
public:
    SmallDisk(const QString& folder, const QByteArray& size);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    QString why() const { return m_why; }
    // Takes every free byte but `leave` with a filler file; true when the disk is then full.
    bool fill(qint64 leave = 0);
    // Removes the filler.
    void freeUp();
    // Free bytes now.
    qint64 freeBytes() const;

private:
    QString m_folder;
    bool m_mounted = false;
    QString m_why;
};

// A program folder (the staged program, the database open once startCore runs) on a small disk
// of its own, `disk` of it; skipped where nothing can be mounted.
class SmallDiskFixture : public ProgramFolderFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<SmallDisk> disk;
    QString program; // the program folder on it
};
