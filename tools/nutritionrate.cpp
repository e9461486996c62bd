// How many ingredient lines the nutrition tables match: nutritionrate DATABASE [CZECH.tsv] FILE...
// DATABASE gives the foods and units (and its own Czech names); CZECH.tsv, when given, adds a Czech
// names table in the format of data/rows/PotravinyCesky.tsv. Each FILE is a JSON recipe (its
// "ingredients" list) or a text with one ingredient line per line. Prints the share of lines
// counted, the lines whose food or weight is unknown, and the commonest unmatched wordings.
#include "core/AppConfig.h"
#include "core/NutritionTable.h"
#include "core/ProgramFolder.h"
#include "core/SqlConnection.h"
#include "core/TextEncoding.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <algorithm>
#include <cstdio>

namespace {
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void addCzechNames(Vyziva::Tabulka& table, const QString& path)
{
    const QStringList lines = TextEncoding::splitLines(QString::fromUtf8(readAll(path)));
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList c = lines[i].split(QLatin1Char('\t'));
        if (c.size() >= 5 && c[2].toInt() > 0)
            table.pridatCeskyNazev(c[0], c[1], c[2].toInt(),
                                   QString(c[3]).replace(QLatin1Char(0x2c), QLatin1Char(0x2e)).toDouble(), c[4]);
    }
}

QStringList ingredientLines(const QString& path)
{
    const QByteArray bytes = readAll(path);
    if (path.endsWith(QLatin1String(".json"))) {
        QStringList out;
        for (const QJsonValue& v : QJsonDocument::fromJson(bytes).object().value(QStringLiteral("ingredients")).toArray())
            out << v.toString();
        return out;
    }
    return TextEncoding::splitLines(QString::fromUtf8(bytes));
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: nutritionrate DATABASE [CZECH.tsv] FILE...\n");
        return 2;
    }
    const QString database = QFileInfo(args.takeFirst()).absoluteFilePath();
    SetProgramFolder(QFileInfo(database).absolutePath());
    QString error;
    auto db = SqlConnection::open(database, AppConfig::databasePassword(), &error);
    if (!db) {
        std::fprintf(stderr, "nutritionrate: %s\n", qPrintable(error));
        return 1;
    }
    Vyziva::Tabulka table = Vyziva::Tabulka::nacist(*db);
    if (!args.isEmpty() && args.first().endsWith(QLatin1String(".tsv")))
        addCzechNames(table, args.takeFirst());

    int lines = 0, counted = 0, noWeight = 0;
    QMap<QString, int> unmatched, weightless;
    for (const QString& file : args)
        for (const QString& line : ingredientLines(file)) {
            const Vyziva::Radek r = table.rozbor(line);
            if (r.stav == Vyziva::Stav::Zadny)
                continue;
            ++lines;
            if (r.zapocitano())
                ++counted;
            else if (r.stav == Vyziva::Stav::BezHmotnosti) {
                ++noWeight;
                ++weightless[r.zneni];
            } else
                ++unmatched[r.zneniPotraviny];
        }
    std::printf("lines %d, counted %d (%.1f %%), food without weight %d, no food %d\n", lines, counted,
                lines ? 100.0 * counted / lines : 0.0, noWeight, lines - counted - noWeight);
    const auto top = [](const QMap<QString, int>& m, const char* title) {
        QList<QPair<int, QString>> list;
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            list.append({it.value(), it.key()});
        std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::printf("%s:\n", title);
        for (int i = 0; i < std::min<int>(40, list.size()); ++i)
            std::printf("  %4d  %s\n", list[i].first, qPrintable(list[i].second));
    };
    top(unmatched, "no food");
    top(weightless, "no weight");
    return 0;
}
