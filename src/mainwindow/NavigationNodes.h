#pragma once
#include <QString>
#include <QVector>

// The nodes of the navigation tree in the order they are added: other parts of the program
// address nodes by this index (1 all categories, 10-67 categories, 68-79 rating, time and
// difficulty, 80 last search, 81 search, 82 on web links).
struct NavigationNode {
    int index = 0;
    QString key;
    QString caption;
    QString icon;
    QString tag;
    bool hasTag = false;
    QString parentKey; // "" for a root node
};

struct WebLink {
    QString name;
    QString address;
};

// Builds the fixed nodes (1-81) from the language texts and category names, then one node per link.
QVector<NavigationNode> UzlyStromu(const QVector<WebLink>& links);
// The link list of table Web: rows whose name and address are both filled, in ID order.
QVector<WebLink> SeznamOdkazu();

// The list condition of a node when it is clicked, with `today` for the new-recipes node.
// `lastSearch` reads the stored last search (with its apostrophes restored).
enum class NodeAction { None, List, OpenSearch, OpenWeb };
struct NodeCommand {
    NodeAction action = NodeAction::None;
    QString condition;
};
NodeCommand PrikazUzlu(const NavigationNode& node, const QString& newDays, int todayDayNumber);
// The condition that a header click re-sorts with, for the selected node's tag.
QString PodminkaRazeni(const NavigationNode* selected, const QString& newDays, int todayDayNumber);
// The stored last search, read back as the search window stored it.
QString PosledniHledani();
// The "new recipes" condition for the setting NovyRecept (days; whole numbers 0 or more, else 30).
QString PodminkaNovych(const QString& newDays, int todayDayNumber);
// The count text of status panel 4 for n rows ("" for none).
QString TextPoctuReceptu(int n);
// Panel 4's text for a list of `rows` grid rows of which `recipes` hold a recipe: the count, or
// "Nebyl nalezen žádný recept" when the list has no row at all (a search that found nothing).
QString TextSeznamu(int rows, int recipes);
// The text of an empty list: "Nebyl nalezen žádný recept".
QString TextPrazdnehoSeznamu();
