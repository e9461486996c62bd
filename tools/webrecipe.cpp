// Prints the schema.org recipe of a saved web page as JSON (the keys the corpus files use), or
// {} when the page carries none: build/tools/webrecipe PAGE.html [--url ADDRESS].
#include "formats/WebRecipe.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

// Takes the page and an optional address from the command line, hands the page's bytes to
// CteniReceptuStranky and turns the result into one JSON object on standard output. A page without
// a recipe still ends with status 0; 1 means the file could not be opened, 2 that no page was
// named.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString soubor;
    QUrl adresa;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--url") && i + 1 < args.size())
            adresa = QUrl(args[++i]);
        else if (soubor.isEmpty())
            soubor = args[i];
    }
    if (soubor.isEmpty()) {
        std::fprintf(stderr, "usage: webrecipe PAGE.html [--url ADDRESS]\n");
        return 2;
    }
    QFile f(soubor);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "webrecipe: cannot read %s\n", qPrintable(soubor));
        return 1;
    }
    const ReceptZeSchematu r = CteniReceptuStranky(f.readAll(), adresa);
    QJsonObject o;
    // Without a recipe the object gets no keys; with one, all eight are present, so a reader can
    // tell an unknown value from no recipe.
    if (r.nalezen()) {
        auto textNeboNull = [](const QString& s) { return s.isEmpty() ? QJsonValue() : QJsonValue(s); };
        o.insert(QStringLiteral("title"), r.nazev);
        o.insert(QStringLiteral("ingredients"), QJsonArray::fromStringList(r.suroviny));
        o.insert(QStringLiteral("instructions_list"), QJsonArray::fromStringList(r.postup));
        // A count of 4 becomes "4 servings"; zero or less counts as unknown and gives null.
        o.insert(QStringLiteral("yields"),
                 r.porce > 0 ? QJsonValue(QString::number(r.porce) + QStringLiteral(" servings")) : QJsonValue());
        // Zero minutes is kept as 0; only a negative number gives null.
        o.insert(QStringLiteral("total_time"), r.minuty >= 0 ? QJsonValue(r.minuty) : QJsonValue());
        o.insert(QStringLiteral("author"), textNeboNull(r.autor));
        o.insert(QStringLiteral("image"), textNeboNull(r.obrazek));
        o.insert(QStringLiteral("category"), textNeboNull(r.kategorie.join(QStringLiteral(", "))));
    }
    const QByteArray json = QJsonDocument(o).toJson(QJsonDocument::Indented);
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    return 0;
}
