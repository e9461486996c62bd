// The web recipe reader's lists of ingredients as pages write them: the quirks of structured
// data, the group headings among the items (kept as heading lines), the lists a page shows of
// its own.
#include "WebPageSupport.h"

#include "formats/WebRecipe.h"

#include <gtest/gtest.h>

namespace {
// Checks which ingredient lines CteniReceptuStranky takes from a page, using small tables of HTML
// fragments and the exact lines expected. Each table goes to expectLists, which wraps a fragment
// in a page, reads it and compares the whole list, so a missing, extra or misplaced line fails.
// Most fragments hold JSON-LD from jsonLd(), microdata or plain HTML, alone or together, which
// shows where the reader trusts the data and where it turns to the lists on display. A group
// heading kept in the result is an ordinary line ending in a colon.
struct ListCase {
    // Describes the quirk and appears in the failure message, as it is the only thing that tells
    // the cases of one table apart.
    const char* what;
    // Holds only what goes inside the body; expectLists adds the rest.
    QByteArray page;
    QStringList ingredients;
};

// Takes a pair of pointers so that tables of different lengths can share it; end is one past the
// last case. The EXPECT lets the remaining cases run after one fails.
void expectLists(const ListCase* begin, const ListCase* end)
{
    for (const ListCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->what);
        EXPECT_EQ(CteniReceptuStranky("<html><body>" + c->page + "</body></html>").suroviny, c->ingredients);
    }
}
}

TEST(WebRecipeLists, ReadsTheQuirksOfStructuredData)
{
    // The number of zeros decides in the first case: "500.0" and "2.00" lose them, while three
    // zeros as in "1.000" are a thousands separator. In the second, the bytes C3 82 are the stray
    // letter and C2 A0 the no-break space; together with a plain space after them they become a
    // single space. In the microdata case the three separate items win over the one-line summary,
    // and "sůl, pepř" is not split at its comma. The doubled backslashes of the last case leave
    // escapes for the JSON to resolve.
    const ListCase cases[] = {
        {"whole amounts written as decimal numbers; a thousands separator and real decimals stay",
         jsonLd("\"recipeIngredient\":[\"500.0 g Mehl\",\"2.00 Eier\",\"1.000 g Zucker\",\"0.5 Bund Petersilie\","
                "\"1.05 kg Kartoffeln\",\"Salz\"]"),
         list({"500 g Mehl", "2 Eier", "1.000 g Zucker", "0.5 Bund Petersilie", "1.05 kg Kartoffeln", "Salz"})},
        {"a no-break space the site's software turned into \"Â\" and a space",
         jsonLd("\"recipeIngredient\":[\"2/3 cup\xC3\x82\xC2\xA0 orange juice\",\"1\xC3\x82\xC2\xA0tbsp salt\"]"),
         list({"2/3 cup orange juice", "1 tbsp salt"})},
        {"the older property holds the list, the newer one a summary of one line",
         "<div itemscope itemtype=\"https://schema.org/Recipe\"><h1 itemprop=\"name\">Kulajda</h1>"
         "<span itemprop=\"ingredients\">600 g brambor</span><span itemprop=\"ingredients\">sůl, pepř</span>"
         "<span itemprop=\"ingredients\">2 vejce</span>"
         "<meta itemprop=\"recipeIngredient\" content=\"600 g brambor sůl, pepř 2 vejce\"></div>",
         list({"600 g brambor", "sůl, pepř", "2 vejce"})},
        {"one text of lines with markup among them",
         jsonLd("\"recipeIngredient\":\"\\n\\t1,5 kg masa\\n\\n\\t<b>2</b> cibule\\n\\t<br>\\n\\tsůl\\n\""),
         list({"1,5 kg masa", "2 cibule", "sůl"})},
    };
    expectLists(std::begin(cases), std::end(cases));
}

TEST(WebRecipeLists, MarksOnlyTheGroupHeadingsThePageShowsBeforeTheirGroups)
{
    // "Sauce" gets its colon because the class ends in "heading" and the page shows it right
    // before "1 tbsp paprika", the next item of the data. "Salt" gets none: "label" stands in the
    // middle of its class, and the element is inside an item. In the last case "Olive oil" is
    // bold, but a sentence follows it and not "1 onion"; "pepper" does stand before "2 carrots",
    // yet an underlined link does not count.
    const ListCase cases[] = {
        {"a heading named by the class its element ends in",
         jsonLd("\"recipeIngredient\":[\"1 kg beef\",\"Sauce\",\"1 tbsp paprika\",\"1 onion\",\"salt\"]")
             + "<div class=\"ingredients-group__heading\">Sauce</div><div>1 tbsp paprika</div>",
         list({"1 kg beef", "Sauce:", "1 tbsp paprika", "1 onion", "salt"})},
        {"a word inside a class names the part the item is in",
         jsonLd("\"recipeIngredient\":[\"1 kg beef\",\"Salt\",\"2 onions\",\"1 l water\",\"bread\"]")
             + "<div class=\"list-group__item\"><span class=\"text_labelPrimary__x1\">Salt</span></div>"
               "<div class=\"ingredients-group__card__ingr\">2 onions</div>",
         list({"1 kg beef", "Salt", "2 onions", "1 l water", "bread"})},
        {"a bold word elsewhere on the page and an underlined link are no headings of the list",
         jsonLd("\"recipeIngredient\":[\"2 eggs\",\"olive oil\",\"1 onion\",\"pepper\",\"2 carrots\",\"1 l water\","
                "\"100 g rice\",\"1 tsp salt\"]")
             + "<ul><li>2 eggs</li></ul><p><u><a href=\"#p\">pepper</a></u></p><p>2 carrots</p>"
               "<aside><p><strong>Olive oil</strong></p><p>Pressed from olives.</p></aside>",
         list({"2 eggs", "olive oil", "1 onion", "pepper", "2 carrots", "1 l water", "100 g rice", "1 tsp salt"})},
    };
    expectLists(std::begin(cases), std::end(cases));
}

TEST(WebRecipeLists, MarksTheGroupHeadingsOfEveryList)
{
    // Capitals mark a heading only by contrast, so "TO SERVE" becomes one among small letters
    // while "SALT" in a list of capitals does not. "Pour le glaçage :" loses the blank before its
    // colon and gets no second one. The name of the nested list, "Seasonings", is left out and
    // only its items remain. Lines in a heading are split at the breaks and lose their bullets. In
    // the last case the three items of the last group come again in another order, so seven lines
    // shrink to four.
    const ListCase cases[] = {
        {"a line in capitals among lines in small letters",
         jsonLd("\"recipeIngredient\":[\"750 g chicken\",\"2 tsp masala\",\"TO SERVE\",\"flatbreads or rice\"]"),
         list({"750 g chicken", "2 tsp masala", "TO SERVE:", "flatbreads or rice"})},
        {"a list all in capitals keeps its lines", jsonLd("\"recipeIngredient\":[\"1 KG BEEF\",\"SALT\",\"PEPPER\"]"),
         list({"1 KG BEEF", "SALT", "PEPPER"})},
        {"headings among the items of a list the page shows",
         "<h1>Koláč</h1><div class=\"ingredients\"><ul><li>For the Dough</li><li>200 g flour</li><li>2 eggs</li>"
         "<li>Pour le glaçage :</li><li>50 g sugar</li></ul></div>",
         list({"For the Dough:", "200 g flour", "2 eggs", "Pour le glaçage:", "50 g sugar"})},
        {"an item holding a list of its own names its group",
         "<h1>Chili</h1><h2>Ingredients</h2><ul><li>1 tbsp oil</li><li><strong>Seasonings</strong><ul>"
         "<li>1 tbsp chili powder</li><li>2 tsp cumin</li></ul></li><li>2 cups stock</li></ul>",
         list({"1 tbsp oil", "1 tbsp chili powder", "2 tsp cumin", "2 cups stock"})},
        {"bulleted lines in a heading are items",
         "<h1>Butter chicken</h1><h4>Ingredients</h4><h5>• 2 tbsp olive oil<br>• 50 g butter<br>• salt</h5>"
         "<h4>Method</h4><p>Heat the oil in a large pan and brown the chicken in batches.</p>",
         list({"2 tbsp olive oil", "50 g butter", "salt"})},
        {"the last group given once more in another order",
         jsonLd("\"recipeIngredient\":[\"1 kg potet\",\"4 ss majones\",\"2 dl rømme\",\"1 ss soyasaus\","
                "\"2 dl rømme\",\"4 ss majones\",\"1 ss soyasaus\"]"),
         list({"1 kg potet", "4 ss majones", "2 dl rømme", "1 ss soyasaus"})},
    };
    expectLists(std::begin(cases), std::end(cases));
}

TEST(WebRecipeLists, TakesTheListsThePageShowsWhereStructuredDataFallsShort)
{
    // The data of the first case has names without amounts, so the items on display are taken: the
    // two blocks of an item are joined, and "½ cup" with "popping corn" gives "1/2 cup popping
    // corn". In the second, the data consists of nothing but the group names; the result holds
    // those names as headings with the paragraphs of their boxes below them.
    const ListCase cases[] = {
        {"items made of blocks, the amount in one and the name in another",
         jsonLd("\"recipeIngredient\":[\"popping corn\",\"oil\",\"brown sugar\"]")
             + "<div class=\"ingredients-calculator\"><div class=\"wrap\">"
               "<div class=\"ingredient\"><div class=\"amount\">½ cup</div><div class=\"label\">popping corn</div></div>"
               "<div class=\"ingredient\"><div class=\"amount\">2 tbsp</div><div class=\"label\">oil</div></div>"
               "<div class=\"ingredient\"><div class=\"amount\">3 tbsp</div><div class=\"label\">brown sugar</div></div>"
               "</div></div>",
         list({"1/2 cup popping corn", "2 tbsp oil", "3 tbsp brown sugar"})},
        {"structured data with only the names of the groups the page shows in boxes of their own",
         jsonLd("\"recipeIngredient\":[\"Décor\",\"Ganache\"]")
             + "<div class=\"Ingredients\"><h2>Décor</h2><div><p>50 g de chocolat</p><p>Cacao en poudre</p></div></div>"
               "<div class=\"Ingredients\"><h2>Ganache</h2><div><p>200 g de chocolat</p><p>25 cl de crème</p></div></div>",
         list({"Décor:", "50 g de chocolat", "Cacao en poudre", "Ganache:", "200 g de chocolat", "25 cl de crème"})},
    };
    expectLists(std::begin(cases), std::end(cases));
}

TEST(WebRecipeLists, ReadsTheGroupsOfAListThePageShows)
{
    // No structured data here, so the end of the list has to be found on the page: the steps under
    // "Method" and the entries under "Details" must stay out. The second list of each group
    // repeats it in other units, 1.8 oz for the 50 g of cucumber, and is dropped as a whole,
    // including the shallot that reads the same in both. Neither page's group names appear in the
    // result.
    const ListCase cases[] = {
        {"lists under headings of their groups, without a label",
         "<h1>Meringues</h1><h2>Produce</h2><ul><li>½ lemon</li></ul><h2>Pantry</h2><ul><li>1 cup sugar</li>"
         "<li>½ tsp salt</li></ul><h2>Dairy</h2><ul><li>4 egg whites</li></ul><h2>Method</h2>"
         "<ol><li>Whisk the whites.</li><li>Bake them slowly.</li></ol>",
         list({"1/2 lemon", "1 cup sugar", "1/2 tsp salt", "4 egg whites"})},
        {"each group followed by itself in other units; the details after the list",
         "<h1>Stroganoff</h1><h3>Ingredients</h3><strong>For the pickle</strong>"
         "<ul><li>50 g Cucumber</li><li>1 Shallot</li></ul><ul class=\"alt\"><li>1.8 oz Cucumber</li><li>1 Shallot</li></ul>"
         "<strong>For the beef</strong><ul><li>250 g Beef fillet</li><li>150 ml Sour cream</li></ul>"
         "<ul class=\"alt\"><li>8.8 oz Beef fillet</li><li>5.3 fl oz Sour cream</li></ul>"
         "<h3>Details</h3><ul><li><strong>Cuisine:</strong> Russian</li><li><strong>Serves:</strong> 2</li></ul>",
         list({"50 g Cucumber", "1 Shallot", "250 g Beef fillet", "150 ml Sour cream"})},
    };
    expectLists(std::begin(cases), std::end(cases));
}

TEST(WebRecipeLists, KeepsAnItemWholeAndTheListToItself)
{
    // A line break inside an item is read in two ways. "2" before "bay leaf" and "1/2 teaspoon"
    // before "ground cinnamon" are amounts waiting for a name, so the lines are joined. "2 eggs"
    // before "1 cup milk" is complete and the next line has an amount of its own, so they become
    // two items. In the second case the list goes on past "For Serving:" but stops at "Pro Tips",
    // whose numbered lines are not ingredients.
    const ListCase cases[] = {
        {"an amount broken off its name inside an item; separate lines stay separate",
         jsonLd("\"recipeIngredient\":[\"2  \\r\\nbay leaf\",\"1/2 teaspoon\\nground cinnamon\",\"2 eggs\\n1 cup milk\","
                "\"3 Tbsp olive oil\\n3 garlic cloves, minced\"]"),
         list({"2 bay leaf", "1/2 teaspoon ground cinnamon", "2 eggs", "1 cup milk", "3 Tbsp olive oil",
               "3 garlic cloves, minced"})},
        {"tips under a heading that ends in the word",
         "<h1>Pitas</h1><h3>Ingredients</h3><ul><li>1 red onion</li><li>2 tbsp olive oil</li></ul>"
         "<h3>For Serving:</h3><ul><li>4 pita breads</li></ul><p></p><h2>Pro Tips</h2>"
         "<ol><li><strong>Use thighs</strong> — they stay juicier.</li><li>Mix the slaw ahead.</li></ol>",
         list({"1 red onion", "2 tbsp olive oil", "4 pita breads"})},
    };
    expectLists(std::begin(cases), std::end(cases));
}

TEST(WebRecipeLists, ReadsThePageBehindItsOpenNavigationAndItemsOfBlocks)
{
    // Builds one item as blocks: an amount in a span beside a name in a paragraph. An empty amount
    // leaves the span out, as for "αλάτι". The text is tested by its first character, so pass ""
    // and not a null pointer.
    const auto polozka = [](const char* mnozstvi, const char* nazev) {
        return QByteArray("<div class=\"ingredients__item\"><input type=\"checkbox\"><label class=\"ingredient-label\">")
               + (*mnozstvi ? QByteArray("<span class=\"quantity\">") + mnozstvi + "</span>" : QByteArray()) + "<p>" + nazev
               + "</p></label></div>";
    };
    // The nav element has no end tag, so the recipe inside main counts as part of it; leaving out
    // the navigation with its contents would lose the whole list. The blank after "6 " must not
    // double when amount and name are joined, and the two group headings are not expected in the
    // result.
    const ListCase cases[] = {
        {"a navigation the page leaves open holds the recipe; amounts beside paragraphs; groups under headings",
         "<nav class=\"tabs\"><ul><li><a href=\"/\">Αρχική</a></li></ul><main><h1>Γεμιστά</h1><div class=\"ingredients\">"
         "<div class=\"ingredients__header\"><h2 class=\"title\">Υλικά</h2></div><h3 "
         "class=\"ingredients__title\">Λαχανικά</h3>"
         "<div class=\"ingredients__container\">"
             + polozka("6 ", "ντομάτες") + polozka("", "αλάτι")
             + "</div><h3 class=\"ingredients__title\">Γέμιση</h3><div class=\"ingredients__container\">"
             + polozka("12 κ.σ.", "ρύζι") + polozka("1 ", "κολοκυθάκι") + "</div></div></main>",
         list({"6 ντομάτες", "αλάτι", "12 κ.σ. ρύζι", "1 κολοκυθάκι"})},
    };
    expectLists(std::begin(cases), std::end(cases));
    // A navigation that holds no content of the page is still left out.
    const ReceptZeSchematu r = CteniReceptuStranky(
        "<body><nav><h2>Ingredients</h2><ul><li>2 Menu</li><li>3 Links</li></ul></nav><h1>Kulajda</h1>"
        "<h2>Ingredients</h2><ul><li>500 ml smetany</li><li>2 vejce</li></ul></body>");
    // The navigation has the same "Ingredients" heading and comes first on the page, so taking the
    // first such list would give the two menu lines instead.
    EXPECT_EQ(r.suroviny, list({"500 ml smetany", "2 vejce"}));
}

TEST(WebRecipeLists, PutsTheGroupHeadingsThePageShowsIntoAListWithout)
{
    // Structured data lists the items alone; the page shows five groups under their headings.
    const char* skupiny[][3] = {{"Na těsto", "500 g mouky", "2 vejce"},
                                {"Na náplň", "250 g tvarohu", "1 žloutek"},
                                {"Na drobenku", "100 g másla", "100 g cukru"},
                                {"Na posyp", "1 lžíce skořice", "moučkový cukr"},
                                {"K podávání", "šlehačka", "1 l mléka"}};
    // Three texts grow from the same table: json gets the items without headings, page the
    // headings with their lists, expected the headings with a colon before their items. Comparing
    // them shows that the headings can only come from the page.
    QByteArray json, page = "<h1>Koláče</h1><h2>Suroviny</h2>";
    QStringList expected;
    for (const auto& s : skupiny) {
        // The comma goes before each group but the first, since json is still empty when that one
        // is added.
        json += QByteArray(json.isEmpty() ? "" : ",") + "\"" + s[1] + "\",\"" + s[2] + "\"";
        page += QByteArray("<div class=\"group\"><h4>") + s[0] + "</h4><ul><li>" + s[1] + "</li><li>" + s[2]
                + "</li></ul></div>";
        // The table holds UTF-8 bytes, which go into the page as they are but must be decoded for
        // the expected text. Five groups of three lines make 15.
        expected << QString::fromUtf8(s[0]) + QLatin1Char(':') << QString::fromUtf8(s[1]) << QString::fromUtf8(s[2]);
    }
    const ListCase cases[] = {
        {"five groups under headings", jsonLd("\"recipeIngredient\":[" + json + "]") + page, expected},
        {"a single heading above the whole list heads nothing",
         jsonLd("\"recipeIngredient\":[\"500 g mouky\",\"2 vejce\"]")
             + "<h4>Na těsto</h4><ul><li>500 g mouky</li><li>2 vejce</li></ul>",
         list({"500 g mouky", "2 vejce"})},
        {"the label of the list is no heading of a group",
         jsonLd("\"recipeIngredient\":[\"500 g mouky\",\"2 vejce\",\"sůl\"]")
             + "<h3>Ingredience</h3><ul><li>500 g mouky</li></ul><h4>Do těsta přidáme</h4><ul><li>2 "
               "vejce</li><li>sůl</li></ul>",
         list({"500 g mouky", "Do těsta přidáme:", "2 vejce", "sůl"})},
        {"vulgar fractions as the ingredient treatment reads them",
         jsonLd("\"recipeIngredient\":[\"½ cup milk\",\"1⅔ cups flour\",\"2\u20443 cup\",\"¼tsp salt\"]"),
         list({"1/2 cup milk", "1 2/3 cups flour", "2/3 cup", "1/4 tsp salt"})},
    };
    expectLists(std::begin(cases), std::end(cases));
}
