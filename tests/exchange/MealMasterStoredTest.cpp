// What a MealMaster import stores, column by column, for a file that holds every variant the
// reader and the saving step treat (two columns, headings, continuations, ranges, decimal points,
// fractions, quotes, capitals, duplicates, refused records, CR-only lines, Ctrl-Z), under each
// combination of the import options, compared with the rows recorded in
// tests/fixtures/exchange/mealmaster/stored.txt. Any change to how the file is read or stored
// that alters one byte of one column shows here. MORVELINA_WRITE_STORED=1 writes the record anew.
#include "ImportExportSupport.h"

#include "core/Database.h"
#include "core/RecipeIds.h"
#include "core/RecipeRecords.h"
#include "core/SearchIndex.h"
#include "core/Settings.h"
#include "imports/ImportLoading.h"
#include "imports/ImportSaving.h"
#include "formats/MealMasterFile.h"
#include "formats/MealMasterReader.h"
#include "formats/MealMasterWriter.h"
#include "exports/RecipeExports.h"
#include "imports/RecipeFileImport.h"
#include "support/Seed.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <gtest/gtest.h>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

QString header(int n)
{
    static const char* const headers[] = {"MMMMM----- Recipe via Meal-Master (tm) v8.05",
                                          "---------- Recipe via Meal-Master (tm) v8.02",
                                          "----- Recipe via Meal-Master (tm) v8.05"};
    return QLatin1String(headers[n % 3]);
}

QString end(int n)
{
    return n % 3 == 0 ? QStringLiteral("MMMMM") : QStringLiteral("-----");
}

QString column(const QString& amount, const QString& code, const QString& text)
{
    return amount.rightJustified(7) + QLatin1Char(' ') + code.leftJustified(2) + QLatin1Char(' ') + text;
}

QString two(const QString& left, const QString& right)
{
    return left.leftJustified(40) + right;
}

// The recipes of one round; `n` makes their titles differ from round to round (0: as they stand).
QStringList recipes(int n)
{
    const QString no = n == 0 ? QString() : QStringLiteral(" %1").arg(n);
    QStringList r;
    // Two columns read down the left first, a continuation, a heading inside the ingredients,
    // 0x14 paragraph marks, a degree sign and letters of the DOS set.
    r << header(n) + kCrLf + kCrLf + QStringLiteral("      Title: Crème brûlée à l'orange") + no + kCrLf
             + QStringLiteral(" Categories: Desserts, French\r\n      Yield: 4 servings\r\n\r\n")
             + two(column("1 1/2", "c", "Heavy cream"), column("1/2", "t", "Vanilla extract")) + kCrLf
             + two(column("4", "ea", "Egg yolks"), column("1-2", "tb", "Orange zest")) + kCrLf
             + column("", "", "-finely grated") + kCrLf
             + QStringLiteral("MMMMM-----------------------TOPPING----------------------------\r\n")
             + two(column("200-250", "g", "Brown sugar"), column("1", "pn", "Salt")) + kCrLf + kCrLf
             + QStringLiteral("Heat the cream with the vanilla until it \"just\" simmers,\x14then take it off.\r\n"
                              "Bake at 150 °C for 1 1/2 hours or 3/4 of it.\r\n\r\n")
             + end(n) + kCrLf + kCrLf;
    // Decimal points, commas inside ingredient texts, blanks and tabs, a range of fractions.
    r << header(n + 1) + kCrLf + kCrLf + QStringLiteral("      Title: Plain bread") + no + kCrLf
             + QStringLiteral(" Categories: Breads\r\n   Servings: 6\r\n\r\n") + column("500", "g", "Flour, sifted, fine")
             + kCrLf + column("1", "ts", "Salt") + kCrLf + column(".5", "l", "Water") + kCrLf
             + column("1.25", "kg", "Rye; or wheat") + kCrLf + column("1/2-1", "c", "Milk  warm") + kCrLf
             + column("", "", "Yeast\t(fresh)") + kCrLf + kCrLf
             + QStringLiteral("Mix, knead, let rise 1.5 hours and bake.\r\n") + end(n + 1) + kCrLf + kCrLf;
    // Capitals for the names option, quotes and apostrophes everywhere.
    r << header(n + 2) + kCrLf + kCrLf + QStringLiteral("      Title: SMAŽENÝ SÝR \"EXTRA\"") + no + kCrLf
             + QStringLiteral(" Categories: Main dish, None\r\n      Yield: 2 loaves\r\n\r\n") + column("2", "", "Eggs")
             + kCrLf + column("100", "g", "Cheese 'Eidam'") + kCrLf + column("1", "x", "\"Breadcrumbs\"") + kCrLf + kCrLf
             + QStringLiteral("Fry 1/2 hour.  Serve with a \"tartar\" sauce.\r\n")
             + QStringLiteral("-----SERVING-----\r\nHot.\r\n") + end(n + 2) + kCrLf + kCrLf;
    // Misaligned columns, a line of one column with a comma in the first 49 characters.
    r << header(n) + kCrLf + kCrLf + QStringLiteral("      Title: Gulášová polévka") + no + kCrLf
             + QStringLiteral(" Categories: Soups, Czech\r\n   Servings: 8\r\n\r\n")
             + QStringLiteral("      1 l stock\r\n      6   cloves garlic, crushed\r\n  1 1/2 T  paprika\r\n\r\n")
             + QStringLiteral("Title: not a field here.\r\nBoil, 1,5 hours; salt.\r\n") + end(n) + kCrLf + kCrLf;
    // No ingredients; directions alone; category the program knows by name.
    r << header(n + 1) + kCrLf + kCrLf + QStringLiteral("      Title: Čaj") + no + kCrLf
             + QStringLiteral(" Categories: Nápoje\r\n\r\nPour boiling water over the leaves.\r\n") + end(n + 1) + kCrLf
             + kCrLf;
    // A duplicate of the first recipe of the first round.
    r << (n == 0 ? r.first() : recipes(0).first());
    // Refused: no end line before the next header, and no title.
    r << header(n + 2) + kCrLf + kCrLf + QStringLiteral("      Title: Broken soup") + no + kCrLf + column("1", "l", "Stock")
             + kCrLf + kCrLf;
    r << header(n) + kCrLf + kCrLf + QStringLiteral(" Categories: Soups\r\n\r\nNo title.\r\n") + end(n) + kCrLf + kCrLf;
    // CR alone ends the lines; ingredients only, a heading that heads directions.
    r << QString(header(n + 1) + QStringLiteral("\r\r      Title: Mac line ends") + no
                 + QStringLiteral("\r Categories: Legumes\r\r") + column("250", "g", "Beans") + QStringLiteral("\r")
                 + column("1", "md", "Onion") + QStringLiteral("\r\r-----METHOD-----\rSoak 1/2 day.\r") + end(n + 1)
                 + QStringLiteral("\r\r"));
    return r;
}

// The file: text before the first record, `rounds` rounds, Ctrl-Z at the end.
QString fileText(int rounds)
{
    QString t = QStringLiteral("Typed for the test.\r\n\r\n");
    for (int n = 0; n < rounds; ++n)
        t += recipes(n).join(QString());
    return t + QChar(0x1A);
}

struct Combination {
    const char* name;
    bool upravaSurovin, konverzeZlomku, prevodNaMale, bezDuplicit;
    const char* typ;
    const char* sada;
};

const Combination kCombinations[] = {
    {"off", false, false, false, false, "MMF", "CP850"},
    {"all", true, true, true, true, "MMF", "CP850"},
    {"ingredients", true, false, false, true, "ANY", "UTF-8"},
    {"fractions-capitals", false, true, true, false, "MMF", "CP850"},
};

// Every column of the rows stored after `afterRow`, in the order stored, Datum checked apart.
QStringList storedRows(qint64 afterRow)
{
    QStringList rows;
    SqlQuery q(*Spojeni(),
               QStringLiteral("SELECT ID,Nazev,Kategorie,CasovaNarocnost,Narocnost,Autor,Puvod,Hodnoceni,PocetOsob,"
                              "Suroviny,Postup,Poznamka,Obrazek,Vyzkouseno,Oblibeny,Neprepocitavat,Odeslano,"
                              "AktualNet,typeof(Nazev),typeof(Suroviny),typeof(Postup),typeof(Poznamka),Datum "
                              "FROM Recepty WHERE rowid>%1 ORDER BY rowid")
                   .arg(afterRow));
    while (q.next()) {
        QJsonArray row;
        for (int c = 0; c < 22; ++c)
            row.append(q.isNull(c) ? QJsonValue() : QJsonValue(q.text(c)));
        EXPECT_EQ(q.integer(22), TodayDayNumber());
        rows << QString::fromUtf8(QJsonDocument(row).toJson(QJsonDocument::Compact));
    }
    return rows;
}

class MealMasterStored : public ExchangeFixture {
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        ExecOrFail("DELETE FROM Recepty");
        ExecOrFail("DELETE FROM Konverze");
        ExecOrFail("INSERT INTO Konverze (Nazev,Kategorie) VALUES ('desserts',6),('breads',7),('legumes',999)");
        // A recipe already stored that the fourth recipe duplicates.
        ExecOrFail("INSERT INTO Recepty (ID,Nazev,Postup,Kategorie) VALUES ('OLD1',"
                   "'Gulášová polévka','Title: not a field here.\r\nBoil, 1,5 hours; salt.',2)");
        SqlQuery q(*Spojeni(), QStringLiteral("SELECT MAX(rowid) FROM Recepty"));
        lastRow = q.next() ? q.integer(0) : 0;
    }
    void TearDown() override
    {
        NastaveniZdrojuID({});
        ExchangeFixture::TearDown();
    }

    // The lines the import of `text` under `c` gives: the load's findings and the result in
    // `lines`, every row stored in `rows`.
    void import(const QString& text, const Combination& c, QStringList& lines, QStringList& rows)
    {
        ExecOrFail(QStringLiteral("DELETE FROM Recepty WHERE rowid>%1").arg(lastRow));
        // The same IDs every run: a fixed machine, moment and sequence of draws.
        auto draw = std::make_shared<quint64>(0);
        NastaveniZdrojuID({[] { return QDateTime(QDate(2026, 12, 1), QTime(10, 20, 30)); },
                           [] { return std::optional<quint32>(0x1234ABCDu); },
                           [draw] { return std::fmod(double(++*draw) * 0.6180339887498949, 1.0); }});
        const QString file = path(QStringLiteral("in/%1.mmf").arg(QLatin1String(c.name)));
        QDir().mkpath(QFileInfo(file).path());
        WriteAll(file, KodovaniMM(text, QLatin1String(c.sada)));
        Konfigurace(7) = c.upravaSurovin ? "True" : "False";
        Konfigurace(8) = c.konverzeZlomku ? "True" : "False";
        Konfigurace(9) = c.prevodNaMale ? "True" : "False";
        Konfigurace(10) = c.bezDuplicit ? "True" : "False";
        VolbyImportu volby;
        volby[SlotImportu::Typ] = QLatin1String(c.typ);
        volby[SlotImportu::Cesta] = file;
        volby[SlotImportu::ZnakovaSada] = QStringLiteral("CP850");
        DataImportu data;
        const VysledekNacteni n = NacteniImportu(volby, QString(), data);
        EXPECT_EQ(n.stav, VysledekNacteni::Nacteno);
        lines << QStringLiteral("load %1 recipes, %2 refused").arg(data.pocetReceptu).arg(data.pocetOdmitnutych);
        for (const OdmitnutyZaznam& o : data.odmitnute)
            lines << QStringLiteral("refused line %1 [%2] %3").arg(o.radek).arg(o.nazev, o.duvod);
        QStringList kategorie;
        for (int r = 0; r < data.zaznamy.pocetZaznamu(); ++r)
            kategorie << data.zaznamy(1, r);
        lines << QStringLiteral("categories ") + kategorie.join(QLatin1Char('|'));
        const VysledekUlozeni v = UlozeniImportu(volby, data, VolbyUlozeni::zKonfigurace());
        lines << QStringLiteral("saved %1 duplicates %2 refused %3 failed %4")
                     .arg(v.ulozeno)
                     .arg(v.duplicity)
                     .arg(v.odmitnuto)
                     .arg(v.selhalo);
        lines << QString(v.text).replace(kCrLf, QStringLiteral(" / "));
        rows = storedRows(lastRow);
    }

    qint64 lastRow = 0;
};

QString recordPath()
{
    return FixturePath(QStringLiteral("mealmaster/stored.txt"));
}
}

TEST_F(MealMasterStored, EveryColumnAsRecorded)
{
    QStringList all;
    for (const Combination& c : kCombinations) {
        all << QStringLiteral("== %1").arg(QLatin1String(c.name));
        QStringList lines, rows;
        import(fileText(1), c, lines, rows);
        all << lines << rows;
        // Rounds enough for two batches of the saving step, with duplicates across them: the
        // findings' first lines, and all as one digest.
        lines.clear();
        import(fileText(300), c, lines, rows);
        EXPECT_GT(rows.size(), 1500);
        all << lines.first() << lines.mid(lines.size() - 2);
        all << QStringLiteral("rows %1 sha256 %2")
                   .arg(rows.size())
                   .arg(QString::fromLatin1(
                       QCryptographicHash::hash((lines + rows).join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha256)
                           .toHex()));
    }
    if (qEnvironmentVariableIsSet("MORVELINA_WRITE_STORED")) {
        QFile f(QStringLiteral(MORVELINA_SOURCE_DIR "/tests/fixtures/exchange/mealmaster/stored.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(all.join(QLatin1Char('\n')).toUtf8() + '\n');
        return;
    }
    const QStringList recorded = QString::fromUtf8(Fixture(QStringLiteral("mealmaster/stored.txt")))
                                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(recorded.isEmpty()) << recordPath().toStdString();
    for (qsizetype i = 0; i < qMax(all.size(), recorded.size()); ++i)
        ASSERT_EQ(all.value(i).toStdString(), recorded.value(i).toStdString()) << "line " << i + 1;
}

namespace {
struct Found {
    QStringList lines;
    void recipe(const ReceptMM& r)
    {
        lines << QStringLiteral("%1 [%2] [%3] [%4] [%5]").arg(r.radek).arg(r.nazev, r.kategorie, r.vytezek, r.pocetOsob);
    }
    void refused(const OdmitnutyMM& o)
    {
        lines << QStringLiteral("refused %1 [%2] %3").arg(o.radek).arg(o.nazev, QLatin1String(KodDuvoduMM(o.duvod)));
    }
};

// The text with bytes of it changed, cut out or doubled at places a fixed seed picks.
QString damaged(const QString& text, quint32 seed)
{
    QString t = text;
    for (int i = 0; i < 40 && !t.isEmpty(); ++i) {
        seed = seed * 1103515245u + 12345u;
        const qsizetype at = (seed >> 8) % t.size();
        static const char16_t pieces[] = {u'\r', u'\n', u' ', u'-', u'M', u':', u'\x14', u'\x1A'};
        switch ((seed >> 4) % 3) {
        case 0:
            t[at] = QChar(pieces[(seed >> 20) % 8]);
            break;
        case 1:
            t.remove(at, (seed >> 16) % 30);
            break;
        default:
            t.insert(at, t.mid(at, (seed >> 16) % 200));
        }
    }
    return t;
}
}

// The load step's survey finds the records, refusals, titles, categories and yields the full
// reading finds, in texts of every variant and in damaged ones.
TEST(MealMasterSurvey, FindsWhatTheReaderFinds)
{
    QStringList texts{fileText(3), QString::fromLatin1(Fixture(QStringLiteral("mealmaster/recipes.mmf"))),
                      QStringLiteral("MMMMM----- Recipe via Meal-Master\r\n      Title: A\r\nTitle: B\r\n\r\n"
                                     "Title: C\r\n Categories: X\r\n\r\n Categories: Y\r\nMMMMM\r\n"),
                      QStringLiteral("----- Recipe via Meal-Master\n Categories: A, None,, B\n      Yield: 12 porcí\n"
                                     "      Title: T\n   Servings: 3\n-----\n")};
    for (quint32 seed = 1; seed <= 60; ++seed)
        texts << damaged(texts[seed % 2], seed);
    for (const QString& text : texts) {
        Found full, survey;
        CteniMealMaster(
            text, [&](ReceptMM&& r) { full.recipe(r); }, [&](OdmitnutyMM&& o) { full.refused(o); });
        PrehledMealMaster(
            text, [&](ReceptMM&& r) { survey.recipe(r); }, [&](OdmitnutyMM&& o) { survey.refused(o); });
        ASSERT_FALSE(full.lines.isEmpty());
        ASSERT_EQ(survey.lines.join('\n').toStdString(), full.lines.join('\n').toStdString());
    }
}

// The same over a file read in pieces, for every piece size the reader may meet: the survey's
// records carry the names, categories and line numbers of the full reading.
TEST(MealMasterSurvey, FileInPiecesAsTheFullReading)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("recipes.mmf"));
    WriteAll(file, KodovaniMM(fileText(40) + damaged(fileText(5), 7), QStringLiteral("CP850")));
    for (const qint64 kus : {qint64(97), qint64(4096), kKusSouboruMM}) {
        QStringList full, survey;
        const auto line = [](QStringList& to) {
            return [&to](ReceptZeSouboru&& r) {
                to << r.recept.nazev + QLatin1Char('|') + r.recept.kategorie.join(QLatin1Char(',')) + QLatin1Char('|')
                          + QString::number(r.recept.porce) + QLatin1Char('|') + r.vytezek;
            };
        };
        const auto refused = [](QStringList& to) {
            return
                [&to](OdmitnutyZaznam&& o) { to << QStringLiteral("refused %1 %2 %3").arg(o.radek).arg(o.nazev, o.duvod); };
        };
        ASSERT_EQ(CteniSouboruMM(file, QStringLiteral("CP850"), line(full), refused(full), kus), StavCteni::Precteno);
        ASSERT_EQ(PrehledSouboruMM(file, QStringLiteral("CP850"), line(survey), refused(survey), kus), StavCteni::Precteno);
        EXPECT_GT(full.size(), 300);
        ASSERT_EQ(survey.join('\n').toStdString(), full.join('\n').toStdString()) << kus;
    }
}

// The export writes its recipes in slices at once: the file holds, byte for byte, the recipes
// written one after another in the order asked, those not stored left out, in every set
// (characters the set lacks, outside the BMP too, as "?").
TEST_F(MealMasterStored, ExportInSlicesAsWrittenOneByOne)
{
    QStringList ids;
    QVector<ZaznamReceptu> recipes;
    ASSERT_TRUE(Spojeni()->exec(QStringLiteral("BEGIN")));
    for (int n = 0; n < 1300; ++n) {
        ZaznamReceptu r;
        r.Nazev = QStringLiteral("Recept %1 – Šípková ") + QString::fromUcs4(U"\U0001F345") + QString::number(n);
        r.Suroviny = QStringLiteral("%1,5 lžíce cukru\r\n1 1/2 hrnek mléka\r\nNáplň:\r\n%2 g tvarohu").arg(n % 7).arg(n);
        r.Postup = QStringLiteral("Smíchat při %1 °C.\r\n").arg(n).repeated(n % 5 + 1);
        r.PocetOsob = QString::number(n % 9);
        const QString id = QStringLiteral("EX%1").arg(1300 - n);
        ASSERT_TRUE(Spojeni()->exec(
            QStringLiteral("INSERT INTO Recepty (ID,Nazev,Suroviny,Postup,PocetOsob,Kategorie) VALUES (%1,%2,%3,%4,%5,NULL)")
                .arg(LiteralSQL(id), LiteralSQL(r.Nazev), LiteralSQL(r.Suroviny), LiteralSQL(r.Postup), r.PocetOsob)));
        // Asked in another order than stored, with IDs of no recipe among them.
        ids.prepend(id);
        recipes.prepend(r);
        if (n % 250 == 0) {
            ids.prepend(QStringLiteral("MISSING%1").arg(n));
            recipes.prepend(ZaznamReceptu());
        }
    }
    ASSERT_TRUE(Spojeni()->exec(QStringLiteral("COMMIT")));
    const QString file = path(QStringLiteral("out/all.mmf"));
    QDir().mkpath(QFileInfo(file).path());
    for (const char* sada : {"CP437", "WINDOWS-1252", "UTF-8"}) {
        ZnakovaSadaExportuMM() = QLatin1String(sada);
        const VysledekExportu v = Export(FormatExportu::MMF, ids.join(QLatin1Char(',')), file, nullptr);
        ASSERT_EQ(v.stav, VysledekExportu::Zapsano) << sada;
        EXPECT_EQ(v.zapsano, 1300);
        EXPECT_EQ(v.vynechano, 6);
        QByteArray expected;
        for (const ZaznamReceptu& r : std::as_const(recipes))
            if (!r.Nazev.isEmpty())
                expected += KodovaniMM(ZapisMM(r), QLatin1String(sada));
        ASSERT_EQ(ReadAll(file).toHex().toStdString(), expected.toHex().toStdString()) << sada;
    }
}

// A NUL in a file's text is stored as a blank: stored, it would end the text for the word index,
// and a search by a word after it would miss the recipe that plain reading finds.
TEST_F(MealMasterStored, ANulInTheFileIsStoredAsABlank)
{
    QString text;
    // Letters of the DOS set the file is in.
    const QString titles[] = {QStringLiteral("Gulyás segedínský"), QStringLiteral("Gulyás") + QChar(0) + "segedínský",
                              QStringLiteral("Segedínský gulyás"), QStringLiteral("Telecí segedínský")};
    for (const QString& title : titles)
        text += header(0) + kCrLf + kCrLf + QStringLiteral("      Title: ") + title + kCrLf
                + QStringLiteral(" Categories: Soups\r\n\r\n") + column("1", "kg", "Maso") + kCrLf + kCrLf
                + QStringLiteral("Dusit") + QChar(0) + QStringLiteral("podávat.\r\n") + end(0) + kCrLf + kCrLf;
    QStringList lines, rows;
    import(text, kCombinations[0], lines, rows);
    ASSERT_EQ(rows.size(), 4) << lines.join('\n').toStdString();
    SqlQuery stored(*Spojeni(),
                    QStringLiteral("SELECT Nazev, Postup FROM Recepty WHERE rowid>%1 ORDER BY rowid").arg(lastRow));
    ASSERT_TRUE(stored.next() && stored.next());
    EXPECT_EQ(stored.text(0).toStdString(), "Gulyás segedínský");
    EXPECT_EQ(stored.text(1).toStdString(), "Dusit podávat.");

    QString why;
    ASSERT_TRUE(SearchIndex::Build(*Spojeni(), nullptr, &why)) << why.toStdString();
    const QString condition = QStringLiteral("Nazev LIKE '%segedínský%'");
    const auto count = [](const QString& where) {
        SqlQuery q(*Spojeni(), QStringLiteral("SELECT COUNT(*) FROM Recepty WHERE ") + where);
        return q.next() ? q.integer(0) : -1;
    };
    EXPECT_EQ(count(condition), 4);
    EXPECT_EQ(count(SearchIndex::Narrowed(*Spojeni(), condition)), 4);
}
