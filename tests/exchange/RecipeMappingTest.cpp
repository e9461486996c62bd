// Recipes of web pages and of other cookbooks' files mapped onto the recipe record and stored
// through the recipe store; the import's text rules run once for each stored recipe, whichever
// way it comes; one category look-up answers the capture window, the category step and the
// saving alike; the capture window shows a record and gives it back.
#include "ImportExportSupport.h"

#include "core/BoundSql.h"
#include "core/Categories.h"
#include "core/Database.h"
#include "core/RecipeStore.h"
#include "core/Settings.h"
#include "capture/CaptureFields.h"
#include "capture/CaptureWebRecipe.h"
#include "imports/ImportCategories.h"
#include "imports/ImportSaving.h"
#include "imports/RecipeFileImport.h"
#include "formats/RecipeFiles.h"
#include "imports/RecipeMapping.h"
#include "imports/WebImport.h"
#include "formats/WebRecipe.h"
#include "support/HttpServer.h"

#include <QUrl>
#include <atomic>

#include <gtest/gtest.h>

namespace {
std::string s(const QString& q)
{
    return q.toStdString();
}

class RecipeMapping : public ExchangeFixture {
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        ExecOrFail("DELETE FROM Recepty");
        ExecOrFail("DELETE FROM Konverze");
        // Words of other cookbooks the user mapped in an earlier import; "maso" not yet.
        ExecOrFail("INSERT INTO Konverze (Nazev,Kategorie) VALUES ('desserts',57)");
        ExecOrFail("INSERT INTO Konverze (Nazev,Kategorie) VALUES ('main dish',21)");
        ExecOrFail("INSERT INTO Konverze (Nazev,Kategorie) VALUES ('maso',0)");
        for (int slot = 7; slot <= 9; ++slot)
            Konfigurace(slot) = QStringLiteral("True");
    }
};

// Rules that leave a mark each time they run, and count their runs.
class ZnaciciPravidla : public PravidlaTextu {
public:
    ZnaciciPravidla() : PravidlaTextu(false, false, false) { }
    QString nazev(const QString& t) const override { return mark(t); }
    QString suroviny(const QString& t) const override { return mark(t); }
    QString postup(const QString& t, bool) const override { return mark(t); }
    QString text(const QString& t) const override { return t; }
    mutable std::atomic_int runs{0};

private:
    QString mark(const QString& t) const
    {
        ++runs;
        return QStringLiteral("»") + t;
    }
};

// The first recipe a reader hands over from a fixture file.
ReceptZeSouboru firstOfFile(const char* code, const QString& file)
{
    const FormatReceptu* format = FormatTypu(QLatin1String(code));
    EXPECT_NE(format, nullptr) << code;
    QVector<ReceptZeSouboru> read;
    if (format)
        format->cti(
            FixturePath(file), QString(), [&](ReceptZeSouboru&& r) { read.append(std::move(r)); }, [](OdmitnutyZaznam&&) {});
    EXPECT_FALSE(read.isEmpty()) << code;
    return read.value(0);
}

ReceptZeSouboru page(const char* name)
{
    ReceptZeSouboru r;
    r.recept = ReceptStranky(ReadAll(QStringLiteral(MORVELINA_SOURCE_DIR "/tests/fixtures/web/") + QLatin1String(name)),
                             QUrl(QStringLiteral("https://varime.example/") + QLatin1String(name)));
    return r;
}
}

TEST_F(RecipeMapping, EachSourceIsStoredAsItsRecordSays)
{
    struct Case {
        const char* source;
        ReceptZeSouboru recipe;
        bool isPage;
        QString name;
        QString ingredient; // a line of the stored ingredients
        QString servings;   // "" for none
        int category;       // 0 for none
        QString noteStarts; // "" for none
    };
    const Case cases[] = {
        // Fractions become decimals, a group's heading stays a line; "Maso" waits in Konverze unmapped.
        {"jsonld-graph.html", page("jsonld-graph.html"), true, QStringLiteral("Svíčková na smetaně & knedlík"),
         QStringLiteral("0,5 kg mouky"), QStringLiteral("4"), 0, QStringLiteral("https://varime.example/jsonld-graph.html")},
        {"microdata.html", page("microdata.html"), true, QStringLiteral("Bramboráky"), QStringLiteral("2 vejce"),
         QStringLiteral("8"), 0, QStringLiteral("https://varime.example/microdata.html")},
        // The other cookbooks' words find their category through Konverze, their units in Czech.
        {"MealMaster", firstOfFile("MMF", QStringLiteral("mealmaster/recipes.mmf")), false,
         QStringLiteral("Crème brûlée à l'orange"), QStringLiteral("1,5 hrnku Heavy cream"), QStringLiteral("4"), 57,
         QString()},
        {"MasterCook", firstOfFile("MX2", QStringLiteral("mastercook/recipes.mx2")), false, QStringLiteral("Crème brûlée"),
         QStringLiteral("1,5 lžičky vanilla extract, pure"), QStringLiteral("4"), 57, QString()},
        {"RecipeML", firstOfFile("RML", QStringLiteral("recipeml/recipes.rml")), false, QStringLiteral("Bramborová polévka"),
         QStringLiteral("1,5 l vývar"), QStringLiteral("4"), 2, QString()},
        // A category's own name in the file; the yield that is no number of servings is the note.
        {"Gourmet", firstOfFile("GRM", QStringLiteral("gourmet/gourmand-export.grmt")), false,
         QStringLiteral("Jablečný koláč"), QStringLiteral("1,5 hrnku sugar"), QStringLiteral("8"), 52, QString()},
    };
    const PravidlaTextu pravidla = PravidlaTextu::zNastaveni();
    HledaniKategorie hledani(Spojeni());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const ReceptKUlozeni mapped = c.isPage ? MapovaniReceptu(c.recipe.recept, c.noteStarts, pravidla,
                                                                 ZdrojReceptu::Stranka, &hledani)
                                               : MapovaniReceptu(c.recipe, pravidla, &hledani);
        RecipeRecord record = mapped.zaznam;
        RecipeStore::Writer writer;
        ASSERT_EQ(writer.insert(record), RecipeStore::Result::Stored);
        ASSERT_TRUE(writer.commit());
        const QStringList stored = StoredRecipe(record.id);
        ASSERT_FALSE(stored.isEmpty());
        EXPECT_EQ(stored[cNazev], c.name);
        EXPECT_TRUE(stored[cSuroviny].split(QStringLiteral("\r\n")).contains(c.ingredient)) << s(stored[cSuroviny]);
        EXPECT_FALSE(stored[cPostup].isEmpty());
        EXPECT_EQ(stored[cPocetOsob], c.servings);
        EXPECT_EQ(stored[cKategorie], c.category ? QString::number(c.category) : QString());
        if (!c.noteStarts.isEmpty()) {
            EXPECT_TRUE(stored[cPoznamka].startsWith(c.noteStarts)) << s(stored[cPoznamka]);
        }
        EXPECT_EQ(stored[cObrazek], QString()); // the picture is the import's to fetch or write
    }
}

TEST_F(RecipeMapping, TheTextRulesRunOnceForEachStoredRecipe)
{
    // A web page through the wizard's load and saving steps, and a MealMaster file, which the
    // saving step reads again: each recipe's name, ingredients and procedure marked once.
    HttpServer server;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(server.put(QStringLiteral("r.html"),
                           ReadAll(QStringLiteral(MORVELINA_SOURCE_DIR "/tests/fixtures/web/jsonld-graph.html"))));
    struct Source {
        const char* type;
        QString path;
    } sources[] = {{"WEB", server.url(QStringLiteral("r.html"))},
                   {"MMF", FixturePath(QStringLiteral("mealmaster/recipes.mmf"))}};
    for (const Source& source : sources) {
        SCOPED_TRACE(source.type);
        ExecOrFail("DELETE FROM Recepty");
        ZnaciciPravidla pravidla;
        VolbyImportu volby;
        volby[SlotImportu::Typ] = QLatin1String(source.type);
        volby[SlotImportu::Cesta] = source.path;
        DataImportu data;
        if (QLatin1String(source.type) == QLatin1String("WEB")) {
            NacteniWebu({source.path}, volby, data, {}, {}, kCasStranky, &pravidla);
        } else {
            ASSERT_EQ(NacteniSouboruReceptu(volby, data).stav, VysledekNacteni::Nacteno);
        }
        volby[SlotImportu::KategorieVse] = QStringLiteral("18");
        VolbyUlozeni moznosti = VolbyUlozeni::zKonfigurace();
        moznosti.pravidla = &pravidla;
        const VysledekUlozeni v = UlozeniImportu(volby, data, moznosti);
        ASSERT_GT(v.ulozeno, 0);
        EXPECT_EQ(pravidla.runs, 3 * v.ulozeno);
        SqlQuery q(*Spojeni(), QStringLiteral("SELECT Nazev,Suroviny,Postup FROM Recepty"));
        int rows = 0;
        while (q.next()) {
            ++rows;
            for (int c = 0; c < 3; ++c) {
                EXPECT_TRUE(q.text(c).startsWith(QStringLiteral("»"))) << s(q.text(c));
                EXPECT_FALSE(q.text(c).startsWith(QStringLiteral("»»"))) << s(q.text(c));
            }
        }
        EXPECT_EQ(rows, v.ulozeno);
    }

    // With the settings' own rules: the ingredient treatment that turns "6.99" into "6,99" runs
    // before the price is given back its point, and never again after it.
    ExecOrFail("DELETE FROM Recepty");
    ASSERT_TRUE(server.put(QStringLiteral("cena.html"),
                           "<html><head><script type=\"application/ld+json\">{\"@type\":\"Recipe\","
                           "\"name\":\"Wine sauce\",\"recipeIngredient\":[\"1 bottle of wine ($6.99)\","
                           "\"1/2 cup cream\"],\"recipeInstructions\":\"Reduce the wine.\"}</script></head></html>"));
    VolbyImportu volby;
    DataImportu data;
    NacteniWebu({server.url(QStringLiteral("cena.html"))}, volby, data);
    volby[SlotImportu::Typ] = QStringLiteral("WEB");
    volby[SlotImportu::KategorieVse] = QStringLiteral("18");
    ASSERT_EQ(UlozeniImportu(volby, data, VolbyUlozeni::zKonfigurace()).ulozeno, 1);
    EXPECT_EQ(ProvedeniSQL(QStringLiteral("SELECT Suroviny FROM Recepty")).toString(),
              QStringLiteral("1 bottle of wine ($6.99)\r\n0,5 cup cream"));
}

TEST_F(RecipeMapping, OneCategoryLookUpAnswersTheCaptureWindowTheCategoryStepAndTheSaving)
{
    struct Case {
        QString value;
        int category; // 0: none
        bool inKonverze;
    } cases[] = {
        {QStringLiteral("2"), 2, false},        {NazvyKategorii(52).toUpper(), 52, false},
        {QStringLiteral("Desserts"), 57, true}, {QStringLiteral("Maso"), 0, true}, // waiting for the user's choice
        {QStringLiteral("3"), 0, false},                                           // a group is no category
        {QStringLiteral("99"), 0, false},       {QStringLiteral("Ze zahrádky"), 0, false},
    };
    HledaniKategorie hledani(Spojeni());
    PoleImportu values(9, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(s(c.value));
        const HledaniKategorie::Nalez n = hledani.hledat(c.value);
        EXPECT_EQ(n.kategorie.value_or(0), c.category);
        EXPECT_EQ(n.vKonverzi, c.inKonverze);
        EXPECT_FALSE(n.selhalo);
        // The capture window's category from a page's words.
        EXPECT_EQ(KategorieZeSlov({c.value}), c.category ? NazvyKategorii(c.category) : QString());
        const int r = values.pocetZaznamu();
        values.pridatZaznam();
        values(0, r) = QStringLiteral("Recept %1").arg(r);
        values(1, r) = c.value;
        values(2, r) = QStringLiteral("1 vejce");
        values(3, r) = QStringLiteral("Postup %1").arg(r);
    }
    // The category step lists each value with the same category, and keeps the unknown ones in
    // Konverze for the user.
    VolbyImportu volby;
    volby[SlotImportu::Typ] = QStringLiteral("CSV");
    volby[SlotImportu::PoradiPoli] = QStringLiteral("Nazev;Kategorie;Suroviny;Postup");
    KonverzeImportu step;
    step.zobrazeni(volby, values);
    ASSERT_EQ(step.pocet(), int(std::size(cases)));
    for (int i = 0; i < step.pocet(); ++i)
        EXPECT_EQ(step.radek(i).kategorie, cases[i].category ? NazvyKategorii(cases[i].category) : QString())
            << s(cases[i].value);
    SqlQuery kept(*Spojeni(), QStringLiteral("SELECT COUNT(*) FROM Konverze WHERE Nazev IN ('99','ze zahrádky','3')"));
    ASSERT_TRUE(kept.next());
    EXPECT_EQ(kept.integer(0), 3);
    // The saving stores the same category; a value without one goes into category 17.
    DataImportu data;
    data.zaznamy = values;
    ASSERT_EQ(UlozeniImportu(volby, data, VolbyUlozeni()).ulozeno, int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SqlQuery q(*Spojeni(), QStringLiteral("SELECT Kategorie FROM Recepty WHERE Nazev=") + LiteralSQL(values(0, i)));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.integer(0), cases[i].category ? cases[i].category : 17) << s(cases[i].value);
    }
}

TEST_F(RecipeMapping, TheCaptureWindowShowsARecordAndGivesItBack)
{
    RecipeRecord record;
    record.nazev = QStringLiteral("Guláš");
    record.suroviny = QStringLiteral("1 kg hovězího\r\n2 cibule");
    record.postup = QStringLiteral("Osmahneme.\r\nDusíme.");
    record.pocetOsob = 4;
    record.casovaNarocnost = 90;
    record.kategorie = 21;
    record.autor = QStringLiteral("Jana");
    record.hodnoceni = 2;
    record.narocnost = 3;
    record.poznamka = QStringLiteral("https://varime.example/gulas");
    record.neprepocitavat = true;
    PoleReceptu pole;
    NaplneniZeZaznamu(pole, record);
    EXPECT_EQ(pole[Zachyceni::Kategorie], NazvyKategorii(21));
    EXPECT_EQ(pole[Zachyceni::Narocnost], PolozkyNarocnostiZachyceni()[3]);
    EXPECT_EQ(pole[Zachyceni::Porce], QStringLiteral("4"));
    EXPECT_TRUE(pole.lzeImportovat());
    const ZaznamZachyceni back = ZaznamZPoli(pole);
    EXPECT_TRUE(back.platny);
    EXPECT_EQ(back.chybnaHodnota, -1);
    const RecipeRecord& r = back.zaznam;
    EXPECT_EQ(std::tie(r.nazev, r.suroviny, r.postup, r.autor, r.poznamka),
              std::tie(record.nazev, record.suroviny, record.postup, record.autor, record.poznamka));
    EXPECT_EQ(std::tie(r.pocetOsob, r.casovaNarocnost, r.kategorie, r.narocnost),
              std::tie(record.pocetOsob, record.casovaNarocnost, record.kategorie, record.narocnost));
    EXPECT_EQ(std::tie(r.hodnoceni, r.neprepocitavat), std::tie(record.hodnoceni, record.neprepocitavat));

    // What the user typed that is no number points at its tab.
    pole[Zachyceni::DobaPripravy] = QStringLiteral("hodinu");
    EXPECT_EQ(ZaznamZPoli(pole).chybnaHodnota, Zachyceni::DobaPripravy);
}
