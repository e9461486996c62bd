// The system-information text as the program writes it into sysinfo.txt, with Velbrin
// registered in the (temporary) program folder.
#include "SysinfoTestSupport.h"

#include "core/Region.h"
#include "core/TextEncoding.h"
#include "component/Creation.h"
#include "component/RegistryFile.h"
#include "online/SystemInfoText.h"
#include "support/ProgramFolderFixture.h"
#include "sysinfo/VelbrinInterfaces.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <dlfcn.h>

namespace {

// Rounds to two decimals by scaling to hundredths and back: 1000 KiB is 0.9765625 MB, becomes
// 97.65625, rounds to 98 and returns 0.98.
double MegaBytes(std::uint64_t kib)
{
    return std::round(static_cast<double>(kib) / 1024.0 * 100.0) / 100.0;
}

// WriteAndRead has to run before CheckComputerLines, because it fills the two memory samples that
// the moving figures are held against. A test passes the bytes through Lines, then checks the
// computer lines, the screen lines, the LocaleLines block and the process names, each by its fixed
// position.
class SystemInfoTextTest : public ProgramFolderFixture {
protected:
    // The available memory as the machine reports it, in MB.
    struct Available {
        double physical = 0;
        double total = 0; // physical and swap
    };
    static Available Sample()
    {
        Available a;
        a.physical = MegaBytes(MemInfoKiB(QStringLiteral("MemAvailable")));
        a.total = a.physical + MegaBytes(MemInfoKiB(QStringLiteral("SwapFree")));
        return a;
    }
    // A figure that moved while the text was written lies between the readings around it.
    static void ExpectBetween(double value, double a, double b, const char* what)
    {
        // The slack, in MB, allows for a dip or peak between the two samples. With readings of
        // 8000 and 7950, anything from 7886 to 8064 passes; min and max are taken because memory
        // may rise or fall meanwhile.
        constexpr double kSlack = 64.0;
        EXPECT_GE(value, std::min(a, b) - kSlack) << what;
        EXPECT_LE(value, std::max(a, b) + kSlack) << what;
    }

    QByteArray WriteAndRead()
    {
        QString error;
        // The two samples must enclose the write as closely as possible, since memory use changes
        // all the time. Each call overwrites both.
        m_before = Sample();
        // EXPECT rather than ASSERT: the ASSERT macros return without a value, which a function
        // returning QByteArray cannot do.
        EXPECT_TRUE(ZapisSysinfo(&error)) << error.toStdString();
        m_after = Sample();
        QFile file(path(QString::fromLatin1(kSouborSysinfo)));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // The lines of the file; the last entry is what follows the final CR LF.
    static QStringList Lines(const QByteArray& bytes)
    {
        // A lone LF would raise the first count above the number of pairs, and the next check
        // catches a lone CR in the same way. Both look at the raw bytes, before decoding.
        EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n")) << "every line ends in CR LF";
        EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n"));
        return TextEncoding::decode(bytes).split(QStringLiteral("\r\n"));
    }

    // A memory line whose figure moves while the machine runs: its number, read back.
    static double Figure(const QString& line, const QString& label, const QString& unit)
    {
        EXPECT_TRUE(line.startsWith(label) && line.endsWith(unit)) << line.toStdString();
        // Cuts out what stands between label and unit. "Percent Free: 45%" has 17 characters, the
        // label 14 and the unit 1, so two characters from position 14 remain: "45".
        const QString number = line.mid(label.size(), line.size() - label.size() - unit.size());
        bool ok = false;
        const double value = Region::toNumber(number, 0, &ok);
        EXPECT_TRUE(ok) << number.toStdString();
        return value;
    }

    // The lines that follow the memory lines, from the locale settings on.
    QStringList LocaleLines(const QString& locale)
    {
        // The language number and name are asked of the component itself, so the expected line
        // holds on any machine. The remaining values come from the locale keywords.
        com::Ptr<velbrin::ILocaleSettings> settings;
        EXPECT_EQ(com::CreateInstance(StagedRegistry(), velbrin::kClsidLocaleSettings, velbrin::kIidLocaleSettings,
                                      settings),
                  com::kOk);
        std::int32_t id = -1;
        com::BString systemLanguage;
        EXPECT_EQ(settings->SysLanguageID(&id), com::kOk);
        EXPECT_EQ(settings->SysLanguageName(systemLanguage.put()), com::kOk);
        // The reference has to go before the unused libraries are freed. Held any longer, it would
        // keep the library loaded and break the unload check at the end of the Czech test.
        settings.reset();
        com::FreeUnusedLibraries();
        // The date and time patterns follow each other with no space between them. A locale name
        // starting with "cs" selects the Czech pair, any other name the English one.
        const QString format = locale.startsWith(QLatin1String("cs")) ? QStringLiteral("d.M.yyyyHH:mm:ss")
                                                                      : QStringLiteral("MM/dd/yyyyhh:mm:ss tt");
        // These twelve entries end with the heading of the process list. As callers compare them
        // from index 16, the first process name is at index 28.
        return {
            QStringLiteral("Regional Locale"),
            QStringLiteral("---------------"),
            QString(),
            QStringLiteral("Country: ") + LocaleKeyword(locale, QStringLiteral("territory")),
            QStringLiteral("Currency: ") + LocaleKeyword(locale, QStringLiteral("currency_symbol")),
            QStringLiteral("Date Time Format: ") + format,
            QStringLiteral("Language: ") + LocaleKeyword(locale, QStringLiteral("lang_name")),
            QStringLiteral("Native Country: ") + LocaleKeyword(locale, QStringLiteral("country_name")),
            QStringLiteral("System Language: %1 - %2").arg(id).arg(FromBStr(systemLanguage)),
            QString(),
            QStringLiteral("=============================="),
            QStringLiteral("BĚŽÍCÍ PROCESY"),
        };
    }

    // Lines 1 to 13, with the moving memory figures checked against the machine.
    void CheckComputerLines(const QStringList& lines)
    {
        // A failed ASSERT leaves only this helper, not the test that called it, so callers check
        // the length again before they go further.
        ASSERT_GE(lines.size(), 13);
        // Installed memory and swap size are taken as steady during a test, so their lines are
        // compared exactly, unlike the available figures.
        const double totalPhysical = MegaBytes(MemInfoKiB(QStringLiteral("MemTotal")));
        const double swap = MegaBytes(MemInfoKiB(QStringLiteral("SwapTotal")));
        const QStringList fixed = {
            QStringLiteral("Operating System: (Unknown)"),
            QString(),
            QStringLiteral("Computer Name: ") + RunCommand(QStringLiteral("hostname"), {}).trimmed(),
            QStringLiteral("Current User: ") + RunCommand(QStringLiteral("id"), {QStringLiteral("-un")}).trimmed(),
            QString(),
            QStringLiteral("Total Memory Resources: ") + Region::formatNumber(totalPhysical + swap) + QStringLiteral(" MB"),
        };
        EXPECT_EQ(lines.mid(0, 6), fixed);
        const double available = Figure(lines[6], QStringLiteral("Available Memory Resources: "), QStringLiteral(" MB"));
        ExpectBetween(available, m_before.total, m_after.total, "available memory");
        const double percent = Figure(lines[7], QStringLiteral("Percent Free: "), QStringLiteral("%"));
        EXPECT_EQ(percent, std::round(percent));
        // The percentage is checked against the available figure in the same text, not a new
        // reading. With 8000 of 16000 MB available, 48 to 52 passes, which leaves room for
        // rounding to a whole number.
        EXPECT_NEAR(percent, available / (totalPhysical + swap) * 100.0, 2.0);
        EXPECT_EQ(lines[8], QString());
        EXPECT_EQ(lines[9],
                  QStringLiteral("Total Physical Memory: ") + Region::formatNumber(totalPhysical) + QStringLiteral(" MB"));
        ExpectBetween(Figure(lines[10], QStringLiteral("Available Physical Memory: "), QStringLiteral(" MB")),
                      m_before.physical, m_after.physical, "available physical memory");
        EXPECT_EQ(lines[11], QString());
        EXPECT_EQ(lines[12], QString());
    }

    // After the heading: one executable name per line, then the file's final CR LF.
    static void CheckProcesses(const QStringList& processes)
    {
        // The shortest valid list is one name and the empty entry after the final CR LF.
        ASSERT_GE(processes.size(), 2);
        EXPECT_EQ(processes.last(), QString());
        const QStringList names = processes.mid(0, processes.size() - 1);
        EXPECT_FALSE(names.contains(QString()));
        // The test program is itself running, so its name is certain to be due in the list.
        EXPECT_TRUE(names.contains(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
    }

    // Both samples are zero until WriteAndRead has run.
    Available m_before;
    Available m_after;
};

TEST_F(SystemInfoTextTest, CzechTextWithoutDisplayHasEveryLineInOrder)
{
    // Both settings last to the end of the test, so they cover the write as well as the component
    // call in LocaleLines.
    const ScopedEnvironment noDisplay("DISPLAY", QByteArray());
    const ScopedEnvironment locale("LC_ALL", "cs_CZ.UTF-8");
    // Leaves earlier content in place: if the write appended to it, this sentence would be the
    // first line and the exact comparisons would fail.
    QFile old(path(QString::fromLatin1(kSouborSysinfo)));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older report's attachment that is longer than nothing\r\n");
    old.close();

    const QByteArray bytes = WriteAndRead();
    // Checked on the bytes, because decoding would hide the encoding. The literal is split since
    // "\xCD" directly followed by "C" would be read as one longer hex escape.
    EXPECT_TRUE(bytes.contains("\r\nB\xCC\x8E\xCD"
                               "C\xCD PROCESY\r\n"))
        << "the heading in Windows-1250";
    const QStringList lines = Lines(bytes);
    CheckComputerLines(lines);
    // Thirty is the least possible: 13 computer lines, 3 screen entries, 12 locale entries, one
    // process name and the empty last entry.
    ASSERT_GE(lines.size(), 30);
    // Without a display the colour depth cannot be read, so that line is left out and the
    // two line ends after it leave two empty lines.
    EXPECT_EQ(lines.mid(13, 3), (QStringList{QStringLiteral("Screen Resolution: 0 X 0"), QString(), QString()}));
    const QStringList localeLines = LocaleLines(QStringLiteral("cs_CZ.UTF-8"));
    EXPECT_EQ(lines.mid(16, localeLines.size()), localeLines);
    CheckProcesses(lines.mid(16 + localeLines.size()));

    // Both objects were released and the library unloaded.
    const std::string library = RegisteredLibrary(StagedRegistry());
    // RTLD_NOLOAD returns a handle only for a library that is already loaded and never loads one,
    // so a null result shows that it has left the process.
    EXPECT_EQ(::dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST_F(SystemInfoTextTest, EnglishTextOnAnXServer)
{
    // Declared before the DISPLAY setting, so it is destroyed after it and the server outlives the
    // variable that points to it.
    VirtualDisplay server(QStringLiteral("1024x768x24"));
    ASSERT_TRUE(server.started());
    const ScopedEnvironment display("DISPLAY", server.display());
    const ScopedEnvironment locale("LC_ALL", "en_US.UTF-8");

    const QStringList lines = Lines(WriteAndRead());
    CheckComputerLines(lines);
    ASSERT_GE(lines.size(), 30);
    // The digit groups use the Czech separator even though the locale here is en_US.
    const QString separator = Region::czech().groupSeparator();
    // The colour line takes the place of one of the two empty lines seen without a display. There
    // are three entries either way, so the locale block starts at index 16 in both tests.
    EXPECT_EQ(lines.mid(13, 3), (QStringList{QStringLiteral("Screen Resolution: 1024 X 768"),
                                             QStringLiteral("Maximum Screen Colors: ")
                                                 + QStringList{QStringLiteral("4"), QStringLiteral("294"),
                                                               QStringLiteral("967"), QStringLiteral("296")}
                                                       .join(separator),
                                             QString()}));
    const QStringList localeLines = LocaleLines(QStringLiteral("en_US.UTF-8"));
    EXPECT_EQ(lines.mid(16, localeLines.size()), localeLines);
    CheckProcesses(lines.mid(16 + localeLines.size()));
}

TEST_F(SystemInfoTextTest, UnregisteredLibraryLeavesNoAttachment)
{
    ASSERT_TRUE(QFile::remove(path(QString::fromLatin1(com::kRegistryFileName.data()))));
    // Without this stale file the last check would pass even if the failed write removed nothing.
    QFile old(path(QString::fromLatin1(kSouborSysinfo)));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("stale\r\n");
    old.close();

    // Starts as success, so the expected code can only have come from the call.
    com::Status status = com::kOk;
    EXPECT_TRUE(InformaceOSystemu(&status).isNull());
    EXPECT_EQ(status, com::kClassNotRegistered);

    QString error;
    EXPECT_FALSE(ZapisSysinfo(&error));
    EXPECT_TRUE(error.contains(QLatin1String("Class not registered"))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path(QString::fromLatin1(kSouborSysinfo))));
}

// Whether a process of this machine is a kernel thread, by the kernel's own flag.
bool IsKernelThread(const QString& pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // A process that ended meanwhile counts as no kernel thread; the tolerance in the caller's
    // count absorbs it.
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // The name may itself contain spaces or parentheses, so fields are counted from the last ")",
    // skipping it and the space after it. In "2 (kthreadd) S 0 0 0 0 -1 2129984" the seventh
    // field, index 6, is 2129984, which has the bit 0x00200000 set.
    const QByteArray text = stat.readAll();
    // Fields after the name in parentheses: state, ppid, pgrp, session, tty, tpgid, flags.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    constexpr unsigned kKernelThread = 0x00200000;
    return fields.size() > 6 && (fields[6].toUInt() & kKernelThread);
}

TEST(SystemInfoProcesses, ListHoldsTheProgramsThatRun)
{
    QProcess child;
    // Gives the list one known program. It must still be alive when the list is read, and 30
    // seconds leave ample time before it is killed below.
    child.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(child.waitForStarted());

    const QString list = BeziciProcesy();
    QStringList kernelNames;
    qsizetype programs = 0;
    for (const QString& pid :
         QDir(QStringLiteral("/proc")).entryList(QDir::Dirs).filter(QRegularExpression(QStringLiteral("^[0-9]+$")))) {
        if (!IsKernelThread(pid)) {
            ++programs;
            continue;
        }
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        if (comm.open(QIODevice::ReadOnly))
            kernelNames << QString::fromLocal8Bit(comm.readAll()).trimmed();
    }
    // Ended and reaped before the checks, once both readings are done.
    child.kill();
    child.waitForFinished();

    EXPECT_FALSE(list.endsWith(QLatin1String("\r\n")));
    const QStringList names = list.split(QStringLiteral("\r\n"));
    EXPECT_FALSE(names.contains(QString()));
    EXPECT_TRUE(names.contains(QStringLiteral("sleep")));
    EXPECT_TRUE(names.contains(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
    for (const QString& kernel : kernelNames) {
        EXPECT_FALSE(names.contains(kernel)) << kernel.toStdString();
    }
    // The list and the count are read one after the other, so processes may start or end in
    // between. Zombies are counted here as programs too, hence a tolerance of 20 instead of
    // equality.
    EXPECT_NEAR(static_cast<double>(names.size()), static_cast<double>(programs), 20.0);
}

// A process folder laid out as /proc: programs by their executable, or by their short name
// when the executable is hidden; kernel threads, zombies and vanished processes left out.
TEST(SystemInfoProcesses, OnlyProcessesThatRunAProgram)
{
    QTemporaryDir proc;
    ASSERT_TRUE(proc.isValid());
    const struct {
        const char* pid;
        const char* exe; // link target; nullptr: no readable link
        // Arguments are separated by NUL bytes, so lengths are given explicitly: "sleep", NUL,
        // "30", NUL makes 9. That literal is split because "\0" followed by "30" would be read as
        // the octal escape "\030".
        QByteArray cmdline;
        const char* comm;
    } processes[] = {
        {"1", "/usr/lib/systemd/systemd", QByteArray("/sbin/init\0", 11), "systemd"},
        {"2", nullptr, QByteArray(), "kthreadd"},
        {"15", "/opt/morvelina/morvelina (deleted)", QByteArray("./morvelina\0", 12), "morvelina"},
        {"20", nullptr, QByteArray("sshd: root@pts/0\0", 17), "sshd"},
        {"100", nullptr, QByteArray(), "kworker/0:1-events"},
        {"101", nullptr, QByteArray(), "bash"}, // a zombie: gone but not reaped
        {"300", "/usr/bin/sleep",
         QByteArray("sleep\0"
                    "30\0",
                    9),
         "sleep"},
        {"self", "/usr/bin/bash", QByteArray("bash\0", 5), "bash"},
    };
    for (const auto& p : processes) {
        const QString folder = proc.filePath(QString::fromLatin1(p.pid));
        ASSERT_TRUE(QDir().mkpath(folder));
        if (p.exe) {
            // The link targets need not exist on the machine; a dangling link still yields its
            // target text, including the "(deleted)" ending.
            ASSERT_TRUE(QFile::link(QString::fromUtf8(p.exe), folder + QStringLiteral("/exe")));
        }
        // Both files are closed by their destructors at the end of each pass, so their content is
        // on disk before the list is read.
        QFile cmdline(folder + QStringLiteral("/cmdline"));
        ASSERT_TRUE(cmdline.open(QIODevice::WriteOnly));
        cmdline.write(p.cmdline);
        QFile comm(folder + QStringLiteral("/comm"));
        ASSERT_TRUE(comm.open(QIODevice::WriteOnly));
        comm.write(QByteArray(p.comm) + '\n');
    }
    // Ended while the list was read: its folder is empty.
    ASSERT_TRUE(QDir().mkpath(proc.filePath(QStringLiteral("7"))));

    // Rows 1, 15 and 300 are named by their link. Row 20 has no link but does have a command line,
    // so its short name is used. Rows 2, 100 and 101 have neither and drop out, as do the empty
    // folder 7 and "self", which is not a number.
    EXPECT_EQ(BeziciProcesy(proc.path()), QStringLiteral("systemd\r\nmorvelina\r\nsshd\r\nsleep"));
    // A folder that does not exist gives an empty text, not a failure.
    EXPECT_EQ(BeziciProcesy(proc.filePath(QStringLiteral("missing"))), QString());
}

}
