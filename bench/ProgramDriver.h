#pragma once
// The real program in a process of its own, as a user starts it, driven by the benchmarks through
// its bench driver (src/app/BenchDriver.h): a generated collection kept under the build folder,
// the program started on it and timed until its grid shows every recipe, searches sent to it and
// timed until the grid shows their hits, each number of hits checked against the plain SQL of
// the search, and its memory read from /proc from outside. Header-only.
#include "BenchSetup.h"
#include "ProcessTools.h"
#include "RecipeGenerator.h"

#include "core/Categories.h"
#include "core/Database.h"
#include "core/DatabaseOpening.h"
#include "core/NameOrderIndex.h"
#include "core/ProgramFolder.h"
#include "core/SearchIndex.h"
#include "recipes/SearchCriteria.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <chrono>
#include <fcntl.h>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench {

// A search as the search window sends it: words of the name, of the ingredients, forbidden
// ingredients and a category number (0: none).
struct Search {
    const char* nazev;
    const char* suroviny;
    const char* zakazane;
    int kategorie;

    std::string line() const
    {
        return std::string("search\t") + nazev + '\t' + suroviny + '\t' + zakazane + '\t'
               + (kategorie > 0 ? std::to_string(kategorie) : std::string()) + '\n';
    }
    KriteriaHledani criteria() const
    {
        KriteriaHledani k;
        k.nazev = QString::fromUtf8(nazev);
        k.suroviny = QString::fromUtf8(suroviny);
        k.zakazaneSuroviny = QString::fromUtf8(zakazane);
        if (kategorie > 0) {
            k.kategorieZapnuto = true;
            k.kategorie << NazvyKategorii(kategorie);
        }
        return k;
    }
};

// The first search after start-up.
inline const Search kFirstSearch{"", "hladké mouky", "", 0};

// Later searches: one word, two words, a forbidden word, a category with a word; never the same
// query twice in a row.
inline const std::vector<Search>& LaterSearches()
{
    static const std::vector<Search> searches = {
        {"", "cibule", "", 0},
        {"", "kuřecích prsou", "", 0},
        {"", "mouky", "vejce", 0},
        {"", "másla", "", 10},
        {"guláš", "", "", 0},
        {"", "tvarohu", "", 0},
        {"", "vepřové krkovice", "", 0},
        {"", "", "smetany", 0},
        {"", "česneku", "", 22},
        {"", "mandlí", "", 0},
        {"", "zakysané smetany", "", 0},
        {"", "brambor", "mléka", 0},
        {"", "cukru", "", 1},
        {"knedlíky", "", "", 0},
        {"", "rýže", "", 0},
        {"", "hořké čokolády", "", 0},
        {"", "sýra", "cibule", 0},
        {"", "mrkve", "", 31},
        {"", "droždí", "", 0},
        {"", "bílého zelí", "", 0},
        {"", "lososa", "", 0},
        {"", "", "másla", 0},
        {"", "jahod", "", 44},
        {"polévka", "", "", 0},
    };
    return searches;
}

// 1 minute's load average of the machine: the benchmarks share it.
inline double LoadAverage()
{
    std::ifstream f("/proc/loadavg");
    double load = -1;
    f >> load;
    return load;
}

inline QString CollectionsFolder()
{
    const QByteArray env = qgetenv("MORVELINA_BENCH_COLLECTIONS");
    return env.isEmpty() ? QStringLiteral(MORVELINA_STAGE_DIR "/../bench-collections") : QString::fromLocal8Bit(env);
}

// A program folder with `recipes` generated recipes, made once and kept for later runs under the
// build folder (MORVELINA_BENCH_COLLECTIONS: another folder); the program and its files are copied afresh each time (they
// may have been rebuilt).
// "" when it could not be made.
inline QString CollectionFolder(int recipes)
{
    // MORVELINA_BENCH_STAGE: another program to run (a copy of an earlier build, to compare).
    const QByteArray other = qgetenv("MORVELINA_BENCH_STAGE");
    const QString stage = other.isEmpty() ? QStringLiteral(MORVELINA_STAGE_DIR) : QString::fromLocal8Bit(other);
    const QString folder = QDir::cleanPath(CollectionsFolder() + QStringLiteral("/recipes-%1").arg(recipes));
    const QString marker = folder + QStringLiteral("/generated");
    QDir().mkpath(folder);
    QDirIterator it(stage, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString rel = QDir(stage).relativeFilePath(file);
        const QString top = rel.section(QLatin1Char('/'), 0, 0);
        // What a run of the staged program made there is not the program's.
        if (top.contains(QLatin1String(".dnk")) || top == QLatin1String("Pictures") || top == QLatin1String("Data")
            || top.startsWith(QLatin1String("Tmp")) || rel == QLatin1String("morvelina.conf")
            || rel.endsWith(QLatin1String(".lck")))
            continue;
        const QString target = folder + QLatin1Char('/') + rel;
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        if (!QFile::copy(file, target))
            return QString();
        QFile::setPermissions(target, QFileInfo(file).permissions());
    }
    if (QFileInfo::exists(marker)) {
        // A collection kept from an earlier build gets the word index it lacks, filled whole:
        // the program would fill it in slices between events, while it is being timed.
        if (!QFileInfo::exists(folder + QStringLiteral("/indexed"))) {
            SetProgramFolder(folder);
            OtevreniDatabaze();
            QString error;
            const bool built = Spojeni() && SearchIndex::Ensure(*Spojeni(), {}, &error);
            UzavreniDatabaze();
            SetProgramFolder(QString());
            QFile indexed(folder + QStringLiteral("/indexed"));
            if (!built || !indexed.open(QIODevice::WriteOnly))
                return QString();
        }
        // And the small indexes of the search's other tests, which the program makes between
        // events after its file check.
        if (!QFileInfo::exists(folder + QStringLiteral("/test-indexed"))) {
            SetProgramFolder(folder);
            OtevreniDatabaze();
            QString error;
            const bool built = Spojeni() && SearchIndex::EnsureTestIndexes(*Spojeni(), &error);
            UzavreniDatabaze();
            SetProgramFolder(QString());
            QFile indexed(folder + QStringLiteral("/test-indexed"));
            if (!built || !indexed.open(QIODevice::WriteOnly))
                return QString();
        }
        // The name order index, which the program makes once the check of a file of an earlier
        // build has found it sound: the starts timed are the later ones.
        SetProgramFolder(folder);
        OtevreniDatabaze();
        const bool ordered = Spojeni() && NameOrderIndex::Ensure(*Spojeni(), nullptr);
        UzavreniDatabaze();
        SetProgramFolder(QString());
        if (!ordered)
            return QString();
        return folder;
    }
    const QString database = folder + QStringLiteral("/data.dnk");
    QFile::remove(database);
    if (!QFile::copy(ShippedDatabase(stage), database))
        return QString();
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
    SetProgramFolder(folder);
    OtevreniDatabaze();
    const bool ok = !ChybaDatabaze() && Spojeni()
                    && InsertRecipes(*Spojeni(), recipes)
                    // Every recipe listed at start, and no look at the web site.
                    && Spojeni()->exec(
                        QStringLiteral("UPDATE Nastaveni SET ValueN = '1' WHERE NameN = 'VsechnyRecPoSpusteni';"
                                       "UPDATE Nastaveni SET ValueN = '0' WHERE NameN = 'AutomatKontrolaAktualizace'"));
    UzavreniDatabaze();
    SetProgramFolder(QString());
    if (!ok)
        return QString();
    QFile m(marker);
    return m.open(QIODevice::WriteOnly) ? CollectionFolder(recipes) : QString();
}

// The number of recipes each search finds by the plain SQL of its criteria (no index), and the
// number of all recipes under key "*"; worked out once and kept beside the collection.
inline std::map<std::string, long> PlainCounts(const QString& folder, const std::vector<Search>& searches)
{
    std::map<std::string, long> counts;
    const QString file = folder + QStringLiteral("/plain-counts.tsv");
    {
        std::ifstream in(QFile::encodeName(file).constData());
        std::string key;
        long n = 0;
        while (std::getline(in, key, '\x1f') && in >> n) {
            counts[key] = n;
            in.ignore(1);
        }
    }
    bool missing = !counts.count("*");
    for (const Search& s : searches)
        missing = missing || !counts.count(s.line());
    if (!missing)
        return counts;
    SetProgramFolder(folder);
    OtevreniDatabaze();
    if (!ChybaDatabaze() && Spojeni()) {
        LoadCzechAndSettings(folder);
        counts["*"] = ProvedeniSQL(QStringLiteral("SELECT count(*) FROM Recepty")).toLongLong();
        for (const Search& s : searches) {
            const QString condition = SestaveniPodminky(s.criteria());
            counts[s.line()] = ProvedeniSQL(QStringLiteral("SELECT count(*) FROM Recepty")
                                            + (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition))
                                   .toLongLong();
        }
    }
    UzavreniDatabaze();
    SetProgramFolder(QString());
    std::ofstream out(QFile::encodeName(file).constData());
    for (const auto& [key, n] : counts)
        out << key << '\x1f' << n << '\n';
    return counts;
}

// The program started on a folder, with pipes to its standard input and output.
class Program {
public:
    Program() = default;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program() { stop(); }

    // Starts the program and waits until its grid shows `expectedRows` recipes painted; the
    // milliseconds from the start, or -1.
    double start(const QString& folder, long expectedRows, int timeoutS = 120)
    {
        int in[2], out[2];
        if (::pipe(in) != 0)
            return -1;
        if (::pipe(out) != 0) {
            ::close(in[0]);
            ::close(in[1]);
            return -1;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        if (qEnvironmentVariableIsEmpty("MORVELINA_BENCH_VERBOSE"))
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const QByteArray program = QFile::encodeName(folder + QStringLiteral("/morvelina"));
        const std::string driver = "MORVELINA_BENCH_DRIVER=" + std::to_string(expectedRows);
        std::vector<char*> env;
        bool platform = false;
        for (char** e = environ; *e; ++e) {
            if (std::strncmp(*e, "MORVELINA_BENCH_DRIVER=", 23) == 0)
                continue;
            platform = platform || std::strncmp(*e, "QT_QPA_PLATFORM=", 16) == 0;
            env.push_back(*e);
        }
        static char offscreen[] = "QT_QPA_PLATFORM=offscreen";
        if (!platform)
            env.push_back(offscreen);
        env.push_back(const_cast<char*>(driver.c_str()));
        env.push_back(nullptr);
        char* argv[] = {const_cast<char*>(program.constData()), nullptr};
        const auto begin = std::chrono::steady_clock::now();
        const int rc = posix_spawn(&m_pid, program.constData(), &actions, nullptr, argv, env.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        m_in = in[1];
        m_out = out[0];
        if (rc != 0) {
            m_pid = 0;
            return -1;
        }
        long rows = -1;
        if (!waitFor("painted", &rows, timeoutS) || rows != expectedRows)
            return -1;
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    }

    // Sends one command and waits until the grid is painted again; the milliseconds it took, or
    // -1. `rows`: the recipes the grid then lists.
    double send(const std::string& line, long* rows, int timeoutS = 120)
    {
        const auto begin = std::chrono::steady_clock::now();
        if (::write(m_in, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return -1;
        if (!waitFor("shown", rows, timeoutS))
            return -1;
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    }

    // Sends one command and waits for the driver's marks in their order ("bench: <mark> rows=N");
    // for each the milliseconds from the sending and its number. False when one did not come.
    bool sendMarked(const std::string& line, const std::vector<std::string>& marks, std::vector<double>* ms,
                    std::vector<long>* rows, int timeoutS = 600)
    {
        ms->clear();
        rows->clear();
        const auto begin = std::chrono::steady_clock::now();
        if (::write(m_in, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return false;
        for (const std::string& mark : marks) {
            long n = -1;
            if (!waitFor(mark.c_str(), &n, timeoutS))
                return false;
            ms->push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
            rows->push_back(n);
        }
        return true;
    }

    // Waits until the program has used no more than 10 ms of processor time in each of three
    // quarter seconds (its start-up upkeep done), at most `timeoutS`; false when it stayed busy.
    bool waitIdle(int timeoutS = 120)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutS);
        int quiet = 0;
        double before = cpuMs();
        while (quiet < 3 && std::chrono::steady_clock::now() < deadline) {
            ::usleep(250000);
            const double now = cpuMs();
            quiet = now - before <= 10 ? quiet + 1 : 0;
            before = now;
        }
        return quiet >= 3;
    }

    // A field of the program's /proc/<pid>/status in MiB ("VmRSS", "VmHWM").
    double statusMiB(const char* field) const
    {
        std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
        std::string line;
        const std::string key = std::string(field) + ":";
        while (std::getline(status, line))
            if (line.rfind(key, 0) == 0)
                return std::stol(line.substr(key.size())) / 1024.0;
        return -1;
    }

    // The processor time the program has used so far, all its threads, in milliseconds: a figure
    // that a busy machine changes less than the time waited.
    double cpuMs() const
    {
        std::ifstream stat("/proc/" + std::to_string(m_pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const size_t end = text.rfind(')'); // the program's name may hold blanks
        if (end == std::string::npos)
            return -1;
        std::istringstream fields(text.substr(end + 2));
        std::string field;
        double ticks = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i)
            if (i == 14 || i == 15) // utime, stime
                ticks += std::stod(field);
        return ticks * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }

    void stop()
    {
        if (m_pid > 0) {
            const char quit[] = "quit\n";
            if (::write(m_in, quit, sizeof quit - 1) < 0) { }
            ::close(m_in);
            int status = 0;
            for (int i = 0; i < 100 && ::waitpid(m_pid, &status, WNOHANG) == 0; ++i)
                ::usleep(50000);
            if (::waitpid(m_pid, &status, WNOHANG) == 0) {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, &status, 0);
            }
            ::close(m_out);
        }
        m_pid = 0;
    }

private:
    // Reads lines until "bench: <what> rows=N".
    bool waitFor(const char* what, long* rows, int timeoutS)
    {
        const std::string prefix = std::string("bench: ") + what + " rows=";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutS);
        while (std::chrono::steady_clock::now() < deadline) {
            size_t end;
            while ((end = m_buffer.find('\n')) != std::string::npos) {
                const std::string line = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 1);
                if (line.rfind(prefix, 0) == 0) {
                    *rows = std::stol(line.substr(prefix.size()));
                    return true;
                }
            }
            pollfd p{m_out, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            char chunk[4096];
            const ssize_t n = ::read(m_out, chunk, sizeof chunk);
            if (n <= 0)
                return false;
            m_buffer.append(chunk, static_cast<size_t>(n));
        }
        return false;
    }

    pid_t m_pid = 0;
    int m_in = -1;
    int m_out = -1;
    std::string m_buffer;
};

}

namespace bench {

// A copy of the kept collection of `recipes` recipes in a temporary program folder, opened as the
// program's connection: for benchmarks that change the collection.
class CollectionCopy {
public:
    explicit CollectionCopy(int recipes)
    {
        const QString from = CollectionFolder(recipes);
        if (from.isEmpty() || !m_dir.isValid()
            || !QFile::copy(from + QStringLiteral("/data.dnk"), m_dir.filePath(QStringLiteral("data.dnk"))))
            return;
        QFile::setPermissions(m_dir.filePath(QStringLiteral("data.dnk")), QFile::ReadOwner | QFile::WriteOwner);
        QDir().mkpath(m_dir.filePath(QStringLiteral("Pictures")));
        SetProgramFolder(m_dir.path());
        OtevreniDatabaze();
        m_ok = !ChybaDatabaze() && Spojeni();
    }
    ~CollectionCopy()
    {
        UzavreniDatabaze();
        SetProgramFolder(QString());
    }
    CollectionCopy(const CollectionCopy&) = delete;
    CollectionCopy& operator=(const CollectionCopy&) = delete;

    bool ok() const { return m_ok; }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
};

// The kept collection of RecipeCount() recipes with the plain counts of `searches`, started
// once untimed (a first start's one-time work); without counts when it could not be made or
// started.
struct SettledCollection {
    QString folder;
    std::map<std::string, long> counts;
    bool ok() const { return !folder.isEmpty() && counts.count("*"); }
    long all() const { return counts.at("*"); }

    explicit SettledCollection(const std::vector<Search>& searches) : folder(CollectionFolder(RecipeCount()))
    {
        if (folder.isEmpty())
            return;
        counts = PlainCounts(folder, searches);
        Program settle;
        if (!ok() || settle.start(folder, all(), 600) < 0)
            counts.clear();
    }
};

}
