// The rows that ship in data.dnk (additives, kitchen units, print layout) read as the program
// reads them, and their texts are all in the Czech language file.
#include "support/ProgramFolderFixture.h"

#include "core/Database.h"
#include "core/Language.h"
#include "core/Region.h"

#include <QFontDatabase>
#include <QRegularExpression>
#include <QSet>
#include <map>
#include <ostream>

namespace {
QString Sql(const QVariant& v)
{
    return VariantText(v);
}

// The rows of a list query as texts, as the program's readers see them.
QVector<QStringList> Rows(const QString& sql)
{
    QVector<QStringList> rows;
    EXPECT_TRUE(OtevreniVysledku(sql)) << sql.toStdString();
    ResultSet& rs = VysledekDotazu();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        QStringList row;
        for (int c = 0; c < rs.columnCount(); ++c)
            row << rs.text(c);
        rows << row;
    }
    return rows;
}

// The category's E-numbers written as the shopping-list legend writes them.
QString ListOfCategory(int category)
{
    QStringList out;
    for (const QStringList& row :
         Rows(QStringLiteral("SELECT E FROM Ecka WHERE Kategorie=%1 ORDER BY E ASC;").arg(category)))
        out << QStringLiteral("E") + row[0];
    return out.join(QLatin1Char(','));
}

class ShippedRows : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        startCore();
    }
};
}

TEST_F(ShippedRows, EckaNumbersAreUniqueWholeNumbersOfTheEuRangeWithCategoriesAndTexts)
{
    const auto rows = Rows(QStringLiteral("SELECT E,Kategorie,Popis FROM Ecka ORDER BY E ASC;"));
    ASSERT_GT(rows.size(), 300)
        << "the staged data.dnk predates the shipped rows: delete build/Morvelina/data.dnk and rebuild";
    const QRegularExpression keyForm(QStringLiteral("^[A-Z0-9]+$"));
    QSet<int> numbers;
    QSet<QString> keys;
    for (const QStringList& r : rows) {
        bool whole = false;
        const int e = r[0].toInt(&whole);
        ASSERT_TRUE(whole) << r[0].toStdString();
        EXPECT_GE(e, 100);
        EXPECT_LE(e, 1521);
        EXPECT_FALSE(numbers.contains(e)) << "E" << e << " twice";
        numbers.insert(e);
        const int category = r[1].toInt(&whole);
        EXPECT_TRUE(whole && category >= 0 && category <= 4) << "E" << e << " category " << r[1].toStdString();
        const QString key = r[2];
        EXPECT_TRUE(keyForm.match(key).hasMatch()) << "E" << e << " key '" << key.toStdString() << "'";
        EXPECT_FALSE(keys.contains(key)) << key.toStdString() << " twice";
        keys.insert(key);
        const QString name = TextLokalizace(key);
        EXPECT_FALSE(name.isEmpty()) << key.toStdString() << " has no text";
        // The window adds the full stop itself.
        EXPECT_FALSE(name.endsWith(QLatin1Char('.'))) << key.toStdString();
        // A category key must never double as a description key.
        EXPECT_FALSE(key.startsWith(QLatin1String("EC0"))) << key.toStdString();
    }
    // Category k is explained by the text of "EC00" & (k + 2); the window and the legend need the rest.
    for (const char* k : {"EC000", "EC001", "EC002", "EC003", "EC004", "EC005", "EC006", "EC007", "EC008", "EC010", "EC011",
                          "EC012", "EC013"})
        EXPECT_FALSE(TextLokalizace(QString::fromLatin1(k)).isEmpty()) << k;
}

TEST_F(ShippedRows, EckaRegulatoryCategoriesAreExact)
{
    struct Case {
        int e;
        int category;
    };
    const Case cases[] = {
        {100, 0},
        {300, 0},
        {330, 0},
        {621, 0},
        {950, 0},
        {955, 0},
        {1521, 0},
        {102, 1},
        {104, 1},
        {110, 1},
        {122, 1},
        {124, 1},
        {129, 1},
        {220, 2},
        {221, 2},
        {222, 2},
        {223, 2},
        {224, 2},
        {226, 2},
        {227, 2},
        {228, 2},
        {951, 2},
        {962, 2},
        {420, 2},
        {421, 2},
        {953, 2},
        {965, 2},
        {966, 2},
        {967, 2},
        {968, 2},
        {1105, 2}, // lysozyme comes from egg and is labelled as an allergen
        {249, 3},
        {250, 3},
        {251, 3},
        {252, 3},
        // Allowed only in a few named foods.
        {123, 3},
        {127, 3},
        {180, 3},
        {239, 3},
        {284, 3},
        {285, 3},
        {512, 3},
        // Lutein (E161b), the common one of the row, is an ordinary colour; kanthaxanthin shares its row.
        {161, 0},
        {128, 4},
        {171, 4},
        {216, 4},
        {217, 4},
        {203, 4},
        {311, 4},
        {312, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sql(ProvedeniSQL(QStringLiteral("SELECT Kategorie FROM Ecka WHERE E=%1").arg(c.e))),
                  QString::number(c.category))
            << "E" << c.e;
    // The warning groups hold exactly the additives the rules name.
    EXPECT_EQ(ListOfCategory(1), QStringLiteral("E102,E104,E110,E122,E124,E129"));
    EXPECT_EQ(ListOfCategory(3), QStringLiteral("E123,E127,E180,E239,E249,E250,E251,E252,E284,E285,E512"));
    const QString sulphitesAndOthers = ListOfCategory(2);
    for (const char* e : {"E220", "E228", "E420", "E421", "E951", "E953", "E962", "E965", "E966", "E967", "E968", "E1105"})
        EXPECT_TRUE(sulphitesAndOthers.split(QLatin1Char(',')).contains(QString::fromLatin1(e))) << e;
    // E225 was never on the EU list.
    EXPECT_EQ(Sql(ProvedeniSQL(QStringLiteral("SELECT E FROM Ecka WHERE E=225"))), QString());
}

TEST_F(ShippedRows, EckaNamesAreThoseOfCzechLabels)
{
    const std::map<int, const char*> names = {
        {100, "Kurkumin"},       {102, "Tartrazin"},     {330, "Kyselina citronová"},
        {621, "Glutaman sodný"}, {250, "Dusitan sodný"}, {951, "Aspartam"},
    };
    for (const auto& [e, name] : names) {
        const QString key = Sql(ProvedeniSQL(QStringLiteral("SELECT Popis FROM Ecka WHERE E=%1").arg(e)));
        EXPECT_EQ(TextLokalizace(key), QString::fromUtf8(name)) << "E" << e;
    }
    const QString e101 = Sql(ProvedeniSQL(QStringLiteral("SELECT Popis FROM Ecka WHERE E=101")));
    EXPECT_TRUE(TextLokalizace(e101).startsWith(QStringLiteral("Riboflaviny")));
    const QString e300 = Sql(ProvedeniSQL(QStringLiteral("SELECT Popis FROM Ecka WHERE E=300")));
    EXPECT_TRUE(TextLokalizace(e300).startsWith(QStringLiteral("Kyselina askorbová")));
}

namespace {
struct Unit {
    int number = 0;
    QString abbreviation, name, factorText, words;
    double factor = 0;
    int group = 0;
};

// The unit table as the converter loads it: every column by position, in Cislo order.
std::vector<Unit> LoadUnits()
{
    std::vector<Unit> units;
    const auto rows = Rows(QStringLiteral("SELECT * FROM Jednotky ORDER BY Cislo ASC;"));
    for (const QStringList& r : rows) {
        EXPECT_EQ(r.size(), 7);
        if (r.size() != 7)
            continue;
        Unit u;
        u.number = r[0].toInt();
        u.abbreviation = r[1];
        u.name = TextLokalizace(r[2]);
        u.factorText = r[3];
        QString czech = r[3];
        czech.replace(QLatin1Char('.'), QLatin1Char(','));
        u.factor = Region::toNumber(czech);
        u.words = r[5];
        u.group = r[6].toInt();
        units.push_back(u);
    }
    return units;
}

QString Display(const Unit& u)
{
    return u.abbreviation.isEmpty() ? u.name : u.name + QStringLiteral(" (") + u.abbreviation + QStringLiteral(")");
}

// The unit the converter preselects for a word: the first row found by its LIKE lookup, 0 for none.
int UnitOfWord(const QString& word)
{
    const QString found = Sql(ProvedeniSQL(QStringLiteral("SELECT Cislo FROM Jednotky WHERE HledText LIKE ")
                                           + HodnotaSQL(QStringLiteral("%|") + word + QStringLiteral("|%"))
                                           + QStringLiteral(";")));
    return found.isEmpty() ? 0 : found.toInt();
}

// Counted as the converter looks a word up: with ESCAPE, so letters count with their marks
// ("cl" and "čl" are two units).
int CountOfWord(const QString& word)
{
    return Sql(ProvedeniSQL(QStringLiteral("SELECT count(*) FROM Jednotky WHERE HledText LIKE ")
                            + HodnotaSQL(QStringLiteral("%|") + word + QStringLiteral("|%"))
                            + QStringLiteral(" ESCAPE '\\'")))
        .toInt();
}
}

TEST_F(ShippedRows, JednotkyAreReadByPositionAsTheConverterReadsThem)
{
    ASSERT_TRUE(OtevreniVysledku(QStringLiteral("SELECT * FROM Jednotky ORDER BY Cislo ASC;")));
    const ResultSet& rs = VysledekDotazu();
    ASSERT_EQ(rs.columnCount(), 7);
    EXPECT_EQ(rs.columnName(0), QStringLiteral("Cislo"));
    EXPECT_EQ(rs.columnName(2), QStringLiteral("KlicNazvu"));
    EXPECT_EQ(rs.columnName(3), QStringLiteral("Koeficient"));
    EXPECT_EQ(rs.columnName(5), QStringLiteral("HledText"));
    EXPECT_EQ(rs.columnName(6), QStringLiteral("Skupina"));

    const auto units = LoadUnits();
    ASSERT_GE(units.size(), 10u);
    const QRegularExpression factorForm(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    const QRegularExpression wordsForm(QStringLiteral("^\\|([^|]+\\|)+$"));
    std::map<int, int> baseUnits;
    QSet<QString> displays;
    for (size_t i = 0; i < units.size(); ++i) {
        const Unit& u = units[i];
        EXPECT_EQ(u.number, static_cast<int>(i) + 1) << "Cislo runs 1..n without gaps";
        EXPECT_FALSE(u.name.isEmpty()) << "unit " << u.number << " has no name text";
        EXPECT_TRUE(factorForm.match(u.factorText).hasMatch())
            << "unit " << u.number << " factor '" << u.factorText.toStdString() << "'";
        EXPECT_GT(u.factor, 0.0) << "unit " << u.number;
        EXPECT_GT(u.group, 0) << "unit " << u.number;
        EXPECT_TRUE(wordsForm.match(u.words).hasMatch())
            << "unit " << u.number << " words '" << u.words.toStdString() << "'";
        EXPECT_FALSE(displays.contains(Display(u))) << "lists match units by their display text";
        displays.insert(Display(u));
        if (u.factorText == QLatin1String("1"))
            ++baseUnits[u.group];
        baseUnits.try_emplace(u.group, 0);
    }
    for (const auto& [group, bases] : baseUnits)
        EXPECT_EQ(bases, 1) << "group " << group << " needs exactly one unit with factor 1";
}

TEST_F(ShippedRows, EveryUnitWordFindsItsOwnUnitWhateverTheLetterCase)
{
    const auto units = LoadUnits();
    ASSERT_FALSE(units.empty());
    int words = 0;
    for (const Unit& u : units) {
        const QStringList list = u.words.split(QLatin1Char('|'), Qt::SkipEmptyParts);
        for (const QString& w : list) {
            ++words;
            EXPECT_EQ(CountOfWord(w), 1) << w.toStdString() << " names more than one unit";
            EXPECT_EQ(UnitOfWord(w), u.number) << w.toStdString();
            EXPECT_EQ(UnitOfWord(w.toUpper()), u.number) << w.toUpper().toStdString();
        }
        // Its abbreviation and name are words of its own.
        if (!u.abbreviation.isEmpty()) {
            EXPECT_EQ(UnitOfWord(u.abbreviation), u.number) << u.abbreviation.toStdString();
        }
        EXPECT_EQ(UnitOfWord(u.name), u.number) << u.name.toStdString();
    }
    EXPECT_GT(words, units.size());
}

namespace {
// What the converter shows when handed `text` and the second list holds `target` (a display text;
// "" keeps the first unit of the group, which the converter selects when it fills that list).
struct Conversion {
    QString amount;
    int unit = 0;
    QString target;
    QString result;
};

Conversion Convert(const std::vector<Unit>& units, const QString& handed, const QString& target)
{
    Conversion c;
    int k = 0;
    while (k < handed.size() && (handed[k].isDigit() || handed[k] == QLatin1Char(',')))
        ++k;
    if (Region::isNumeric(handed.left(k)))
        c.amount = handed.left(k);
    const QString word = handed.mid(k).trimmed();
    if (!word.isEmpty())
        c.unit = UnitOfWord(word);
    if (c.unit == 0 || c.amount.isEmpty())
        return c;
    const Unit& from = units[c.unit - 1];
    const Unit* to = nullptr;
    for (const Unit& u : units) {
        if (u.group != from.group)
            continue;
        if ((target.isEmpty() && !to) || Display(u) == target)
            to = &u;
    }
    if (!to)
        return c;
    c.target = Display(*to);
    c.result = Region::formatNumber(Region::roundHalfEven(Region::toNumber(c.amount) * (from.factor / to->factor), 2));
    return c;
}
}

TEST_F(ShippedRows, ConverterExamplesGiveTheirResults)
{
    const auto units = LoadUnits();
    ASSERT_FALSE(units.empty());
    struct Case {
        const char* handed;
        const char* target; // "" = first unit of the group
        const char* amount;
        const char* unit; // display text of the preselected unit, "" = none
        const char* shownTarget;
        const char* result;
    };
    const Case cases[] = {
        {"250 g", "", "250", "gram (g)", "gram (g)", "250"},
        {"1,5kg", "", "1,5", "kilogram (kg)", "gram (g)", "1500"},
        {"1,5kg", "dekagram (dkg)", "1,5", "kilogram (kg)", "dekagram (dkg)", "150"},
        {"200 g mouky", "", "200", "", "", ""},
        {"300", "", "300", "", "", ""},
        // One third of a unit, and two and a half.
        {"1 lžička", "polévková lžíce (PL)", "1", "čajová lžička (ČL)", "polévková lžíce (PL)", "0,33"},
        {"1 hrnek", "decilitr (dl)", "1", "hrnek", "decilitr (dl)", "2,5"},
        {"3 lžíce", "mililitr (ml)", "3", "polévková lžíce (PL)", "mililitr (ml)", "45"},
        {"2 ČL", "mililitr (ml)", "2", "čajová lžička (ČL)", "mililitr (ml)", "10"},
        // The coffee spoon of Czech recipes is the teaspoon; a translated recipe's cup is the US cup.
        {"1 kl", "mililitr (ml)", "1", "čajová lžička (ČL)", "mililitr (ml)", "5"},
        {"1 šálek", "mililitr (ml)", "1", "americký hrnek (cup)", "mililitr (ml)", "236,59"},
        {"1 lb", "", "1", "libra (lb)", "gram (g)", "453,59"},
        {"1 tucet", "", "1", "tucet", "kus (ks)", "12"},
    };
    for (const Case& c : cases) {
        const Conversion got = Convert(units, QString::fromUtf8(c.handed), QString::fromUtf8(c.target));
        SCOPED_TRACE(c.handed);
        EXPECT_EQ(got.amount, QString::fromUtf8(c.amount));
        EXPECT_EQ(got.unit == 0 ? QString() : Display(units[got.unit - 1]), QString::fromUtf8(c.unit));
        EXPECT_EQ(got.target, QString::fromUtf8(c.shownTarget));
        EXPECT_EQ(got.result, QString::fromUtf8(c.result));
    }
    // A unit word alone selects the unit.
    EXPECT_EQ(Display(units[UnitOfWord(QStringLiteral("g")) - 1]), QStringLiteral("gram (g)"));
}

TEST_F(ShippedRows, SestavaHoldsEveryItemTheBuildersAndTheEditorRead)
{
    const QStringList fields = {QStringLiteral("Kategorie"), QStringLiteral("Nazev"),           QStringLiteral("Suroviny"),
                                QStringLiteral("Postup"),    QStringLiteral("CasovaNarocnost"), QStringLiteral("Narocnost"),
                                QStringLiteral("Hodnoceni"), QStringLiteral("Puvod"),           QStringLiteral("Autor"),
                                QStringLiteral("PocetOsob"), QStringLiteral("Vyzkouseno")};
    QSet<QString> expected;
    for (const QString& f : fields)
        expected << f << QStringLiteral("Name") + f;
    // The nutrition values worked out from the ingredients, and their heading.
    expected << QStringLiteral("NutricniHodnoty") << QStringLiteral("NameNutricniHodnoty");

    const auto rows = Rows(QStringLiteral("SELECT Polozka,Lng,Zobrazovat,Poradi,FBold,FItalic,FUnderline,FAlignment,"
                                          "FColor,FSize,FFont,NovyRadek FROM Sestava ORDER BY Poradi ASC;"));
    ASSERT_EQ(rows.size(), 24);
    const QStringList families = QFontDatabase::families();
    const QSet<QString> yesNo = {QStringLiteral("True"), QStringLiteral("False")};
    QSet<QString> items, keys, orders;
    for (const QStringList& r : rows) {
        SCOPED_TRACE(r[0].toStdString());
        EXPECT_TRUE(expected.contains(r[0]));
        EXPECT_FALSE(items.contains(r[0]));
        items << r[0];
        EXPECT_EQ(r[1].size(), 5);
        EXPECT_FALSE(keys.contains(r[1]));
        keys << r[1];
        EXPECT_FALSE(TextLokalizace(r[1]).isEmpty()) << r[1].toStdString();
        for (int c : {2, 4, 5, 6, 11})
            EXPECT_TRUE(yesNo.contains(r[c])) << "column " << c << " = " << r[c].toStdString();
        EXPECT_FALSE(orders.contains(r[3]));
        orders << r[3];
        EXPECT_TRUE(r[7] == QLatin1String("0") || r[7] == QLatin1String("1") || r[7] == QLatin1String("2"))
            << r[7].toStdString();
        bool ok = false;
        const qint64 colour = r[8].toLongLong(&ok);
        EXPECT_TRUE(ok && colour >= 0 && colour <= 0xFFFFFF) << r[8].toStdString();
        const int size = r[9].toInt(&ok);
        EXPECT_TRUE(ok && size >= 7 && size <= 80) << r[9].toStdString();
        EXPECT_TRUE(families.contains(r[10])) << "font " << r[10].toStdString() << " is not installed";
    }
    EXPECT_EQ(items, expected);

    // The print builder's and the exports' own query: the shown items, title first.
    const auto shown = Rows(QStringLiteral("SELECT Polozka,FBold,FItalic,FUnderline,FAlignment,FColor,FSize,FFont,NovyRadek "
                                           "FROM Sestava WHERE Zobrazovat=1 ORDER BY Poradi ASC;"));
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first()[0], QStringLiteral("Nazev"));
    QStringList shownItems;
    for (const QStringList& r : shown)
        shownItems << r[0];
    for (const char* item : {"Suroviny", "Postup", "NameSuroviny", "NamePostup"})
        EXPECT_TRUE(shownItems.contains(QString::fromLatin1(item))) << item;
    // A label and its value stand on one line: the value never starts a new one.
    for (const QStringList& r : shown) {
        const bool startsLine = r[0] == QLatin1String("Suroviny") || r[0] == QLatin1String("Postup")
                                || r[0] == QLatin1String("Nazev") || r[0].startsWith(QLatin1String("Name"));
        if (!startsLine) {
            EXPECT_EQ(r[8], QStringLiteral("False")) << r[0].toStdString();
        }
    }
}

TEST_F(ShippedRows, FolderSettingsShipEmpty)
{
    // A folder setting holding "0" is shown as a folder named "0" on the settings pages.
    for (const char* key : {"ExportUmisteniTGX", "ExportPictureTGX", "ExportPicturePPCTGX", "AdresarZalohyDat"}) {
        SCOPED_TRACE(key);
        const auto rows = Rows(QStringLiteral("SELECT ValueN FROM Nastaveni WHERE NameN=%1;").arg(HodnotaSQL(key)));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0][0], QString());
    }
}
