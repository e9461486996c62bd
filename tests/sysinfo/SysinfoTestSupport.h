#pragma once
// Shared pieces of the Velbrin tests: the staged registry, commands run on this machine for
// the expected values, environment changes undone at the end of a test, an X server.
#include "component/AutomationString.h"

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>
#include <ostream>
#include <string>

#include "support/QtPrinters.h"

// The registry file of the staged program folder, written when the build registers Velbrin.
std::string StagedRegistry();
// The library the staged registry names for SystemInfo.
std::string RegisteredLibrary(const std::string& registry);

// The standard output of `program` run with `arguments` and extra environment variables.
QString RunCommand(const QString& program, const QStringList& arguments, const QMap<QString, QString>& environment = {});
// One keyword of `locale -k` in the locale `name` ("decimal_point" -> ",").
QString LocaleKeyword(const QString& name, const QString& keyword);
// The fields of a ";"-separated locale keyword (month and day names).
QStringList LocaleList(const QString& name, const QString& keyword);

// The value of one line of /proc/meminfo in KiB.
std::uint64_t MemInfoKiB(const QString& name);

QString FromBStr(const com::BString& s);

// Sets an environment variable (or unsets it for a null value) until the object goes.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const QByteArray& value);
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment();

private:
    const char* m_name;
    std::optional<QByteArray> m_old;
};

// A virtual X server with one screen of the given geometry ("1280x1024x24"), stopped by its
// process id when the object goes.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const QString& geometry);
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay();
    bool started() const { return !m_display.isEmpty(); }
    QByteArray display() const { return m_display; }

private:
    QProcess m_server;
    QByteArray m_display;
};
