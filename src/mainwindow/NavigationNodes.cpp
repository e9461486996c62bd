#include "mainwindow/NavigationNodes.h"

#include "core/Categories.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/SearchNode.h"
#include "core/StoredSearch.h"

namespace {
void add(QVector<NavigationNode>& nodes, const QString& parent, const QString& key, const QString& caption,
         const QString& icon, const QString& tag = QString(), bool hasTag = true)
{
    NavigationNode n;
    n.index = nodes.size() + 1;
    n.parentKey = parent;
    n.key = key;
    n.caption = caption;
    n.icon = icon;
    n.tag = tag;
    n.hasTag = hasTag && !tag.isEmpty();
    nodes.append(n);
}

// The node's own number decides; looking the caption up again would pick another category
// that happens to bear the same name.
QString categoryCondition(int number)
{
    return SqlOf(SearchNode::inSet(QStringLiteral("Kategorie"), {number}));
}

// "column=n" for a Yes/No or number column.
QString equals(const char* column, qint64 n)
{
    return SqlOf(SearchNode::compare(QString::fromLatin1(column), QStringLiteral("="), n));
}

// The time node's minutes: more than `above` (none when negative), at most `upTo` (none when negative).
QString timeCondition(qint64 above, qint64 upTo)
{
    std::vector<SearchNode> bounds;
    if (above >= 0)
        bounds.push_back(SearchNode::compare(QStringLiteral("CasovaNarocnost"), QStringLiteral(">"), above));
    if (upTo >= 0)
        bounds.push_back(SearchNode::compare(QStringLiteral("CasovaNarocnost"), QStringLiteral("<="), upTo));
    return SqlOf(SearchNode::all(std::move(bounds)));
}
}

QVector<NavigationNode> UzlyStromu(const QVector<WebLink>& links)
{
    QVector<NavigationNode> nodes;
    add(nodes, {}, QStringLiteral("Kategorie"), TextLokalizace(QStringLiteral("01901")), QStringLiteral("Recepty"),
        QStringLiteral("AllKategorie"));
    add(nodes, {}, QStringLiteral("Hodnoc"), TextLokalizace(QStringLiteral("01902")), QStringLiteral("Hodnoc"), {}, false);
    add(nodes, {}, QStringLiteral("Cas"), TextLokalizace(QStringLiteral("01903")), QStringLiteral("Cas"), {}, false);
    add(nodes, {}, QStringLiteral("Narocnost"), TextLokalizace(QStringLiteral("01904")), QStringLiteral("Narocnost"), {},
        false);
    add(nodes, {}, QStringLiteral("Oblibene"), TextLokalizace(QStringLiteral("01909")), QStringLiteral("HledatOblibene"),
        QStringLiteral("Oblibene"));
    add(nodes, {}, QStringLiteral("Nove"), TextLokalizace(QStringLiteral("01910")), QStringLiteral("NoveRecepty"),
        QStringLiteral("Nove"));
    add(nodes, {}, QStringLiteral("NaposledyImportovane"), TextLokalizace(QStringLiteral("01911")),
        QStringLiteral("ReceptyNet"), equals("AktualNet", 1));
    add(nodes, {}, QStringLiteral("Hledat"), TextLokalizace(QStringLiteral("01905")), QStringLiteral("Hledat"), {}, false);
    add(nodes, {}, QStringLiteral("Web"), TextLokalizace(QStringLiteral("01906")), QStringLiteral("Web"), {}, false);

    // Categories 1-18 (nodes 10-27); the groups list their sub-categories.
    const QString top = QStringLiteral("Kategorie");
    for (int i = 1; i <= 18; ++i) {
        const QString key = QStringLiteral("Kategorie") + QString::number(9 + i);
        const QString caption = TextLokalizace(KlicKategorie(i));
        if (JeSkupina(i)) {
            const int first = i == 3 ? 21 : i == 7 ? 51 : i == 8 ? 71 : 81;
            const int last = i == 3 ? 44 : i == 7 ? 61 : i == 8 ? 73 : 82;
            QList<qint64> group;
            for (int k = first; k <= last; ++k)
                group << k;
            add(nodes, top, key, caption, QStringLiteral("Recepty"),
                SqlOf(SearchNode::inSet(QStringLiteral("Kategorie"), group)));
        } else {
            add(nodes, top, key, caption, QStringLiteral("Pict") + QString::number(i), categoryCondition(i));
        }
    }
    struct Group {
        const char* parent;
        const char* iconPrefix;
        int first;
        int count;
    };
    const Group groups[] = {{"Kategorie12", "PictH", 21, 24},
                            {"Kategorie16", "PictS", 51, 11},
                            {"Kategorie17", "PictS2", 71, 3},
                            {"Kategorie18", "PictN", 81, 2}};
    for (const Group& g : groups)
        for (int p = 1; p <= g.count; ++p) {
            const QString caption = TextLokalizace(KlicKategorie(g.first + p - 1));
            add(nodes, QLatin1String(g.parent), QStringLiteral("Kategorie") + QString::number(nodes.size() + 1), caption,
                QLatin1String(g.iconPrefix) + QString::number(p), categoryCondition(g.first + p - 1));
        }

    for (int r = 1; r <= 3; ++r)
        add(nodes, QStringLiteral("Hodnoc"), QStringLiteral("Hodnoc") + QString::number(r), QString(r, QLatin1Char('*')),
            QStringLiteral("Hodnoc") + QString::number(r), SqlOf(SearchNode::inSet(QStringLiteral("Hodnoceni"), {r})));
    struct Time {
        const char* caption;
        qint64 above, upTo;
    };
    const Time times[] = {{"do 10 min.", -1, 10},  {"do 30 min.", 10, 30}, {"do 1 hod.", 30, 60},
                          {"do 1,5 hod.", 60, 90}, {"do 2 hod.", 90, 120}, {"nad 2 hod.", 120, -1}};
    for (int t = 0; t < 6; ++t)
        add(nodes, QStringLiteral("Cas"), QStringLiteral("CasovaNarocnost") + QString::number(t + 1),
            QString::fromUtf8(times[t].caption), QStringLiteral("Cas") + QString::number(t + 1),
            timeCondition(times[t].above, times[t].upTo));
    const QString difficulties[3] = {TextLokalizace(QStringLiteral("L0001")), TextLokalizace(QStringLiteral("L0002")),
                                     TextLokalizace(QStringLiteral("L0003"))};
    for (int d = 1; d <= 3; ++d)
        add(nodes, QStringLiteral("Narocnost"), QStringLiteral("Narocnost") + QString::number(d), difficulties[d - 1],
            QStringLiteral("Narocnost") + QString::number(d), SqlOf(SearchNode::inSet(QStringLiteral("Narocnost"), {d})));
    add(nodes, QStringLiteral("Hledat"), QStringLiteral("Hledat2"), TextLokalizace(QStringLiteral("01908")),
        QStringLiteral("HledatPosledni"), QStringLiteral("PosledniHledane"));
    add(nodes, QStringLiteral("Hledat"), QStringLiteral("Hledat0"), TextLokalizace(QStringLiteral("01907")),
        QStringLiteral("Hledat"), QStringLiteral("Hledat"));
    for (int w = 0; w < links.size(); ++w)
        add(nodes, QStringLiteral("Web"), QStringLiteral("Web") + QString::number(w), links[w].name, QStringLiteral("Web"),
            links[w].address);
    return nodes;
}

QVector<WebLink> SeznamOdkazu()
{
    QVector<WebLink> links;
    if (!OtevreniVysledku(
            QStringLiteral("SELECT Nazev,Odkaz FROM Web WHERE (NOT Nazev='') AND (NOT Odkaz='')  ORDER BY ID ASC;")))
        return links;
    for (ResultSet& r = VysledekDotazu(); !r.eof(); r.moveNext())
        links.append({r.text(0), r.text(1)});
    return links;
}

QString PosledniHledani()
{
    return NacteniPoslednihoHledani();
}

QString PodminkaNovych(const QString& newDays, int todayDayNumber)
{
    bool ok = false;
    int days = newDays.trimmed().toInt(&ok);
    if (!ok || days < 0)
        days = 30;
    return SqlOf(SearchNode::range(QStringLiteral("Datum"), todayDayNumber - days, todayDayNumber));
}

NodeCommand PrikazUzlu(const NavigationNode& node, const QString& newDays, int todayDayNumber)
{
    NodeCommand cmd;
    if (!node.hasTag)
        return cmd;
    const QString& key = node.key;
    if (key.startsWith(QLatin1String("Kategorie")) || key.startsWith(QLatin1String("Hodnoc"))
        || key.startsWith(QLatin1String("CasovaNarocnost")) || key.startsWith(QLatin1String("Narocnost"))) {
        cmd.action = NodeAction::List;
        cmd.condition = node.tag == QLatin1String("AllKategorie") ? QString() : node.tag;
    } else if (key.startsWith(QLatin1String("Hledat")) && node.tag == QLatin1String("Hledat")) {
        cmd.action = NodeAction::OpenSearch;
    } else if (key.startsWith(QLatin1String("Hledat")) && node.tag == QLatin1String("PosledniHledane")) {
        cmd.action = NodeAction::List;
        cmd.condition = PosledniHledani();
    } else if (key == QLatin1String("Oblibene")) {
        cmd.action = NodeAction::List;
        cmd.condition = equals("Oblibeny", 1);
    } else if (key == QLatin1String("NaposledyImportovane")) {
        cmd.action = NodeAction::List;
        cmd.condition = node.tag;
    } else if (key == QLatin1String("Nove")) {
        cmd.action = NodeAction::List;
        cmd.condition = PodminkaNovych(newDays, todayDayNumber);
    } else if (key.startsWith(QLatin1String("Web"))) {
        cmd.action = NodeAction::OpenWeb;
        cmd.condition = node.tag;
    }
    return cmd;
}

QString PodminkaRazeni(const NavigationNode* selected, const QString& newDays, int todayDayNumber)
{
    if (!selected || !selected->hasTag)
        return QString();
    const QString& tag = selected->tag;
    if (tag == QLatin1String("AllKategorie"))
        return QString();
    if (tag == QLatin1String("PosledniHledane") || tag == QLatin1String("Hledat"))
        return PosledniHledani();
    if (tag == QLatin1String("Oblibene"))
        return equals("Oblibeny", 1);
    if (tag == QLatin1String("Nove"))
        return PodminkaNovych(newDays, todayDayNumber);
    return tag;
}

QString TextPrazdnehoSeznamu()
{
    return TextLokalizace(QStringLiteral("11350"));
}

QString TextSeznamu(int rows, int recipes)
{
    return rows <= 0 ? TextPrazdnehoSeznamu() : TextPoctuReceptu(recipes);
}

QString TextPoctuReceptu(int n)
{
    if (n <= 0)
        return QString();
    const QString count = QLatin1Char(' ') + QString::number(n) + QLatin1Char(' ');
    if (n == 1)
        return TextLokalizace(QStringLiteral("11320")) + count + TextLokalizace(QStringLiteral("11318"));
    if (n <= 4)
        return TextLokalizace(QStringLiteral("11321")) + count + TextLokalizace(QStringLiteral("11319"));
    return TextLokalizace(QStringLiteral("11304")) + count + TextLokalizace(QStringLiteral("11302"));
}
