#pragma once
// Hostile recipe files for the benchmark and the tests that show the readers keep their limits,
// written piece by piece into a temporary folder at run time (none is committed, and the writer
// never holds what they unpack into), and a child process run with its time and peak memory.
// Header-only.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <QList>
#include <QPair>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <zip.h>
#include <zlib.h>

namespace bench {

// gzip data of `head`, `count` times `fill` and `tail`, deflated as it is made.
inline QByteArray GzipRepeated(const QByteArray& head, char fill, qint64 count, const QByteArray& tail)
{
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out;
    std::vector<char> buffer(1 << 16);
    const auto feed = [&](const char* data, qsizetype n, int flush) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        z.avail_in = static_cast<uInt>(n);
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer.data());
            z.avail_out = static_cast<uInt>(buffer.size());
            deflate(&z, flush);
            out.append(buffer.data(), static_cast<qsizetype>(buffer.size() - z.avail_out));
        } while (z.avail_out == 0);
    };
    feed(head.constData(), head.size(), Z_NO_FLUSH);
    const QByteArray piece(1 << 20, fill);
    for (qint64 left = count; left > 0; left -= piece.size())
        feed(piece.constData(), static_cast<qsizetype>(qMin<qint64>(left, piece.size())), Z_NO_FLUSH);
    feed(tail.constData(), tail.size(), Z_FINISH);
    deflateEnd(&z);
    return out;
}

// A zip archive of `members` (name, bytes), deflated.
inline bool WriteZip(const QString& path, const QList<QPair<QByteArray, QByteArray>>& members)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const auto& [name, data] : members) {
        zip_source_t* source = zip_source_buffer(archive, data.constData(), static_cast<zip_uint64_t>(data.size()), 0);
        if (!source || zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

// A Paprika archive of `records` records whose names are `nameBytes` long, and one ordinary
// record ("Knedlíky") after them.
inline bool WriteHostilePaprika(const QString& path, int records, qint64 nameBytes)
{
    const QByteArray hostile = GzipRepeated("{\"name\":\"", 'a', nameBytes, "\",\"ingredients\":\"mouka\"}");
    QList<QPair<QByteArray, QByteArray>> members;
    for (int i = 0; i < records; ++i)
        members.append({"Hostile" + QByteArray::number(i) + ".paprikarecipe", hostile});
    members.append(
        {"Knedliky.paprikarecipe", GzipRepeated("{\"name\":\"Knedl\xc3\xadky\",\"ingredients\":\"mouka\"", ' ', 1, "}")});
    return !hostile.isEmpty() && WriteZip(path, members);
}

// A Paprika archive of `records` records each with a picture of `base64Bytes` characters (a
// JPEG's first bytes, then zeros): together they unpack past the archive's limit.
inline bool WriteHostilePaprikaPictures(const QString& path, int records, qint64 base64Bytes)
{
    const QByteArray record = GzipRepeated("{\"name\":\"Fotka\",\"photo_data\":\"/9j/4AAA", 'A', base64Bytes, "\"}");
    QList<QPair<QByteArray, QByteArray>> members;
    for (int i = 0; i < records; ++i)
        members.append({"Picture" + QByteArray::number(i) + ".paprikarecipe", record});
    return !record.isEmpty() && WriteZip(path, members);
}

// A MasterCook file whose first recipe has a step of `textBytes` bytes (a line break every
// 100), then an ordinary recipe ("Knedlíky") and one without its name. Written piece by piece;
// the line of the nameless recipe, 0 when the file could not be written.
inline qint64 WriteHostileMasterCook(const QString& path, qint64 textBytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    bool ok = f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<mx2 source=\"bench\">\n"
                      "<RcpE name=\"Obrovsk\xc3\xbd\"><DirS><DirT>")
              > 0;
    qint64 line = 3;
    QByteArray piece(1 << 20, 'a');
    for (qsizetype i = 99; i < piece.size(); i += 100)
        piece[i] = '\n';
    for (qint64 left = textBytes; ok && left > 0; left -= piece.size()) {
        const qsizetype n = static_cast<qsizetype>(qMin<qint64>(left, piece.size()));
        line += std::count(piece.constData(), piece.constData() + n, '\n');
        ok = f.write(piece.constData(), n) == n;
    }
    ok = ok
         && f.write("</DirT></DirS></RcpE>\n<RcpE name=\"Knedl\xc3\xadky\"><DirS><DirT>Va\xc5\x99it.</DirT></DirS></RcpE>\n"
                    "<RcpE><DirS><DirT>Bez n\xc3\xa1zvu.</DirT></DirS></RcpE>\n</mx2>\n")
                > 0;
    return ok && f.flush() ? line + 2 : 0;
}

// How a child process went.
struct ChildRun {
    bool started = false;
    bool killed = false; // stopped at the time limit
    int exitCode = -1;   // -1 when it did not exit normally
    double seconds = 0;
    long peakKiB = 0;  // its largest resident set
    QByteArray output; // standard output
};

// Runs `program` with `args`, its address space limited to `addressSpaceBytes` (0: no limit),
// killed after `timeoutSeconds`.
inline ChildRun RunChild(const QString& program, const QStringList& args, qint64 addressSpaceBytes, int timeoutSeconds)
{
    ChildRun run;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return run;
    std::vector<QByteArray> argBytes{QFile::encodeName(program)};
    for (const QString& a : args)
        argBytes.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& a : argBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return run;
    }
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        const int devNull = ::open("/dev/null", O_WRONLY);
        if (devNull >= 0)
            ::dup2(devNull, STDERR_FILENO);
        if (addressSpaceBytes > 0) {
            const rlimit limit{static_cast<rlim_t>(addressSpaceBytes), static_cast<rlim_t>(addressSpaceBytes)};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        ::alarm(static_cast<unsigned>(timeoutSeconds));
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    run.started = true;
    ::close(pipeFds[1]);
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n > 0)
            run.output.append(buffer, n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) { }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakKiB = usage.ru_maxrss;
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        run.killed = true;
    return run;
}

}
