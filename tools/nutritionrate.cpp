// How many ingredient lines the nutrition tables match: nutritionrate DATABASE [CZECH.tsv] FILE...
// DATABASE gives the foods and units (and its own Czech names); CZECH.tsv, when given, adds a Czech
// names table in the format of data/rows/PotravinyCesky.tsv. Each FILE is a JSON recipe (its
// "ingredients" list) or a text with one ingredient line per line. Prints the share of lines
// counted, the lines whose food or weight is unknown, and the commonest unmatched wordings.
//
// nutritionrate DATABASE [CZECH.tsv] --check DIR: the recipes of the hand-made check (DIR/*.tsv,
// see tools/nutrition_check.py) are worked out as the program does; prints per recipe its name,
// kcal per serving and the lines not counted (with --lines also each line's food and grams beside
// those chosen by hand), then the share of lines as above.
#include "core/AppConfig.h"
#include "core/Nutrition.h"
#include "core/ProgramFolder.h"
#include "core/SqlConnection.h"
#include "core/TextEncoding.h"

#include <QCoreApplication>
#include <QDir>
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

// A recipe of the hand-made check: its servings and its lines as written (the first column of the
// rows after the header row "line").
struct CheckRecipe {
    QString name;
    int servings = 0;
    QStringList lines;
    QStringList byHand; // food and grams chosen by hand, beside each line
};

QList<CheckRecipe> checkRecipes(const QString& folder)
{
    QList<CheckRecipe> out;
    const QDir dir(folder);
    for (const QString& file : dir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name)) {
        CheckRecipe r;
        r.name = QFileInfo(file).completeBaseName();
        bool inLines = false;
        for (const QString& row : TextEncoding::splitLines(QString::fromUtf8(readAll(dir.filePath(file))))) {
            const QStringList c = row.split(QLatin1Char('\t'));
            if (inLines) {
                r.lines << c[0];
                r.byHand << c.mid(1, 2).join(QLatin1Char(' '));
            } else if (c[0] == QLatin1String("servings") && c.size() > 1)
                r.servings = c[1].toInt();
            else if (c[0] == QLatin1String("line"))
                inLines = true;
        }
        out << r;
    }
    return out;
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: nutritionrate DATABASE [CZECH.tsv] FILE... | --check DIR [--lines]\n");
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

    QList<QStringList> files;
    const bool eachLine = args.size() == 3 && args.last() == QLatin1String("--lines");
    if ((args.size() == 2 || eachLine) && args.first() == QLatin1String("--check")) {
        for (const CheckRecipe& r : checkRecipes(args[1])) {
            const Vyziva::Vysledek v = Vyziva::Spocitat(table, r.lines.join(QLatin1Char('\n')), r.servings);
            std::printf("%s\t%.1f\t%d\n", qPrintable(r.name), v.naPorci(Vyziva::Energie), v.nezapocteno);
            for (qsizetype i = 0; eachLine && i < v.radky.size() && i < r.byHand.size(); ++i)
                std::printf("    %-44s %05d %7.1f   by hand %s\n", qPrintable(v.radky[i].text), v.radky[i].ndb,
                            v.radky[i].gramy, qPrintable(r.byHand[i]));
            files << r.lines;
        }
    } else {
        for (const QString& file : args)
            files << ingredientLines(file);
    }

    int lines = 0, counted = 0, noWeight = 0;
    QMap<QString, int> unmatched, weightless;
    for (const QStringList& file : files)
        for (const QString& line : file) {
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
