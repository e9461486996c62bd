#include "support/SmallDisk.h"

#include "core/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {
QString filler(const QString& folder)
{
    return folder + QStringLiteral("/.zaplneni");
}
}

SmallDisk::SmallDisk(const QString& folder, const QByteArray& size) : m_folder(folder)
{
    QDir().mkpath(folder);
    const QByteArray options = QByteArray("size=") + size;
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) != 0) {
        m_why = QStringLiteral("cannot mount a small file system here: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

bool SmallDisk::fill(qint64 leave)
{
    const int fd = ::open(QFile::encodeName(filler(m_folder)).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(64 * 1024, '\0');
    qint64 written = 0;
    for (;;) {
        const ssize_t n = ::write(fd, block.constData(), static_cast<size_t>(block.size()));
        if (n <= 0)
            break;
        written += n;
    }
    // Smaller blocks take the last bytes a large one did not fit into.
    for (;;) {
        const ssize_t n = ::write(fd, block.constData(), 512);
        if (n <= 0)
            break;
        written += n;
    }
    const bool ok = leave <= 0 || ::ftruncate(fd, std::max<qint64>(0, written - leave)) == 0;
    ::close(fd);
    return ok && (leave > 0 || freeBytes() == 0);
}

void SmallDisk::freeUp()
{
    QFile::remove(filler(m_folder));
}

qint64 SmallDisk::freeBytes() const
{
    struct statvfs fs { };
    if (::statvfs(QFile::encodeName(m_folder).constData(), &fs) != 0)
        return -1;
    return static_cast<qint64>(fs.f_bavail) * static_cast<qint64>(fs.f_frsize);
}

void SmallDiskFixture::SetUp()
{
    ProgramFolderFixture::SetUp();
    program = path(QStringLiteral("maly-disk"));
    disk = std::make_unique<SmallDisk>(program, QByteArrayLiteral("12m"));
    if (!disk->mounted())
        GTEST_SKIP() << disk->why().toStdString();
    CopyStagedProgram(program);
    SetProgramFolder(program);
}

void SmallDiskFixture::TearDown()
{
    ProgramFolderFixture::TearDown();
    disk.reset();
}
