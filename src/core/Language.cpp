/*
 * Reads a language file into one process-wide table of bracketed keys and answers text lookups
 * from it. Loading takes the path from the current language name, splits the file into lines and
 * keeps each usable line as a key and its text; lookups then go to memory only. Faults from
 * reading or lookup pass through one replaceable reporter. The name must therefore be set and the
 * load done before the first lookup.
 */
#include "core/Language.h"
#include "core/ProgramFolder.h"
#include "core/SystemError.h"
#include "core/TextEncoding.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {
struct Texts {
    bool loaded = false;
    QHash<QString, QString> byKey; // bracketed key as in the file -> text; the first one counts
};
Texts& texts()
{
    static Texts t;
    return t;
}

void (*&faultReport())(const QString&)
{
    static void (*report)(const QString&) = nullptr;
    return report;
}

void languageError(const QString& description, int code)
{
    const QString text = QStringLiteral("Došlo k chybě v souboru lokalizace: ") + description + QStringLiteral(" (")
                         + QString::number(code) + QStringLiteral(")");
    if (faultReport())
        faultReport()(text);
    else
        qWarning("%s", qUtf8Printable(text));
}

// On false, `why` and `code` are filled and `lines` is left as it was. An empty file is no failure
// here, so both callers test for empty lines themselves.
bool readLines(const QString& path, QStringList* lines, QString* why, int* code)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *code = SystemError::noteErrno();
        *why = f.errorString();
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        *code = SystemError::noteErrno();
        *why = f.errorString();
        return false;
    }
    *lines = TextEncoding::decodeLines(bytes);
    return true;
}
}

QString& LanguageName()
{
    static QString name;
    return name;
}

void SetLanguageFaultReport(void (*report)(const QString& text))
{
    faultReport() = report;
}

QString CestaJazyka(const QString& langue)
{
    return ResourcePath(QStringLiteral("Language/") + QFileInfo(langue).fileName() + QStringLiteral(".lng"));
}

void NacteniLokalizace()
{
    QStringList lines;
    QString why;
    int code = 0;
    // A failed read or an empty file returns before the table is cleared, so texts loaded earlier
    // stay in use.
    if (!readLines(CestaJazyka(LanguageName()), &lines, &why, &code)) {
        languageError(why, code);
        return;
    }
    if (lines.isEmpty()) {
        languageError(QStringLiteral("soubor je prázdný"), 62);
        return;
    }
    Texts& t = texts();
    t.byKey.clear();
    t.loaded = true;
    for (const QString& line : std::as_const(lines)) {
        const int close = line.indexOf(QLatin1Char(']'));
        if (close < 0 || !line.contains(QLatin1Char('[')))
            continue;
        // A line that ends at its bracket stops the load, but the entries read before it stay and
        // count as loaded.
        if (close + 1 >= line.size()) {
            languageError(QStringLiteral("řádek „%1“ nemá za klíčem oddělovač ani text").arg(line), 5);
            return;
        }
        const QString key = line.left(close + 1);
        // The one character after the bracket is skipped as separator, whatever it is:
        // "[T0002]=Ano" gives key "[T0002]" and text "Ano".
        if (!t.byKey.contains(key))
            t.byKey.insert(key, line.mid(close + 2));
    }
}

bool JazykNacten()
{
    return texts().loaded;
}

QString TextLokalizace(const QString& key)
{
    const Texts& t = texts();
    if (!t.loaded) {
        languageError(QStringLiteral("texty nejsou načteny"), 0);
        return QString(QLatin1String(""));
    }
    QString k = key;
    if (!k.startsWith(QLatin1Char('[')))
        k.prepend(QLatin1Char('['));
    if (!k.endsWith(QLatin1Char(']')))
        k.append(QLatin1Char(']'));
    return t.byKey.value(k, QString(QLatin1String("")));
}

QString NazevJazyka(const QString& path)
{
    QStringList lines;
    QString why;
    int code = 0;
    if (!readLines(path, &lines, &why, &code)) {
        languageError(why, code);
        return QString();
    }
    if (lines.isEmpty()) {
        languageError(QStringLiteral("soubor je prázdný"), 62);
        return QString();
    }
    // A file of a single line gives no name.
    return lines.size() > 1 ? lines.first() : QString();
}

void ZapomenutiLokalizace()
{
    texts() = Texts();
}
