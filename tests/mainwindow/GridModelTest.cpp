// The grid's model on a real database: every cell reads back as the database holds it, long lists
// sort as the database's own Czech order does, and edited cells keep their texts.
#include "core/Database.h"
#include "core/SqlConnection.h"
#include "mainwindow/RecipeGridModel.h"
#include "support/ProgramFolderFixture.h"

#include <QStringList>
#include <random>

namespace {
class GridModelTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        startCore();
        ExecOrFail(QStringLiteral("DELETE FROM Recepty"));
    }

    // The database's own texts of the grid's columns for `id`, in grid order from column 2.
    static QStringList stored(const QString& id)
    {
        SqlQuery q(*Spojeni(), QStringLiteral("SELECT ID,Kategorie,Nazev,CasovaNarocnost,Narocnost,Autor,Puvod,Obrazek,"
                                              "Vyzkouseno,Hodnoceni,Datum FROM Recepty WHERE ID = ")
                                   + HodnotaSQL(id));
        QStringList texts;
        if (q.next())
            for (int c = 0; c < 11; ++c)
                texts << (c == 8 ? (q.isNull(c)    ? QString()
                                    : q.integer(c) ? QStringLiteral("True")
                                                   : QStringLiteral("False"))
                                 : q.text(c));
        return texts;
    }
};

TEST_F(GridModelTest, CellsReadBackAsTheDatabaseHoldsThem)
{
    // Numbers beyond what a cell keeps as a number, texts that look like numbers, empty and
    // missing values, letters outside the basic plane.
    ExecOrFail(
        QString::fromUtf8("INSERT INTO Recepty (ID,Nazev,Kategorie,CasovaNarocnost,Narocnost,Autor,Puvod,Obrazek,Vyzkouseno,"
                          "Hodnoceni,Datum) VALUES ('007','Řízek 🍖 „po staru“',2,3000000000,0,'',1,'0042.jpg',1,3,45000),"
                          "('12','12',-3,2147483647,2147483648,NULL,NULL,NULL,0,NULL,NULL),"
                          "('A b','',0,0,1,'Babička',0,'',NULL,0,'39118'),('Dlouhý','")
        + QString(300, QChar(0x17E)) + QStringLiteral("',83,-1,4,'Babička',2,'a.png',1,4,2958465)"));
    RecipeGridModel model;
    ASSERT_TRUE(model.fill(QString(), QStringLiteral("Nazev"), QStringLiteral("ASC")));
    ASSERT_EQ(model.rows(), 4);
    for (int r = 1; r <= model.rows(); ++r) {
        const QString id = model.text(r, 2);
        const QStringList expected = stored(id);
        ASSERT_EQ(expected.size(), 11) << id.toStdString();
        for (int c = 2; c < RecipeGridModel::kColumns; ++c) // the energy column holds no column of Recepty
            EXPECT_EQ(model.text(r, c), expected[c - 2]) << id.toStdString() << " column " << c;
        EXPECT_FALSE(model.isMarked(r));
    }
}

TEST_F(GridModelTest, LongListsSortAsTheDatabaseDoes)
{
    // Enough rows for the keys to be made on several threads; names that differ in letter case
    // only, Czech letters (ch after h, č after c) and numbers.
    const QStringList words = {QStringLiteral("chléb"),     QStringLiteral("Hrách"), QStringLiteral("cukr"),
                               QStringLiteral("Čočka"),     QStringLiteral("řízek"), QStringLiteral("Rýže"),
                               QStringLiteral("zelí"),      QStringLiteral("Žemle"), QStringLiteral("10 vajec"),
                               QStringLiteral("9 rohlíků"), QStringLiteral("Ábel"),  QStringLiteral("abeceda")};
    std::mt19937 rng(17);
    SqlConnection& db = *Spojeni();
    ASSERT_TRUE(db.exec(QStringLiteral("BEGIN")));
    for (int i = 0; i < 25000; ++i) {
        QString name = words[static_cast<int>(rng() % words.size())] + QLatin1Char(' ')
                       + words[static_cast<int>(rng() % words.size())];
        if (rng() % 2)
            name = name.toUpper();
        const QString author = rng() % 3 ? words[static_cast<int>(rng() % words.size())] : QString();
        SqlQuery insert(db, QStringLiteral("INSERT INTO Recepty (ID,Nazev,Autor,Hodnoceni) VALUES (")
                                + HodnotaSQL(QStringLiteral("R%1").arg(i)) + QLatin1Char(',') + HodnotaSQL(name)
                                + QLatin1Char(',') + (author.isEmpty() ? QStringLiteral("NULL") : HodnotaSQL(author))
                                + QLatin1Char(',') + QString::number(rng() % 5) + QLatin1Char(')'));
        ASSERT_TRUE(insert.run());
    }
    ASSERT_TRUE(db.exec(QStringLiteral("COMMIT")));

    struct Case {
        const char* column;
        const char* direction;
        bool text;
    } cases[] = {{"Nazev", "ASC", true}, {"Nazev", "DESC", true}, {"Autor", "ASC", true}, {"Hodnoceni", "DESC", false}};
    for (const Case& c : cases) {
        const QString column = QString::fromLatin1(c.column);
        RecipeGridModel model;
        ASSERT_TRUE(model.fill(QString(), column, QString::fromLatin1(c.direction)));
        ASSERT_EQ(model.rows(), 25000);
        // Rows that tie may come in any order: the values, letter case aside, must follow the
        // database's own order.
        QStringList expected;
        SqlQuery q(db, QStringLiteral("SELECT ") + column + QStringLiteral(" FROM Recepty ORDER BY ") + column
                           + (c.text ? QStringLiteral(" COLLATE CZECH ") : QStringLiteral(" "))
                           + QString::fromLatin1(c.direction));
        while (q.next())
            expected << q.text(0).toLower();
        const int gridColumn = model.columnOfKey(column);
        QStringList listed;
        for (int r = 1; r <= model.rows(); ++r)
            listed << model.text(r, gridColumn).toLower();
        EXPECT_EQ(listed, expected) << c.column << ' ' << c.direction;
    }
}

TEST_F(GridModelTest, EditedCellsKeepTheirTexts)
{
    ExecOrFail(QStringLiteral("INSERT INTO Recepty (ID,Nazev,Hodnoceni) VALUES ('R1','Guláš',2),('R2','Bábovka',5)"));
    RecipeGridModel model;
    ASSERT_TRUE(model.fill(QString(), QStringLiteral("Nazev"), QStringLiteral("ASC")));
    ASSERT_EQ(model.text(1, 4), QStringLiteral("Bábovka"));

    model.setMarked(1, true);
    EXPECT_TRUE(model.isMarked(1));
    EXPECT_EQ(model.text(1, 1), QStringLiteral("x"));
    model.setMarked(1, false);
    EXPECT_FALSE(model.isMarked(1));
    EXPECT_EQ(model.text(1, 1), QString());

    const QString values[] = {QStringLiteral("007"),
                              QStringLiteral("0"),
                              QStringLiteral("-4"),
                              QStringLiteral("2147483648"),
                              QStringLiteral("12"),
                              QStringLiteral("Kuchařka"),
                              QString()};
    for (const QString& v : values) {
        model.setText(2, 11, v);
        EXPECT_EQ(model.text(2, 11), v);
    }

    RecipeGridModel::Row row;
    for (int c = 0; c < RecipeGridModel::kColumns; ++c)
        row[static_cast<size_t>(c)] = QStringLiteral("0%1 č").arg(c);
    model.insertEmptyRow(1);
    ASSERT_EQ(model.rows(), 3);
    EXPECT_EQ(model.text(1, 4), QString());
    model.setRow(1, row);
    for (int c = 1; c <= RecipeGridModel::kColumns; ++c)
        EXPECT_EQ(model.text(1, c), row[static_cast<size_t>(c - 1)]);
    model.removeGridRow(1);
    EXPECT_EQ(model.rows(), 2);
    EXPECT_EQ(model.text(1, 4), QStringLiteral("Bábovka"));
    EXPECT_EQ(model.text(2, 4), QStringLiteral("Guláš"));
}
}

TEST_F(GridModelTest, ATimeNotGivenShowsAnEmptyCell)
{
    // The recipe window saves an empty time as 0; an import may leave it NULL.
    ExecOrFail(QStringLiteral("INSERT INTO Recepty (ID,Nazev,Kategorie,CasovaNarocnost) VALUES ('1','A',2,0),"
                              "('2','B',2,NULL),('3','C',2,45),('4','D',2,100)"));
    RecipeGridModel model;
    ASSERT_TRUE(model.fill(QString(), QStringLiteral("Nazev"), QStringLiteral("ASC")));
    ASSERT_EQ(model.rows(), 4);
    QStringList shown;
    for (int r = 0; r < model.rows(); ++r)
        shown << model.data(model.index(r, 4), Qt::DisplayRole).toString();
    EXPECT_EQ(shown, (QStringList{QString(), QString(), QStringLiteral("45"), QStringLiteral("100")}));
    // The cell keeps the stored value for sorting and editing.
    EXPECT_EQ(model.text(1, 5), QStringLiteral("0"));
}
