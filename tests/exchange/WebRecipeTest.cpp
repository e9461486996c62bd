// The reader of the schema.org recipes of web pages: JSON-LD in its shapes, microdata, the
// page's charset, broken and hostile pages, and the mapping of a JSON object on its own.
#include "ExchangeSupport.h"

#include "formats/HtmlText.h"
#include "formats/SchemaRecipe.h"
#include "WebPageSupport.h"

#include "formats/WebRecipe.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {
QByteArray page(const char* name)
{
    return ReadAll(QStringLiteral(MORVELINA_SOURCE_DIR "/tests/fixtures/web/") + QLatin1String(name));
}

struct PageCase {
    const char* file;
    const char* contentType;
    const char* name;
    QStringList ingredients;
    QStringList steps;
    int servings;
    int minutes;
    const char* author;
    const char* picture;
};
}

TEST(WebRecipe, ReadsEveryShapeOfPage)
{
    const QUrl address(QStringLiteral("https://varime.example/recepty/svickova/"));
    const PageCase cases[] = {
        // @graph, @type as a list, the author by @id, sections, prep + cook, entities, a raw
        // line break inside a string, a group heading among the ingredients, og:image first.
        {"jsonld-graph.html", "", "Svíčková na smetaně & knedlík",
         list({"1 kg hovězí svíčkové", "200 g kořenové zeleniny", "2 dl smetany – 33 %", "Na knedlík:", "1/2 kg mouky"}),
         list({"Maso", "Maso očistíme a prošpikujeme.", "Pečeme 2 hodiny při 160 °C.", "Omáčka", "Rozmixovat",
               "Zeleninu rozmixujeme se smetanou."}),
         4, 165, "Jana Nováková", "https://varime.example/obrazky/svickova-og.jpg"},
        // A top-level list whose first recipe is a stub, a CDATA wrapper, a trailing comma, the
        // old "ingredients" as one text, instructions as markup, lists of authors and pictures.
        {"jsonld-list.html", "", "Bábovka", list({"250 g mouky", "3 vejce", "150 g cukru"}),
         list({"Vejce utřeme s cukrem.", "Přidáme mouku a pečeme."}), 6, 70, "Marie",
         "https://pekarna.example/babovka-1x1.jpg"},
        {"microdata.html", "", "Bramboráky", list({"1 kg brambor", "2 vejce", "majoránka & česnek"}),
         list({"Brambory nastrouháme.", "Smažíme na oleji."}), 8, 45, "Babička",
         "https://varime.example/recepty/svickova/img/bramboraky.jpg"},
        // Raw tab, an invalid escape and trailing commas; a first block cut off.
        {"broken-json.html", "", "Guláš", list({"500 g hovězího", "2 cibule"}),
         list({"Cibuli osmahneme. Přidáme masoé a 'dusíme'."}), 4, 90, "", ""},
        // windows-1250 by its meta http-equiv.
        {"recept-1250.html", "", "Houskové knedlíky", list({"500 g hrubé mouky", "3 rohlíky", "1 lžička soli"}),
         list({"Vypracujeme těsto a necháme kynout.", "Vaříme 20 minut."}), 6, 80, "Žofie Šťastná", ""},
        // ISO-8859-2 told by the HTTP header only.
        {"recept-latin2.html", "text/html; charset=ISO-8859-2", "Kynuté buchty",
         list({"500 g polohrubé mouky", "1 kostka droždí"}), list({"Upečeme do zlatova."}), 0, -1, "", ""},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.file);
        const ReceptZeSchematu r = CteniReceptuStranky(page(c.file), address, QByteArray(c.contentType));
        ASSERT_TRUE(r.nalezen());
        EXPECT_EQ(r.nazev, QString::fromUtf8(c.name));
        EXPECT_EQ(r.suroviny, c.ingredients);
        EXPECT_EQ(r.postup, c.steps);
        EXPECT_EQ(r.porce, c.servings);
        EXPECT_EQ(r.minuty, c.minutes);
        EXPECT_EQ(r.autor, QString::fromUtf8(c.author));
        EXPECT_EQ(r.obrazek, QString::fromUtf8(c.picture));
    }
    const ReceptZeSchematu svickova = CteniReceptuStranky(page("jsonld-graph.html"), address);
    EXPECT_EQ(svickova.kategorie, list({"Hlavní jídla", "Maso"}));
    EXPECT_EQ(svickova.klicovaSlova, list({"hovězí", "omáčka"}));
}

TEST(WebRecipe, APageWithoutARecipeGivesNothing)
{
    for (const QByteArray& bytes : {page("no-recipe.html"), QByteArray(), QByteArray("<html"), QByteArray("\xEF\xBB\xBF"),
                                    QByteArray("<script type=\"application/ld+json\">{\"@type\":\"Recipe\"}</script>"),
                                    QByteArray("<div itemscope itemtype=\"https://schema.org/Recipe\"></div>")}) {
        const ReceptZeSchematu r = CteniReceptuStranky(bytes, QUrl(QStringLiteral("https://a.example/")));
        EXPECT_FALSE(r.nalezen()) << bytes.constData();
        EXPECT_TRUE(r.suroviny.isEmpty());
    }
}

TEST(WebRecipe, APageWithoutStructuredDataIsReadFromItsMarkupOnRequest)
{
    const QByteArray bytes = "<html><body><nav><h1>Menu</h1></nav><header><h1>Kulajda</h1></header>"
                             "<div class=\"recipe-ingredients\"><h3>Suroviny</h3><ul><li>500 ml smetany</li>"
                             "<li>2&nbsp;vejce</li></ul></div>"
                             "<div id=\"postup\"><p>Uvaříme houby.</p><p>Zahustíme smetanou.</p></div></body></html>";
    const ReceptZeSchematu r = CteniReceptuStranky(bytes);
    EXPECT_EQ(r.nazev, QStringLiteral("Kulajda"));
    EXPECT_EQ(r.suroviny, list({"500 ml smetany", "2 vejce"}));
    EXPECT_EQ(r.postup, list({"Uvaříme houby.", "Zahustíme smetanou."}));
    EXPECT_FALSE(CteniReceptuStranky(bytes, QUrl(), QByteArray(), false).nalezen());
    // A heading with a single ingredient, or ingredients without a heading, make no recipe.
    EXPECT_FALSE(CteniReceptuStranky("<h1>Kulajda</h1><ul class=\"ingredients\"><li>a</li></ul>").nalezen());
    EXPECT_FALSE(CteniReceptuStranky("<ul class=\"ingredients\"><li>a</li><li>b</li></ul>").nalezen());
}

TEST(WebRecipe, TakesServingsThePageStatesInWords)
{
    // The structured data lacks a yield; the page shows it as a short text of its own.
    const QByteArray recept = "<script type=\"application/ld+json\">{\"@type\":\"Recipe\",\"name\":\"Kulajda\","
                              "\"recipeIngredient\":[\"1 vejce\"],\"recipeInstructions\":\"Uvaříme.\"}</script>";
    const struct {
        const char* markup;
        int servings;
    } cases[] = {
        {"<p>Čas 45 minut</p><span>4 porce</span>", 4},
        {"<div>Servings:&nbsp; 8</div>", 8},
        {"<li>Serves 6</li><li>Makes 12</li>", 6},
        {"<b>6 Personen</b>", 6},
        // Numbers among other words, or a long sentence, state no servings.
        {"<p>Po 4 porcích zbyde kus.</p><p>Ideal for a party of 10 people</p>", 0},
        {"<p>4 porce stačí na celý večer pro všechny hosty, kteří přijdou</p>", 0},
        {"<p>porce</p>", 0},
    };
    for (const auto& c : cases) {
        const ReceptZeSchematu r = CteniReceptuStranky(recept + c.markup);
        EXPECT_EQ(r.porce, c.servings) << c.markup;
    }
}

TEST(WebRecipe, TakesTheRecipesPictureWhenTheSiteAnnouncesItsLogo)
{
    const QByteArray recept = "<script type=\"application/ld+json\">{\"@type\":\"Recipe\",\"name\":\"Kulajda\","
                              "\"image\":\"/img/kulajda.jpg\",\"recipeIngredient\":[\"1 vejce\"]}</script>";
    const QUrl address(QStringLiteral("https://varime.example/kulajda/"));
    const struct {
        const char* ogImage;
        const char* picture;
    } cases[] = {
        {"/img/kulajda-og.jpg", "https://varime.example/img/kulajda-og.jpg"},
        {"/img/varime-logo.png", "https://varime.example/img/kulajda.jpg"},
        {"/wp-content/cropped-site-1.png", "https://varime.example/img/kulajda.jpg"},
        {"https://cdn.example/favicon.ico?v=2", "https://varime.example/img/kulajda.jpg"},
    };
    for (const auto& c : cases) {
        const QByteArray bytes = QByteArray("<meta property=\"og:image\" content=\"") + c.ogImage + "\">" + recept;
        EXPECT_EQ(CteniReceptuStranky(bytes, address).obrazek, QString::fromUtf8(c.picture)) << c.ogImage;
    }
    // Without a picture of the recipe's own the logo is still better than nothing.
    const QByteArray bezObrazku = "<meta property=\"og:image\" content=\"/logo.png\"><script type=\"application/ld+json\">"
                                  "{\"@type\":\"Recipe\",\"name\":\"Kulajda\",\"recipeIngredient\":[\"1 vejce\"]}</script>";
    EXPECT_EQ(CteniReceptuStranky(bezObrazku, address).obrazek, QStringLiteral("https://varime.example/logo.png"));
}

TEST(WebRecipe, ReadsTheCharsetAsABrowserDoes)
{
    const QByteArray cesky = QByteArray("\xe8\x65\x73\x6b\xfd"); // "český" in windows-1250
    const struct {
        QByteArray bytes;
        QByteArray header;
        const char* label;
        const char* text;
    } cases[] = {
        {QByteArray("\xEF\xBB\xBF<meta charset=windows-1250>\xc4\x8d"), "", "utf-8", "<meta charset=windows-1250>č"},
        {QByteArray("<meta charset=\"windows-1250\">") + cesky, "text/html; charset=utf-8", "utf-8", nullptr},
        {QByteArray("<meta charset='Windows-1250'>") + cesky, "", "windows-1250", "<meta charset='Windows-1250'>český"},
        {QByteArray("<!-- <meta charset=utf-8> --><meta http-equiv=\"Content-Type\" content=\"text/html; "
                    "charset=iso-8859-2\">\xe8"),
         "", "iso-8859-2", nullptr},
        // A content attribute without http-equiv declares nothing; a ">" inside a value does not
        // end the tag.
        {QByteArray("<meta content=\"charset=iso-8859-2\"><a title=\"<meta charset=koi8-r>\">"), "", "", nullptr},
        {QByteArray("<p>") + cesky, "", "", "<p>český"},
        {QByteArray("<p>\xc4\x8d"), "", "", "<p>č"},
        {QByteArray("<meta charset=latin1>\xe8"), "", "latin1", "<meta charset=latin1>è"},
        {QByteArray("<meta charset=utf-16>\xc4\x8d"), "", "utf-16", "<meta charset=utf-16>č"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.constData());
        EXPECT_EQ(HtmlText::deklarovaneKodovani(c.bytes, c.header), QByteArray(c.label));
        if (c.text) {
            EXPECT_EQ(HtmlText::dekodovani(c.bytes, c.header), QString::fromUtf8(c.text));
        }
    }
    // Bytes the charset lacks read as the replacement character, never lost silently.
    EXPECT_EQ(HtmlText::prevodZKodovani(QByteArray("a\x98z"), "windows-1250"), QStringLiteral("a\uFFFDz"));
    EXPECT_EQ(HtmlText::prevodZKodovani(QByteArray("a\xffz"), "utf-8"), QStringLiteral("a\uFFFDz"));
}

TEST(WebRecipe, ReadsDurationsAndYields)
{
    const struct {
        const char* text;
        int minutes;
    } durations[] = {{"PT1H30M", 90},
                     {"P0DT0H45M", 45},
                     {"PT2700S", 45},
                     {"P1D", 1440},
                     {"pt0.5h", 30},
                     {"PT45", 45},
                     {"90", 90},
                     {"1 hod 20 min", 80},
                     {"1 hour 20 minutes", 80},
                     {"", -1},
                     {"abc", -1},
                     {"PT", -1},
                     {"P99999999999Y", -1},
                     // Hours and minutes written without the "T" are a time; "M" after years or before a
                     // "T" is a month.
                     {"P2H30M", 150},
                     {"P30M", 30},
                     {"P1DT2H", 1560},
                     {"P1MT2H", 43320},
                     {"P1Y1M", 568800},
                     // No time at all: the page's software wrote the time it was not given.
                     {"PT0M", -1},
                     {"P0DT0H0M0S", -1},
                     {"PT0S", -1}};
    for (const auto& d : durations)
        EXPECT_EQ(MinutyZTrvani(QString::fromUtf8(d.text)), d.minutes) << d.text;

    const struct {
        QJsonValue value;
        int servings;
    } yields[] = {{QJsonValue(4), 4},
                  {QJsonValue(3.6), 4},
                  {QJsonValue(QStringLiteral("4 porce")), 4},
                  {QJsonValue(QStringLiteral("4-6 servings")), 4},
                  {QJsonValue(QJsonArray{QString(), QStringLiteral("6 ks")}), 6},
                  {QJsonValue(QStringLiteral("4 porcje")), 4},
                  {QJsonValue(QStringLiteral("dla 4 osób")), 4},
                  {QJsonValue(QStringLiteral("Portionen: 4")), 4},
                  {QJsonValue(QStringLiteral("Pour 6 personnes")), 6},
                  {QJsonValue(QStringLiteral("několik")), 0},
                  {QJsonValue(-2), 0},
                  {QJsonValue(QStringLiteral("99999999999")), 0},
                  {QJsonValue(), 0}};
    for (const auto& y : yields)
        EXPECT_EQ(PorceZVydatnosti(y.value), y.servings) << QJsonDocument(QJsonArray{y.value}).toJson().constData();
}

TEST(WebRecipe, MapsAJsonObjectOnItsOwn)
{
    // The mapping serves JSON files of the same vocabulary too: no page around it.
    const QJsonObject recept = QJsonDocument::fromJson(R"({
        "@type": "Recipe", "name": "  Palačinky  ",
        "recipeIngredient": ["2 vejce", {"@type": "PropertyValue", "value": 250, "unitText": "ml", "name": "mléka"}],
        "recipeInstructions": {"@type": "ItemList", "itemListElement": [
            {"@type": "HowToStep", "text": "Vše smícháme."},
            {"@type": "HowToStep", "name": "Pečení", "itemListElement": [{"@type": "HowToDirection", "text": "Pečeme."}]}]},
        "image": {"@id": "#foto"}, "author": {"@id": "#autor"},
        "cookTime": "PT10M", "totalTime": "PT0M"})")
                                   .object();
    OdkazySchematu odkazy;
    odkazy.insert(QStringLiteral("#foto"), QJsonObject{{QStringLiteral("contentUrl"), QStringLiteral("foto.jpg")}});
    odkazy.insert(QStringLiteral("#autor"), QJsonObject{{QStringLiteral("name"), QStringLiteral("Eva")}});
    const ReceptZeSchematu r = PrevodReceptuSchematu(recept, QUrl(QStringLiteral("https://a.example/r/1")), odkazy);
    EXPECT_EQ(r.nazev, QStringLiteral("Palačinky"));
    EXPECT_EQ(r.suroviny, list({"2 vejce", "250 ml mléka"}));
    EXPECT_EQ(r.postup, list({"Vše smícháme.", "Pečeme."}));
    EXPECT_EQ(r.obrazek, QStringLiteral("https://a.example/r/foto.jpg"));
    EXPECT_EQ(r.autor, QStringLiteral("Eva"));
    EXPECT_EQ(r.minuty, 10); // a total of 0 is no total
}

TEST(WebRecipe, SplitsTheProcedureIntoSteps)
{
    const struct {
        const char* instructions;
        QStringList steps;
    } cases[] = {
        // A step's own heading stays a line; a name that repeats the text or only counts does not.
        {R"([{"@type": "HowToStep", "name": "Předehřátí", "text": "Troubu rozehřejeme."},
            {"@type": "HowToStep", "name": "Vejce…", "text": "Vejce ušleháme."},
            {"@type": "HowToStep", "name": "Krok 3", "text": "Pečeme."},
            {"@type": "HowToStep", "name": "4.", "text": "Podáváme."}])",
         list({"Předehřátí", "Troubu rozehřejeme.", "Vejce ušleháme.", "Pečeme.", "Podáváme."})},
        // One text numbered step by step, also without a blank after a full stop.
        {R"("1. Troubu rozehřejeme na 180 °C.2. Přidáme 1.5 kg mouky. 3) Pečeme 12. minut.")",
         list({"Troubu rozehřejeme na 180 °C.", "Přidáme 1.5 kg mouky.", "Pečeme 12. minut."})},
        {R"([{"@type": "HowToStep", "text": "1. Umícháme. 2. Pečeme."}])", list({"Umícháme.", "Pečeme."})},
        // Numbers that do not count the steps from one stay in the text.
        {R"("Pečeme 2. den. 3. den podáváme.")", list({"Pečeme 2. den. 3. den podáváme."})},
        {R"("1. Umícháme a pečeme 3. hodinu.")", list({"1. Umícháme a pečeme 3. hodinu."})},
        {R"(["1. Umícháme.", "2. Pečeme."])", list({"1. Umícháme.", "2. Pečeme."})},
    };
    for (const auto& c : cases) {
        const QByteArray json = QByteArray(R"({"@type": "Recipe", "name": "X", "recipeInstructions": )") + c.instructions
                                + "}";
        const QJsonObject recept = QJsonDocument::fromJson(json).object();
        ASSERT_FALSE(recept.isEmpty()) << c.instructions;
        EXPECT_EQ(PrevodReceptuSchematu(recept, QUrl(), {}).postup, c.steps) << c.instructions;
    }
}

TEST(WebRecipe, ReadsTimesInTheirShapes)
{
    const struct {
        const char* times;
        int minutes;
    } cases[] = {
        {R"("totalTime": "PT1H10M")", 70},
        {R"("totalTime": {"@type": "Duration", "@value": "P0DT1H10M0S"})", 70},
        {R"("totalTime": [{"@type": "Duration", "@value": "PT45M"}])", 45},
        {R"("prepTime": {"@type": "Duration", "@value": "PT15M"}, "cookTime": "PT30M")", 45},
        {R"("totalTime": {"@type": "Duration"})", -1},
        {R"("totalTime": "PT0M")", -1},
        {R"("totalTime": "PT0M", "prepTime": "P20M", "cookTime": "PT1H")", 80},
    };
    for (const auto& c : cases) {
        const QJsonObject recept
            = QJsonDocument::fromJson(QByteArray(R"({"@type": "Recipe", "name": "X", )") + c.times + "}").object();
        ASSERT_FALSE(recept.isEmpty()) << c.times;
        EXPECT_EQ(PrevodReceptuSchematu(recept, QUrl(), {}).minuty, c.minutes) << c.times;
    }
}

TEST(WebRecipe, CleansTheJsonPagesWrite)
{
    EXPECT_EQ(CisteniJsonLd("<!--\n{\"a\":\"x\ny\tz\\'q\\u00e9\\uZZ\"}\n-->"),
              QByteArray("{\"a\":\"x\\ny\\tz'q\\u00e9uZZ\"}"));
    EXPECT_EQ(BezKoncovychCarek("{\"a\":[1,2,],\"b\":\",]\",}"), QByteArray("{\"a\":[1,2],\"b\":\",]\"}"));
    EXPECT_EQ(HtmlText::textZMarkupu(QStringLiteral("A &amp;amp; B<br>C &lt;b&gt;")), QStringLiteral("A & B\nC <b>"));
    // A character reference beyond Unicode is dropped; an unknown name stays as written.
    EXPECT_EQ(HtmlText::textZMarkupu(QStringLiteral("1 < 2 &#99999999; &bogus;")), QStringLiteral("1 < 2 &bogus;"));
}

TEST(WebRecipe, SurvivesHugeAndHostilePages)
{
    const QByteArray recept = "<script type=\"application/ld+json\">{\"@type\":\"Recipe\",\"name\":\"Konec\","
                              "\"recipeIngredient\":[\"1 vejce\"],\"recipeInstructions\":\"Uvaříme.\"}</script>";
    // A 10 MB page with the recipe at its end.
    QByteArray velka = "<html><body>";
    const QByteArray odstavec = "<p>Lorem ipsum dolor sit amet &amp; consectetur, <b>adipiscing</b> elit.</p>\n";
    while (velka.size() < 10 * 1024 * 1024)
        velka += odstavec;
    velka += recept + "</body></html>";
    EXPECT_EQ(CteniReceptuStranky(velka).nazev, QStringLiteral("Konec"));

    // Elements nested a hundred thousand deep around the recipe, unclosed.
    QByteArray hluboka = "<html><head>" + recept + "</head><body>";
    for (int i = 0; i < 100000; ++i)
        hluboka += "<div itemscope itemtype=\"https://schema.org/Recipe\"><span itemprop=\"recipeIngredient\">";
    EXPECT_EQ(CteniReceptuStranky(hluboka).nazev, QStringLiteral("Konec"));

    // JSON nested a hundred thousand deep, and a name of a million entities.
    const QByteArray vnoreni = "<script type=\"application/ld+json\">" + QByteArray(100000, '[') + "{\"@type\":\"Recipe\"}"
                               + QByteArray(100000, ']') + "</script>";
    EXPECT_FALSE(CteniReceptuStranky(vnoreni).nalezen());
    QByteArray entity;
    for (int i = 0; i < 1000000; ++i)
        entity += "&amp;";
    const ReceptZeSchematu r = CteniReceptuStranky("<script type=\"application/ld+json\">{\"@type\":\"Recipe\",\"name\":\""
                                                   + entity + "\",\"recipeInstructions\":\"x\"}</script>");
    EXPECT_EQ(r.nazev, QString(1000000, QLatin1Char('&')));
}
