#pragma once
// Helpers of the benchmarks that measure a start: staging a whole program folder, dropping a file
// from the operating system's cache, reading the process's memory. Header-only.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bench {

// The database as the build made it, for a staged folder `stage`: the pristine copy beside it
// (the staged one may have been run and changed), else the staged one (an earlier build's copy).
inline QString ShippedDatabase(const QString& stage)
{
    const QString pristine = QDir::cleanPath(stage + QStringLiteral("/../pristine/data.dnk"));
    return QFileInfo::exists(pristine) ? pristine : stage + QStringLiteral("/data.dnk");
}

// Copies the files of the staged program folder (texts and, `withProgram`, the program, its
// libraries and settings file) to `to`, with the shipped database; what a run of the staged
// program made there (pictures, work folders, other databases) stays behind.
inline bool CopyStage(const QString& from, const QString& to, bool withProgram)
{
    const QString database = ShippedDatabase(from);
    if (!QFileInfo::exists(database))
        return false;
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString rel = QDir(from).relativeFilePath(file);
        const QString top = rel.section(QLatin1Char('/'), 0, 0);
        if (top.contains(QLatin1String(".dnk")) || top == QLatin1String("Pictures") || top == QLatin1String("Data")
            || top.startsWith(QLatin1String("Tmp")))
            continue;
        if (!withProgram
            && (rel == QLatin1String("morvelina") || rel.endsWith(QLatin1String(".so"))
                || rel == QLatin1String("morvelina.conf")))
            continue;
        const QString target = to + QLatin1Char('/') + rel;
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        if (!QFile::copy(file, target))
            return false;
        QFile::setPermissions(target, QFileInfo(file).permissions());
    }
    const QString target = to + QStringLiteral("/data.dnk");
    QFile::remove(target);
    if (!QFile::copy(database, target))
        return false;
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

// Drops the pages of `path` from the operating system's cache, as after a reboot; returns the
// share of the file still cached afterwards (0 when it worked, -1 when it could not be told).
inline double EvictFromOsCache(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    double share = -1;
    struct stat st { };
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        void* map = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
        if (map != MAP_FAILED) {
            const long page = ::sysconf(_SC_PAGESIZE);
            const size_t pages = (static_cast<size_t>(st.st_size) + static_cast<size_t>(page) - 1)
                                 / static_cast<size_t>(page);
            std::string resident(pages, '\0');
            if (::mincore(map, static_cast<size_t>(st.st_size), reinterpret_cast<unsigned char*>(resident.data())) == 0) {
                size_t cached = 0;
                for (char c : resident)
                    cached += (c & 1) ? 1 : 0;
                share = static_cast<double>(cached) / static_cast<double>(pages);
            }
            ::munmap(map, static_cast<size_t>(st.st_size));
        }
    }
    ::close(fd);
    return share;
}

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM").
inline long StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    return 0;
}

}
