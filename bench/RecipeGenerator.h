/*
 * Makes a run of pseudo-random recipes from fixed word lists and writes them to an SQLite table,
 * either on a connection the caller already has or in a throwaway copy of a program folder. One
 * random engine feeds each choice in turn, so a recipe depends on the seed and on how many numbers
 * were drawn before it. The insertion takes recipes one at a time and binds each to a single
 * reused statement inside one transaction. The folder class copies the database, switches the
 * program folder to the copy, opens it and then fills it; its destructor closes it again. The
 * program folder and the main connection are shared by the whole process, so only one such folder
 * can be in use at a time.
 */
#pragma once
// Generates realistic Czech recipes into a real, keyed database: names, ingredient lines with
// amounts, units and headings, procedures of several sentences, notes, categories, dates.
// The same seed always gives the same recipes. Header-only, so that benchmarks and tests
// can share it.
#include "core/AppConfig.h"
#include "core/Database.h"
#include "core/DatabaseOpening.h"
#include "core/ProgramFolder.h"
#include "core/SqlConnection.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <random>
#include <sqlite3.h>

namespace bench {

// How many recipes the benchmarks generate: MORVELINA_BENCH_RECIPES (for example 10000, 100000 or
// 300000), 100,000 when it is not set.
inline int RecipeCount()
{
    // `ok` turns false both when the variable is missing and when its text is not a whole number,
    // so "10k" gives 100000. A negative number falls back to the default too, while "0" is
    // accepted and means no generated recipes.
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("MORVELINA_BENCH_RECIPES", &ok);
    return ok && n >= 0 ? n : 100000;
}

// One row for InsertRecipes, which binds the fields to columns by position. An empty string here
// ends up as NULL in the table. next() sets each field except `poznamka`, which it leaves empty in
// about three recipes of four.
struct GeneratedRecipe {
    QString id, nazev, suroviny, postup, poznamka, autor;
    int kategorie = 1, casovaNarocnost = 30, narocnost = 0, hodnoceni = 0, puvod = 0, pocetOsob = 4, datum = 0;
    bool vyzkouseno = false, oblibeny = false, neprepocitavat = false;
};

// Holds the state of one sequence: the engine and the serial number. Two generators with the same
// seed run in step only as long as next() makes the same draws in the same order.
class RecipeGenerator {
public:
    // The default seed is the same number as in InsertRecipes and GeneratedProgramFolder. Change
    // all three together, or a generator used alone no longer matches the rows in the database.
    explicit RecipeGenerator(quint32 seed = 20240607) : m_rng(seed) { }

    // The order of the statements is part of the result. An added, removed or moved draw shifts
    // the numbers for all later fields and recipes, so timings taken before and after such a
    // change are made on different data.
    GeneratedRecipe next()
    {
        GeneratedRecipe r;
        ++m_serial;
        // The serial number comes first, then a random number from 1 to 999999 without padding, so
        // the length varies. For the seventh recipe and a draw of 41 the second part is 42 and the
        // ID is "B0742".
        r.id = QStringLiteral("B0%1%2").arg(m_serial).arg(pick(999999) + 1);
        r.nazev = name();
        r.suroviny = ingredients();
        r.postup = procedure();
        // The text is drawn only when the chance succeeds, so recipes use up different amounts of
        // random numbers. The same holds for the author below.
        if (chance(25))
            r.poznamka = pickFrom(notes());
        r.autor = chance(60) ? pickFrom(authors()) : QString();
        // The numbers have gaps, so a plain range would not do. The first 24 are the ones that
        // SearchKinds() in UserPaths.h searches for; if one is dropped here, its search finds no
        // generated recipe.
        static const int categories[] = {1,  2,  4,  5,  6,  10, 11, 12, 13, 14, 15, 16, 17, 18, 21, 22, 23, 24, 26, 27, 30,
                                         31, 33, 35, 36, 38, 40, 41, 44, 51, 52, 53, 54, 56, 57, 59, 60, 71, 72, 73, 81};
        r.kategorie = categories[pick(std::size(categories))];
        // pick(36) gives 0 to 35, so the value runs from 5 to 180 in steps of 5: a draw of 0 gives
        // 5, a draw of 11 gives 60.
        r.casovaNarocnost = 5 * (1 + pick(36));
        // The two pick(4) fields range from 0 to 3 and `puvod` from 0 to 2; zero is as likely as
        // each other value.
        r.narocnost = pick(4);
        r.hodnoceni = pick(4);
        r.puvod = pick(3);
        // Repeated entries act as weights. Four of the twelve are 4, so a third of the recipes get
        // it; 2 and 6 come up in a sixth each, and 1, 8, 10 and 12 in a twelfth each.
        static const int servings[] = {1, 2, 2, 4, 4, 4, 4, 6, 6, 8, 10, 12};
        r.pocetOsob = servings[pick(std::size(servings))];
        // Gives whole numbers from 36526 to 45525, since pick(9000) stops at 8999. Many recipes
        // share a value once there are more than 9000 of them.
        r.datum = 36526 + pick(9000);
        r.vyzkouseno = chance(50);
        r.oblibeny = chance(10);
        r.neprepocitavat = chance(5);
        return r;
    }

private:
    // The standard fixes the numbers this engine yields for a seed, but leaves to each library how
    // uniform_int_distribution maps them to a range. Compare generated data between builds that
    // use the same standard library.
    std::mt19937 m_rng;
    // Raised before use, so the first recipe has number 1. It belongs to the generator and starts
    // over with each new one.
    int m_serial = 0;

    // Returns 0 to n - 1, as both bounds of the distribution are inclusive. `n` must be at least
    // 1: for 0 the unsigned n - 1 would wrap round to the largest size_t, and the result would be
    // no valid index.
    int pick(size_t n) { return static_cast<int>(std::uniform_int_distribution<size_t>(0, n - 1)(m_rng)); }
    // True for draws below `percent`: chance(25) succeeds for 0 to 24 out of 0 to 99. It takes its
    // draw whatever the outcome, even for 0 or 100, which make the result certain.
    bool chance(int percent) { return pick(100) < percent; }
    // The list must not be empty, because pick() needs at least one choice. An entry that stands
    // in the list twice is twice as likely.
    QString pickFrom(const QStringList& list) { return list[pick(static_cast<size_t>(list.size()))]; }

    static const QStringList& authors()
    {
        // Built on the first call and kept until the program ends, so the returned reference stays
        // valid and later recipes do not build the strings again.
        static const QStringList a = {QStringLiteral("Jana Nováková"),      QStringLiteral("Babička Marie"),
                                      QStringLiteral("Petr Svoboda"),       QStringLiteral("Hana Dvořáková"),
                                      QStringLiteral("Tomáš Černý"),        QStringLiteral("Věra Procházková"),
                                      QStringLiteral("Kuchařka ze Šumavy"), QStringLiteral("Lenka Kučerová")};
        return a;
    }
    static const QStringList& notes()
    {
        static const QStringList n = {QStringLiteral("Podáváme s čerstvým chlebem."),
                                      QStringLiteral("Chutná i druhý den, ohřáté."),
                                      QStringLiteral("Místo smetany lze použít bílý jogurt."),
                                      QStringLiteral("Recept od babičky z Vysočiny."),
                                      QStringLiteral("Dá se zamrazit až na tři měsíce."),
                                      QStringLiteral("Děti to milují."),
                                      QStringLiteral("Vhodné i pro bezlepkovou dietu, použijeme-li bezlepkovou mouku.")};
        return n;
    }

    QString name()
    {
        // SearchKinds() in UserPaths.h looks for words from these names, such as "guláš" or
        // "závin". Taking a name out can leave one of its searches without a generated match.
        static const QStringList first = {QStringLiteral("Kuřecí plátky"),
                                          QStringLiteral("Vepřová pečeně"),
                                          QStringLiteral("Hovězí guláš"),
                                          QStringLiteral("Svíčková"),
                                          QStringLiteral("Bramborové knedlíky"),
                                          QStringLiteral("Čočková polévka"),
                                          QStringLiteral("Česnečka"),
                                          QStringLiteral("Bramboračka"),
                                          QStringLiteral("Houbová omáčka"),
                                          QStringLiteral("Jablečný závin"),
                                          QStringLiteral("Tvarohový koláč"),
                                          QStringLiteral("Švestkové knedlíky"),
                                          QStringLiteral("Smažený sýr"),
                                          QStringLiteral("Rizoto"),
                                          QStringLiteral("Špagety"),
                                          QStringLiteral("Krůtí medailonky"),
                                          QStringLiteral("Pečená kachna"),
                                          QStringLiteral("Losos"),
                                          QStringLiteral("Kapr"),
                                          QStringLiteral("Zeleninový salát"),
                                          QStringLiteral("Bábovka"),
                                          QStringLiteral("Perníček"),
                                          QStringLiteral("Palačinky"),
                                          QStringLiteral("Lívance"),
                                          QStringLiteral("Koprová omáčka"),
                                          QStringLiteral("Segedínský guláš"),
                                          QStringLiteral("Rajská polévka"),
                                          QStringLiteral("Mrkvový dort"),
                                          QStringLiteral("Cuketové placky"),
                                          QStringLiteral("Fazolový salát")};
        // The endings carry their own leading space, so that the two empty ones add nothing to the
        // name. With 2 empty entries of 16, one name in eight is the bare first part.
        static const QStringList second = {QString(),
                                           QString(),
                                           QStringLiteral(" na smetaně"),
                                           QStringLiteral(" se zelím"),
                                           QStringLiteral(" s knedlíkem"),
                                           QStringLiteral(" po staročesku"),
                                           QStringLiteral(" na česneku"),
                                           QStringLiteral(" s bramborem"),
                                           QStringLiteral(" na másle"),
                                           QStringLiteral(" s rýží"),
                                           QStringLiteral(" podle babičky"),
                                           QStringLiteral(" na víně"),
                                           QStringLiteral(" s houbami"),
                                           QStringLiteral(" bez lepku"),
                                           QStringLiteral(" z trouby"),
                                           QStringLiteral(" s ořechy")};
        // 30 beginnings and 15 different endings allow 450 names, so 100,000 recipes repeat each
        // name about 222 times on average. Names cannot serve as keys; the ending is drawn without
        // regard to the dish.
        return pickFrom(first) + pickFrom(second);
    }

    // The amount is text with a decimal comma, and it is drawn without knowing the unit. Odd lines
    // such as "750 vejce" or "0,25 g másla" are therefore normal in the data.
    QString amount()
    {
        static const QStringList a = {QStringLiteral("1"),   QStringLiteral("2"),    QStringLiteral("3"),
                                      QStringLiteral("4"),   QStringLiteral("0,5"),  QStringLiteral("1,5"),
                                      QStringLiteral("100"), QStringLiteral("150"),  QStringLiteral("200"),
                                      QStringLiteral("250"), QStringLiteral("300"),  QStringLiteral("500"),
                                      QStringLiteral("50"),  QStringLiteral("0,25"), QStringLiteral("750")};
        return pickFrom(a);
    }

    // Draws one template and fills in its amount. The ingredient searches of SearchKinds() in
    // UserPaths.h use words from these templates, including inflected forms such as "mléka", so
    // rewording a line can change how many recipes they find.
    QString ingredientLine()
    {
        // "%1" stands for the amount.
        static const QStringList lines = {QStringLiteral("%1 g hladké mouky"),
                                          QStringLiteral("%1 g polohrubé mouky"),
                                          QStringLiteral("%1 g hrubé mouky"),
                                          QStringLiteral("%1 vejce"),
                                          QStringLiteral("%1 žloutky"),
                                          QStringLiteral("%1 l mléka"),
                                          QStringLiteral("%1 ml plnotučného mléka"),
                                          QStringLiteral("%1 g másla"),
                                          QStringLiteral("%1 lžíce cukru krupice"),
                                          QStringLiteral("%1 g cukru moučka"),
                                          QStringLiteral("špetka soli"),
                                          QStringLiteral("sůl"),
                                          QStringLiteral("pepř"),
                                          QStringLiteral("mletý pepř"),
                                          QStringLiteral("%1 stroužky česneku"),
                                          QStringLiteral("%1 cibule"),
                                          QStringLiteral("%1 g kuřecích prsou"),
                                          QStringLiteral("%1 kuřecí stehna"),
                                          QStringLiteral("%1 g vepřové plece"),
                                          QStringLiteral("%1 g vepřové krkovice"),
                                          QStringLiteral("%1 g hovězí zadní"),
                                          QStringLiteral("%1 ml smetany ke šlehání"),
                                          QStringLiteral("%1 ml zakysané smetany"),
                                          QStringLiteral("%1 g rýže"),
                                          QStringLiteral("%1 kg brambor"),
                                          QStringLiteral("%1 mrkve"),
                                          QStringLiteral("%1 petržel"),
                                          QStringLiteral("%1 g celeru"),
                                          QStringLiteral("%1 g žampionů"),
                                          QStringLiteral("%1 lžíce oleje"),
                                          QStringLiteral("%1 lžíce olivového oleje"),
                                          QStringLiteral("kmín"),
                                          QStringLiteral("majoránka"),
                                          QStringLiteral("%1 bobkové listy"),
                                          QStringLiteral("%1 kuličky nového koření"),
                                          QStringLiteral("%1 g tvarohu"),
                                          QStringLiteral("%1 g strouhaného sýra"),
                                          QStringLiteral("%1 g eidamu"),
                                          QStringLiteral("%1 g uzené slaniny"),
                                          QStringLiteral("%1 rajčata"),
                                          QStringLiteral("%1 červená paprika"),
                                          QStringLiteral("%1 cuketa"),
                                          QStringLiteral("%1 lilek"),
                                          QStringLiteral("%1 g listového špenátu"),
                                          QStringLiteral("%1 g bílého zelí"),
                                          QStringLiteral("%1 g kysaného zelí"),
                                          QStringLiteral("%1 ml hovězího vývaru"),
                                          QStringLiteral("%1 l vody"),
                                          QStringLiteral("%1 g droždí"),
                                          QStringLiteral("%1 balíček prášku do pečiva"),
                                          QStringLiteral("%1 balíček vanilkového cukru"),
                                          QStringLiteral("%1 g hořké čokolády"),
                                          QStringLiteral("%1 g kakaa"),
                                          QStringLiteral("%1 g vlašských ořechů"),
                                          QStringLiteral("%1 g mandlí"),
                                          QStringLiteral("%1 jablka"),
                                          QStringLiteral("%1 g švestek"),
                                          QStringLiteral("%1 g jahod"),
                                          QStringLiteral("%1 g malin"),
                                          QStringLiteral("%1 citron"),
                                          QStringLiteral("%1 lžíce medu"),
                                          QStringLiteral("%1 g hrachu"),
                                          QStringLiteral("%1 g červené čočky"),
                                          QStringLiteral("%1 g fazolí"),
                                          QStringLiteral("%1 g těstovin"),
                                          QStringLiteral("%1 g špaget"),
                                          QStringLiteral("%1 g lososa"),
                                          QStringLiteral("%1 g kapra"),
                                          QStringLiteral("%1 g krůtích prsou"),
                                          QStringLiteral("%1 kachna"),
                                          QStringLiteral("%1 g mletého masa"),
                                          QStringLiteral("%1 g šunky"),
                                          QStringLiteral("%1 párky"),
                                          QStringLiteral("%1 g bílého jogurtu"),
                                          QStringLiteral("%1 g strouhanky"),
                                          QStringLiteral("%1 lžička sladké papriky"),
                                          QStringLiteral("%1 lžička mletého kmínu"),
                                          QStringLiteral("petrželová nať"),
                                          QStringLiteral("pažitka"),
                                          QStringLiteral("%1 g pórku"),
                                          QStringLiteral("%1 g brokolice"),
                                          QStringLiteral("%1 g květáku"),
                                          QStringLiteral("%1 lžíce plnotučné hořčice"),
                                          QStringLiteral("%1 lžíce kečupu"),
                                          QStringLiteral("%1 lžíce sójové omáčky"),
                                          QStringLiteral("%1 ml bílého vína"),
                                          QStringLiteral("%1 ml rumu"),
                                          QStringLiteral("%1 g strouhaného kokosu"),
                                          QStringLiteral("%1 g rozinek"),
                                          QStringLiteral("%1 g ovesných vloček"),
                                          QStringLiteral("%1 g pohanky"),
                                          QStringLiteral("%1 g kuskusu"),
                                          QStringLiteral("%1 avokádo"),
                                          QStringLiteral("%1 g tuňáka"),
                                          QStringLiteral("%1 g krevet"),
                                          QStringLiteral("%1 ml kokosového mléka"),
                                          QStringLiteral("%1 g Hery"),
                                          QStringLiteral("%1 g sádla"),
                                          QStringLiteral("%1 kmínová semínka"),
                                          QStringLiteral("%1 g Hladké Mouky Extra"),
                                          QStringLiteral("%1 g čerstvého koriandru"),
                                          QStringLiteral("%1 g řapíkatého celeru")};
        const QString line = pickFrom(lines);
        // Lines such as "sůl" have no place for an amount. The test keeps arg() from warning about
        // a missing marker and also saves the draw in amount(). With "0,5" the template "%1 l
        // vody" becomes "0,5 l vody".
        return line.contains(QLatin1String("%1")) ? line.arg(amount()) : line;
    }

    // Builds the list as lines of text, with a heading above each group in about one recipe of
    // five. Each line is drawn afresh, so an ingredient can occur twice in a recipe.
    QString ingredients()
    {
        static const QStringList headings = {QStringLiteral("Těsto:"), QStringLiteral("Náplň:"), QStringLiteral("Omáčka:"),
                                             QStringLiteral("Na ozdobu:"), QStringLiteral("Marináda:")};
        QStringList out;
        const bool sections = chance(20);
        const int groups = sections ? 2 : 1;
        for (int g = 0; g < groups; ++g) {
            // Headings appear only in recipes with two groups. Both are drawn from the full list,
            // so the two groups can bear the same heading.
            if (sections)
                out.append(pickFrom(headings));
            // A plain list has 4 to 13 ingredients. With sections each group has 4 to 9, which
            // together with the two headings makes 10 to 20 lines.
            const int n = 4 + pick(sections ? 6 : 10);
            for (int i = 0; i < n; ++i)
                out.append(ingredientLine());
        }
        // The separator stands only between lines, so the text does not end in a line break.
        return out.join(QStringLiteral("\r\n"));
    }

    QString procedure()
    {
        static const QStringList sentences = {
            QStringLiteral("Maso omyjeme, osušíme a nakrájíme na menší kousky."),
            QStringLiteral("Cibuli oloupeme, nakrájíme nadrobno a na oleji osmahneme dozlatova."),
            QStringLiteral("Přidáme prolisovaný česnek, krátce orestujeme a zalijeme vývarem."),
            QStringLiteral("Dusíme pod pokličkou na mírném ohni asi hodinu, podle potřeby podléváme vodou."),
            QStringLiteral(
                "Z mouky, vajec, mléka a špetky soli vypracujeme hladké těsto a necháme je půl hodiny odpočinout."),
            QStringLiteral("Troubu předehřejeme na 180 °C a plech vyložíme pečicím papírem."),
            QStringLiteral("Pečeme zhruba 40 minut, dokud povrch pěkně nezezlátne."),
            QStringLiteral("Zeleninu očistíme, nakrájíme na kostičky a přidáme k masu."),
            QStringLiteral("Omáčku zahustíme jíškou nebo trochou hladké mouky rozmíchané ve smetaně."),
            QStringLiteral("Dochutíme solí, pepřem a podle chuti trochou citronové šťávy."),
            QStringLiteral("Brambory oloupeme, uvaříme v osolené vodě doměkka a scedíme."),
            QStringLiteral("Tvaroh utřeme s cukrem, žloutky a vanilkovým cukrem do hladkého krému."),
            QStringLiteral("Ovoce omyjeme, vypeckujeme a rozložíme na těsto."),
            QStringLiteral("Hotový pokrm posypeme nasekanou petrželovou natí a ihned podáváme."),
            QStringLiteral("Necháme vychladnout a teprve potom krájíme na řezy."),
            QStringLiteral("Rýži propláchneme studenou vodou a uvaříme podle návodu na obalu."),
            QStringLiteral("Těstoviny uvaříme al dente, scedíme a promícháme s omáčkou."),
            QStringLiteral("Do rozpáleného hrnce dáme máslo, necháme je rozpustit a vsypeme koření."),
            QStringLiteral("Rybu osolíme, pokapeme citronem a necháme chvíli odležet."),
            QStringLiteral("Vše důkladně promícháme, přendáme do zapékací mísy a posypeme sýrem."),
            QStringLiteral("Podáváme s knedlíkem, bramborem nebo čerstvým pečivem."),
            QStringLiteral("Šlehačku ušleháme dotuha a lehce vmícháme do vychladlého krému.")};
        QStringList out;
        // Gives 4 to 9 sentences. They are picked independently, so they can repeat and do not
        // follow the order of real cooking; only the amount and kind of text matter.
        const int n = 4 + pick(6);
        for (int i = 0; i < n; ++i)
            out.append(pickFrom(sentences));
        // One choice for the whole text: half of the procedures are a single paragraph, the other
        // half have each sentence on its own line.
        return out.join(chance(50) ? QStringLiteral(" ") : QStringLiteral("\r\n"));
    }
};

// Inserts `count` generated recipes into `db` in one transaction. True when all went in.
inline bool InsertRecipes(SqlConnection& db, int count, quint32 seed = 20240607)
{
    // Each call starts its own sequence, so a second call with the same seed produces the same
    // recipes again, IDs included. Pass another seed to add different ones.
    RecipeGenerator generator(seed);
    sqlite3* h = db.handle();
    // SQLite refuses BEGIN while a transaction is open on the connection, so call this outside
    // one. The early return leaves that outer transaction untouched, as no ROLLBACK is sent. The
    // single transaction also spares a commit for each row.
    if (sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    sqlite3_stmt* st = nullptr;
    // Nineteen columns but seventeen parameters: the last two columns are always 0. The numbers in
    // the bind calls below follow this column order, not the field order of GeneratedRecipe, so a
    // column added in the middle shifts all the later ones.
    const char* sql = "INSERT INTO Recepty (ID,Nazev,Kategorie,CasovaNarocnost,Narocnost,Autor,Puvod,Hodnoceni,PocetOsob,"
                      "Suroviny,Postup,Poznamka,Obrazek,Vyzkouseno,Oblibeny,Neprepocitavat,Datum,Odeslano,AktualNet) "
                      "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,0)";
    // Prepared once and reused for all rows. If this fails, `ok` is false, the loop is skipped and
    // the transaction is rolled back below.
    bool ok = sqlite3_prepare_v2(h, sql, -1, &st, nullptr) == SQLITE_OK;
    auto text = [&](int i, const QString& v) {
        // Null and empty strings are both stored as NULL, so a recipe without an author or a note
        // has no value there instead of an empty text.
        if (v.isEmpty()) {
            sqlite3_bind_null(st, i);
        } else {
            const QByteArray b = v.toUtf8();
            // The length is in bytes of UTF-8, where "á" takes two. SQLITE_TRANSIENT makes SQLite
            // take its own copy at once; that is needed because `b` is gone at the end of this
            // block, before the statement runs.
            sqlite3_bind_text(st, i, b.constData(), b.size(), SQLITE_TRANSIENT);
        }
    };
    // Stops at the first row that fails. With a count of 0 or less nothing is inserted, the empty
    // transaction is committed and the result is true.
    for (int n = 0; ok && n < count; ++n) {
        const GeneratedRecipe r = generator.next();
        text(1, r.id);
        text(2, r.nazev);
        sqlite3_bind_int(st, 3, r.kategorie);
        sqlite3_bind_int(st, 4, r.casovaNarocnost);
        sqlite3_bind_int(st, 5, r.narocnost);
        text(6, r.autor);
        sqlite3_bind_int(st, 7, r.puvod);
        sqlite3_bind_int(st, 8, r.hodnoceni);
        sqlite3_bind_int(st, 9, r.pocetOsob);
        text(10, r.suroviny);
        text(11, r.postup);
        text(12, r.poznamka);
        // Rows 0, 3, 6 and so on get a picture name made from the ID, such as "B0742.jpg"; the
        // others get NULL. Only the name is stored, and no picture file is written here.
        text(13, n % 3 == 0 ? r.id + QStringLiteral(".jpg") : QString());
        sqlite3_bind_int(st, 14, r.vyzkouseno);
        sqlite3_bind_int(st, 15, r.oblibeny);
        sqlite3_bind_int(st, 16, r.neprepocitavat);
        sqlite3_bind_int(st, 17, r.datum);
        // An INSERT without returned rows reports success as SQLITE_DONE; any other result ends
        // the loop.
        ok = sqlite3_step(st) == SQLITE_DONE;
        // Without the reset, SQLite would reject the next bind calls. Reset keeps the old values
        // bound, but each pass binds all seventeen parameters again, NULLs included, so nothing
        // leaks from one recipe into the next.
        sqlite3_reset(st);
    }
    // `st` is still null when the preparation failed, and finalizing null does nothing.
    sqlite3_finalize(st);
    // COMMIT is tried only if all rows went in. It can fail itself, for example on a full disk,
    // and then the rollback below discards the rows as well.
    ok = ok && sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok)
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}

// A temporary program folder holding a copy of the database in `stagedFolder` (the pristine
// one, never run), opened as the program's main connection, with `count` generated recipes in it.
class GeneratedProgramFolder {
public:
    // Each step needs the one before it, and a failure leaves ok() false instead of throwing.
    // Callers must check ok() before they use the folder.
    GeneratedProgramFolder(const QString& stagedFolder, int count, quint32 seed = 20240607)
    {
        // Without a temporary folder there is no path to copy to. The program folder has not been
        // changed at this point.
        if (!m_dir.isValid())
            return;
        const QString target = m_dir.filePath(QStringLiteral("data.dnk"));
        if (!QFile::copy(stagedFolder + QStringLiteral("/data.dnk"), target))
            return;
        QDir().mkpath(m_dir.filePath(QStringLiteral("Pictures")));
        // The folder must be set before the database is opened, since OtevreniDatabaze() takes no
        // path. PlainCountsOf() in UserPaths.h keeps the same order.
        SetProgramFolder(m_dir.path());
        OtevreniDatabaze();
        // The order of the tests matters: the connection is dereferenced only after the opening
        // reported no error and Spojeni() is not null. A failed insertion makes ok() false too,
        // though the database stays open until the destructor.
        m_ok = !ChybaDatabaze() && Spojeni() && InsertRecipes(*Spojeni(), count, seed);
    }
    // Runs after an early return of the constructor too, so both calls are also made when nothing
    // was opened. The program folder becomes empty; a folder set earlier is not restored.
    ~GeneratedProgramFolder()
    {
        // Must come first: the members are destroyed after this body, and `m_dir` then deletes the
        // folder. On Windows a database file that is still open could not be deleted.
        UzavreniDatabaze();
        SetProgramFolder(QString());
    }
    // A copy would close the shared connection and reset the program folder a second time, while
    // the other object still relied on them.
    GeneratedProgramFolder(const GeneratedProgramFolder&) = delete;
    GeneratedProgramFolder& operator=(const GeneratedProgramFolder&) = delete;

    bool ok() const { return m_ok; }
    QString path() const { return m_dir.path(); }

private:
    // Owns the folder on disk and removes it with its contents, so a path taken from path() is of
    // no use once this object is gone.
    QTemporaryDir m_dir;
    bool m_ok = false;
};

}
