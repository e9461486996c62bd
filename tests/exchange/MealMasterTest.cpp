// The DOS recipe program's text files: a fixture with both headers, two columns, continuations,
// headings, ranges, fractions, CP850 bytes, CR LF and Ctrl-Z; damaged records refused while the
// rest are read; the writer's records read back; the command-line tool on the fixture.
#include "core/RecipeRecords.h"
#include "formats/MealMasterReader.h"
#include "formats/MealMasterWriter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The conversion gives UTF-8 std::string values, so a failed EXPECT_EQ prints the Czech text
// legibly next to the expected literal.
std::string s(const QString& q)
{
    return q.toStdString();
}

// Returns the raw bytes, undecoded, since several tests depend on the exact character set, line
// ends and final Ctrl-Z. The open is checked with EXPECT because ASSERT cannot be used in a
// function that returns a value, so on failure the caller goes on with an empty array.
QByteArray fixture()
{
    QFile f(QStringLiteral(MORVELINA_SOURCE_DIR "/tests/fixtures/exchange/mealmaster/recipes.mmf"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Lays out one ingredient in fixed columns: the amount right-aligned in 7, a blank, the unit code
// padded to 2, a blank, then the text from offset 11. So ing("2", "c", "Milk") gives six blanks,
// "2 c", two blanks and "Milk". Padding does not cut, so an amount longer than 7 would push the
// rest to the right.
QString ing(const QString& amount, const QString& code, const QString& text)
{
    return amount.rightJustified(7) + QLatin1Char(' ') + code.leftJustified(2) + QLatin1Char(' ') + text;
}

// Keeps what the reader reports in two separate lists. Each list holds the order of the file, but
// how recipes and refusals alternate is lost, and only the line number in `radek` tells it.
struct Read {
    QVector<ReceptMM> recipes;
    QVector<OdmitnutyMM> refused;
};

// Takes text that is already decoded and runs the streaming reader with callbacks that move each
// result into the matching list.
Read readAll(const QString& text)
{
    Read r;
    CteniMealMaster(
        text, [&](ReceptMM&& x) { r.recipes.append(std::move(x)); },
        [&](OdmitnutyMM&& x) { r.refused.append(std::move(x)); });
    return r;
}

// A record takes three lines more than its body: the header, the blank line after it and the end
// line. Tests that check line numbers count on this, so a change here shifts the numbers they
// expect.
QString record(const QString& header, const QStringList& body, const QString& end = QStringLiteral("MMMMM"))
{
    return header + QStringLiteral("\n\n") + body.join(QLatin1Char('\n')) + QLatin1Char('\n') + end + QLatin1Char('\n');
}
}

TEST(MealMaster, FixtureReadsEveryRecipeAndListsTheDamagedOne)
{
    const QByteArray bytes = fixture();
    // The fixture itself is checked first. An editor that saved it with other line ends, without
    // the Ctrl-Z or as UTF-8 would leave the test passing or failing for the wrong reason.
    ASSERT_TRUE(bytes.endsWith("\r\n\x1a"));
    ASSERT_FALSE(bytes.contains("\xc3")); // CP850, not UTF-8
    PoleImportu records;
    QVector<OdmitnutyMM> refused;
    NacteniMM(DekodovaniMM(bytes, QStringLiteral("CP850")), records, &refused);

    // In `records` the first index is the field and the second the record: 0 is the title, 1 the
    // categories, 2 the ingredients, 3 the directions, 4 the number of servings and 5 a yield that
    // is not a count of servings.
    ASSERT_EQ(records.pocetPoli(), kPocetPoliMM);
    ASSERT_EQ(records.pocetZaznamu(), 3);
    EXPECT_EQ(s(records(0, 0)), "Crème brûlée à l'orange");
    EXPECT_EQ(s(records(1, 0)), "Desserts, French");
    // Two columns read down the left one first; "-" lines continue; the heading after a blank
    // line stays with the ingredients because ingredient lines follow it.
    EXPECT_EQ(s(records(2, 0)), "1,5 hrnku Heavy cream\r\n"
                                "4 ks Egg yolks finely grated\r\n"
                                "Ingredients to finish with sugar on top, caramelised\r\n"
                                "0,5 lžičky Vanilla extract\r\n"
                                "1-2 lžíce Orange zest\r\n"
                                "TOPPING:\r\n"
                                "200-250 g Brown sugar\r\n"
                                "1 špetka Salt");
    // A 0x14 mark ends a paragraph as a blank line does; wrapped lines join.
    EXPECT_EQ(s(records(3, 0)), "Heat the cream with the vanilla until it just simmers, then take it off the heat.\r\n"
                                "Whisk the yolks with the zest and pour in the hot cream.\r\n"
                                "Bake in a water bath at 150 °C for 40 minutes.");
    // Fields 4 and 5 exclude each other here: a yield in servings leaves only its number in field
    // 4, while "2 loaves" of the third recipe leaves field 4 empty and goes whole into field 5.
    EXPECT_EQ(s(records(4, 0)), "4");
    EXPECT_EQ(s(records(5, 0)), "");

    EXPECT_EQ(s(records(0, 1)), "Plain bread");
    // An ingredient with neither amount nor unit is stored as its text alone, with no blanks left
    // in front of "Yeast".
    EXPECT_EQ(s(records(2, 1)), "500 g Flour\r\n1 lžička Salt\r\n0,5 l Water\r\nYeast");
    EXPECT_EQ(s(records(4, 1)), "6"); // "Servings:"

    // The refused record leaves no gap in the numbering, so index 2 is the next recipe that could
    // be read.
    EXPECT_EQ(s(records(0, 2)), "Gingerbread");
    EXPECT_EQ(s(records(2, 2)), "2,25 hrnku Flour\r\n0,75 hrnku Molasses");
    // A heading followed by text heads the directions.
    EXPECT_EQ(s(records(3, 2)), "NOTES\r\nKeeps a week in a tin.");
    EXPECT_EQ(s(records(4, 2)), "");
    EXPECT_EQ(s(records(5, 2)), "2 loaves");

    ASSERT_EQ(refused.size(), 1);
    // Line numbers start at 1 and point to the header of the refused record, not to the place
    // where the reader noticed the damage. The title found before that is still reported, so the
    // user can recognise the recipe.
    EXPECT_EQ(refused[0].radek, 41);
    EXPECT_EQ(s(refused[0].nazev), "Broken soup");
    EXPECT_EQ(refused[0].duvod, DuvodMM::BezKonce);
}

TEST(MealMaster, ValidUtf8WinsOverTheChosenCharset)
{
    // The CP850 reading serves as the reference. Encoded anew as UTF-8 it must come out the same
    // although a wrong set is named, and a byte order mark in front must not remain in the decoded
    // text.
    const QString cp850 = DekodovaniMM(fixture(), QStringLiteral("CP850"));
    const QByteArray utf8 = cp850.toUtf8();
    EXPECT_EQ(s(DekodovaniMM(utf8, QStringLiteral("CP437"))), s(cp850));
    EXPECT_EQ(s(DekodovaniMM("\xEF\xBB\xBF" + utf8, QStringLiteral("ISO-8859-1"))), s(cp850));
    // The same bytes read as CP437 differ where the sets differ (0xB7 is "À" in CP850 only).
    EXPECT_EQ(s(DekodovaniMM("\xb7", QStringLiteral("CP850"))), "À");
    // A lone 0xB7 is a UTF-8 continuation byte and so not valid UTF-8 by itself, which leaves the
    // decision to the named set.
    EXPECT_EQ(s(DekodovaniMM("\xb7", QStringLiteral("CP437"))), "╖");
}

TEST(MealMaster, CharsetsEncodeAndDecode)
{
    const QString text = QStringLiteral("Crème brûlée, Süße");
    // The literals are split after a hex escape followed by "e", because "e" is a hex digit and
    // would otherwise be taken into the escape. The set names vary in case and include an alias,
    // so the lookup of names is tested along with the conversion.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"CP437", QByteArray("Cr\x8ame br\x96l\x82"
                                      "e, S\x81\xe1"
                                      "e")},
                 {"cp850", QByteArray("Cr\x8ame br\x96l\x82"
                                      "e, S\x81\xe1"
                                      "e")},
                 {"Windows-1252", QByteArray("Cr\xe8me br\xfbl\xe9"
                                             "e, S\xfc\xdf"
                                             "e")},
                 {"latin1", QByteArray("Cr\xe8me br\xfbl\xe9"
                                       "e, S\xfc\xdf"
                                       "e")}};
    for (const auto& c : cases) {
        // Starts as false so that the encoder has to report success itself. The check of an
        // unknown set below starts from true for the opposite reason.
        bool ok = false;
        // Comparing as hex keeps a failure readable, since the raw bytes are not valid UTF-8 for
        // printing.
        EXPECT_EQ(KodovaniMM(text, QLatin1String(c.name), &ok).toHex().toStdString(), c.bytes.toHex().toStdString())
            << c.name;
        EXPECT_TRUE(ok);
        EXPECT_EQ(s(DekodovaniMM(c.bytes, QLatin1String(c.name))), s(text)) << c.name;
    }
    // A character the set lacks becomes one "?".
    EXPECT_EQ(KodovaniMM(QStringLiteral("Čaj €"), QStringLiteral("CP437")).toStdString(), "?aj ?");
    bool ok = true;
    KodovaniMM(text, QStringLiteral("EBCDIC"), &ok);
    EXPECT_FALSE(ok);
    // Aliases resolve to the one canonical name, and a set that is not supported gives an empty
    // string.
    EXPECT_EQ(s(ZnakovaSadaMM(QStringLiteral("ibm850"))), "CP850");
    EXPECT_EQ(s(ZnakovaSadaMM(QStringLiteral("koi8-r"))), "");
}

// Files that name no set: the same text in each set a Czech or a Western file comes in is
// recognised and read whole, with the set named, with none, and by the command-line tool.
TEST(MealMaster, CzechCodePagesAreGuessedAndRead)
{
    const QString czech = QStringLiteral("Hovězí guláš, přidáme žluťoučký kůň a ďábelské ódy");
    const QString western = QStringLiteral("Crème brûlée à l'orange, Süße");
    // Each row pairs a text with its exact bytes in one set and is used for guessing, decoding,
    // encoding and a run of the tool. The name must be the canonical spelling, because the guess
    // is compared with it. The bytes of the CP437 row mean the same letters in CP850, and the
    // guess is expected to settle on CP437.
    const struct {
        const char* set;
        QString text;
        QByteArray bytes;
    } cases[] = {
        {"CP852", czech,
         "Hov\xD8z\xA1 gul\xA0\xE7, p\xFDid\xA0me \xA7lu\x9Cou\x9Fk\xEC k\x85\xE5 a \xD4\xA0"
         "belsk\x82 \xA2"
         "dy"},
        {"WINDOWS-1250", czech,
         "Hov\xECz\xED gul\xE1\x9A, p\xF8id\xE1me \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 a \xEF\xE1"
         "belsk\xE9 \xF3"
         "dy"},
        {"ISO-8859-2", czech,
         "Hov\xECz\xED gul\xE1\xB9, p\xF8id\xE1me \xBElu\xBBou\xE8k\xFD k\xF9\xF2 a \xEF\xE1"
         "belsk\xE9 \xF3"
         "dy"},
        {"UTF-8", czech, czech.toUtf8()},
        // Plain ASCII is valid UTF-8, and reads the same in every set.
        {"UTF-8", QStringLiteral("Plain bread, salt and water"), "Plain bread, salt and water"},
        {"CP437", western,
         "Cr\x8Ame br\x96l\x82"
         "e \x85 l'orange, S\x81\xE1"
         "e"},
        {"WINDOWS-1252", western,
         "Cr\xE8me br\xFBl\xE9"
         "e \xE0 l'orange, S\xFC\xDF"
         "e"},
    };
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        EXPECT_EQ(s(OdhadZnakoveSadyMM(c.bytes)), c.set);
        EXPECT_EQ(s(DekodovaniMM(c.bytes, QString())), s(c.text));
        EXPECT_EQ(s(DekodovaniMM(c.bytes, QLatin1String(c.set))), s(c.text));
        EXPECT_EQ(s(ZnakovaSadaMM(QString::fromLatin1(c.set).toLower())), c.set);
        // Encoding must give back the very bytes that were decoded, so a fault in one direction
        // cannot be hidden by a matching fault in the other.
        EXPECT_EQ(KodovaniMM(c.text, QLatin1String(c.set)).toHex().toStdString(), c.bytes.toHex().toStdString());

        // A whole file, read by the tool with the set guessed and with the set given.
        const QString file = temp.filePath(QStringLiteral("%1.mmf").arg(QLatin1String(c.set)));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // Everything around the title is ASCII, so the tool has only the bytes of the title from
        // which to guess the set.
        out.write("MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n\r\n      Title: " + c.bytes
                  + "\r\n Categories: Soups\r\n\r\n      1 kg beef\r\n\r\nBoil.\r\n\r\nMMMMM\r\n");
        // Closing flushes the buffered bytes to disk. Without it the tool, a separate process,
        // could find the file empty or cut short.
        out.close();
        // The first round passes no option and leaves the set to the guess, the second names it.
        // Both must give the same title.
        for (const QStringList& charset : {QStringList(), QStringList{QStringLiteral("--charset"), QLatin1String(c.set)}}) {
            QProcess tool;
            tool.start(QStringLiteral(MORVELINA_TOOLS_DIR "/recipefile"), QStringList{file} + charset);
            ASSERT_TRUE(tool.waitForFinished(20000));
            EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
            const QJsonArray list = QJsonDocument::fromJson(tool.readAllStandardOutput()).array();
            // Has to be an ASSERT, because the next line takes the first element of the list.
            ASSERT_EQ(list.size(), 1);
            EXPECT_EQ(s(list[0].toObject()[QStringLiteral("title")].toString()), s(c.text)) << s(charset.join(' '));
        }
    }
    // The sets offered: UTF-8 first, the Czech ones next.
    EXPECT_EQ(ZnakoveSadyMM().mid(0, 4), QStringList({"UTF-8", "CP852", "WINDOWS-1250", "ISO-8859-2"}));
}

TEST(MealMaster, AmountsAndUnitsBecomeTheProgramsOwn)
{
    // Fractions become decimals with a comma and at most two places: "1 1/2" is 1 + 0.5, so "1,5",
    // and "1/3" is cut to "0,33". The ends of a range are converted separately, so "1/2-1" gives
    // "0,5-1". What is not a usable number, such as "1/0" or "2 x", comes back unchanged, so
    // nothing the cook wrote is lost.
    const std::pair<const char*, const char*> amounts[] = {{"1 1/2", "1,5"}, {"1/2", "0,5"},         {"1/3", "0,33"},
                                                           {"1-2", "1-2"},   {"200-250", "200-250"}, {"1/2-1", "0,5-1"},
                                                           {".5", "0,5"},    {"1.25", "1,25"},       {"  3  ", "3"},
                                                           {"", ""},         {"1/0", "1/0"},         {"2 x", "2 x"},
                                                           {"-", "-"}};
    for (const auto& [in, out] : amounts)
        EXPECT_EQ(s(MnozstviMM(QString::fromUtf8(in))), out) << in;
    // Case matters in the codes: "t" is a teaspoon (lžička) and "T" a tablespoon (lžíce), so
    // folding the case would triple or third an amount. An unknown code such as "x" gives an empty
    // name, while "pt" is kept as it is.
    const std::pair<const char*, const char*> units[] = {{"t", "lžička"}, {"ts", "lžička"}, {"T", "lžíce"}, {"tb", "lžíce"},
                                                         {"c", "hrnek"},  {"g", "g"},       {"kg", "kg"},   {"ml", "ml"},
                                                         {"l", "l"},      {"oz", "oz"},     {"lb", "lb"},   {"x", ""},
                                                         {"", ""},        {"pt", "pt"}};
    for (const auto& [code, name] : units)
        EXPECT_EQ(s(JednotkaMM(QString::fromUtf8(code))), name) << code;
}

TEST(MealMaster, UnitNamesTakeTheFormTheirAmountAsks)
{
    // The forms follow Czech grammar: 1 takes the singular, 2 to 4 the nominative plural (hrnky),
    // 5 and more the genitive plural (hrnků), and a decimal or a fraction the genitive singular
    // (hrnku). A range goes by its upper end, so "1-2" gives "hrnky" and "0,5-1" gives "hrnek".
    // With no amount, or one that cannot be read, the basic form stays.
    const struct {
        const char* name;
        const char* amount;
        const char* form;
    } cases[] = {
        {"hrnek", "1", "hrnek"},         {"hrnek", "2", "hrnky"},   {"hrnek", "5", "hrnků"},   {"hrnek", "1,5", "hrnku"},
        {"hrnek", "1/2", "hrnku"},       {"hrnek", "", "hrnek"},    {"hrnek", "1-2", "hrnky"}, {"hrnek", "0,5-1", "hrnek"},
        {"hrnek", "12", "hrnků"},        {"lžíce", "5", "lžic"},    {"lžička", "3", "lžičky"}, {"lžička", "0,33", "lžičky"},
        {"plechovka", "3", "plechovky"}, {"plátek", "2", "plátky"}, {"malý", "2", "malé"},     {"velký", "6", "velkých"},
        {"střední", "1", "střední"},     {"ks", "5", "ks"},         {"g", "2", "g"},           {"hrnek", "2 x", "hrnek"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " " + c.name);
        EXPECT_EQ(s(TvarJednotkyMM(QString::fromUtf8(c.name), QString::fromUtf8(c.amount))), c.form);
        // The writer knows every form as its unit.
        EXPECT_EQ(KodJednotkyMM(QString::fromUtf8(c.form)), KodJednotkyMM(QString::fromUtf8(c.name)));
    }
    // A whole file: the lines read as a Czech cook writes them.
    QString text = QStringLiteral("MMMMM----- Recipe via Meal-Master (tm) v8.05\n");
    // The codes go through both steps, name and then form: "c" becomes "hrnek" and with 2 "hrnky",
    // "T" becomes "lžíce" and with 5 "lžic", "sm" gives "malé" and "cn" gives "plechovky".
    for (const QString& line : {QStringLiteral("      Title: Tvary"), QString(), ing("2", "c", "hladké mouky"),
                                ing("5", "T", "oleje"), ing("2", "sm", "cibule"), ing("3", "cn", "rajčat"), QString(),
                                QStringLiteral("Smícháme."), QStringLiteral("MMMMM")})
        text += line + QLatin1Char('\n');
    const Read r = readAll(text);
    ASSERT_EQ(r.recipes.size(), 1);
    EXPECT_EQ(s(r.recipes[0].suroviny), "2 hrnky hladké mouky\r\n5 lžic oleje\r\n2 malé cibule\r\n3 plechovky rajčat");
}

TEST(MealMaster, HeadersEndLinesAndDamagedRecords)
{
    const QStringList body{QStringLiteral("      Title: A"), QString(), ing("1", "c", "Rice"), QString(),
                           QStringLiteral("Cook.")};
    QString text = QStringLiteral("junk before\n");
    text += record(QStringLiteral("MMMMM----- Recipe via Meal-Master (tm) v8.05"), body);                          // line 2
    text += record(QStringLiteral("---------- Recipe via Meal-Master (tm) v8.01"), body, QStringLiteral("-----")); // 10
    text += record(QStringLiteral("----- Recipe via Meal-Master"), body, QStringLiteral("-----"));                 // 18
    text += record(QStringLiteral("MMMMM----- Recipe via Meal-Master"), {QString(), ing("1", "g", "X")});    // 26 no title
    text += record(QStringLiteral("MMMMM----- Recipe via Meal-Master"), {QStringLiteral("Title: Nothing")}); // 31
    // Four "M" and four dashes are one short of a header. These lines lie between records, so they
    // must yield neither a recipe nor a refusal.
    text += QStringLiteral("MMMM---- Recipe via Meal-Master\nnot a header: four dashes\n");                  // 35
    text += record(QStringLiteral("MMMMM----- Recipe via Meal-Master"), body);                               // 37
    text += QStringLiteral("----- Recipe via Meal-Master\n\n      Title: Cut off\n"); // 45: the file ends

    Read r = readAll(text);
    // A title alone is a recipe: what the writer writes for a recipe with nothing else.
    ASSERT_EQ(r.recipes.size(), 5);
    EXPECT_EQ(s(r.recipes[3].nazev), "Nothing");
    EXPECT_EQ(r.recipes[3].radek, 31);
    EXPECT_TRUE(r.recipes[3].suroviny.isEmpty() && r.recipes[3].postup.isEmpty());
    r.recipes.removeAt(3);
    for (const ReceptMM& x : r.recipes) {
        EXPECT_EQ(s(x.nazev), "A");
        EXPECT_EQ(s(x.suroviny), "1 hrnek Rice");
        EXPECT_EQ(s(x.postup), "Cook.");
    }
    EXPECT_EQ(r.recipes[0].radek, 2);
    EXPECT_EQ(r.recipes[1].radek, 10);
    EXPECT_EQ(r.recipes[2].radek, 18);
    EXPECT_EQ(r.recipes[3].radek, 37);
    ASSERT_EQ(r.refused.size(), 2);
    EXPECT_EQ(r.refused[0].radek, 26);
    EXPECT_EQ(r.refused[0].duvod, DuvodMM::BezNazvu);
    EXPECT_EQ(r.refused[1].radek, 45);
    EXPECT_EQ(r.refused[1].duvod, DuvodMM::BezKonce);
    EXPECT_EQ(s(r.refused[1].nazev), "Cut off");
    EXPECT_TRUE(JeMealMaster(text));
    // A title and an end line are not enough to recognise the format: without a header line the
    // text is not taken for one of these files.
    EXPECT_FALSE(JeMealMaster(QStringLiteral("Title: A\nMMMMM\n")));

    // Other programs' exports name the format in their own words; a heading that only mentions
    // it is still a heading.
    for (const char* header : {"MMMMM----- Meal-Master (tm) export from Gourmet Recipe Manager",
                               "MMMMM----- Now You're Cooking! v5.65 [Meal-Master Export Format]",
                               "MMMMM----------------Meal-Master recipe exported by AnyMeal-----------------"})
        EXPECT_TRUE(JeMealMaster(QString::fromLatin1(header))) << header;
    EXPECT_FALSE(JeMealMaster(QStringLiteral("MMMMM-----Meal-Master notes-----")));
}

TEST(MealMaster, UnitCodesWithoutTheirFixedWidth)
{
    // As another cookbook program writes them: the code as wide as it is, or no code and more blanks.
    const Read r = readAll(QStringLiteral("MMMMM----- Meal-Master (tm) export from Gourmet Recipe Manager\r\n\r\n"
                                          "     Title: Garlic soup\r\nCategories: Soups\r\n     Yield: 4 servings\r\n\r\n"
                                          "      1 l stock\r\n      6   cloves garlic\r\n  1 1/2 c flour\r\n\r\n"
                                          "  Simmer everything for twenty minutes.\r\n\r\n\r\nMMMMM\r\n"));
    ASSERT_EQ(r.recipes.size(), 1);
    // With a one-letter code followed by a single blank, the text starts at offset 10 instead of
    // 11, and a reader that cut at fixed columns would lose its first letter. With no code the
    // same offset holds "cloves", which must not be taken for a unit.
    EXPECT_EQ(s(r.recipes[0].suroviny), "1 l stock\r\n6 cloves garlic\r\n1,5 hrnku flour");
    EXPECT_EQ(s(r.recipes[0].postup), "Simmer everything for twenty minutes.");
}

TEST(MealMaster, AnIngredientWithoutAmountAfterABlankLineStaysAnIngredient)
{
    // As the same program writes an ingredient of text alone after a blank line: the text right
    // after the amount and unit columns; an indented paragraph further on is still directions.
    const Read r = readAll(QStringLiteral("MMMMM----- Meal-Master (tm) export from Gourmet Recipe Manager\r\n\r\n"
                                          "     Title: Guláš\r\nCategories: Maso\r\n     Yield: 4 servings\r\n\r\n"
                                          "      1 kg hovězí kližka\r\n      3   cibule\r\n\r\n"
                                          "          sůl, pepř, majoránka\r\n\r\n"
                                          "  Maso nakrájíme a dusíme s cibulí.\r\n\r\n"
                                          "          Podáváme s chlebem.\r\n\r\nMMMMM\r\n"));
    ASSERT_EQ(r.recipes.size(), 1);
    // The line with "sůl" begins with 10 blanks, the offset where "cibule" starts above it, and
    // directly follows the ingredients, so it joins them in spite of the blank line between.
    EXPECT_EQ(s(r.recipes[0].suroviny), "1 kg hovězí kližka\r\n3 cibule\r\nsůl, pepř, majoránka");
    // "Podáváme" is indented by the same 10 blanks, but a paragraph of directions has already
    // begun, so the indent no longer makes it an ingredient.
    EXPECT_EQ(s(r.recipes[0].postup), "Maso nakrájíme a dusíme s cibulí.\r\nPodáváme s chlebem.");
}

TEST(MealMaster, MisalignedColumnsAreStillRead)
{
    // The right column one character late, the left one shifted, a code in the wrong place.
    const QStringList body{QStringLiteral("      Title: Skew"),
                           QString(),
                           ing("2", "c", "Milk").leftJustified(41) + ing("1", "t", "Salt"),
                           QStringLiteral("  1 1/2 lb Beef, cubed"),
                           QStringLiteral("3 ea eggs"),
                           QString(),
                           QStringLiteral("Stir.")};
    const Read r = readAll(record(QStringLiteral("MMMMM----- Recipe via Meal-Master"), body));
    ASSERT_EQ(r.recipes.size(), 1);
    // "Salt" comes last although it stands on the first line, because the left column is read down
    // to its end before the right one. It is found at offset 41, one past the usual 40, and "3 ea
    // eggs" is understood with its amount at the very start of the line.
    EXPECT_EQ(s(r.recipes[0].suroviny), "2 hrnky Milk\r\n1,5 lb Beef, cubed\r\n3 ks eggs\r\n1 lžička Salt");
    EXPECT_EQ(s(r.recipes[0].postup), "Stir.");
}

TEST(MealMaster, WrittenRecipesReadBackInEveryCharset)
{
    // The three recipes cover a full one, one with ingredients alone and one with directions
    // alone, so the writer's blank lines between the parts are tested with either part absent.
    QVector<ZaznamReceptu> recipes(3);
    recipes[0].Nazev = QStringLiteral("Svíčková na smetaně");
    recipes[0].Kategorie = QStringLiteral("Hlavní jídla, Maso");
    recipes[0].PocetOsob = QStringLiteral("4");
    // The units already stand in the form the reader gives for their amounts ("0,5-1 hrnek" by the
    // upper end 1, "0,33 lžičky" as a decimal), and 0,33 returns by way of 1/3. Any other form
    // would be changed on the way back and fail the comparison. The last ingredient is too long
    // for one line, so it also tests that continuations are joined again.
    recipes[0].Suroviny = QStringLiteral("1 kg hovězí svíčkové\r\n1,5 lžíce hořčice\r\n0,5-1 hrnek smetany\r\n"
                                         "Omáčka:\r\n200-250 ml vývaru\r\n0,33 lžičky pepře\r\n"
                                         "sůl\r\n2 ks bobkový list a další koření, které se v kuchyni najde, "
                                         "například nové koření a celý černý pepř");
    recipes[0].Postup = QStringLiteral("Maso prošpikujeme slaninou a opečeme ze všech stran na rozpáleném sádle, "
                                       "pak přidáme zeleninu a dusíme doměkka pod pokličkou asi dvě hodiny.\r\n"
                                       "Omáčku rozmixujeme.");
    recipes[1].Nazev = QStringLiteral("Čaj");
    recipes[1].Suroviny = QStringLiteral("1 l vody");
    recipes[2].Nazev = QStringLiteral("Jen postup");
    recipes[2].Postup = QStringLiteral("Nic nevaříme.");

    const QString sets[] = {QStringLiteral("UTF-8"), QStringLiteral("CP850"), QStringLiteral("WINDOWS-1252")};
    for (const QString& set : sets) {
        QString text;
        for (const ZaznamReceptu& r : recipes)
            text += ZapisMM(r);
        // Long lines must be wrapped to 80 characters, counted in the text before encoding, so
        // letters of several bytes in UTF-8 do not matter.
        for (const QString& line : text.split(QStringLiteral("\r\n")))
            EXPECT_LE(line.size(), 80) << s(line);
        const QByteArray bytes = KodovaniMM(text, set);
        PoleImportu back;
        QVector<OdmitnutyMM> refused;
        NacteniMM(DekodovaniMM(bytes, set), back, &refused);
        EXPECT_TRUE(refused.isEmpty());
        ASSERT_EQ(back.pocetZaznamu(), 3) << s(set);
        // Characters a set lacks become "?": compare with the text the set can hold.
        auto held = [&](const QString& t) { return s(DekodovaniMM(KodovaniMM(t, set), set)); };
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(s(back(0, i)), held(recipes[i].Nazev)) << s(set);
            // Unit names travel as codes and come back whole whatever the set.
            QString ingredients = QString::fromStdString(held(recipes[i].Suroviny));
            // CP850 has no "ž", so held() turns "lžíce" into "l?íce", yet the file carries the
            // code "T" and the reader writes the whole word again. The damaged units in the
            // expected text are therefore put right, while the ingredients' own words keep their
            // "?".
            for (const QString& unit : {QStringLiteral("lžíce"), QStringLiteral("lžičky")})
                ingredients.replace(QString::fromStdString(held(unit)), unit);
            EXPECT_EQ(s(back(2, i)), s(ingredients)) << s(set);
            EXPECT_EQ(s(back(3, i)), held(recipes[i].Postup)) << s(set);
        }
        EXPECT_EQ(s(back(1, 0)), held(recipes[0].Kategorie));
        EXPECT_EQ(s(back(4, 0)), "4");
    }
}

TEST(MealMaster, WriterAmountsAndCodes)
{
    // The reverse of what the reader does to amounts: a decimal with a familiar fraction is
    // written as one, so "2,25" gives "2 1/4", and "0,1" has none and is written with a point. An
    // amount that does not fit the 7 characters of its column, such as the eight digits of
    // "12345678", or that is no number gives an empty string.
    const std::pair<const char*, const char*> amounts[] = {{"1,5", "1 1/2"},
                                                           {"0,5", "1/2"},
                                                           {"0,33", "1/3"},
                                                           {"2,25", "2 1/4"},
                                                           {"0,5-1", "1/2-1"},
                                                           {"200-250", "200-250"},
                                                           {"3", "3"},
                                                           {"0,1", "0.1"},
                                                           {"1 1/2", "1 1/2"},
                                                           {"12345678", ""},
                                                           {"4444444444444444444444444444444444444444444444444444444444444",
                                                            ""},
                                                           {"x", ""}};
    for (const auto& [in, out] : amounts)
        EXPECT_EQ(s(MnozstviDoMM(QString::fromUtf8(in))), out) << in;
    EXPECT_EQ(s(KodJednotkyMM(QStringLiteral("lžička"))), "t");
    EXPECT_EQ(s(KodJednotkyMM(QStringLiteral("ČL"))), "t");
    EXPECT_EQ(s(KodJednotkyMM(QStringLiteral("PL"))), "T");
    EXPECT_EQ(s(KodJednotkyMM(QStringLiteral("hrnek"))), "c");
    // An ordinary word gives an empty code, which tells a unit from the first word of an
    // ingredient's text.
    EXPECT_EQ(s(KodJednotkyMM(QStringLiteral("mouky"))), "");
    ZaznamReceptu r;
    r.Nazev = QStringLiteral("T");
    r.Suroviny = QStringLiteral("Náplň:\r\n1,5 lžíce cukru");
    // Both lines look exactly like the end line of a record. Written as they stand, they would
    // close the record early and the rest of the directions would be lost.
    r.Postup = QStringLiteral("-----\r\nMMMMM");
    const QString text = ZapisMM(r);
    // "1 1/2" has five characters and gets two blanks to fill the column of 7, and "T" is padded
    // to 2 before the separating blank. The line ending in a colon becomes a heading without it,
    // and the reader puts the colon back.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n  1 1/2 T  cukru\r\n"))) << s(text);
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nMMMMM-----Náplň-----\r\n"))) << s(text);
    // Direction lines that look like end lines do not end the record.
    const Read back = readAll(text);
    ASSERT_EQ(back.recipes.size(), 1);
    EXPECT_EQ(s(back.recipes[0].suroviny), "Náplň:\r\n1,5 lžíce cukru");
    // One line break means that both lines of the directions came back as two. Their exact text is
    // left open here.
    EXPECT_EQ(back.recipes[0].postup.count(QStringLiteral("\r\n")), 1);
}

TEST(MealMaster, ToolPrintsRecipesAndErrorsAsJson)
{
    QProcess tool;
    const QString program = QStringLiteral(MORVELINA_TOOLS_DIR "/recipefile");
    tool.start(program, {QStringLiteral(MORVELINA_SOURCE_DIR "/tests/fixtures/exchange/mealmaster/recipes.mmf"),
                         QStringLiteral("--charset"), QStringLiteral("CP850")});
    ASSERT_TRUE(tool.waitForFinished(20000));
    EXPECT_EQ(tool.exitCode(), 0);
    const QJsonArray list = QJsonDocument::fromJson(tool.readAllStandardOutput()).array();
    // Three recipes and the refused record, which keeps its place in the order of the file: it is
    // at index 2, before the recipe that follows it. Its presence does not change the exit code,
    // which stays 0.
    ASSERT_EQ(list.size(), 4);
    const QJsonObject first = list[0].toObject();
    for (const char* key :
         {"title", "ingredients", "instructions_list", "yields", "total_time", "author", "image", "category", "errors"})
        EXPECT_TRUE(first.contains(QLatin1String(key))) << key;
    EXPECT_EQ(s(first[QStringLiteral("title")].toString()), "Crème brûlée à l'orange");
    // The count includes the heading "TOPPING:", which is an entry of the list like the
    // ingredients.
    EXPECT_EQ(first[QStringLiteral("ingredients")].toArray().size(), 8);
    EXPECT_EQ(first[QStringLiteral("instructions_list")].toArray().size(), 3);
    EXPECT_EQ(s(first[QStringLiteral("yields")].toString()), "4 servings");
    EXPECT_EQ(s(list[3].toObject()[QStringLiteral("yields")].toString()), "2 loaves");
    EXPECT_TRUE(first[QStringLiteral("total_time")].isNull());
    EXPECT_TRUE(list[2].toObject()[QStringLiteral("category")].isNull());
    const QJsonArray errors = list[2].toObject()[QStringLiteral("errors")].toArray();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].toObject()[QStringLiteral("line")].toInt(), 41);
    EXPECT_EQ(s(errors[0].toObject()[QStringLiteral("reason")].toString()), "no-end-line");

    // Another kind of file is refused with a clear message.
    tool.start(program, {QStringLiteral(MORVELINA_SOURCE_DIR "/tests/CMakeLists.txt")});
    ASSERT_TRUE(tool.waitForFinished(20000));
    // Code 2 stands for a file that is not a recipe file at all, unlike damaged records within
    // one. The output stays empty, so a program that parses it does not get half an answer.
    EXPECT_EQ(tool.exitCode(), 2);
    EXPECT_TRUE(tool.readAllStandardError().contains("is not a recipe file"));
    EXPECT_TRUE(tool.readAllStandardOutput().isEmpty());
}

TEST(MealMaster, DirectionsThatBeginLikeAFieldStayDirections)
{
    ZaznamReceptu r;
    r.Nazev = QStringLiteral("Bez surovin");
    // With no ingredients, the directions are the first text after the fields, where "Title:" and
    // "Servings:" could be read as fields. That would replace the name or fill in a yield, so both
    // are checked besides the directions.
    r.Postup = QStringLiteral("Title: not a title\r\nServings: neither");
    const Read back = readAll(ZapisMM(r));
    ASSERT_EQ(back.recipes.size(), 1);
    EXPECT_EQ(s(back.recipes[0].nazev), "Bez surovin");
    EXPECT_EQ(s(back.recipes[0].postup), "Title: not a title\r\nServings: neither");
    EXPECT_EQ(s(back.recipes[0].vytezek), "");
}
