// The five exports: their bytes against fixtures, the RTF document read back, the empty queue,
// a vanished recipe, and a target that cannot be written.
#include "ImportExportSupport.h"

#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/PickedRecipes.h"
#include "core/Settings.h"
#include "core/TextEncoding.h"
#include "imports/ImportLoading.h"
#include "archives/Packages.h"
#include "exports/RecipeExports.h"
#include "archives/cUnzip.h"
#include "core/RecipeRecords.h"
#include "printing/PrintDocument.h"
#include "printing/PrintLayout.h"
#include "printing/RichDocument.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {
std::string s(const QString& q)
{
    return q.toStdString();
}

class Exports : public ExchangeFixture {
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        SeedExportRecipes(path("Pictures"));
        QDir().mkpath(path("out"));
        Konfigurace(21) = QStringLiteral("\\Karta\\Obrazky\\");
        Konfigurace(20) = path("karta");
    }
    // The queue as the main window builds it, with a recipe deleted since (E9).
    const QString kFronta = QStringLiteral("E1,E9,E2,E3");
};

// The data file inside a package, and the names of its entries.
QByteArray dataFileOf(const QString& package, const QString& folder, QStringList* entries)
{
    QDir().mkpath(folder);
    QFile::copy(package, folder + "/copy.mvf");
    ObnoveniHlavickyZip(folder + "/copy.mvf");
    cUnzip unzip;
    unzip.setZipFile(folder + "/copy.mvf");
    unzip.setUnzipFolder(folder + "/x");
    QDir().mkpath(folder + "/x");
    if (!unzip.Unzip())
        return QByteArray();
    *entries = QDir(folder + "/x").entryList(QDir::Files, QDir::Name);
    for (const QString& e : *entries)
        if (e.endsWith(".mvd"))
            return ReadAll(folder + "/x/" + e);
    return QByteArray();
}
}

TEST_F(Exports, TextFilesMatchTheirFixturesByteForByte)
{
    const struct {
        FormatExportu format;
        const char* file;
    } cases[] = {{FormatExportu::CSV, "recepty.csv"},
                 {FormatExportu::TXT, "recepty.txt"},
                 {FormatExportu::TGX, "recepty.tgx"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString target = path("out/") + c.file;
        RecordingProgress progress;
        const VysledekExportu v = Export(c.format, kFronta, target, &progress);
        EXPECT_EQ(v.stav, VysledekExportu::Zapsano);
        EXPECT_EQ(v.zapsano, 3);
        EXPECT_EQ(v.vynechano, 1); // the deleted recipe is skipped, not written again
        EXPECT_EQ(ReadAll(target).toStdString(), Fixture(QStringLiteral("export/") + c.file).toStdString());
        EXPECT_EQ(progress.begun, 1);
        EXPECT_EQ(progress.ended, 1);
        EXPECT_EQ(progress.maximum, 4);
        EXPECT_EQ(progress.steps, (QList<int>{1, 2, 3, 4}));
        EXPECT_EQ(s(progress.caption), s(TitulekExportu(c.format)));
        EXPECT_EQ(s(progress.info), s(TitulekExportu(c.format) + " ..."));
        EXPECT_EQ(s(progress.iconKey), "Export");
        EXPECT_EQ(s(ZpravaPoExportu(c.format, v, false).text), "Byly exportovány 3 recepty.");
    }
    // The tagged text copied the picture that exists into the picture folder of the settings.
    EXPECT_EQ(FilesUnder(path("karta")), QStringList{"gulas.jpg"});
}

// The text and the table are read by people's tools: Python's csv module (as a spreadsheet opens
// a CSV file) and a UTF-8 text reader get every letter right, also those Windows-1250 lacks, and
// our own import reads the table back. The tagged text for other installations stays Windows-1250.
TEST_F(Exports, TextAndTableOpenInLinuxToolsWithEveryLetter)
{
    ExecOrFail(
        QStringLiteral("UPDATE Recepty SET Suroviny='½ kg masa' || char(13) || char(10) || '2 cibule' WHERE ID='E1'"));
    ASSERT_EQ(ExportCSV(kFronta, path("out/tabulka.csv"), nullptr).stav, VysledekExportu::Zapsano);
    ASSERT_EQ(ExportTXT(kFronta, path("out/text.txt"), nullptr).stav, VysledekExportu::Zapsano);
    ASSERT_EQ(ExportTGX(kFronta, path("out/znacky.tgx"), nullptr).stav, VysledekExportu::Zapsano);

    const QString script = QStringLiteral("import csv, json, sys\n"
                                          "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
                                          "    rows = list(csv.reader(f, delimiter=';'))\n"
                                          "with open(sys.argv[2], encoding='utf-8-sig', newline='') as f:\n"
                                          "    text = f.read()\n"
                                          "print(json.dumps({'rows': rows, 'text': text}))\n");
    QByteArray output;
    ASSERT_EQ(RunProgram(QStringLiteral("/usr/bin/python3"), {"-c", script, path("out/tabulka.csv"), path("out/text.txt")},
                         &output),
              0)
        << output.toStdString();
    const QJsonObject read = QJsonDocument::fromJson(output).object();
    const QJsonArray rows = read.value("rows").toArray();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(s(rows.at(0).toArray().at(0).toString()), s(TextLokalizace("91402"))); // no stray mark before it
    EXPECT_EQ(s(rows.at(0).toArray().at(1).toString()), "Název receptu");
    const QJsonArray gulas = rows.at(1).toArray();
    ASSERT_EQ(gulas.size(), 11);
    EXPECT_EQ(s(gulas.at(0).toString()), "Hovězí maso");
    EXPECT_EQ(s(gulas.at(1).toString()), "Guláš");
    EXPECT_EQ(s(gulas.at(2).toString()), "½ kg masa\r\n2 cibule");
    EXPECT_EQ(s(gulas.at(8).toString()), "Máma");
    EXPECT_EQ(s(rows.at(3).toArray().at(1).toString()), "Salát „po domácku“");

    const QString text = read.value("text").toString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Guláš"))) << s(text.left(40));
    EXPECT_TRUE(text.contains(QStringLiteral("½ kg masa\r\n2 cibule"))) << s(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Salát „po domácku“")));

    // Our import reads the table back as it was written.
    const NahledImportu preview = NahledDat(path("out/tabulka.csv"), ";", "1");
    ASSERT_FALSE(preview.chyba);
    ASSERT_EQ(preview.zaznamy.pocetZaznamu(), 4);
    EXPECT_EQ(s(preview.zaznamy(0, 0)), s(TextLokalizace("91402")));
    EXPECT_EQ(s(preview.zaznamy(2, 1)), "½ kg masa\r\n2 cibule");

    // The tagged text keeps the code page of the installations that read it: no mark, one "?" for "½".
    const QByteArray tgx = ReadAll(path("out/znacky.tgx"));
    EXPECT_FALSE(tgx.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(tgx.contains("? kg masa")) << tgx.toStdString();
    EXPECT_TRUE(tgx.contains("Gul\xE1\x9A"));
}

TEST_F(Exports, PackageHoldsTheDataFilePicturesAndMark)
{
    RecordingProgress progress;
    const VysledekExportu v = ExportMVF(kFronta, path("out/balik.mvf"), &progress);
    ASSERT_EQ(v.stav, VysledekExportu::Zapsano);
    EXPECT_EQ(v.zapsano, 3);
    EXPECT_EQ(s(v.cesta), s(path("out/balik.mvf")));
    const QByteArray package = ReadAll(path("out/balik.mvf"));
    EXPECT_TRUE(package.startsWith("MV\x03\x04"));
    QStringList entries;
    EXPECT_EQ(dataFileOf(path("out/balik.mvf"), path("check"), &entries).toStdString(),
              Fixture("export/recepty.mvd").toStdString());
    EXPECT_EQ(entries, (QStringList{"balik.mvd", "gulas.jpg"})); // the missing picture is not named nor packed
    EXPECT_TRUE(tmpZipFiles().isEmpty());                        // the work folder is emptied afterwards
    EXPECT_EQ(s(ZpravaPoExportu(FormatExportu::MVF, v, false).text), "Byly exportovány 3 recepty.");
    EXPECT_TRUE(ZpravaPoExportu(FormatExportu::MVF, v, true).text.isEmpty()); // the send-recipes window
}

TEST_F(Exports, RtfCarriesTheLayoutsTextAndFormatsAndUnrtfReadsIt)
{
    const QString target = path("out/recepty.rtf");
    const VysledekExportu v = ExportRTF(kFronta, target, nullptr);
    ASSERT_EQ(v.stav, VysledekExportu::Zapsano);
    EXPECT_EQ(v.zapsano, 3);
    EXPECT_FALSE(VytvareniDokumentu());

    RichDocument doc;
    QString error;
    ASSERT_TRUE(doc.loadFile(target, RichText::FileType::Rtf, &error)) << s(error);
    // The same items and separators as the plain text, recipes apart by three line breaks.
    QString expected = TextEncoding::decode(Fixture("export/recepty.txt"));
    expected.chop(4);
    expected.replace("\r\n\r\n" + QStringLiteral("Čaj"), "\r\n\r\n\r\n" + QStringLiteral("Čaj"));
    expected.replace("\r\n\r\n" + QStringLiteral("Salát"), "\r\n\r\n\r\n" + QStringLiteral("Salát"));
    EXPECT_EQ(s(doc.text()), s(expected));

    // The name: bold, 18 points, Noto Serif, centred, the layout's colour; the label of the
    // ingredients bold in 13 points; the author italic in 9.
    auto formatOf = [&](const QString& piece) {
        const int at = doc.text().indexOf(piece);
        doc.select(at, piece.size());
        return at;
    };
    ASSERT_GE(formatOf(QStringLiteral("Guláš")), 0);
    EXPECT_EQ(doc.selBold(), std::optional<bool>(true));
    EXPECT_EQ(doc.selFontSize(), std::optional<double>(18));
    EXPECT_EQ(doc.selFontName(), std::optional<QString>(QStringLiteral("Noto Serif")));
    EXPECT_EQ(doc.selAlignment(), std::optional<int>(2));
    EXPECT_EQ(doc.selColor(), std::optional<QColor>(QColor(0x80, 0x20, 0x00))); // 8320 is BGR
    ASSERT_GE(formatOf(QStringLiteral("Suroviny:")), 0);
    EXPECT_EQ(doc.selBold(), std::optional<bool>(true));
    EXPECT_EQ(doc.selFontSize(), std::optional<double>(13));
    ASSERT_GE(formatOf(QStringLiteral("Máma")), 0);
    EXPECT_EQ(doc.selItalic(), std::optional<bool>(true));
    EXPECT_EQ(doc.selFontSize(), std::optional<double>(9));
    EXPECT_EQ(doc.selBold(), std::optional<bool>(false));

    // Every recipe starts with its own centred name, after breaks in 10 points.
    const int caj = formatOf(QStringLiteral("Čaj"));
    ASSERT_GT(caj, 0);
    EXPECT_EQ(doc.selAlignment(), std::optional<int>(2));
    EXPECT_EQ(doc.selBold(), std::optional<bool>(true));
    doc.select(caj - 6, 6);
    EXPECT_EQ(s(doc.selText()), "\r\n\r\n\r\n");
    EXPECT_EQ(doc.selFontSize(), std::optional<double>(10));

    QByteArray output;
    ASSERT_EQ(RunProgram("unrtf", {"--text", target}, &output), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("Postup:")) << output.toStdString();
    EXPECT_TRUE(output.contains("90 min")) << output.toStdString();
}

TEST_F(Exports, RtfIsTheDocumentThePrintLayoutWritesRecipeByRecipe)
{
    // The shipped layout, and one with items sharing lines, odd alignments and empty values.
    const QStringList layouts[] = {
        {},
        {"UPDATE Sestava SET NovyRadek=0 WHERE Polozka IN ('Postup','NameAutor')",
         "UPDATE Sestava SET FAlignment='1' WHERE Polozka='NameAutor'",
         "UPDATE Sestava SET FAlignment='x', FFont=NULL, FSize=NULL, FColor=NULL WHERE Polozka='Suroviny'",
         "UPDATE Sestava SET Zobrazovat=1 WHERE Polozka IN ('Hodnoceni','NameNazev','Vyzkouseno')"},
    };
    // A long queue is laid out in several pieces, which must join as one document.
    const QString longQueue = QStringList(40, kFronta).join(u',');
    for (const QStringList& changes : layouts) {
        for (const QString& sql : changes)
            ExecOrFail(sql);
        for (const QString& queue : {kFronta, longQueue}) {
            SCOPED_TRACE(SeznamID(queue).size());
            ASSERT_EQ(ExportRTF(queue, path("out/export.rtf"), nullptr).stav, VysledekExportu::Zapsano);
            RichDocument reference;
            QVector<PolozkaSestavy> layout;
            ASSERT_TRUE(NacteniTiskoveSestavy(layout));
            for (const QString& id : SeznamID(queue)) {
                ZaznamReceptu r;
                if (NacteniUlozenehoReceptu(id, r))
                    ZapisReceptu(reference, r, layout);
            }
            reference.select(0, 0);
            ASSERT_TRUE(reference.saveFile(path("out/reference.rtf")));
            EXPECT_EQ(ReadAll(path("out/export.rtf")).toStdString(), ReadAll(path("out/reference.rtf")).toStdString());
        }
    }
}

TEST_F(Exports, ALayoutWithoutShownItems)
{
    ExecOrFail("UPDATE Sestava SET Zobrazovat=0");
    ASSERT_EQ(ExportRTF(kFronta, path("out/nic.rtf"), nullptr).stav, VysledekExportu::Zapsano);
    RichDocument doc;
    ASSERT_TRUE(doc.loadFile(path("out/nic.rtf"), RichText::FileType::Rtf));
    EXPECT_TRUE(doc.text().isEmpty());
    ASSERT_EQ(ExportTXT(kFronta, path("out/nic.txt"), nullptr).stav, VysledekExportu::Zapsano);
    EXPECT_EQ(ReadAll(path("out/nic.txt")), QByteArray("\xEF\xBB\xBF\r\n\r\n\r\n\r\n\r\n\r\n"));
}

TEST_F(Exports, EmptyQueueOfEachExport)
{
    WriteAll(tmpZip("stary.mvd"), "old");
    const struct {
        FormatExportu format;
        VysledekExportu::Stav stav;
        bool file;
        bool done;
    } cases[] = {
        {FormatExportu::CSV, VysledekExportu::NicKZapisu, false, false},
        {FormatExportu::TGX, VysledekExportu::NicKZapisu, false, false},
        {FormatExportu::TXT, VysledekExportu::NicKZapisu, false, true},
        {FormatExportu::MVF, VysledekExportu::NicKZapisu, false, false},
        {FormatExportu::RTF, VysledekExportu::Zapsano, true, true},
    };
    for (const QString& queue : {QString(), QStringLiteral("E8,E9")}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(s(VzorExportu(c.format) + " queue '" + queue + "'"));
            const QString target = path("out/prazdny") + VzorExportu(c.format).mid(1);
            QFile::remove(target);
            RecordingProgress progress;
            const VysledekExportu v = Export(c.format, queue, target, &progress);
            EXPECT_EQ(v.stav, c.stav);
            EXPECT_EQ(v.zapsano, 0);
            EXPECT_EQ(QFile::exists(target), c.file);
            EXPECT_EQ(!ZpravaPoExportu(c.format, v, false).text.isEmpty(), c.done);
            EXPECT_EQ(progress.begun, queue.isEmpty() ? 0 : 1); // no progress window for nothing
        }
    }
    EXPECT_TRUE(tmpZipFiles().isEmpty()); // the package export empties the work folder all the same

    // The RTF document of an empty queue opens and holds no text.
    RichDocument doc;
    ASSERT_TRUE(doc.loadFile(path("out/prazdny.rtf"), RichText::FileType::Rtf));
    EXPECT_TRUE(doc.text().isEmpty());
}

TEST_F(Exports, ATargetThatCannotBeWrittenIsAnErrorNotDone)
{
    // A folder in place of the file: nothing can replace it.
    const struct {
        FormatExportu format;
    } cases[] = {
        {FormatExportu::CSV}, {FormatExportu::TXT}, {FormatExportu::TGX}, {FormatExportu::RTF}, {FormatExportu::MVF}};
    for (const auto& c : cases) {
        SCOPED_TRACE(s(VzorExportu(c.format)));
        const QString target = path("out/slozka") + VzorExportu(c.format).mid(1);
        QDir().mkpath(target + "/uvnitr");
        const VysledekExportu v = Export(c.format, kFronta, target, nullptr);
        EXPECT_EQ(v.stav, VysledekExportu::ChybaZapisu);
        EXPECT_FALSE(v.chyba.isEmpty());
        const ZpravaExportu z = ZpravaPoExportu(c.format, v, false);
        EXPECT_EQ(z.styl, int(Msg::Critical));
        EXPECT_TRUE(z.text.startsWith(TextLokalizace("EX001"))) << s(z.text);
        EXPECT_TRUE(QFileInfo(target + "/uvnitr").isDir()); // untouched
    }
    EXPECT_TRUE(tmpZipFiles().isEmpty());

    // Into a missing folder: the earlier file elsewhere is not touched, and no half file appears.
    WriteAll(path("out/stary.csv"), "earlier");
    EXPECT_EQ(ExportCSV(kFronta, path("chybi/stary.csv"), nullptr).stav, VysledekExportu::ChybaZapisu);
    EXPECT_EQ(ReadAll(path("out/stary.csv")), QByteArray("earlier"));
    EXPECT_FALSE(QDir(path("chybi")).exists());
}

TEST(ExportTexts, TitlesPatternsAndMessages)
{
    const struct {
        FormatExportu format;
        const char* pattern;
        const char* suffix;
    } cases[] = {{FormatExportu::CSV, "*.csv", " CSV"},
                 {FormatExportu::MVF, "*.mvf", " MVF"},
                 {FormatExportu::TGX, "*.tgx", " TGX"},
                 {FormatExportu::RTF, "*.rtf", " RTF"},
                 {FormatExportu::TXT, "*.txt", " TXT"}};
    for (const auto& c : cases) {
        EXPECT_EQ(s(VzorExportu(c.format)), c.pattern);
        EXPECT_TRUE(TitulekExportu(c.format).endsWith(QLatin1String(c.suffix)));
    }
    VysledekExportu packing;
    packing.stav = VysledekExportu::ChybaBaleni;
    EXPECT_EQ(ZpravaPoExportu(FormatExportu::MVF, packing, true).styl, int(Msg::Critical)); // told to every caller
    EXPECT_EQ(SeznamID(""), QStringList());
    EXPECT_EQ(SeznamID("a,b"), (QStringList{"a", "b"}));
}

TEST_F(Exports, TheDoneMessageCountsTheRecipes)
{
    // The verb agrees with the number.
    const struct {
        int count;
        const char* text;
    } done[] = {{1, "Byl exportován 1 recept."},
                {2, "Byly exportovány 2 recepty."},
                {4, "Byly exportovány 4 recepty."},
                {5, "Bylo exportováno 5 receptů."},
                {22, "Bylo exportováno 22 receptů."},
                {0, "Bylo exportováno 0 receptů."},
                {1250, "Bylo exportováno 1\u00A0250 receptů."}};
    for (const auto& d : done) {
        VysledekExportu v;
        v.stav = VysledekExportu::Zapsano;
        v.zapsano = d.count;
        const ZpravaExportu z = ZpravaPoExportu(FormatExportu::JSON, v, false);
        EXPECT_EQ(s(z.text), d.text);
        EXPECT_EQ(z.styl, int(Msg::Information));
    }
}
