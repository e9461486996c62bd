// The import wizard on the offscreen platform, over a real main window and database: every type
// driven forward and back, the preview, the field assignment, the category step and the saving.
#include "ExchangeWindowFixture.h"
#include "support/ActiveWindow.h"
#include "support/CategoryHeadings.h"
#include "ImportExportSupport.h"

#include "core/Categories.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "exchange/PanelKonverzeImportu.h"
#include "imports/ImportLoading.h"
#include "imports/ImportOptions.h"
#include "exports/RecipeExports.h"
#include "support/ModalSteps.h"
#include "support/TypedFileDialog.h"
#include "toolkit/HelpViewer.h"
#include "toolkit/QuorixButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace {
std::string s(const QString& q)
{
    return q.toStdString();
}

const QString kCrLf = QStringLiteral("\r\n");

// A header line and three recipes, every field in quotes: a category by its name, and a
// category of the file's own in two letter cases.
QString recipesText(const QString& sep)
{
    const QStringList rows[] = {
        {"Název", "Suroviny", "Postup", "Kategorie"},
        {"Kulajda", "brambory, houby", "Uvařit.", NazvyKategorii(2)},
        {"Perník", "mouka, med", "Upéct.", "moje sladkosti"},
        {"Limonáda", "citron, voda", "Smíchat.", "MOJE Sladkosti"},
    };
    QString text;
    for (const QStringList& r : rows) {
        QStringList quoted;
        for (const QString& v : r)
            quoted << '"' + v + '"';
        text += quoted.join(sep) + kCrLf;
    }
    return text;
}

QString stored(const QString& name, const char* column)
{
    SqlQuery q(*Spojeni(),
               QStringLiteral("SELECT %1 FROM Recepty WHERE Nazev=").arg(QLatin1String(column)) + LiteralSQL(name));
    return q.next() ? q.text(0) : QString();
}

QString savedText(int stored, int duplicates = 0, int refused = 0)
{
    QString t = stored > 0
                    ? TextLokalizace("IM025") + "." + kCrLf + TextLokalizace("IM026") + ": " + QString::number(stored) + "."
                    : TextLokalizace("IM027") + ".";
    if (duplicates > 0)
        t += kCrLf + TextLokalizace("IM028") + ": " + QString::number(duplicates) + ".";
    if (refused > 0)
        t += kCrLf + TextLokalizace("IM030") + ": " + QString::number(refused) + ".";
    return t;
}

class FImportTest : public ExchangeWindowFixture {
protected:
    QRadioButton* option(const char* name) const { return c<QRadioButton>(name); }
    QuorixButton* button(const char* name) const { return c<QuorixButton>(name); }
    bool shown(const char* name) const { return c<QWidget>(name)->isVisible(); }
    // Step 2's start row, as the user picks it.
    void startRow(int row) { pick(c<QComboBox>("FSStartRadek"), QString::number(row)); }
    // The conversion grid's rows: value and category.
    QStringList conversionRows() const
    {
        QStringList out;
        const QTableWidget* g = categories()->grid();
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->item(r, 0)->text() + "=" + g->item(r, 1)->text() + (g->isRowHidden(r) ? " (skrytý)" : "");
        return out;
    }
    int rowOf(const QString& value) const
    {
        const QTableWidget* g = categories()->grid();
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, 0)->text() == value)
                return r;
        return -1;
    }
    // A package or tagged text of the seeded recipes, written by the real exports.
    QString exported(FormatExportu format, const QString& name, const QString& ids)
    {
        const QString file = path("in/" + name);
        QDir().mkpath(QFileInfo(file).path());
        const VysledekExportu v = Export(format, ids, file, nullptr);
        EXPECT_EQ(v.stav, VysledekExportu::Zapsano);
        return file;
    }
};
}

// ---- every type, forward and back ----

TEST_F(FImportTest, EveryDelimitedTypeForwardAndBack)
{
    const struct {
        const char* type;
        QString separator;
        const char* option; // chosen at step 2, or preset by the type
        bool choose;
    } cases[] = {
        {"CSV", ";", "FOOStrednik", false},  {"CS2", ",", "FOOCarka", false},
        {"TXT", "\t", "FOOTabulator", true}, {"TXT", ";", "FOOStrednik", true},
        {"TXT", ",", "FOOCarka", true},      {"TXT", " ", "FOOMezera", true},
        {"TXT", "|", "FOOJine", true},       {"RCP", QString(QChar(5)), "FOOJine", false},
    };
    const int before = RecipeCount();
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.type) + " " + k.option);
        ExecOrFail("DELETE FROM Konverze");
        ExecOrFail("DELETE FROM Recepty WHERE Nazev IN ('Kulajda','Perník','Limonáda')");
        FImport::unload();
        NastaveniImportu() = VolbyImportu(); // each case as a first run
        const QString file = writeText(QStringLiteral("recepty.%1").arg(QString(k.type).toLower()),
                                       recipesText(k.separator));

        // The menu entry of the type: step 0 is skipped.
        open(k.type);
        ASSERT_EQ(step(), 1);
        EXPECT_TRUE(frameShown(1));
        EXPECT_FALSE(button("FBDalsi")->isEnabled());
        EXPECT_TRUE(button("FBZpet")->isEnabled());
        chooseFile(file);
        EXPECT_EQ(s(c<QLineEdit>("FTCesta")->text()), s(file));
        ASSERT_TRUE(button("FBDalsi")->isEnabled());
        next();

        ASSERT_EQ(step(), 2);
        EXPECT_TRUE(frameShown(2));
        if (k.choose) {
            click(k.option);
            if (QString(k.option) == "FOOJine") {
                QLineEdit* other = c<QLineEdit>("FTJinyOddelovac");
                other->setFocus();
                other->selectAll();
                QTest::keyClicks(other, k.separator);
            }
        }
        EXPECT_TRUE(option(k.option)->isChecked());
        if (QString(k.option) == "FOOJine") {
            EXPECT_EQ(s(c<QLineEdit>("FTJinyOddelovac")->text()), s(k.separator));
        }
        startRow(2);
        QTableWidget* preview = c<QTableWidget>("FGrid");
        EXPECT_EQ(preview->rowCount(), 3);
        EXPECT_EQ(preview->columnCount(), 4);
        EXPECT_EQ(s(preview->item(1, 1)->text()), "mouka, med");
        EXPECT_FALSE(shown("FIChyba1"));
        next();

        ASSERT_EQ(step(), 3);
        EXPECT_EQ(headers(), QStringList(4, QString()));
        assign({"Nazev", "Suroviny", "Postup", "Kategorie"});
        EXPECT_EQ(headers(), QStringList({TextLokalizace("91401"), TextLokalizace("91406"), TextLokalizace("91407"),
                                          TextLokalizace("91402")}));
        EXPECT_FALSE(c<QPushButton>("FBPNazev")->isEnabled());
        EXPECT_TRUE(c<QPushButton>("FBPAutor")->isEnabled());
        next();

        ASSERT_EQ(step(), 5);
        EXPECT_TRUE(frameShown(5));
        EXPECT_EQ(s(NastaveniImportu()[SlotImportu::PoradiPoli]), "Nazev;Suroviny;Postup;Kategorie");
        EXPECT_EQ(s(NastaveniImportu()[SlotImportu::PrvniZaznam]), "2");
        EXPECT_EQ(ZaznamyImportu().zaznamy.pocetZaznamu(), 3);
        // Some value is unmapped: only those rows show.
        EXPECT_EQ(conversionRows(),
                  QStringList({NazvyKategorii(2).toLower() + "=" + NazvyKategorii(2) + " (skrytý)", "moje sladkosti="}));
        EXPECT_TRUE(c<QCheckBox>("FZobrazitPrazdne")->isChecked());

        // Back through every step to the type, and forward again.
        back();
        ASSERT_EQ(step(), 3);
        EXPECT_EQ(headers()[0], TextLokalizace("91401"));
        EXPECT_FALSE(c<QPushButton>("FBPKategorie")->isEnabled());
        back();
        ASSERT_EQ(step(), 2);
        EXPECT_TRUE(option(k.option)->isChecked());
        EXPECT_EQ(s(c<QComboBox>("FSStartRadek")->currentText()), "2");
        back();
        ASSERT_EQ(step(), 1);
        back();
        ASSERT_EQ(step(), 0);
        EXPECT_TRUE(frameShown(0));
        EXPECT_FALSE(button("FBZpet")->isEnabled());
        EXPECT_TRUE(option(("FOT_" + QString(k.type)).toLatin1().constData())->isChecked());
        next();
        next();
        next();
        next();
        ASSERT_EQ(step(), 5);
        EXPECT_FALSE(button("FBDalsi")->isEnabled());

        pickCategory(rowOf("moje sladkosti"), NazvyKategorii(52));
        ASSERT_TRUE(button("FBDalsi")->isEnabled());
        next();

        ASSERT_EQ(step(), 6);
        EXPECT_EQ(s(resultText()), s(savedText(3)));
        EXPECT_EQ(c<QLabel>("FPict")->property("picture").toString(), "Fajfka");
        EXPECT_FALSE(button("FBZpet")->isEnabled());
        EXPECT_FALSE(button("FBDalsi")->isEnabled());
        EXPECT_EQ(RecipeCount(), before + 3);
        EXPECT_EQ(s(stored("Perník", "Kategorie")), "52");
        EXPECT_EQ(s(stored("Limonáda", "Kategorie")), "52");
        EXPECT_EQ(s(stored("Kulajda", "Kategorie")), "2");
        EXPECT_EQ(s(stored("Kulajda", "Postup")), "Uvařit.");
        // The main window lists them.
        EXPECT_EQ(w->grid()->rows(), before + 3);
        f->hide();
    }
}

TEST_F(FImportTest, TaggedTextPackageAndSpreadsheet)
{
    const QString tgx = exported(FormatExportu::TGX, "recepty.tgx", "R01,R03");
    const QString mvf = exported(FormatExportu::MVF, "recepty.mvf", "R02,R04");
    const QString xls = path("in/tabulka.xls");
    WriteAll(xls, "not read");
    ExecOrFail("DELETE FROM Recepty WHERE ID IN ('R01','R02','R03','R04')");
    ASSERT_EQ(RecipeCount(), 0);

    // A tagged text: no separator and no fields to assign; Back from the categories leads to the file.
    open("TGX");
    chooseFile(tgx);
    next();
    ASSERT_EQ(step(), 5);
    EXPECT_EQ(s(NastaveniImportu()[SlotImportu::PoradiPoli]), s(PoradiPoliTGX()));
    // A tagged text carries category numbers.
    EXPECT_EQ(conversionRows(), QStringList({"2=" + NazvyKategorii(2), "21=" + NazvyKategorii(21)}));
    EXPECT_TRUE(button("FBDalsi")->isEnabled());
    back();
    ASSERT_EQ(step(), 1);
    next();
    ASSERT_EQ(step(), 5);
    next();
    ASSERT_EQ(step(), 6);
    EXPECT_EQ(s(resultText()), s(savedText(2)));
    EXPECT_EQ(s(stored("Svíčková na smetaně", "Kategorie")), "21");
    f->hide();

    // A package: straight from the file to the saving, its IDs and categories kept.
    open("MVF");
    chooseFile(mvf);
    next();
    ASSERT_EQ(step(), 6);
    EXPECT_EQ(s(resultText()), s(savedText(2)));
    EXPECT_EQ(StoredRecipe("R04").value(2), "52");
    EXPECT_FALSE(button("FBZpet")->isEnabled());
    f->hide();

    // The same package again: its IDs are taken, so nothing is stored and Back leads to the file.
    open("MVF");
    EXPECT_EQ(s(c<QLineEdit>("FTCesta")->text()), s(mvf));
    next();
    ASSERT_EQ(step(), 6);
    EXPECT_EQ(s(resultText()), s(savedText(0, 0, 2)));
    EXPECT_EQ(c<QLabel>("FPict")->property("picture").toString(), "Krizek");
    back();
    ASSERT_EQ(step(), 1);
    f->hide();

    // A spreadsheet has no reader: no records, every record into one category, and Back to the file.
    open("XLS");
    Dialogs::clear();
    chooseFile(xls);
    ASSERT_EQ(Dialogs::messages().size(), 0);
    next();
    ASSERT_EQ(step(), 5);
    EXPECT_EQ(categories()->grid()->rowCount(), 0);
    EXPECT_TRUE(c<QCheckBox>("FCVse")->isChecked());
    EXPECT_FALSE(categories()->grid()->isEnabled());
    EXPECT_FALSE(button("FBDalsi")->isEnabled());
    // It cannot be unchecked without rows.
    click("FCVse");
    EXPECT_TRUE(c<QCheckBox>("FCVse")->isChecked());
    back();
    ASSERT_EQ(step(), 1);
    next();
    pick(c<QComboBox>("FTVseKategorie"), NazvyKategorii(5));
    ASSERT_TRUE(button("FBDalsi")->isEnabled());
    next();
    ASSERT_EQ(step(), 6);
    EXPECT_EQ(s(resultText()), s(savedText(0)));
    EXPECT_EQ(s(NastaveniImportu()[SlotImportu::KategorieVse]), "5");
    EXPECT_TRUE(button("FBZpet")->isEnabled());
    EXPECT_EQ(RecipeCount(), 4);
}

TEST_F(FImportTest, PackagesThatCannotBeImported)
{
    // Broken: the message, and the wizard hides.
    const QString broken = path("in/rozbity.mvf");
    WriteAll(broken, QByteArray("MV\x03\x04") + QByteArray(300, 'x'));
    open("MVF");
    chooseFile(broken);
    Dialogs::clear();
    next();
    EXPECT_FALSE(f->isVisible());
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_EQ(s(Dialogs::messages().first().text), s(TextLokalizace("IM031") + "!"));
    EXPECT_EQ(s(Dialogs::messages().first().title), s(TextLokalizace("IM000")));
    EXPECT_EQ(Dialogs::messages().first().style, Msg::Critical);

    // Newer: refused as a whole, with the web site to get the new version from.
    WriteAll(path("pk/novy.mvd"), "\"N1;2\"|\"21\"|\"Nov\xFD\"\r\n");
    ASSERT_EQ(RunProgram("zip", {"-j", "-q", path("in/novy.mvf"), path("pk/novy.mvd")}), 0);
    open("MVF");
    chooseFile(path("in/novy.mvf"));
    next();
    ASSERT_EQ(step(), 6);
    EXPECT_TRUE(resultText().startsWith(TextLokalizace("IM032") + "!"));
    EXPECT_EQ(c<QLabel>("FPict")->property("picture").toString(), "Krizek");
    EXPECT_TRUE(button("FBZpet")->isEnabled());
    EXPECT_EQ(RecipeCount(), 4);
}

// ---- steps 2 and 3 ----

TEST_F(FImportTest, PreviewShowsTheErrorLineForAWrongSeparator)
{
    const QString file = writeText("recepty.txt", recipesText(";"));
    open("TXT");
    chooseFile(file);
    next();
    // The first time the semicolon is offered.
    EXPECT_TRUE(option("FOOStrednik")->isChecked());
    EXPECT_FALSE(shown("FIChyba1"));
    EXPECT_EQ(c<QTableWidget>("FGrid")->columnCount(), 4);

    click("FOOTabulator");
    EXPECT_TRUE(shown("FIChyba1"));
    EXPECT_TRUE(shown("FIChyba2"));
    EXPECT_EQ(s(c<QLabel>("FIChyba1")->text()), s(TextLokalizace("IM015")));
    EXPECT_EQ(c<QTableWidget>("FGrid")->columnCount(), 1);
    EXPECT_EQ(c<QTableWidget>("FGrid")->rowCount(), 4);
    // The user may go on regardless.
    EXPECT_TRUE(button("FBDalsi")->isEnabled());

    click("FOOStrednik");
    EXPECT_FALSE(shown("FIChyba1"));
    EXPECT_FALSE(shown("FIChyba2"));
    // A start row beyond the records: the header row alone.
    startRow(9);
    EXPECT_EQ(c<QTableWidget>("FGrid")->rowCount(), 0);
    EXPECT_EQ(c<QTableWidget>("FGrid1")->rowCount(), 0);

    // Typing into the other box chooses that option.
    QLineEdit* other = c<QLineEdit>("FTJinyOddelovac");
    other->setFocus();
    QTest::keyClicks(other, ";");
    EXPECT_TRUE(option("FOOJine")->isChecked());
    startRow(1);
    EXPECT_EQ(c<QTableWidget>("FGrid")->rowCount(), 4);
    EXPECT_FALSE(shown("FIChyba1"));

    // The separator chosen is the one the next TXT import offers.
    next();
    EXPECT_EQ(s(NastaveniImportu()[SlotImportu::KodOddelovace]), "5");
    EXPECT_EQ(s(NastaveniImportu()[SlotImportu::JinyOddelovac]), ";");
}

TEST_F(FImportTest, FilesThatAreNoTextAreToldAndNothingIsStored)
{
    const QString file = path("in/nul.csv");
    WriteAll(file, QByteArray("A;b\r\nC;\0d\r\n", 11));
    open("CSV");
    chooseFile(file);
    next();
    EXPECT_TRUE(shown("FISloupce"));
    EXPECT_EQ(s(c<QLabel>("FISloupce")->text()), s(TextLokalizace("IM101").arg("nul.csv")));
    next();
    Dialogs::clear();
    next();
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_EQ(s(Dialogs::messages().first().text), s(TextLokalizace("IM101").arg("nul.csv")));
    EXPECT_EQ(step(), 3);
    EXPECT_TRUE(frameShown(3));
    EXPECT_EQ(RecipeCount(), 4);
}

TEST_F(FImportTest, TheAssignmentGoesIntoTheOptions)
{
    const QString file = writeText("pet.csv", "a;b;c;d;e\r\nf;g;h;i;j\r\n");
    open("CSV");
    chooseFile(file);
    next();
    next();
    ASSERT_EQ(step(), 3);
    // The first column is selected on entry.
    EXPECT_EQ(c<QTableWidget>("FGrid1")->selectionModel()->selectedColumns().value(0).column(), 0);
    click("FBPNazev");
    EXPECT_EQ(headers()[0], TextLokalizace("91401"));

    // A field is given once: its button is disabled until the column gets another.
    assign({"", "", "Suroviny"});
    assign({"", "", "", "Postup"});
    EXPECT_FALSE(c<QPushButton>("FBPSuroviny")->isEnabled());
    // Another field on a column frees the first one.
    assign({"", "", "Autor"});
    EXPECT_TRUE(c<QPushButton>("FBPSuroviny")->isEnabled());
    EXPECT_FALSE(c<QPushButton>("FBPAutor")->isEnabled());
    assign({"", "Suroviny"});
    // "Do not import" goes to any number of columns and stays enabled.
    assign({"", "", "NO", "", "NO"});
    EXPECT_TRUE(c<QPushButton>("FBPNO")->isEnabled());
    EXPECT_TRUE(c<QPushButton>("FBPAutor")->isEnabled());
    EXPECT_EQ(headers(), QStringList({TextLokalizace("91401"), TextLokalizace("91406"), TextLokalizace("IM019"),
                                      TextLokalizace("91407"), TextLokalizace("IM019")}));
    next();
    EXPECT_EQ(s(NastaveniImportu()[SlotImportu::PoradiPoli]), "Nazev;Suroviny;NO;Postup;NO");

    // A column without field gives an empty name.
    back();
    assign({"", "", "", "", "Poznamka"});
    c<QTableWidget>("FGrid1")->clearSelection();
    c<QTableWidget>("FGrid1")->setCurrentCell(-1, -1);
    QHeaderView* header = c<QTableWidget>("FGrid1")->horizontalHeader();
    Q_UNUSED(header);
    next();
    EXPECT_EQ(s(NastaveniImportu()[SlotImportu::PoradiPoli]), "Nazev;Suroviny;NO;Postup;Poznamka");
}

TEST_F(FImportTest, EmptyNamesForColumnsWithoutField)
{
    const QString file = writeText("pet.csv", "a;b;c;d;e\r\n");
    open("CSV");
    chooseFile(file);
    next();
    next();
    assign({"Nazev", "Suroviny", "", "Postup"});
    next();
    EXPECT_EQ(s(NastaveniImportu()[SlotImportu::PoradiPoli]), "Nazev;Suroviny;;Postup;");
}

// ---- step 5 ----

TEST_F(FImportTest, CategoriesMappedOnceAreRememberedAtTheNextImport)
{
    const QString first = writeText("prvni.csv", "Kulajda;" + NazvyKategorii(2)
                                                     + "\r\nPerník;Moje sladkosti\r\nGuláš;Z hrnce\r\nFlan;"
                                                     + NazvyKategorii(52).toUpper() + "\r\n");
    open("CSV");
    chooseFile(first);
    next();
    next();
    assign({"Nazev", "Kategorie"});
    next();
    ASSERT_EQ(step(), 5);
    // Rows without a category are the only ones shown, and Next waits for them.
    EXPECT_TRUE(c<QCheckBox>("FZobrazitPrazdne")->isChecked());
    EXPECT_EQ(conversionRows(),
              QStringList({NazvyKategorii(2).toLower() + "=" + NazvyKategorii(2) + " (skrytý)", "moje sladkosti=",
                           "z hrnce=", NazvyKategorii(52).toLower() + "=" + NazvyKategorii(52) + " (skrytý)"}));
    EXPECT_FALSE(button("FBDalsi")->isEnabled());
    EXPECT_EQ(categories()->radekSeznamu(), 1);
    ASSERT_NE(categories()->seznam(), nullptr);
    EXPECT_TRUE(categories()->seznam()->hasFocus());
    // While the list has the focus, Enter is the list's.
    EXPECT_FALSE(button("FBDalsi")->isDefault());

    // A heading or the none item changes nothing.
    const QStringList items = KonverzeImportu::seznamKategorii();
    pickCategory(1, items.first());
    pickCategory(1, items.at(items.indexOf(NazvyKategorii(18)) + 1));
    EXPECT_EQ(s(categories()->grid()->item(1, 1)->text()), "");
    pickCategory(1, NazvyKategorii(52));
    // Enter moves to the next row and does not press Next.
    QTest::keyClick(categories()->seznam(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(step(), 5);
    EXPECT_EQ(categories()->radekSeznamu(), 2);
    pick(categories()->seznam(), NazvyKategorii(21));
    // Mapped rows stay shown until the filter is set again.
    EXPECT_FALSE(categories()->grid()->isRowHidden(1));
    ASSERT_TRUE(button("FBDalsi")->isEnabled());
    click("FZobrazitPrazdne");
    EXPECT_FALSE(categories()->grid()->isRowHidden(0));

    // A row's category can be changed.
    pickCategory(3, NazvyKategorii(51));
    ExecOrFail("INSERT INTO Konverze (Nazev) VALUES ('zbytek')");
    next();
    ASSERT_EQ(step(), 6);
    EXPECT_EQ(s(resultText()), s(savedText(4)));
    EXPECT_EQ(s(stored("Perník", "Kategorie")), "52");
    EXPECT_EQ(s(stored("Guláš", "Kategorie")), "21");
    // A value that names a category keeps that category, whatever its row says.
    EXPECT_EQ(s(stored("Flan", "Kategorie")), "52");
    {
        SqlQuery q(*Spojeni(), "SELECT Nazev, Kategorie FROM Konverze ORDER BY Nazev");
        QStringList rows;
        while (q.next())
            rows << q.text(0) + "=" + q.text(1);
        // Unmapped rows go at Next; values that name a category never had a row.
        EXPECT_EQ(rows, QStringList({"moje sladkosti=52", "z hrnce=21"}));
    }
    f->hide();

    // The next import of the same values, in any case, shows their categories at once.
    const QString second = writeText("druhy.csv", "Bábovka;MOJE SLADKOSTI\r\nČočka;z Hrnce\r\n");
    open("");
    ASSERT_EQ(step(), 0);
    EXPECT_TRUE(option("FOT_CSV")->isChecked());
    next();
    EXPECT_EQ(s(c<QLineEdit>("FTCesta")->text()), s(first));
    chooseFile(second);
    next();
    next();
    EXPECT_EQ(headers().mid(0, 2), QStringList({TextLokalizace("91401"), TextLokalizace("91402")}));
    next();
    ASSERT_EQ(step(), 5);
    EXPECT_EQ(conversionRows(), QStringList({"moje sladkosti=" + NazvyKategorii(52), "z hrnce=" + NazvyKategorii(21)}));
    EXPECT_FALSE(c<QCheckBox>("FZobrazitPrazdne")->isChecked());
    EXPECT_TRUE(button("FBDalsi")->isEnabled());
    next();
    EXPECT_EQ(s(stored("Bábovka", "Kategorie")), "52");
    EXPECT_EQ(s(stored("Čočka", "Kategorie")), "21");
}

TEST_F(FImportTest, AllRecordsIntoOneCategory)
{
    const QString file = writeText("vse.csv", "Kulajda;cizí\r\nPerník;jiná\r\n");
    open("CSV");
    chooseFile(file);
    next();
    next();
    assign({"Nazev", "Kategorie"});
    next();
    ASSERT_EQ(step(), 5);
    EXPECT_FALSE(c<QCheckBox>("FCVse")->isChecked());
    EXPECT_FALSE(c<QComboBox>("FTVseKategorie")->isEnabled());
    // Neither the none item nor a group heading can be chosen for a row.
    QTableWidget* grid = categories()->grid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(0, 0)).center());
    QApplication::processEvents();
    EXPECT_EQ(ExpectHeadingsCannotBeChosen(categories()->seznam()), 5);
    EXPECT_FALSE(grid->item(0, 1)->text().startsWith("=="));
    click("FCVse");
    EXPECT_FALSE(categories()->grid()->isEnabled());
    EXPECT_FALSE(c<QCheckBox>("FZobrazitPrazdne")->isEnabled());
    EXPECT_TRUE(c<QComboBox>("FTVseKategorie")->isEnabled());
    EXPECT_FALSE(button("FBDalsi")->isEnabled());
    EXPECT_EQ(ExpectHeadingsCannotBeChosen(c<QComboBox>("FTVseKategorie")), 5);
    pick(c<QComboBox>("FTVseKategorie"), NazvyKategorii(12));
    ASSERT_TRUE(button("FBDalsi")->isEnabled());
    next();
    ASSERT_EQ(step(), 6);
    EXPECT_EQ(s(NastaveniImportu()[SlotImportu::KategorieVse]), "12");
    EXPECT_EQ(s(stored("Perník", "Kategorie")), "12");
    SqlQuery q(*Spojeni(), "SELECT COUNT(*) FROM Konverze");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(s(q.text(0)), "0");
}

// ---- step 6 ----

TEST_F(FImportTest, SavingCountsDuplicatesAndShowsTheResult)
{
    Konfigurace(10) = "True";
    const QString file = writeText("dup.csv", "Česnečka;\r\nKulajda;Uvařit.\r\n\r\nPerník;Upéct.\r\n");
    open("CSV");
    chooseFile(file);
    next();
    next();
    assign({"Nazev", "Postup"});
    next();
    ASSERT_EQ(step(), 5);
    pick(c<QComboBox>("FTVseKategorie"), NazvyKategorii(10));
    next();
    ASSERT_EQ(step(), 6);
    EXPECT_EQ(s(resultText()), s(savedText(2, 1)));
    EXPECT_EQ(c<QLabel>("FPict")->property("picture").toString(), "Fajfka");
    for (int i = 0; i <= 6; ++i)
        EXPECT_TRUE(shown(("Fajfka" + QString::number(i)).toLatin1().constData())) << i;
    EXPECT_FALSE(shown("Shape6"));
    EXPECT_FALSE(button("FBZpet")->isEnabled());
    EXPECT_EQ(w->grid()->rows(), 6);
    // Close hides; the next showing starts again with every step's marks.
    click("FBClose");
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(FImport::exists());
    open("");
    EXPECT_EQ(step(), 0);
    EXPECT_FALSE(shown("Fajfka0"));
    EXPECT_TRUE(shown("Shape6"));
    EXPECT_TRUE(option("FOT_CSV")->isChecked());
}

// ---- from the main window ----

TEST_F(FImportTest, MainWindowEntriesOpenTheWizardAtTheirType)
{
    w->updateCommandStates();
    for (int i = 10; i <= 21; ++i) {
        if (i == 11 || i == 12 || i == 13 || i == 18)
            continue; // other windows
        if (i == 15) {
            EXPECT_FALSE(w->menuAction(QStringLiteral("MImport15"))->isVisible()); // no reader: never offered
            continue;
        }
        EXPECT_TRUE(w->menuAction(QStringLiteral("MImport%1").arg(i))->isEnabled()) << i;
    }
    const struct {
        const char* key;
        const char* type;
        const char* pattern;
    } entries[] = {{"MImport14", "TXT", "*.txt *.*"}, {"MImport16", "CSV", "*.csv"}, {"MImport17", "CS2", "*.csv"},
                   {"MImport19", "MVF", "*.mvf"},     {"MImport20", "TGX", "*.tgx"}, {"MImport21", "RCP", "*.rcp"},
                   {"MImport15", "XLS", "*.xls"}};
    for (const auto& e : entries) {
        SCOPED_TRACE(e.key);
        int shownStep = -1;
        auto outcome = WhenModalShown("FImport", [&](QWidget* window) {
            f = qobject_cast<FImport*>(window);
            shownStep = f->krok();
            Dialogs::setNextFileName(QString());
            click("FBCesta");
            click("FBClose");
        });
        Dialogs::clear();
        ASSERT_TRUE(w->runMenuCommand(e.key));
        EXPECT_TRUE(outcome->ran);
        EXPECT_FALSE(outcome->leftOpen);
        EXPECT_EQ(shownStep, 1);
        EXPECT_EQ(s(NastaveniImportu().typ()), e.type);
        // The file dialog of the type: its pattern, and its extension in the title.
        const QList<Dialogs::FileDialog> dialogs = Dialogs::fileDialogs();
        ASSERT_EQ(dialogs.size(), 1);
        EXPECT_FALSE(dialogs[0].save);
        EXPECT_TRUE(dialogs[0].filter.contains(e.pattern)) << s(dialogs[0].filter);
        EXPECT_EQ(s(dialogs[0].title), s(TextLokalizace("11201") + " " + QString(e.pattern).mid(2, 3).toUpper()));
    }
    // The wizard's own entry starts at the type.
    int shownStep = -1;
    auto outcome = WhenModalShown("FImport", [&](QWidget* window) {
        shownStep = qobject_cast<FImport*>(window)->krok();
        qobject_cast<FImport*>(window)->close();
    });
    ASSERT_TRUE(w->runMenuCommand("MImport10"));
    EXPECT_TRUE(outcome->ran);
    EXPECT_EQ(shownStep, 0);
    // The close box unloads the window.
    EXPECT_FALSE(FImport::exists());
}

TEST_F(FImportTest, AnImportFromTheMainWindowsMenuEndToEnd)
{
    const int before = RecipeCount();
    const QString file = writeText("z-nabidky.csv", recipesText(";"));
    QString result;
    auto outcome = WhenModalShown("FImport", [&](QWidget* window) {
        f = qobject_cast<FImport*>(window);
        ASSERT_EQ(step(), 1);
        chooseFile(file);
        next();
        startRow(2);
        next();
        assign({"Nazev", "Suroviny", "Postup", "Kategorie"});
        next();
        ASSERT_EQ(step(), 5);
        pickCategory(rowOf("moje sladkosti"), NazvyKategorii(52));
        next();
        ASSERT_EQ(step(), 6);
        result = resultText();
        click("FBClose");
    });
    ASSERT_TRUE(w->runMenuCommand("MImport16"));
    EXPECT_TRUE(outcome->ran);
    EXPECT_FALSE(outcome->leftOpen);
    EXPECT_EQ(s(result), s(savedText(3)));
    EXPECT_EQ(RecipeCount(), before + 3);
    EXPECT_EQ(s(stored("Limonáda", "Postup")), "Smíchat.");
    EXPECT_EQ(s(stored("Limonáda", "Kategorie")), "52");
    // The main window lists the new recipes.
    EXPECT_EQ(w->grid()->rows(), before + 3);
    // Close hid the wizard; it stays loaded for the next run.
    EXPECT_TRUE(FImport::exists());
}

TEST_F(FImportTest, FileDialogOfTheType)
{
    open("TXT");
    Dialogs::setNextFileName(QString());
    click("FBCesta");
    // A cancelled dialog empties the path and disables Next.
    EXPECT_TRUE(c<QLineEdit>("FTCesta")->text().isEmpty());
    EXPECT_FALSE(button("FBDalsi")->isEnabled());
    chooseFile(path("in/a.txt"));
    EXPECT_TRUE(button("FBDalsi")->isEnabled());
    EXPECT_TRUE(button("FBDalsi")->hasFocus());
}

TEST_F(FImportTest, APathTypedIntoTheRealFileDialogAndEnteredIsTaken)
{
    // The wizard as the main window's menu opens it, and Qt's own file dialog over it: the
    // wizard follows the focus, which comes back while the dialog's fields are being deleted.
    const QString file = writeText("recepty.csv", recipesText(";"));
    QString taken;
    bool typed = false;
    bool closedByEnter = false;
    auto outcome = WhenModalShown("FImport", [&](QWidget* window) {
        f = qobject_cast<FImport*>(window);
        {
            TypedFileDialog keys(file);
            click("FBCesta");
            typed = keys.typed();
            closedByEnter = keys.closedByEnter();
        }
        taken = c<QLineEdit>("FTCesta")->text();
        // The wizard's own fields still follow the focus.
        QLineEdit* path = c<QLineEdit>("FTCesta");
        MakeActiveWindow(f);
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        path->setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(path->hasFocus());
        EXPECT_NE(path->palette().color(QPalette::Base), c<QLineEdit>("FPozice")->palette().color(QPalette::Base));
        click("FBClose");
    });
    ASSERT_TRUE(w->runMenuCommand("MImport16"));
    EXPECT_TRUE(outcome->ran);
    EXPECT_TRUE(typed);
    EXPECT_TRUE(closedByEnter);
    EXPECT_EQ(s(taken), s(file));
}

TEST_F(FImportTest, HelpOpensTheImportPage)
{
    open("");
    for (const bool byKey : {false, true}) {
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        if (byKey)
            QTest::keyClick(f, Qt::Key_F1);
        else
            click("HelpImage");
        HelpViewer* viewer = HelpViewer::existing();
        ASSERT_NE(viewer, nullptr) << byKey;
        EXPECT_EQ(viewer->currentPage(), "import.htm") << byKey;
        delete viewer;
    }
}

TEST_F(FImportTest, AccessKeysMoveThroughTheSteps)
{
    open("");
    QTest::keyClick(f, Qt::Key_D, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(step(), 1);
    QTest::keyClick(f, Qt::Key_T, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(step(), 0);
    QTest::keyClick(f, Qt::Key_Z, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_FALSE(f->isVisible());
}

// ---- a file opened from outside the program ----

TEST_F(FImportTest, APackageOpenedFromOutsideStartsTheWizardOnIt)
{
    const QString mvf = exported(FormatExportu::MVF, "Recepty od babičky.mvf", "R02,R04");
    ExecOrFail("DELETE FROM Recepty WHERE ID IN ('R02','R04')");
    NastaveniImportu()[SlotImportu::Typ] = QStringLiteral("CSV");
    NastaveniImportu()[SlotImportu::Cesta] = path("in/jiny.csv");

    // The file chosen and the type taken from it: step 1 with Next ready, then the saving.
    auto outcome = WhenModalShown(QStringLiteral("FImport"), [&](QWidget*) {
        f = FImport::instance();
        EXPECT_EQ(step(), 1);
        EXPECT_TRUE(frameShown(1));
        EXPECT_EQ(s(c<QLineEdit>("FTCesta")->text()), s(mvf));
        EXPECT_EQ(s(NastaveniImportu().typ()), "MVF");
        next();
        EXPECT_EQ(step(), 6);
        EXPECT_EQ(s(resultText()), s(savedText(2)));
    });
    ASSERT_TRUE(Okna::otevrit(QStringLiteral("FImportSouboru"), mvf));
    EXPECT_TRUE(outcome->ran);
    EXPECT_EQ(StoredRecipe("R04").value(2), "52");
}
