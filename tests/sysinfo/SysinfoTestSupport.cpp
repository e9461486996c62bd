/*
 * Gives the tests their expected values and a controlled environment. LocaleKeyword and LocaleList
 * build on RunCommand, which changes only the child's environment, so another locale can be read
 * without touching the test process. ScopedEnvironment does change the test process and restores
 * the former value when destroyed, so nested uses unwind in reverse order. VirtualDisplay owns an
 * X server process, and a test hands its display name to the component through a
 * ScopedEnvironment.
 */
#include "SysinfoTestSupport.h"

#include "component/RegistryFile.h"
#include "sysinfo/VelbrinInterfaces.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>

#include <csignal>
#include <cstdlib>

std::string StagedRegistry()
{
    return std::string(MORVELINA_STAGE_DIR) + "/" + std::string(com::kRegistryFileName);
}

std::string RegisteredLibrary(const std::string& registry)
{
    com::RegistryFile file;
    file.load(registry);
    return com::InprocServerPath(file, velbrin::kClsidSystemInfo);
}

QString RunCommand(const QString& program, const QStringList& arguments, const QMap<QString, QString>& environment)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = environment.begin(); it != environment.end(); ++it)
        env.insert(it.key(), it.value());
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    // Waits at most 30 seconds. A program that cannot start gives an empty text, not an error.
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString LocaleKeyword(const QString& name, const QString& keyword)
{
    // Output: keyword="value"
    QString line = RunCommand(QStringLiteral("locale"), {QStringLiteral("-k"), keyword}, {{QStringLiteral("LC_ALL"), name}})
                       .trimmed();
    // Without an equals sign the index is -1 and the whole line is kept.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    line = line.mid(eq + 1);
    if (line.startsWith(QLatin1Char('"')) && line.endsWith(QLatin1Char('"')))
        line = line.mid(1, line.size() - 2);
    return line;
}

QStringList LocaleList(const QString& name, const QString& keyword)
{
    return LocaleKeyword(name, keyword).split(QLatin1Char(';'));
}

std::uint64_t MemInfoKiB(const QString& name)
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // "MemTotal:   16384 kB" becomes the fields MemTotal:, 16384 and kB.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 2 && fields[0] == (name + QLatin1Char(':')).toLatin1())
            return fields[1].toULongLong();
    }
    return 0;
}

QString FromBStr(const com::BString& s)
{
    const std::u16string_view v = s.view();
    return QString::fromUtf16(v.data(), static_cast<qsizetype>(v.size()));
}

ScopedEnvironment::ScopedEnvironment(const char* name, const QByteArray& value) : m_name(name)
{
    // Copied, because setenv may invalidate the pointer. An unset variable stays distinct from an
    // empty one.
    if (const char* old = std::getenv(name))
        m_old = QByteArray(old);
    if (value.isNull())
        ::unsetenv(name);
    else
        ::setenv(name, value.constData(), 1);
}

ScopedEnvironment::~ScopedEnvironment()
{
    if (m_old)
        ::setenv(m_name, m_old->constData(), 1);
    else
        ::unsetenv(m_name);
}

VirtualDisplay::VirtualDisplay(const QString& geometry)
{
    // Xvfb picks a free display number and writes it to the descriptor named by -displayfd.
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                    geometry, QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_server.waitForStarted(10000))
        return;
    QByteArray out;
    QElapsedTimer timer;
    timer.start();
    // The number can arrive in pieces, so only the newline ends it; the loop also gives up after
    // 15 seconds or when the server exits.
    while (!out.contains('\n') && timer.elapsed() < 15000 && m_server.state() == QProcess::Running) {
        m_server.waitForReadyRead(500);
        out += m_server.readAllStandardOutput();
    }
    // Output "99" becomes ":99". Without a newline the name stays empty and started() is false.
    if (out.contains('\n'))
        m_display = ":" + out.trimmed();
}

VirtualDisplay::~VirtualDisplay()
{
    // SIGTERM lets the server clean up after itself; it is killed only if that takes over 10
    // seconds.
    if (m_server.state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(m_server.processId()), SIGTERM);
        if (!m_server.waitForFinished(10000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }
}
