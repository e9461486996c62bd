// Hostile recipe files: a small archive whose records unpack into gigabytes, one text of
// gigabytes. The readers stop at their limits while they read and refuse the record, the tool
// reads such files within a limited address space, a cancelled reading stops, and the import
// wizard's Zavřít and Esc end its load at once.
#include "../../bench/HostileFiles.h"
#include "ExchangeSupport.h"
#include "ExchangeWindowFixture.h"

#include "core/Dialogs.h"
#include "formats/GourmetReader.h"
#include "imports/ImportLoading.h"
#include "imports/ImportOptions.h"
#include "formats/MasterCookReader.h"
#include "formats/PaprikaReader.h"
#include "formats/RecipeArchives.h"
#include "formats/RecipeFiles.h"
#include "formats/RecipeMlReader.h"
#include "formats/RecipeXml.h"
#include "formats/SchemaFileReader.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>

namespace {
std::string s(const QString& q)
{
    return q.toStdString();
}

struct Read {
    QStringList recipes;
    QStringList refused; // "place: reason"
};

// Reads a file through a reader of the recipe file formats.
Read readWith(StavCteni (*reader)(const QString&, const QString&, const PrijemReceptu&, const PrijemOdmitnuti&),
              const QString& path)
{
    Read r;
    reader(
        path, QString(), [&](ReceptZeSouboru&& x) { r.recipes << x.recept.nazev; },
        [&](OdmitnutyZaznam&& o) {
            r.refused << (o.polozka.isEmpty() ? QString::number(o.radek) : o.polozka) + QStringLiteral(": ") + o.duvod;
        });
    return r;
}

QByteArray paprika(const QByteArray& fields)
{
    return bench::GzipRepeated("{" + fields, ' ', 1, "}");
}

class HostileLoadTest : public ExchangeWindowFixture { };
}

// The tool on the files the limits are for: 50 records of 60 MB names in a 23 KB archive, a
// step of 256 MB. Under an address space of 300 MiB it reads them to their end, each hostile
// record refused, the ordinary records after them read.
TEST(HostileFiles, TheToolReadsThemWithinItsMemoryAndRefusesTheirRecords)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString archive = dir.filePath(QStringLiteral("hostile.paprikarecipes"));
    ASSERT_TRUE(bench::WriteHostilePaprika(archive, 50, 60'000'000));
    const QString mx2 = dir.filePath(QStringLiteral("hostile.mx2"));
    const qint64 nameless = bench::WriteHostileMasterCook(mx2, 256LL << 20);
    ASSERT_GT(nameless, 0);
    QStringList paprikaErrors;
    for (int i = 0; i < 50; ++i)
        paprikaErrors << QStringLiteral("Hostile%1.paprikarecipe: too-large").arg(i);
    const struct {
        QString file;
        QStringList errors;
    } cases[] = {
        {archive, paprikaErrors},
        {mx2, {"3: too-large", QString::number(nameless) + ": no-title"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.file));
        const bench::ChildRun run = bench::RunChild(QStringLiteral(MORVELINA_TOOLS_DIR "/recipefile"), {c.file}, 300LL << 20,
                                                    60);
        ASSERT_TRUE(run.started);
        ASSERT_FALSE(run.killed);
        ASSERT_EQ(run.exitCode, 0);
        QStringList recipes, errors;
        for (const QJsonValue& v : QJsonDocument::fromJson(run.output).array()) {
            const QJsonObject o = v.toObject();
            const QJsonArray e = o[QStringLiteral("errors")].toArray();
            if (e.isEmpty()) {
                recipes << o[QStringLiteral("title")].toString();
                continue;
            }
            const QJsonObject error = e[0].toObject();
            errors << (error.contains(QStringLiteral("member")) ? error[QStringLiteral("member")].toString()
                                                                : QString::number(error[QStringLiteral("line")].toInt()))
                          + QStringLiteral(": ") + error[QStringLiteral("reason")].toString();
        }
        EXPECT_EQ(recipes, QStringList{QStringLiteral("Knedlíky")});
        EXPECT_EQ(errors, c.errors);
    }
}

// Texts, values, sections and comments past the limit are left out as they are read: their
// record is refused, the records around them are read, and lines keep their numbers after them.
// The long ones are longer than a piece the source reads at once, so that both the converted
// text and the raw bytes are left out.
TEST(HostileFiles, LongXmlTextsAreLeftOutAndTheirRecordRefused)
{
    auto longText = [](char c) {
        QByteArray t(200 * 1024, c);
        for (qsizetype i = 999; i < t.size(); i += 1000)
            t[i] = '\n'; // 204 line breaks
        return t;
    };
    QByteArray xml = "<r>\n"
                     "<z n=\"a\">ok</z>\n"
                     "<z n=\"text\">"
                     + longText('x') + "</z>\n<z n=\"attr\" v=\"" + longText('y') + "\"/>\n<z n=\"cdata\"><![CDATA["
                     + longText('z') + "]]></z>\n<z n=\"comment\"><!--" + longText('w') + "--></z>\n<outside>"
                     + longText('v') + "</outside>\n<z n=\"entity\">" + QByteArray(97, 'e') + "&amp;</z>\n";
    QByteArray big = "<z n=\"big\">";
    for (int i = 0; i < 30; ++i)
        big += "<p>" + QByteArray(60, 'p') + "</p>";
    xml += big + "</z>\n<z n=\"bad\"><x></z>\n<z n=\"last\">ok</z>\n</r>\n";
    const int breaks = 204;
    // The same in UTF-16 of both byte orders, whose long texts are left out alike.
    QByteArray le, be;
    for (const char c : xml) {
        le += QByteArray(1, c) + '\0';
        be += QByteArray(1, '\0') + c;
    }
    const struct {
        const char* name;
        QByteArray bytes;
    } encodings[] = {{"UTF-8", xml}, {"UTF-16LE", "\xFF\xFE" + le}, {"UTF-16BE", "\xFE\xFF" + be}};
    for (const auto& e : encodings) {
        SCOPED_TRACE(e.name);
        QByteArray bytes = e.bytes;
        QBuffer b(&bytes);
        b.open(QIODevice::ReadOnly);
        Read r;
        const StavCteni stav = CteniZaznamuXml(
            b, {"r", "z", 100, 1000},
            [&](CtecXml& c, QString& nazev) {
                nazev = c.atribut("n");
                QString text;
                const int d = c.hloubka();
                while (c.uvnitr(d))
                    if (c.r.isCharacters())
                        text += c.r.text();
                if (!c.r.hasError())
                    r.recipes << nazev + QStringLiteral("=") + QString::number(text.size());
            },
            [&](OdmitnutyZaznam&& o) {
                r.refused << QString::number(o.radek) + QStringLiteral(" ") + o.nazev + QStringLiteral(": ") + o.duvod;
            });
        EXPECT_EQ(stav, StavCteni::Precteno);
        // An entity reference at the limit stays whole. A record's line is where its start tag ends.
        EXPECT_EQ(r.recipes, QStringList({"a=2", "entity=98", "last=2"}));
        EXPECT_EQ(r.refused, QStringList({"3 text: too-large", QString::number(4 + 2 * breaks) + " : too-large",
                                          QString::number(5 + 2 * breaks) + " cdata: too-large",
                                          QString::number(6 + 3 * breaks) + " comment: too-large",
                                          QString::number(9 + 5 * breaks) + " big: too-large",
                                          QString::number(10 + 5 * breaks) + " bad: bad-xml"}));
    }
}

// JSON: a text past the limit refuses its record before the parser holds it, a picture's text
// may be longer, so may no document's count of values.
TEST(HostileFiles, LongJsonTextsAndTooManyValuesRefuseTheirRecord)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray longName = "\"name\":\"" + QByteArray(kNejdelsiText + 1, 'n') + "\"";
    QByteArray values = "\"name\":\"Hodnoty\",\"categories\":[";
    for (qint64 i = 0; i <= kNejviceHodnotJsonu; ++i)
        values += "1,";
    values += "1]";
    // A picture longer than any text may be: a JPEG's first bytes and more.
    const QByteArray photo = "\"name\":\"Fotka\",\"photo_data\":\""
                             + (QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(3 * kNejdelsiText, 'j')).toBase64() + "\"";
    const QString archive = dir.filePath(QStringLiteral("a.paprikarecipes"));
    ASSERT_TRUE(bench::WriteZip(archive, {{"Long.paprikarecipe", paprika(longName)},
                                          {"Values.paprikarecipe", paprika(values)},
                                          {"Photo.paprikarecipe", paprika(photo)},
                                          {"Fine.paprikarecipe", paprika("\"name\":\"Rohl\xc3\xadky\"")}}));
    const QString cookbook = dir.filePath(QStringLiteral("cookbook.zip"));
    const QByteArray recipe = "\"@type\":\"Recipe\",";
    ASSERT_TRUE(bench::WriteZip(cookbook, {{"Long/recipe.json", "{" + recipe + longName + "}"},
                                           {"Values/recipe.json", "{" + recipe + values + "}"},
                                           {"Fine/recipe.json", "{" + recipe + "\"name\":\"Rohl\xc3\xadky\"}"}}));
    const QString single = dir.filePath(QStringLiteral("long.json"));
    WriteAll(single, "{" + recipe + longName + "}");

    const Read a = readWith(CteniPaprika, archive);
    EXPECT_EQ(a.recipes, QStringList({"Fotka", "Rohlíky"}));
    EXPECT_EQ(a.refused, QStringList({"Long.paprikarecipe: too-large", "Values.paprikarecipe: too-large"}));
    const Read c = readWith(CteniSchematu, cookbook);
    EXPECT_EQ(c.recipes, QStringList({"Rohlíky"}));
    EXPECT_EQ(c.refused, QStringList({"Long: too-large", "Values: too-large"}));
    const Read j = readWith(CteniSchematu, single);
    EXPECT_TRUE(j.recipes.isEmpty());
    EXPECT_EQ(j.refused, QStringList({"long.json: too-large"}));
}

// Every reader of a cancelled reading stops: nothing more is handed over after the flag is set.
TEST(HostileFiles, ACancelledReadingHandsOverNoMore)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString paprikaFile = dir.filePath(QStringLiteral("a.paprikarecipes"));
    ASSERT_TRUE(bench::WriteZip(paprikaFile, {{"1.paprikarecipe", paprika("\"name\":\"Jedna\"")},
                                              {"2.paprikarecipe", paprika("\"name\":\"Dva\"")},
                                              {"3.paprikarecipe", paprika("\"name\":\"Tři\"")}}));
    const QString cookbook = dir.filePath(QStringLiteral("cookbook.zip"));
    ASSERT_TRUE(bench::WriteZip(cookbook, {{"1/recipe.json", "{\"@type\":\"Recipe\",\"name\":\"Jedna\"}"},
                                           {"2/recipe.json", "{\"@type\":\"Recipe\",\"name\":\"Dva\"}"},
                                           {"3/recipe.json", "{\"@type\":\"Recipe\",\"name\":\"Tři\"}"}}));
    const QString mx2 = dir.filePath(QStringLiteral("a.mx2"));
    WriteAll(mx2, "<mx2><RcpE name=\"Jedna\"/><RcpE name=\"Dva\"/><RcpE name=\"Tri\"/><RcpE/></mx2>");
    const QString rml = dir.filePath(QStringLiteral("a.rml"));
    WriteAll(rml, "<recipeml><recipe><head><title>Jedna</title></head></recipe><recipe><head><title>Dva</title></head>"
                  "</recipe><recipe/></recipeml>");
    const QString gourmet = dir.filePath(QStringLiteral("a.grmt"));
    WriteAll(gourmet, "<gourmetDoc><recipe id=\"1\"><title>Jedna</title></recipe><recipe id=\"2\"><title>Dva</title>"
                      "</recipe><recipe/></gourmetDoc>");
    const struct {
        StavCteni (*reader)(const QString&, const QString&, const PrijemReceptu&, const PrijemOdmitnuti&);
        QString file;
    } cases[] = {{CteniPaprika, paprikaFile},
                 {CteniSchematu, cookbook},
                 {CteniMasterCook, mx2},
                 {CteniRecipeMl, rml},
                 {CteniGourmet, gourmet}};
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.file));
        std::atomic_bool cancelled = false;
        HlidaniCteni watch(&cancelled);
        int recipes = 0, refused = 0;
        c.reader(
            c.file, QString(),
            [&](ReceptZeSouboru&&) {
                ++recipes;
                cancelled = true;
            },
            [&](OdmitnutyZaznam&&) { ++refused; });
        EXPECT_EQ(recipes, 1);
        EXPECT_EQ(refused, 0);
    }
    EXPECT_FALSE(CteniZruseno()); // the watch ended with its scope
}

// The wizard reads a recipe file apart from its window: Zavřít or Esc during the load ends the
// showing at once and the reading stops. The file is a pipe that a writer fills with recipes without
// end: only a stopped reading lets it end.
TEST_F(HostileLoadTest, CloseOrEscDuringTheLoadStopsTheReading)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::signal(SIGPIPE, SIG_IGN);
    const struct {
        const char* way;
        std::function<void(FImport*)> stop;
    } ways[] = {
        {"Zavřít", [this](FImport*) { click("FBClose"); }},
        {"Esc", [](FImport* wizard) { QTest::keyClick(wizard, Qt::Key_Escape); }},
    };
    for (int i = 0; i < 2; ++i) {
        const auto& w = ways[i];
        SCOPED_TRACE(w.way);
        const QString pipe = dir.filePath(QStringLiteral("endless%1.mx2").arg(i));
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        constexpr qint64 kCap = 512LL << 20; // where the writer gives up on a reader that never stops
        std::atomic<qint64> written = 0;
        std::thread writer([&] {
            // Waits for the reader to open the pipe, a few seconds at most.
            int fd = -1;
            for (int i = 0; i < 1000 && fd < 0; ++i) {
                fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd < 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (fd < 0)
                return;
            ::fcntl(fd, F_SETFL, 0);
            const QByteArray head = "<mx2>\n";
            QByteArray records;
            while (records.size() < (1 << 16))
                records += "<RcpE name=\"Polévka\"><CatS><CatT>Polévky</CatT></CatS></RcpE>\n";
            if (::write(fd, head.constData(), static_cast<size_t>(head.size())) == head.size())
                while (written < kCap
                       && ::write(fd, records.constData(), static_cast<size_t>(records.size())) == records.size())
                    written += records.size();
            ::close(fd);
        });

        Dialogs::clear();
        open("MX2");
        const bool atFile = step() == 1;
        if (atFile)
            chooseFile(pipe);
        bool loading = false;
        QTimer::singleShot(200, f, [&] {
            loading = step() == 4 && f->isVisible();
            w.stop(f);
        });
        if (atFile)
            next();
        writer.join();
        EXPECT_TRUE(atFile);
        EXPECT_TRUE(loading);
        EXPECT_FALSE(f->isVisible());
        EXPECT_LT(written.load(), kCap);
        EXPECT_TRUE(ShownMessages().isEmpty());
    }
}
