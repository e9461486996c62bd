/*
 * Builds a plain-text report about the computer and writes it to a file in the program folder.
 * ZapisSysinfo() calls InformaceOSystemu(), which lets SystemPart() and LocalePart() append their
 * sections and then adds the process names gathered from /proc. One Reader passes through both
 * parts and keeps the first failing status, and a null text, not merely an empty one, tells the
 * caller that the report failed. A failure of either library object discards the whole report,
 * while an unreadable process list only leaves its section empty.
 */
#include "online/SystemInfoText.h"

#include "core/ProgramFolder.h"
#include "core/Region.h"
#include "core/SafeFile.h"
#include "core/TextEncoding.h"
#include "component/Creation.h"
#include "component/RegistryFile.h"
#include "sysinfo/VelbrinInterfaces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The length comes from the view, so the conversion does not look for a terminating zero and keeps
// whatever the string holds up to its end.
QString Text(const com::BString& s)
{
    const std::u16string_view v = s.view();
    return QString::fromUtf16(v.data(), static_cast<qsizetype>(v.size()));
}

// A value without a case, among them OS_WINDOWS_UNKNOWN with which SystemPart() starts, becomes
// "(Unknown)", so a system missing from this list does not fail the report.
QString OperatingSystemName(velbrin::OS_VERSION version)
{
    switch (version) {
    case velbrin::OS_WINDOWS_3X:
        return QStringLiteral("Windows 3.x with Win32s");
    case velbrin::OS_WINDOWS_95:
        return QStringLiteral("Windows 95");
    case velbrin::OS_WINDOWS_98:
        return QStringLiteral("Windows 98");
    case velbrin::OS_WINDOWS_NT3X:
        return QStringLiteral("Windows NT 3.x");
    case velbrin::OS_WINDOWS_NT40:
        return QStringLiteral("Windows 4.0");
    case velbrin::OS_WINDOWS_2000:
        return QStringLiteral("Windows 2000");
    default:
        return QStringLiteral("(Unknown)");
    }
}

// The number of colours with its digits grouped in threes, no decimals.
QString GroupedWhole(double value)
{
    // Format 'f' with precision 0 rounds to a whole number and never switches to an exponent, so
    // the string holds nothing but digits and perhaps a minus sign.
    QString digits = QString::number(value, 'f', 0);
    const QString separator = Region::czech().groupSeparator();
    // Separators go in from the right, so the positions still to come do not shift. 16777216 has 8
    // digits: the first goes in at 5, the next at 2, and -1 ends the loop, giving 16, 777 and 216.
    // Stopping at `start` keeps a separator from the front of 123456 and from behind the sign of
    // -123.
    const int start = digits.startsWith(QLatin1Char('-')) ? 1 : 0;
    for (qsizetype at = digits.size() - 3; at > start; at -= 3)
        digits.insert(at, separator);
    return digits;
}

// Collects the member reads; the first failure ends the text.
class Reader {
public:
    bool failed() const { return com::Failed(m_status); }
    com::Status status() const { return m_status; }
    // Only the first failure is stored; from then on the result is false even for a good status.
    // The argument is already evaluated when this runs, so it is the && between the calls that
    // keeps further members from being called after a failure.
    bool ok(com::Status s)
    {
        if (!failed() && com::Failed(s))
            m_status = s;
        return !failed();
    }

private:
    com::Status m_status = com::kOk;
};

// Appends the computer's section, or returns false with `text` untouched: every value is read
// before the first line is added. The status of the failure stays in `r`, and the object is
// released on return.
bool SystemPart(const std::string& registry, Reader& r, QString& text)
{
    using namespace velbrin;
    com::Ptr<ISystemInfo> info;
    if (!r.ok(com::CreateInstance(registry, kClsidSystemInfo, kIidSystemInfo, info)))
        return false;

    OS_VERSION os = OS_WINDOWS_UNKNOWN;
    com::BString computer, user, resolution;
    double total = 0, available = 0, percent = 0, totalPhysical = 0, availablePhysical = 0, colours = 0;
    std::int32_t resolutionError = 0, coloursError = 0;
    // The order matters here. SystemErrorCode is read twice, directly after ScreenResolution and
    // directly after MaxScreenColors, and each value decides below whether that reading is
    // printed. Moving either call away would pair a code with the wrong reading.
    const bool read = r.ok(info->OSVersion(&os)) && r.ok(info->ComputerName(computer.put()))
                      && r.ok(info->CurrentUser(user.put())) && r.ok(info->TotalMemory(&total))
                      && r.ok(info->AvailableMemory(&available)) && r.ok(info->PercentMemoryFree(&percent))
                      && r.ok(info->TotalPhysicalMemory(&totalPhysical))
                      && r.ok(info->AvailablePhysicalMemory(&availablePhysical))
                      && r.ok(info->ScreenResolution(resolution.put())) && r.ok(info->SystemErrorCode(&resolutionError))
                      && r.ok(info->MaxScreenColors(&colours)) && r.ok(info->SystemErrorCode(&coloursError));
    if (!read)
        return false;

    text += QStringLiteral("Operating System: ") + OperatingSystemName(os) + kCrLf + kCrLf;
    text += QStringLiteral("Computer Name: ") + Text(computer) + kCrLf;
    text += QStringLiteral("Current User: ") + Text(user) + kCrLf + kCrLf;
    text += QStringLiteral("Total Memory Resources: ") + Region::formatNumber(total) + QStringLiteral(" MB") + kCrLf;
    text += QStringLiteral("Available Memory Resources: ") + Region::formatNumber(available) + QStringLiteral(" MB") + kCrLf;
    text += QStringLiteral("Percent Free: ") + Region::formatNumber(percent) + QStringLiteral("%") + kCrLf + kCrLf;
    text += QStringLiteral("Total Physical Memory: ") + Region::formatNumber(totalPhysical) + QStringLiteral(" MB") + kCrLf;
    text += QStringLiteral("Available Physical Memory: ") + Region::formatNumber(availablePhysical) + QStringLiteral(" MB")
            + kCrLf + kCrLf + kCrLf;
    // A non-zero code drops just this one line; unlike a failed status it does not end the report.
    if (resolutionError == 0)
        text += QStringLiteral("Screen Resolution: ") + Text(resolution) + kCrLf;
    // This line has no line end of its own: the two below end it and leave one empty line.
    if (coloursError == 0)
        text += QStringLiteral("Maximum Screen Colors: ") + GroupedWhole(colours);
    text += kCrLf + kCrLf;
    return true;
}

// Works by the same contract as SystemPart(): read everything first, then append. It runs only
// after that part has succeeded, so `r` holds no failure on entry.
bool LocalePart(const std::string& registry, Reader& r, QString& text)
{
    using namespace velbrin;
    com::Ptr<ILocaleSettings> locale;
    if (!r.ok(com::CreateInstance(registry, kClsidLocaleSettings, kIidLocaleSettings, locale)))
        return false;

    com::BString country, currency, date, time, language, nativeCountry, systemLanguage;
    std::int32_t languageId = 0;
    const bool read = r.ok(locale->Country(country.put())) && r.ok(locale->CurrencySpecifier(currency.put()))
                      && r.ok(locale->DateFormat(date.put())) && r.ok(locale->TimeFormat(time.put()))
                      && r.ok(locale->LanguageName(language.put())) && r.ok(locale->NativeCountryName(nativeCountry.put()))
                      && r.ok(locale->SysLanguageID(&languageId)) && r.ok(locale->SysLanguageName(systemLanguage.put()));
    if (!read)
        return false;

    text += QStringLiteral("Regional Locale") + kCrLf;
    text += QStringLiteral("---------------") + kCrLf + kCrLf;
    text += QStringLiteral("Country: ") + Text(country) + kCrLf;
    text += QStringLiteral("Currency: ") + Text(currency) + kCrLf;
    text += QStringLiteral("Date Time Format: ") + Text(date) + Text(time) + kCrLf;
    text += QStringLiteral("Language: ") + Text(language) + kCrLf;
    text += QStringLiteral("Native Country: ") + Text(nativeCountry) + kCrLf;
    text += QStringLiteral("System Language: ") + QString::number(languageId) + QStringLiteral(" - ") + Text(systemLanguage)
            + kCrLf + kCrLf;
    return true;
}

// The executable's file name of a process that runs a program: from its executable link
// where we may read it, else the kernel's short name of the process. "" for kernel threads,
// which run no program: no executable and an empty command line.
QString ProcessName(const QString& folder)
{
    const QByteArray exe = QFile::encodeName(folder + QStringLiteral("/exe"));
    char target[4096];
    // readlink() writes no terminating zero, so the name is built from the returned length. The
    // result is -1 when the link may not be read or does not exist, and the code then goes on to
    // the command line.
    const ssize_t n = ::readlink(exe.constData(), target, sizeof target - 1);
    if (n > 0) {
        QString path = QFile::decodeName(QByteArray(target, n));
        // Linux adds this mark to the link when the executable was removed or replaced while
        // running, as in an upgrade. The mark is 10 characters long, so "/usr/bin/abc (deleted)"
        // still gives "abc".
        if (path.endsWith(QLatin1String(" (deleted)")))
            path.chop(10);
        const QString name = QFileInfo(path).fileName();
        if (!name.isEmpty())
            return name;
    }
    // Another user's process hides its executable but shows its command line.
    QFile cmdline(folder + QStringLiteral("/cmdline"));
    // Reading one byte is the test, because files under /proc report a size of 0 even when they
    // have content. A process that has ended but was not yet collected by its parent also has an
    // empty command line and is left out.
    if (!cmdline.open(QIODevice::ReadOnly) || cmdline.read(1).isEmpty())
        return {};
    QFile comm(folder + QStringLiteral("/comm"));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    // The kernel ends the name with a line feed, which trimmed() removes, and cuts it to 15 bytes,
    // so a long program name appears shortened on this path.
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

}

// `failure` is written on success as well, with com::kOk, so the caller need not set it
// beforehand.
QString InformaceOSystemu(com::Status* failure)
{
    const std::string registry = LibraryPath(QString::fromLatin1(com::kRegistryFileName.data(),
                                                                 static_cast<qsizetype>(com::kRegistryFileName.size())))
                                     .toStdString();
    Reader reader;
    QString text;
    // The && skips the second part when the first fails. Each part's object lives only inside its
    // function, which is what allows the library to be released on the next step.
    const bool ok = SystemPart(registry, reader, text) && LocalePart(registry, reader, text);
    // Both objects are released by now; the library may go until the next report.
    com::FreeUnusedLibraries();
    if (failure)
        *failure = reader.status();
    if (!ok)
        return QString();
    text += QStringLiteral("==============================") + kCrLf;
    text += QStringLiteral("BĚŽÍCÍ PROCESY") + kCrLf;
    text += BeziciProcesy();
    return text;
}

QString BeziciProcesy()
{
    return BeziciProcesy(QStringLiteral("/proc"));
}

// The result is joined from names sorted by process number; several processes of one program
// appear several times.
QString BeziciProcesy(const QString& procFolder)
{
    struct DirCloser {
        void operator()(DIR* d) const { ::closedir(d); }
    };
    // The deleter closes the folder on every way out; unique_ptr does not call it when opendir()
    // has returned null.
    const std::unique_ptr<DIR, DirCloser> proc(::opendir(QFile::encodeName(procFolder).constData()));
    if (!proc)
        return {};
    std::vector<std::pair<long, QString>> pids;
    while (const dirent* e = ::readdir(proc.get())) {
        char* end = nullptr;
        // An entry counts only if the whole name is a positive number: "1234" passes, "self" stops
        // at its first character, "12ab" stops at the "a", and "0" fails the last condition. The
        // name is copied because the next readdir() may overwrite the entry.
        const long pid = std::strtol(e->d_name, &end, 10);
        if (end != e->d_name && *end == '\0' && pid > 0)
            pids.emplace_back(pid, QString::fromLatin1(e->d_name));
    }
    // readdir() promises no order. The pairs compare by number first, so 9 comes before 10, which
    // sorting the names as text would reverse.
    std::sort(pids.begin(), pids.end());
    QStringList names;
    for (const auto& [pid, text] : pids) {
        // A process may end between the listing and this call. Its files then cannot be opened,
        // the name comes back empty and the process is skipped.
        const QString name = ProcessName(procFolder + QLatin1Char('/') + text);
        if (!name.isEmpty())
            names << name;
    }
    return names.join(kCrLf);
}

bool ZapisSysinfo(QString* chyba)
{
    const QString path = ProgramPath(QString::fromLatin1(kSouborSysinfo));
    com::Status failure = com::kOk;
    const QString text = InformaceOSystemu(&failure);
    // The test must be isNull(): it is the failure signal of InformaceOSystemu(), whose successful
    // text is never null.
    if (text.isNull()) {
        QFile::remove(path);
        // The status is shown as hexadecimal padded to eight digits, so a value of 5 reads
        // 0x00000005.
        if (chyba)
            *chyba = QStringLiteral("Velbrin: %1 (0x%2)")
                         .arg(QString::fromUtf8(com::StatusText(failure)))
                         .arg(static_cast<quint32>(failure), 8, 16, QLatin1Char('0'));
        return false;
    }
    QString error;
    // The final line end is added here because the process list ends without one.
    if (!SafeFile::write(path, TextEncoding::encodeCp1250(text + kCrLf), &error)) {
        QFile::remove(path);
        if (chyba)
            *chyba = error;
        return false;
    }
    return true;
}
