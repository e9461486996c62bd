// The web recipe reader's lists of ingredients as pages write them: the quirks of structured
// data, the group headings among the items, the lists a page shows of its own.
#include "exchange/WebRecipe.h"

#include <gtest/gtest.h>

namespace {
QStringList list(std::initializer_list<const char*> items)
{
    QStringList l;
    for (const char* i : items)
        l << QString::fromUtf8(i);
    return l;
}

QByteArray jsonLd(const char* fields)
{
    return QByteArray("<script type=\"application/ld+json\">{\"@type\":\"Recipe\",\"name\":\"Kulajda\",") + fields
           + "}</script>";
}

struct ListCase {
    const char* what;
    QByteArray page;
    QStringList ingredients;
};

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

TEST(WebRecipeLists, DropsOnlyTheGroupHeadingsThePageShowsBeforeTheirGroups)
{
    const ListCase cases[] = {
        {"a heading named by the class its element ends in",
         jsonLd("\"recipeIngredient\":[\"1 kg beef\",\"Sauce\",\"1 tbsp paprika\",\"1 onion\",\"salt\"]")
             + "<div class=\"ingredients-group__heading\">Sauce</div><div>1 tbsp paprika</div>",
         list({"1 kg beef", "1 tbsp paprika", "1 onion", "salt"})},
        {"a word inside a class names the part the item is in",
         jsonLd("\"recipeIngredient\":[\"1 kg beef\",\"Salt\",\"2 onions\",\"1 l water\",\"bread\"]")
             + "<div class=\"list-group__item\"><span class=\"text_labelPrimary__x1\">Salt</span></div>"
               "<div class=\"ingredients-group__card__ingr\">2 onions</div>",
         list({"1 kg beef", "Salt", "2 onions", "1 l water", "bread"})},
        {"a bold word elsewhere on the page and an underlined link are no headings of the list",
         jsonLd("\"recipeIngredient\":[\"2 eggs\",\"olive oil\",\"1 onion\",\"pepper\",\"2 carrots\"]")
             + "<ul><li>2 eggs</li></ul><p><u><a href=\"#p\">pepper</a></u></p><p>2 carrots</p>"
               "<aside><p><strong>Olive oil</strong></p><p>Pressed from olives.</p></aside>",
         list({"2 eggs", "olive oil", "1 onion", "pepper", "2 carrots"})},
    };
    expectLists(std::begin(cases), std::end(cases));
}
