#pragma once
// Small pieces the web recipe reader's tests write their pages and expectations with.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <initializer_list>

// A list of items written as UTF-8 literals.
inline QStringList list(std::initializer_list<const char*> items)
{
    QStringList l;
    for (const char* i : items)
        l << QString::fromUtf8(i);
    return l;
}

// A JSON-LD recipe named "Kulajda" with the given fields (JSON members, comma separated).
inline QByteArray jsonLd(const char* fields)
{
    return QByteArray("<script type=\"application/ld+json\">{\"@type\":\"Recipe\",\"name\":\"Kulajda\",") + fields
           + "}</script>";
}

// An English recipe page whose structured data gives no servings and no author: the servings
// stand only in its text, and its method speaks of a price and half a spoon.
inline QByteArray pageWithServingsInItsText()
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Creamy Mushrooms</title>"
           "<script type=\"application/ld+json\">{\"@context\":\"https://schema.org\",\"@type\":\"Recipe\","
           "\"name\":\"Creamy Mushrooms\",\"recipeIngredient\":[\"1/2 cup cream\",\"1.5 lb mushrooms\"],"
           "\"recipeInstructions\":[{\"@type\":\"HowToStep\",\"text\":\"Buy the cream ($6.99 a pint) and stir in "
           "1/2 tablespoon of butter.\"}]}</script></head><body><h1>Creamy Mushrooms</h1>"
           "<p class=\"info\">4 porce</p></body></html>";
}
// What the page's method reads as, kept as written.
inline QString methodOfThatPage()
{
    return QStringLiteral("Buy the cream ($6.99 a pint) and stir in 1/2 tablespoon of butter.");
}
