// The XML recipe files of other cookbooks (MasterCook .mx2, RecipeML, Gourmet .grmt): fixtures
// read through the format registry, refused records listed while the rest are read, and hostile
// input (deep nesting, entity expansion, external entities, a 50 MB file) refused or read within
// bounds.
#include "formats/GourmetReader.h"
#include "formats/MasterCookReader.h"
#include "formats/RecipeFiles.h"
#include "formats/RecipeMlReader.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

std::string s(const QString& q)
{
    return q.toStdString();
}

QString fixture(const char* name)
{
    return QStringLiteral(MORVELINA_SOURCE_DIR "/tests/fixtures/exchange/") + QLatin1String(name);
}

struct Read {
    StavCteni stav = StavCteni::Nelze;
    QVector<ReceptZeSouboru> recipes;
    QVector<OdmitnutyZaznam> refused;
    // "line:reason" of every refused record, blank-separated.
    std::string refusals() const
    {
        QStringList out;
        for (const OdmitnutyZaznam& o : refused)
            out << QString::number(o.radek) + QLatin1Char(':') + o.duvod;
        return s(out.join(QLatin1Char(' ')));
    }
};

using Reader = StavCteni (*)(const QByteArray&, const PrijemReceptu&, const PrijemOdmitnuti&);

Read readBytes(Reader reader, const QByteArray& bytes)
{
    Read r;
    r.stav = reader(
        bytes, [&](ReceptZeSouboru&& x) { r.recipes.append(std::move(x)); },
        [&](OdmitnutyZaznam&& x) { r.refused.append(std::move(x)); });
    return r;
}

// Through the registry, as the wizard reads a file.
Read readFile(const QString& path, const char* code)
{
    Read r;
    const FormatReceptu* format = RozpoznaniFormatu(path);
    EXPECT_NE(format, nullptr) << s(path);
    if (!format)
        return r;
    if (code) {
        EXPECT_STREQ(format->kod, code);
    }
    r.stav = format->cti(
        path, QString(), [&](ReceptZeSouboru&& x) { r.recipes.append(std::move(x)); },
        [&](OdmitnutyZaznam&& x) { r.refused.append(std::move(x)); });
    return r;
}

struct Case {
    const char* file;
    const char* code;
    int recipes;          // recipes read from the file
    const char* refusals; // "line:reason ..."
};

struct Expected {
    const char* file;
    int index;
    const char* title;
    const char* ingredients; // joined by " | "
    const char* steps;       // joined by " | "
    int servings;
    const char* yield;
    int minutes;
    const char* categories; // joined by ", "
    const char* notes;      // lines joined by " / "
    const char* picture;    // the picture's file name
};

const Case kFiles[] = {
    {"mastercook/recipes.mx2", "MX2", 4, "44:no-title 54:bad-xml"},
    {"recipeml/recipes.rml", "RML", 3, "57:no-title"},
    {"gourmet/padded.grmt", "GRM", 2, "70:no-title"},
    {"gourmet/gourmand-export.grmt", "GRM", 3, ""},
};

const Expected kRecipes[] = {
    // Windows-1252 quotes in a file declared ISO-8859-1, "standalone" before "encoding";
    // subtitles (code "S") as headings, a text line (code "T"), the total time over the
    // preparation time.
    {"mastercook/recipes.mx2", 0, "Crème brûlée",
     "CUSTARD: | 2 hrnky heavy cream | 1,5 lžičky vanilla extract, pure | 6 egg yolks | TOPPING: | 3 lžíce sugar | "
     "Serve cold",
     "Heat the cream until it “just” simmers. | Whisk the yolks with the vanilla. | Pour in the hot cream. | Bake at "
     "150 °C for 40 minutes.",
     4, "", 70, "Desserts, French", "A classic “custard”. / Grandmother’s notebook / Chill overnight.", ""},
    // No servings: the yield.
    {"mastercook/recipes.mx2", 1, "Irish soda bread", "500 g flour | 400 ml buttermilk", "Mix and bake.", 0, "2 loaves", -1,
     "", "", ""},
    {"mastercook/recipes.mx2", 2, "Lemonade", "4 lemons", "Squeeze.", 6, "", -1, "", "", ""},
    // Read after the record that is not well-formed.
    {"mastercook/recipes.mx2", 3, "Plain rice", "1 hrnek rice", "Boil.", 2, "", -1, "", "", ""},
    {"recipeml/recipes.rml", 0, "Bramborová polévka",
     "500 g brambory, oloupané | 1,5 l vývar | Zásmažka: | 2 lžíce máslo | 1-2 lžíce hladká mouka | sůl",
     "Brambory nakrájejte na kostky. | Vařte je ve vývaru doměkka. | Zásmažka | Na másle osmahněte mouku a "
     "vmíchejte ji do polévky.",
     4, "", 75, "Polévky, Zeleninové", "Kuchařka paní Hany / Hustá polévka na zimu.", ""},
    // Inside a menu; directions as plain text; an entity of the external document type.
    {"recipeml/recipes.rml", 1, "Domácí chléb", "1 kg žitná mouka | 0,75 hrnku kvásek (aktivní)",
     "Zaděláme těsto. | Necháme kynout a upečeme.", 0, "2 loaves", -1, "", "", ""},
    {"recipeml/recipes.rml", 2, "Čaj", "", "Zalijte vodou.", 1, "", -1, "", "", ""},
    // Padded texts, a base64 picture, markup escaped twice, a reference to a recipe defined
    // later (held back until its title is known).
    {"gourmet/padded.grmt", 0, "Guláš", "Maso: | 1,5 lb hovězí plec | 2 lžíce sladká paprika | 2 hrnky Hovězí vývar",
     "Maso nakrájejte na kostky. | Orestujte je s cibulí & paprikou. | Podlijte vývarem a duste.", 4, "", 105,
     "Hlavní jídla, Maso", "Druhý den je lepší.", "gourmet-10.png"},
    {"gourmet/padded.grmt", 1, "Hovězí vývar", "", "Vařte kosti tři hodiny.", 6, "", -1, "", "", ""},
    // Written by Gourmand itself from recipes made for this test.
    {"gourmet/gourmand-export.grmt", 0, "Jablečný koláč",
     "1,5 hrnku sugar | Náplň: | 4 apples | 0,5 lžičky cinnamon | 1 Křehké těsto",
     "Oloupejte jablka a nakrájejte je. | Smíchejte s cukrem a skořicí. | Pečte 45 minut.", 8, "", 75, "Moučníky, Koláče",
     "Babička / Lze použít i hrušky.", "gourmet-1.png"},
    {"gourmet/gourmand-export.grmt", 1, "Křehké těsto", "200 g flour | 100 g butter",
     "Zpracujte máslo s moukou. | Nechte odpočinout 30 minut.", 0, "1 crust", -1, "Těsta", "", ""},
};

}

TEST(XmlRecipeFiles, EachFixtureReadsItsRecipesAndListsTheRefusedRecords)
{
    for (const Case& c : kFiles) {
        SCOPED_TRACE(c.file);
        const Read r = readFile(fixture(c.file), c.code);
        EXPECT_EQ(r.stav, StavCteni::Precteno);
        EXPECT_EQ(r.recipes.size(), c.recipes);
        EXPECT_EQ(r.refusals(), c.refusals);
    }
}

TEST(XmlRecipeFiles, FixtureRecipesHaveTheirFields)
{
    for (const Expected& e : kRecipes) {
        SCOPED_TRACE(std::string(e.file) + " #" + std::to_string(e.index));
        const Read r = readFile(fixture(e.file), nullptr);
        ASSERT_GT(r.recipes.size(), e.index);
        const ReceptZeSouboru& z = r.recipes[e.index];
        EXPECT_EQ(s(z.recept.nazev), e.title);
        EXPECT_EQ(s(z.recept.suroviny.join(QLatin1String(" | "))), e.ingredients);
        EXPECT_EQ(s(z.recept.postup.join(QLatin1String(" | "))), e.steps);
        EXPECT_EQ(z.recept.porce, e.servings);
        EXPECT_EQ(s(z.vytezek), e.yield);
        EXPECT_EQ(z.recept.minuty, e.minutes);
        EXPECT_EQ(s(z.recept.kategorie.join(QLatin1String(", "))), e.categories);
        EXPECT_EQ(s(z.poznamka.split(QLatin1Char('\n')).join(QLatin1String(" / "))), e.notes);
        EXPECT_EQ(s(z.obrazekNazev), e.picture);
        EXPECT_EQ(z.obrazekData.isEmpty(), QByteArray(e.picture).isEmpty());
        if (!z.obrazekData.isEmpty()) {
            EXPECT_TRUE(z.obrazekData.startsWith("\x89PNG\r\n\x1a\n"));
        }
    }
}

TEST(XmlRecipeFiles, MasterCookKeepsAuthorAndCuisine)
{
    const Read r = readFile(fixture("mastercook/recipes.mx2"), "MX2");
    ASSERT_FALSE(r.recipes.isEmpty());
    EXPECT_EQ(s(r.recipes[0].recept.autor), "Anna Nováková");
    EXPECT_EQ(s(r.recipes[0].recept.klicovaSlova.join(QLatin1Char(','))), "French");
    ASSERT_EQ(r.refused.size(), 2);
    EXPECT_EQ(s(r.refused[1].nazev), "Salted water");
}

TEST(XmlRecipeFiles, EachFormatKnowsOnlyItsOwnFiles)
{
    const struct {
        const char* file;
        bool (*pozna)(const QByteArray&, const QString&);
    } formats[] = {{"mastercook/recipes.mx2", PoznaMasterCook},
                   {"recipeml/recipes.rml", PoznaRecipeMl},
                   {"gourmet/padded.grmt", PoznaGourmet}};
    for (const auto& file : formats) {
        QFile f(fixture(file.file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray start = f.read(64 * 1024);
        for (const auto& format : formats)
            EXPECT_EQ(format.pozna(start, QString()), &format == &file) << file.file;
    }
    EXPECT_FALSE(PoznaRecipeMl("<?xml version=\"1.0\"?><recipemlx/>", QString()));
    // UTF-16 with its byte-order mark.
    QByteArray utf16("\xFF\xFE", 2);
    for (char c : QByteArray("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<gourmetDoc></gourmetDoc>"))
        utf16.append(c).append('\0');
    EXPECT_TRUE(PoznaGourmet(utf16, QString()));
    const Read r = readBytes(CteniGourmetZDat, utf16);
    EXPECT_EQ(r.stav, StavCteni::Precteno);
    EXPECT_EQ(readBytes(CteniMasterCookZDat, "<recipeml><recipe/></recipeml>").stav, StavCteni::JinyFormat);
    EXPECT_EQ(readBytes(CteniRecipeMlZDat, "not XML at all").stav, StavCteni::JinyFormat);
    // A file that cannot be opened.
    for (const FormatReceptu& f : FormatyReceptu())
        if (QByteArray("MX2 RML GRM").contains(f.kod)) {
            EXPECT_EQ(f.cti(
                          QStringLiteral("/nonexistent/recipes.xml"), QString(), [](ReceptZeSouboru&&) {},
                          [](OdmitnutyZaznam&&) {}),
                      StavCteni::Nelze)
                << f.kod;
        }
}

TEST(XmlRecipeFiles, TextOfOtherCharsetsAndBrokenDeclarations)
{
    const struct {
        QByteArray bytes;
        const char* title;
    } cases[] = {
        // Declared UTF-8 but holding a Windows-1252 quote.
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><mx2><RcpE name=\"\x93Hot\x94 caf\xc3\xa9\"/></mx2>", "“Hot” café"},
        // Declared ISO-8859-1 but converted to UTF-8 since.
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><mx2><RcpE name=\"Caf\xc3\xa9 "
         "\xe2\x80\x9cnoir\xe2\x80\x9d\"/></mx2>",
         "Café “noir”"},
        // No declaration, Windows-1252 bytes.
        {"<mx2><RcpE name=\"Caf\xe9\"/></mx2>", "Café"},
        // Declared windows-1250 (read as 1252), a declaration over two lines.
        {"<?xml version=\"1.0\"\nstandalone=\"yes\" encoding=\"windows-1250\"?><mx2><RcpE name=\"\x84Q\x93\"/></mx2>",
         "„Q“"},
        // A control character XML does not allow.
        {"<mx2><RcpE name=\"A\x01"
         "B\"/></mx2>",
         "A B"},
    };
    for (const auto& c : cases) {
        const Read r = readBytes(CteniMasterCookZDat, c.bytes);
        EXPECT_EQ(r.refusals(), "") << c.title;
        ASSERT_EQ(r.recipes.size(), 1) << c.title;
        EXPECT_EQ(s(r.recipes[0].recept.nazev), c.title);
    }
}

TEST(XmlRecipeFiles, HostileInputIsRefusedWithinBounds)
{
    // Nesting past any recipe: the record is refused, the next one read.
    QByteArray deep = "<mx2>\n<RcpE name=\"Deep\">\n";
    for (int i = 0; i < 200000; ++i)
        deep += "<x>";
    deep += "\n<RcpE name=\"After\"/></mx2>";
    Read r = readBytes(CteniMasterCookZDat, deep);
    EXPECT_EQ(r.refusals(), "2:too-deep");
    ASSERT_EQ(r.recipes.size(), 1);
    EXPECT_EQ(s(r.recipes[0].recept.nazev), "After");

    // Entities that expand a billion times.
    QByteArray bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE recipeml [\n<!ENTITY a \"aaaaaaaaaaaaaaaa\">\n";
    for (char e = 'b'; e <= 'j'; ++e) {
        bomb += QByteArray("<!ENTITY ") + e + " \"";
        for (int i = 0; i < 10; ++i)
            bomb += QByteArray("&") + char(e - 1) + ";";
        bomb += "\">\n";
    }
    bomb += "]>\n<recipeml>\n<recipe><head><title>&j;</title></head></recipe>\n"
            "<recipe><head><title>Fine</title></head></recipe>\n</recipeml>";
    r = readBytes(CteniRecipeMlZDat, bomb);
    EXPECT_EQ(r.refusals(), "15:bad-xml");
    ASSERT_EQ(r.recipes.size(), 1);
    EXPECT_EQ(s(r.recipes[0].recept.nazev), "Fine");

    // An external entity is never loaded.
    QTemporaryDir dir;
    QFile secret(dir.filePath(QStringLiteral("secret.txt")));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("SECRET");
    secret.close();
    const QByteArray external = "<?xml version=\"1.0\"?>\n<!DOCTYPE gourmetDoc [<!ENTITY x SYSTEM \"file://"
                                + secret.fileName().toUtf8()
                                + "\">]>\n<gourmetDoc><recipe><title>T&x;</title>"
                                  "<instructions>&x;</instructions></recipe></gourmetDoc>";
    r = readBytes(CteniGourmetZDat, external);
    for (const ReceptZeSouboru& z : r.recipes) {
        EXPECT_FALSE(z.recept.nazev.contains(QLatin1String("SECRET")));
        EXPECT_FALSE(z.recept.postup.join(QString()).contains(QLatin1String("SECRET")));
    }
}

TEST(XmlRecipeFiles, FiftyMegabyteFileIsReadToItsEnd)
{
    // One record's text far past any recipe, another record behind it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.rml"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<recipeml>\n<recipe><head><title>Big</title></head>"
            "<directions>");
    const QByteArray line = QByteArray(99, 'x') + '\n';
    for (int i = 0; i < 500000; ++i)
        f.write(line);
    f.write("</directions></recipe>\n<recipe><head><title>Small</title></head></recipe>\n</recipeml>\n");
    f.close();
    ASSERT_GE(QFileInfo(path).size(), 50'000'000);
    const Read r = readFile(path, "RML");
    // A text beyond a megabyte is left out as it is read, and its record refused.
    EXPECT_EQ(r.refusals(), "3:too-large");
    ASSERT_EQ(r.recipes.size(), 1);
    EXPECT_EQ(s(r.recipes[0].recept.nazev), "Small");
}

TEST(XmlRecipeFiles, ReadingGoesOnAfterARecordThatIsNotWellFormed)
{
    const QByteArray junk(300 * 1024, 'j');
    const struct {
        QByteArray bytes;
        const char* read;     // titles read, comma-separated
        const char* refusals; // "line:reason ..."
    } cases[] = {
        // All on one line: the error's place, not its line, tells where to go on.
        {"<mx2><RcpE name=\"A\"/><RcpE name=\"B\"><Note>x & y</Note></RcpE><RcpE name=\"C\"/></mx2>", "A,C", "1:bad-xml"},
        // The error inside the record's own start tag.
        {"<mx2><RcpE name=\"A\"/><RcpE name=\"B&\"/><RcpE name=\"C\"/></mx2>", "A,C", "1:bad-xml"},
        {"<mx2>\n<RcpE name=\"A\"><Note>x</RcpE>\n<RcpE name=\"B\"><Note>&</Note></RcpE>\n<RcpE name=\"C\"/>\n</mx2>", "C",
         "2:bad-xml 3:bad-xml"},
        // The next record far behind the broken one.
        {"<mx2>\n<RcpE name=\"A\"><Note><</Note></RcpE>\n<!-- " + junk + " -->\n<RcpE name=\"B\"/>\n</mx2>", "B",
         "2:bad-xml"},
        // Cut short inside a record, and after one.
        {"<mx2>\n<RcpE name=\"A\"/>\n<RcpE name=\"B\">\n<Note>", "A", "3:bad-xml"},
        {"<mx2>\n<RcpE name=\"A\"/>\n", "A", ""},
        // Lines parted by CR alone count as XML counts them, also after a new start.
        {"<?xml version=\"1.0\"\r standalone=\"yes\"?>\r<mx2>\r<RcpE name=\"A\"><Note>&</Note></RcpE>\r\r<RcpE "
         "name=\"B\"><Note>&</Note></RcpE>\r\n<RcpE name=\"C\"/></mx2>",
         "C", "4:bad-xml 6:bad-xml"},
        // Text between records that is not XML.
        {"<mx2>\n<RcpE name=\"A\"/>\n<<>>\n<RcpE name=\"B\"/>\n</mx2>", "A,B", "3:bad-xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        const Read r = readBytes(CteniMasterCookZDat, c.bytes);
        QStringList titles;
        for (const ReceptZeSouboru& z : r.recipes)
            titles << z.recept.nazev;
        EXPECT_EQ(s(titles.join(QLatin1Char(','))), c.read);
        EXPECT_EQ(r.refusals(), c.refusals);
        EXPECT_EQ(r.stav, StavCteni::Precteno);
    }
}

TEST(XmlRecipeFiles, CharactersCutByTheReadingChunksStayWhole)
{
    // Multi-byte characters on every offset around the 64 KiB chunks the file is read in.
    for (int shift = 0; shift < 6; ++shift) {
        QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gourmetDoc><!-- ";
        const QByteArray open = " --><recipe><title>";
        // The title's characters begin 60 bytes before the chunk's end, shifted by one each time.
        bytes += QByteArray(64 * 1024 - 60 - shift - bytes.size() - open.size(), 'c');
        bytes += open;
        ASSERT_EQ(bytes.size(), 64 * 1024 - 60 - shift);
        for (int i = 0; i < 20; ++i)
            bytes += "ž😀";
        bytes += "</title></recipe></gourmetDoc>";
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("chunks.grmt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        const Read r = readFile(f.fileName(), "GRM");
        ASSERT_EQ(r.recipes.size(), 1);
        EXPECT_EQ(s(r.recipes[0].recept.nazev), s(QString(QStringLiteral("ž😀")).repeated(20)));
    }
}

TEST(XmlRecipeFiles, GourmetReferencesNameTheRecipeTheyPointTo)
{
    const auto recipe = [](const char* id, const char* title, const char* ingredients) {
        return QByteArray("<recipe id=\"") + id + "\"><title>" + title + "</title><ingredient-list>" + ingredients
               + "</ingredient-list></recipe>";
    };
    const QByteArray ref = "<ingref refid=\"2\" amount=\"1/2\" unit=\"cup\"/>";
    const struct {
        QByteArray body;
        const char* read; // each recipe as "title: ingredients", parted by " / "
    } cases[] = {
        {recipe("2", "Sauce", "") + recipe("1", "Pasta", ref), "Sauce:  / Pasta: 0,5 hrnku Sauce"},
        {recipe("1", "Pasta", ref) + recipe("3", "Salad", "") + recipe("2", "Sauce", ""),
         "Pasta: 0,5 hrnku Sauce / Salad:  / Sauce: "},
        // A reference to no recipe of the file leaves its line out.
        {recipe("1", "Pasta", ref + "<ingredient><item>salt</item></ingredient>"), "Pasta: salt"},
        // The text the reference carries wins.
        {recipe("1", "Pasta", "<ingref refid=\"9\" amount=\"2\">Pesto</ingref>"), "Pasta: 2 Pesto"},
    };
    for (const auto& c : cases) {
        const Read r = readBytes(CteniGourmetZDat, "<gourmetDoc>" + c.body + "</gourmetDoc>");
        QStringList read;
        for (const ReceptZeSouboru& z : r.recipes)
            read << z.recept.nazev + QStringLiteral(": ") + z.recept.suroviny.join(QLatin1String(", "));
        EXPECT_EQ(s(read.join(QLatin1String(" / "))), c.read);
        EXPECT_EQ(r.refusals(), "");
    }
}
