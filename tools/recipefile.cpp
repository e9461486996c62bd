// Prints the recipes of a recipe file as JSON: a list in file order, one object per record
// with title, ingredients, instructions_list, yields, total_time, author, image, category and
// errors (line and reason; empty for a recipe read). Exit status 0, 1 when the file cannot be
// read, 2 for a file of another format or a wrong command line.
#include "exchange/MealMasterReader.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cstdio>
#include <cstring>

namespace {
int usage()
{
    std::fprintf(stderr, "usage: recipefile FILE [--charset UTF-8|CP437|CP850|WINDOWS-1252|ISO-8859-1]\n");
    return 2;
}

QJsonArray lines(const QString& text)
{
    QJsonArray out;
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        out.append(line);
    return out;
}

// Missing values are null, as the web recipe tool prints them.
QJsonValue textOrNull(const QString& s)
{
    return s.isEmpty() ? QJsonValue() : QJsonValue(s);
}

QJsonObject record(const QString& title, const QString& category)
{
    QJsonObject o;
    o[QStringLiteral("title")] = textOrNull(title);
    o[QStringLiteral("ingredients")] = QJsonArray();
    o[QStringLiteral("instructions_list")] = QJsonArray();
    o[QStringLiteral("yields")] = QJsonValue();
    o[QStringLiteral("total_time")] = QJsonValue();
    o[QStringLiteral("author")] = QJsonValue();
    o[QStringLiteral("image")] = QJsonValue();
    o[QStringLiteral("category")] = textOrNull(category);
    o[QStringLiteral("errors")] = QJsonArray();
    return o;
}
}

int main(int argc, char** argv)
{
    QString path, charset = QStringLiteral("CP437");
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--charset") == 0 && i + 1 < argc)
            charset = QString::fromLocal8Bit(argv[++i]);
        else if (std::strncmp(argv[i], "--charset=", 10) == 0)
            charset = QString::fromLocal8Bit(argv[i] + 10);
        else if (path.isEmpty() && argv[i][0] != '-')
            path = QString::fromLocal8Bit(argv[i]);
        else
            return usage();
    }
    if (path.isEmpty())
        return usage();
    if (ZnakovaSadaMM(charset).isEmpty()) {
        std::fprintf(stderr, "recipefile: unknown character set %s\n", qPrintable(charset));
        return 2;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "recipefile: cannot read %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return 1;
    }
    const QString text = DekodovaniMM(file.readAll(), charset);
    if (!JeMealMaster(text)) {
        std::fprintf(stderr, "recipefile: %s is not a recipe file this tool reads (MealMaster)\n", qPrintable(path));
        return 2;
    }
    QJsonArray out;
    CteniMealMaster(
        text,
        [&](ReceptMM&& r) {
            QJsonObject o = record(r.nazev, r.kategorie);
            o[QStringLiteral("ingredients")] = lines(r.suroviny);
            o[QStringLiteral("instructions_list")] = lines(r.postup);
            o[QStringLiteral("yields")] = textOrNull(r.pocetOsob.isEmpty() ? r.vytezek
                                                                           : r.pocetOsob + QStringLiteral(" servings"));
            out.append(o);
        },
        [&](OdmitnutyMM&& o) {
            QJsonObject rec = record(o.nazev, QString());
            QJsonObject error;
            error[QStringLiteral("line")] = o.radek;
            error[QStringLiteral("reason")] = QLatin1String(KodDuvoduMM(o.duvod));
            rec[QStringLiteral("errors")] = QJsonArray{error};
            out.append(rec);
        });
    const QByteArray json = QJsonDocument(out).toJson(QJsonDocument::Indented);
    std::fwrite(json.constData(), 1, static_cast<size_t>(json.size()), stdout);
    return 0;
}
