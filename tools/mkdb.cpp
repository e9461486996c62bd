// Builds the shipped database files from the text under data/: the schema and one
// tab-separated file of rows per table (header line = column names, \N = NULL,
// \t \n \r \\ escapes). Usage: morvelina-mkdb --template|--full <data folder> <output file>
// The key is the database password of morvelina.conf in the output's folder (or the default).
#include "core/AppConfig.h"
#include "core/Database.h"
#include "core/ProgramFolder.h"
#include "core/SqlConnection.h"
#include "core/TextEncoding.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {
QString unescape(const QString& field)
{
    QString out;
    out.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        if (field[i] == QLatin1Char('\\') && i + 1 < field.size()) {
            const QChar c = field[++i];
            out += c == QLatin1Char('t')   ? QChar('\t')
                   : c == QLatin1Char('n') ? QChar('\n')
                   : c == QLatin1Char('r') ? QChar('\r')
                                           : c;
        } else {
            out += field[i];
        }
    }
    return out;
}

bool fail(const QString& what)
{
    std::fprintf(stderr, "morvelina-mkdb: %s\n", qPrintable(what));
    return false;
}

bool loadRows(SqlConnection& db, const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read ") + file);
    const QStringList lines = TextEncoding::splitLines(QString::fromUtf8(f.readAll()));
    if (lines.isEmpty())
        return true;
    const QString table = QFileInfo(file).completeBaseName();
    const QStringList columns = lines.first().split(QLatin1Char('\t'));
    const QString head = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QLatin1Char(','))
                         + QStringLiteral(") VALUES (");
    for (int n = 1; n < lines.size(); ++n) {
        if (lines[n].isEmpty() || lines[n].startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = lines[n].split(QLatin1Char('\t'));
        if (fields.size() != columns.size())
            return fail(QStringLiteral("%1 line %2: %3 fields, %4 columns")
                            .arg(file)
                            .arg(n + 1)
                            .arg(fields.size())
                            .arg(columns.size()));
        QStringList values;
        for (const QString& field : fields) {
            if (field == QLatin1String("\\N"))
                values << QStringLiteral("NULL");
            else {
                bool isInt = false;
                field.toLongLong(&isInt);
                // Whole numbers go in bare so that whole-number columns take them.
                values << (isInt ? field : HodnotaSQL(unescape(field)));
            }
        }
        SqlFailure failure;
        if (!db.exec(head + values.join(QLatin1Char(',')) + QStringLiteral(");"), &failure))
            return fail(QStringLiteral("%1 line %2: %3").arg(file).arg(n + 1).arg(failure.message));
    }
    return true;
}

bool build(bool full, const QString& dataDir, const QString& output)
{
    SetProgramFolder(QFileInfo(output).absolutePath());
    const QString temp = output + QStringLiteral(".new");
    QFile::remove(temp);
    QString error;
    auto db = SqlConnection::open(temp, AppConfig::databasePassword(), &error, true);
    if (!db)
        return fail(error);
    QFile schema(dataDir + QStringLiteral("/schema.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read schema.sql"));
    SqlFailure failure;
    if (!db->exec(QStringLiteral("BEGIN;") + QString::fromUtf8(schema.readAll()), &failure))
        return fail(failure.message);
    // The template holds the food tables too: a restored file starts from it, and an older file
    // takes its foods from it (core/NutritionStore).
    const auto files = QDir(dataDir + QStringLiteral("/rows"))
                           .entryInfoList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
    for (const QFileInfo& f : files)
        if ((full || f.completeBaseName().startsWith(QLatin1String("Potraviny"))) && !loadRows(*db, f.absoluteFilePath()))
            return false;
    if (!db->exec(QStringLiteral("COMMIT;"), &failure))
        return fail(failure.message);
    db.reset();
    QFile::remove(output);
    if (!QFile::rename(temp, output))
        return fail(QStringLiteral("cannot rename to ") + output);
    return true;
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 || (args[1] != QLatin1String("--template") && args[1] != QLatin1String("--full"))) {
        std::fprintf(stderr, "usage: morvelina-mkdb --template|--full <data folder> <output file>\n");
        return 2;
    }
    return build(args[1] == QLatin1String("--full"), args[2], args[3]) ? 0 : 1;
}
