// The web recipe reader's reading of a page as its reader sees it: the main heading, the lines
// after the labels of the ingredients and the method, and the page's own list weighed against
// its structured data.
#include "WebPageSupport.h"

#include "formats/WebRecipe.h"

#include <gtest/gtest.h>

// Small HTML pages written as byte strings go to CteniReceptuStranky, and the fields of the
// ReceptZeSchematu it returns are compared with what a person would read off the page. The first
// two tests carry neither JSON-LD nor microdata, so name, ingredients and steps can come only from
// headings, labels and lists. The later ones put structured data into the page and check which
// source wins, how repeated lists are folded and where the servings come from. The tests share no
// state and can run in any order.
TEST(WebRecipePage, ReadsTheLinesAfterTheLabels)
{
    const struct {
        const char* what;
        // Holds only the inside of the body; the loop adds the html and body tags. The text is
        // UTF-8 and declares no charset, so these rows also depend on the reader recognising UTF-8
        // by itself.
        const char* page;
        const char* name;
        QStringList ingredients;
        // An empty list is an expectation too, not a skipped check: in the Chili row "slow cooker"
        // and "knife" would fail the test if they turned up as steps.
        QStringList steps;
    } cases[] = {
        {"a label in bold, a list, a heading for the method",
         "<h1>Kulajda</h1><p><strong>Suroviny:</strong></p><ul><li>500 ml smetany</li><li>• 2 vejce</li></ul>"
         "<h2>Postup</h2><ol><li>Uvaříme houby.</li><li>Zahustíme.</li></ol><h2>Poznámky</h2><p>Nic.</p>",
         "Kulajda", list({"500 ml smetany", "2 vejce"}), list({"Uvaříme houby.", "Zahustíme."})},
        {"lines of a paragraph, a group's heading left out, the list ends with its block",
         "<h1>Guláš</h1><div><h3>Ingredients</h3><p>- 1 kg beef<br>2 onions</p><p><b>For the sauce</b></p>"
         "<p>1 tbsp paprika</p></div><div><p>Sign up for our newsletter</p></div>",
         "Guláš",
         list({"1 kg beef", "2 onions", "1 tbsp paprika"}),
         {}},
        {"the tools after the ingredients are none",
         "<h1>Chili</h1><h2>Ingredients</h2><ul><li>2 lbs beef</li><li>1 onion</li></ul><h2>Equipment</h2>"
         "<ul><li>slow cooker</li><li>knife</li></ul>",
         "Chili",
         list({"2 lbs beef", "1 onion"}),
         {}},
        {"a line above the list introduces it; the same list in other units is taken once",
         "<h1>Bábovka</h1><h2>Zutaten</h2><div>für 4 Personen</div><ul><li>250 g Mehl</li><li>3 Eier</li></ul>"
         "<p>Imperial</p><ul><li>9 oz Mehl</li><li>3 Eier</li></ul>",
         "Bábovka",
         list({"250 g Mehl", "3 Eier"}),
         {}},
        {"the list ends where a list of sentences follows a heading; steps counted by headings",
         "<h1>Polévka</h1><h2>🛒 What You’ll Need</h2><ul><li>1 l water</li><li>2 carrots</li></ul>"
         "<h3>Cooking</h3><ul><li>Boil the water and add the carrots, cut into thin rounds, with a good pinch of "
         "salt.</li></ul>"
         "<p>Preparation time: 20 min</p><h2>How to make it</h2><h3>Step 1: Prepare</h3><p>Peel the carrots.</p>"
         "<h3>Step 2.</h3><p>Boil them.</p><h2>More recipes</h2><p>Other soups.</p>",
         "Polévka", list({"1 l water", "2 carrots"}), list({"Peel the carrots.", "Boil them."})},
        {"a procedure under a heading of controls, steps in numbered boxes of their own",
         "<h1>Dýně</h1><h2>Ingrediencie</h2><ul><li>1 dýně</li><li>1 l vody</li></ul>"
         "<h2>Procedure <span>[<a href=\"/e\">edit</a> | <a href=\"/s\">edit source</a>]</span></h2>"
         "<div class=\"steps\"><div><div>1</div><div><p><b>Cut</b> the pumpkin.</p></div></div>"
         "<div><div>2</div><div><p>Boil it.</p></div></div></div><h2>Comments</h2><p>Great!</p>",
         "Dýně", list({"1 dýně", "1 l vody"}), list({"Cut the pumpkin.", "Boil it."})},
        {"a second label and a bold line introduce the steps",
         "<h1>Toast</h1><h3>Ingredients</h3><ul><li>2 slices bread</li><li>1 tbsp butter</li></ul>"
         "<h2>Step-by-step</h2><p><b>Method</b></p><ol><li>Toast the bread.</li><li>Butter it.</li></ol>",
         "Toast", list({"2 slices bread", "1 tbsp butter"}), list({"Toast the bread.", "Butter it."})},
        {"without a method label, sentences after the ingredients",
         "<h1>Mrkev</h1><div><h3>Suroviny</h3><ul><li>3 mrkve</li><li>1 pomeranč</li></ul>"
         "<p>Mrkev oloupeme a nakrájíme na silná kolečka, vložíme do hrnce.</p><p>Zalijeme šťávou a povaříme.</p></div>",
         "Mrkev", list({"3 mrkve", "1 pomeranč"}),
         list({"Mrkev oloupeme a nakrájíme na silná kolečka, vložíme do hrnce.", "Zalijeme šťávou a povaříme."})},
        {"without a label, the list whose items begin with amounts",
         "<h1>Palačinky</h1><ul><li><a href=\"/\">Domů</a></li><li><a href=\"/r\">Recepty</a></li></ul>"
         "<ul><li>2 vejce</li><li>½ l mléka</li><li>250 g mouky</li><li>sůl</li></ul>",
         "Palačinky",
         list({"2 vejce", "1/2 l mléka", "250 g mouky", "sůl"}),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The QByteArray has to come first, because two plain char pointers cannot be joined with
        // +.
        const ReceptZeSchematu r = CteniReceptuStranky(QByteArray("<html><body>") + c.page + "</body></html>");
        EXPECT_EQ(r.nazev, QString::fromUtf8(c.name));
        // Order, count and spelling must all match. The expected lines are cleaned ones: "• 2
        // vejce" loses its bullet, "- 1 kg beef" its dash, and "½ l mléka" becomes "1/2 l mléka".
        // In the Bábovka row a second list taken by mistake would give four lines instead of two.
        EXPECT_EQ(r.suroviny, c.ingredients);
        // Counters are not steps: the boxes "1" and "2" and the headings "Step 1: Prepare" and
        // "Step 2." are absent from the expected lists. Inline markup does not split a step
        // either, so a bold "Cut" followed by plain text gives "Cut the pumpkin."
        EXPECT_EQ(r.postup, c.steps);
    }
}

TEST(WebRecipePage, TheNameIsTheHeadingThePagesTitleRepeats)
{
    // Three h1 headings compete: one inside a link, a plain one that comes earlier in the page,
    // and the recipe's own. Position alone would pick "Navigace", so only a title can lead to
    // "Svíčková".
    const QByteArray body = "<body><header><h1><a href=\"/\">Vaříme</a></h1></header><h1>Navigace</h1>"
                            "<article><h1>Svíčková</h1><h2>Suroviny</h2><ul><li>1 kg masa</li><li>2 mrkve</li></ul>"
                            "</article></body>";
    // The title also contains "Vaříme", the text of the linked heading, so being repeated in the
    // title is not enough for that heading to win.
    EXPECT_EQ(CteniReceptuStranky("<head><title>Svíčková | Vaříme</title></head>" + body).nazev, QStringLiteral("Svíčková"));
    // Here the title is longer than the heading. The expected name is the heading's text, which
    // shows that the title only helps to choose and is not itself copied.
    EXPECT_EQ(CteniReceptuStranky("<head><meta property=\"og:title\" content=\"Svíčková na smetaně\"></head>" + body).nazev,
              QStringLiteral("Svíčková"));
    // Without a title the first heading that is not a link.
    EXPECT_EQ(CteniReceptuStranky(body).nazev, QStringLiteral("Navigace"));
    // A label is no name; a label and a single line make no recipe.
    EXPECT_FALSE(CteniReceptuStranky("<h1>Suroviny</h1><ul><li>1 kg masa</li></ul>").nalezen());
}

TEST(WebRecipePage, ThePagesListReplacesStructuredIngredientsThatLostSomething)
{
    const struct {
        const char* what;
        QByteArray page;
        // The expected spelling tells which source won. "4 Eier (groß)" keeps the brackets that
        // only the structured data has, while "4 Eier" in the first row can come only from the
        // page. Where the page lists Eier and Milch against Eier and Mehl, the lists do not match
        // and the structured one stays, even without amounts. A colon at the end, as in "Sauce:",
        // is added by the reader and marks a group's heading.
        QStringList ingredients;
    } cases[] = {
        {"structured data without the amounts the page shows",
         jsonLd("\"recipeIngredient\":[\"Eier\",\"Mehl\",\"Salz\"]")
             + "<h2>Zutaten</h2><ul><li>4 Eier</li><li>200 g Mehl</li><li>Salz</li></ul>",
         list({"4 Eier", "200 g Mehl", "Salz"})},
        {"structured data that ran the list into one text",
         jsonLd("\"recipeIngredient\":[\"2 eggs 1 cup milk salt\"]")
             + "<h2>Ingredients</h2><ul><li>2 eggs</li><li>1 cup milk</li><li>salt</li></ul>",
         list({"2 eggs", "1 cup milk", "salt"})},
        {"structured data with its own amounts stays",
         jsonLd("\"recipeIngredient\":[\"4 Eier (groß)\",\"200 g Mehl\"]")
             + "<h2>Zutaten</h2><ul><li>4 Eier groß</li><li>200 g Mehl</li></ul>",
         list({"4 Eier (groß)", "200 g Mehl"})},
        {"other ingredients on the page change nothing",
         jsonLd("\"recipeIngredient\":[\"Eier\",\"Mehl\"]") + "<h2>Zutaten</h2><ul><li>4 Eier</li><li>1 l Milch</li></ul>",
         list({"Eier", "Mehl"})},
        {"a group's heading the page shows as a heading is marked as one",
         jsonLd("\"recipeIngredient\":[\"1 kg beef\",\"Sauce\",\"1 tbsp paprika\",\"1 onion\",\"salt\"]")
             + "<ul><li>1 kg beef</li></ul><h4>Sauce</h4><ul><li>1 tbsp paprika</li><li>1 onion</li><li>salt</li></ul>",
         list({"1 kg beef", "Sauce:", "1 tbsp paprika", "1 onion", "salt"})},
        {"words the page shows in bold and in a list stay",
         jsonLd("\"recipeIngredient\":[\"1 kg beef\",\"salt\",\"2 onions\"]")
             + "<p><b>salt</b> makes it</p><ul><li>salt</li></ul>",
         list({"1 kg beef", "salt", "2 onions"})},
        {"a line naming what follows is a group's heading",
         jsonLd("\"recipeIngredient\":[\"For the sauce\",\"1 tbsp paprika\",\"Für den Teig\",\"200 g Mehl\","
                "\"for the love of salt, a pinch\"]"),
         list({"For the sauce:", "1 tbsp paprika", "Für den Teig:", "200 g Mehl", "for the love of salt, a pinch"})},
        {"a list of bare words is no list of headings",
         jsonLd("\"recipeIngredient\":[\"beef\",\"salt\",\"onion\",\"pepper\"]")
             + "<h3>beef</h3><h3>salt</h3><h3>onion</h3>",
         list({"beef", "salt", "onion", "pepper"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the ingredients are compared, so these rows say nothing about the name or the
        // steps.
        EXPECT_EQ(CteniReceptuStranky(c.page).suroviny, c.ingredients);
    }
}

TEST(WebRecipePage, ARecipeShownTwiceGivesItsListsOnce)
{
    // Both lists are in one string so that the two copies in the page are identical byte for byte.
    const QByteArray once = "<li itemprop=\"recipeIngredient\">1 vejce</li><li itemprop=\"recipeIngredient\">2 dl mléka</li>"
                            "<p itemprop=\"recipeInstructions\">Smícháme.</p>";
    // Both copies lie inside the same itemscope, so they belong to one recipe and its properties
    // occur twice: 1 vejce, 2 dl mléka, 1 vejce, 2 dl mléka. The second half repeats the first,
    // and one half is expected back.
    const QByteArray page = "<div itemscope itemtype=\"https://schema.org/Recipe\"><h1 itemprop=\"name\">Lívance</h1><ul>"
                            + once + "</ul><div class=\"print\"><ul>" + once + "</ul></div></div>";
    const ReceptZeSchematu r = CteniReceptuStranky(page);
    EXPECT_EQ(r.suroviny, list({"1 vejce", "2 dl mléka"}));
    EXPECT_EQ(r.postup, list({"Smícháme."}));
    // A list whose halves differ stays whole.
    const ReceptZeSchematu dvakrat = CteniReceptuStranky(
        jsonLd("\"recipeIngredient\":[\"1 vejce\",\"1 vejce\",\"1 vejce\"]"));
    // Three equal lines cannot be cut into two equal halves, so all three stay. Simply dropping
    // duplicates would leave one and lose lines that the recipe repeats on purpose.
    EXPECT_EQ(dvakrat.suroviny.size(), 3);
}

TEST(WebRecipePage, KeepsTheAmountsWrittenAfterTheNameAndServingsInOtherLanguages)
{
    // Structured data with the names alone; the page lists them with the amount after the name.
    const QByteArray lista = "<ul><li>ziemniaki 1 kilogram</li><li>masło 2 łyżki</li><li>koperek 1 pęczek</li>"
                             "<li>sól do smaku</li></ul>";
    const ReceptZeSchematu r = CteniReceptuStranky(
        jsonLd("\"recipeIngredient\":[\"ziemniaki\",\"masło\",\"koperek\",\"sól\"]") + lista);
    // The page's lines win although none begins with a number: the name comes first and the amount
    // follows. "sól do smaku" has no number at all, yet it comes along because the list is taken
    // as a whole.
    EXPECT_EQ(r.suroviny, list({"ziemniaki 1 kilogram", "masło 2 łyżki", "koperek 1 pęczek", "sól do smaku"}));
    // The number may stand before the word, after it as in "Portionen: 3", or behind a preposition
    // as in "dla 6 osób".
    const struct {
        const char* text;
        int servings;
    } cases[] = {{"4 porcje", 4}, {"dla 6 osób", 6}, {"Portionen: 3", 3}, {"für 2 Personen", 2}, {"pro 5 osoby", 5}};
    // The structured data here passes no yield, so the servings must come from the paragraph. Its
    // only number is the 1 of "1 kg ziemniaków", and no row expects 1, so an amount mistaken for
    // servings would show up.
    for (const auto& c : cases)
        EXPECT_EQ(CteniReceptuStranky(jsonLd("\"recipeIngredient\":[\"1 kg ziemniaków\"]") + "<p>" + c.text + "</p>").porce,
                  c.servings)
            << c.text;
}
