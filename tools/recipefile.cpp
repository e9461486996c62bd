// Prints the recipes of a recipe file of any format the program reads (recognised by its
// content) as JSON: a list in file order, one object per record
// with title, ingredients, instructions_list, yields, total_time, author, image, category and
// errors (line or archive member, and reason; empty for a recipe read). Exit status 0, 1 when the file cannot be
// read, 2 for a file of another format or a wrong command line.
#include "formats/MealMasterReader.h"
#include "formats/RecipeFiles.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cstdio>
#include <cstring>

namespace {
int usage()
{
    // Without --charset a text file that is not UTF-8 is read in the set its bytes look like.
    std::fprintf(stderr, "usage: recipefile FILE [--charset %s]\n", qPrintable(ZnakoveSadyMM().join(QLatin1Char('|'))));
    return 2;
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
    QCoreApplication app(argc, argv);
    QString path, charset;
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
    if (!charset.isEmpty() && ZnakovaSadaMM(charset).isEmpty()) {
        std::fprintf(stderr, "recipefile: unknown character set %s\n", qPrintable(charset));
        return 2;
    }
    if (!QFileInfo::exists(path)) {
        std::fprintf(stderr, "recipefile: cannot read %s\n", qPrintable(path));
        return 1;
    }
    const FormatReceptu* format = RozpoznaniFormatu(path);
    if (!format) {
        QStringList known;
        for (const FormatReceptu& f : FormatyReceptu())
            known << QLatin1String(f.kod);
        std::fprintf(stderr, "recipefile: %s is not a recipe file this tool reads (%s)\n", qPrintable(path),
                     qPrintable(known.join(QStringLiteral(", "))));
        return 2;
    }
    QJsonArray out;
    const StavCteni stav = format->cti(
        path, charset,
        [&](ReceptZeSouboru&& z) {
            const ReceptZeSchematu& r = z.recept;
            QJsonObject o = record(r.nazev, r.kategorie.join(QStringLiteral(", ")));
            o[QStringLiteral("ingredients")] = QJsonArray::fromStringList(r.suroviny);
            o[QStringLiteral("instructions_list")] = QJsonArray::fromStringList(r.postup);
            o[QStringLiteral("yields")] = r.porce > 0 ? QJsonValue(QString::number(r.porce) + QStringLiteral(" servings"))
                                                      : textOrNull(z.vytezek);
            if (r.minuty >= 0)
                o[QStringLiteral("total_time")] = r.minuty;
            o[QStringLiteral("author")] = textOrNull(r.autor);
            const QString image = !z.obrazekNazev.isEmpty() ? z.obrazekNazev : QFileInfo(QUrl(r.obrazek).path()).fileName();
            o[QStringLiteral("image")] = textOrNull(image);
            out.append(o);
        },
        [&](OdmitnutyZaznam&& o) {
            QJsonObject rec = record(o.nazev, QString());
            QJsonObject error;
            if (o.radek > 0)
                error[QStringLiteral("line")] = o.radek;
            if (!o.polozka.isEmpty())
                error[QStringLiteral("member")] = o.polozka;
            error[QStringLiteral("reason")] = o.duvod;
            rec[QStringLiteral("errors")] = QJsonArray{error};
            out.append(rec);
        });
    if (stav == StavCteni::Nelze) {
        std::fprintf(stderr, "recipefile: cannot read %s\n", qPrintable(path));
        return 1;
    }
    if (stav == StavCteni::JinyFormat) {
        std::fprintf(stderr, "recipefile: %s is not a %s file\n", qPrintable(path), format->kod);
        return 2;
    }
    const QByteArray json = QJsonDocument(out).toJson(QJsonDocument::Indented);
    std::fwrite(json.constData(), 1, static_cast<size_t>(json.size()), stdout);
    return 0;
}
