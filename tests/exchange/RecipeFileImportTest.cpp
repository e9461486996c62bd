// Recipe files of other cookbooks in the import wizard on the offscreen platform, over a real
// main window and database: a MealMaster file with records that cannot be read, the category
// step and the duplicates, "any recipe file", files dropped onto the main window, and the
// MealMaster export read back.
#include "ExchangeWindowFixture.h"
#include "ImportExportSupport.h"

#include "core/Categories.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "imports/ImportCategories.h"
#include "exchange/PanelKonverzeImportu.h"
#include "imports/ImportOptions.h"
#include "imports/ImportSaving.h"
#include "archives/Packages.h"
#include "formats/MealMasterFile.h"
#include "formats/MealMasterReader.h"
#include "exports/RecipeExports.h"
#include "imports/RecipeFileImport.h"
#include "formats/RecipeFiles.h"
#include "support/ModalSteps.h"
#include "support/Seed.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QUrl>

namespace {
// toStdString() gives UTF-8, so a failed check prints Czech text readably. Comparisons of stored
// or shown text go through it for that reason.
std::string s(const QString& q)
{
    return q.toStdString();
}

const QString kCrLf = QStringLiteral("\r\n");

// Builds one MealMaster record: header line, title, optional category line, four servings and the
// body. The body's own lines must already be parted by CRLF, and an empty category text leaves the
// category line out. With end false the bare MMMMM line is missing, so the next record's header
// follows directly on the body, which makes the record one that the reader refuses.
QString mm(const QString& title, const QString& categories, const QString& body, bool end = true)
{
    QString t = QStringLiteral("MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n\r\n      Title: ") + title + kCrLf;
    if (!categories.isEmpty())
        t += QStringLiteral(" Categories: ") + categories + kCrLf;
    t += QStringLiteral("   Servings: 4\r\n\r\n") + body + kCrLf;
    if (end)
        t += QStringLiteral("MMMMM\r\n\r\n");
    return t;
}

// Four recipes (the last the third again), one without its end line and one without a title.
QString fileText()
{
    // The two lines of text before the first header belong to no record but still count as lines,
    // so the expected line numbers of refused records depend on them. Changing the length of any
    // recipe before the broken ones moves those numbers too.
    return QStringLiteral("Exported from an old collection.\r\n\r\n")
           + mm("Zelná polévka", "Soups, Czech", "    500 g  Kysané zelí\r\n      1 l  Voda\r\n\r\nUvarit a podávat.")
           + mm("Bábovka", "Dorty", "  1 1/2 c  Mouka\r\n\r\nUpéct.") + mm("Broken", "Soups", "      1 l  Stock", false)
           + QStringLiteral(
               "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n\r\n Categories: Soups\r\n\r\nNo title.\r\nMMMMM\r\n")
           + mm("Fazole", "Legumes", "    250 g  Fazole\r\n\r\nNamocit a uvarit.")
           + mm("Fazole", "Legumes", "    250 g  Fazole\r\n\r\nNamocit a uvarit.");
}

// Adds to the window fixture a way to put input files on the disk and three readers of results.
// Two of them ask the database directly and one reads the conversion table of the category step,
// so a test can compare what the wizard shows with what was really stored.
class RecipeFileImportTest : public ExchangeWindowFixture {
protected:
    // Takes raw bytes, so the caller decides the encoding and can write the same recipes in any
    // character set. The folder is made first because a fresh test directory need not have "in"
    // yet.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString file = path("in/" + name);
        QDir().mkpath(QFileInfo(file).path());
        WriteAll(file, bytes);
        return file;
    }
    // The column goes into the SQL unquoted, so it has to be a real column name of Recepty. The
    // title is quoted by LiteralSQL and added after arg() has run, so a percent sign in it is not
    // taken for a place marker. No such recipe and an empty column both give an empty string;
    // count() tells them apart. Of several recipes with one title only the first row is read.
    QString stored(const QString& name, const char* column) const
    {
        SqlQuery q(*Spojeni(),
                   QStringLiteral("SELECT %1 FROM Recepty WHERE Nazev=").arg(QLatin1String(column)) + LiteralSQL(name));
        return q.next() ? q.text(0) : QString();
    }
    // COUNT(*) gives one row even when nothing matches, so -1 can only mean that the query itself
    // failed. It therefore never passes for "no such recipe", which is 0.
    int count(const QString& name) const
    {
        SqlQuery q(*Spojeni(), QStringLiteral("SELECT COUNT(*) FROM Recepty WHERE Nazev=") + LiteralSQL(name));
        return q.next() ? q.text(0).toInt() : -1;
    }
    // Writes each row as "value=category", such as "dorty=Dorty"; a value with no category chosen
    // yet ends in the equals sign, as in "soups=". Both cells of each row must hold an item,
    // because they are read without a check.
    QStringList conversionRows() const
    {
        QStringList out;
        const QTableWidget* g = categories()->grid();
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->item(r, 0)->text() + "=" + g->item(r, 1)->text();
        return out;
    }
};
}

TEST_F(RecipeFileImportTest, EveryFormatIsATypeOfStepZero)
{
    QStringList codes;
    for (const TypImportu& t : TypyImportu())
        codes << t.kod;
    // The code of a format is the key to everything else about it: the type offered in the wizard,
    // the text "RF" plus the code, and the radio button "FOT_" plus the code. A format added to
    // the table without one of these fails here under its code.
    for (const FormatReceptu& f : FormatyReceptu()) {
        EXPECT_TRUE(codes.contains(QLatin1String(f.kod))) << f.kod;
        EXPECT_TRUE(JeTypSouboruReceptu(QLatin1String(f.kod))) << f.kod;
        EXPECT_FALSE(TextLokalizace(QStringLiteral("RF") + f.kod).isEmpty()) << f.kod;
    }
    EXPECT_TRUE(codes.contains(QLatin1String(kTypLibovolnySoubor)));
    EXPECT_EQ(codes.last(), "XLS");
    open("");
    // Inside the loop f is the format and hides the fixture's f, the wizard window, which
    // SaveScreenshot gets after the loop. The temporary QByteArray lives until the end of the
    // whole expression, so the pointer from constData() is still good while the button is looked
    // up.
    for (const FormatReceptu& f : FormatyReceptu())
        EXPECT_TRUE(c<QRadioButton>(("FOT_" + QByteArray(f.kod)).constData())->isVisible()) << f.kod;
    EXPECT_TRUE(c<QRadioButton>("FOT_ANY")->isVisible());
    if (ScreenshotFolderReady())
        SaveScreenshot(f, "import-types.png");
}

// A file that is not UTF-8 shows with the set its bytes look like chosen, the Czech ones
// among them, and reads in it.
TEST_F(RecipeFileImportTest, TheChosenFileGetsTheSetItLooksLike)
{
    const QString text = mm("Hovězí guláš", "Polévky", "      1 kg maso\r\n\r\nDusit a přidat žluťoučký kmín.");
    open("MMF");
    auto* sada = c<QComboBox>("FCSada");
    for (const char* set : {"CP852", "ISO-8859-2", "UTF-8", "WINDOWS-1250"}) {
        // Sets the box to something else before each file, so that the expected set can only come
        // from choosing the file and not be left over from the round before.
        pick(sada, "CP437");
        chooseFile(writeFile(QStringLiteral("%1.mmf").arg(QLatin1String(set)), KodovaniMM(text, QLatin1String(set))));
        EXPECT_EQ(s(sada->currentData().toString()), set);
    }
    next();
    ASSERT_EQ(step(), 5);
    // The loop ends with the WINDOWS-1250 file, so that is the file and the set the wizard goes on
    // with. Reordering the list of sets changes what is expected here.
    EXPECT_EQ(s(NastaveniImportu()[SlotImportu::ZnakovaSada]), "WINDOWS-1250");
    ASSERT_EQ(conversionRows().size(), 1);
    // The accented letter comes out right only if the file was decoded in the guessed set. The
    // value is shown in lower case although the file says "Polévky".
    EXPECT_EQ(s(conversionRows()[0].section('=', 0, 0)), "polévky");
}

TEST_F(RecipeFileImportTest, MealMasterFileWithRefusedRecordsCategoriesAndDuplicates)
{
    // With this setting on, the second "Fazole" is left out as a duplicate.
    // AnyRecipeFileIsRecognisedByItsContent reads the same recipes without setting it and gets
    // both.
    Konfigurace(10) = "True";
    const QString file = writeFile("sbirka.mmf", KodovaniMM(fileText(), "CP850"));
    open("MMF");
    ASSERT_EQ(step(), 1);
    // The file names no character set: the user chooses it.
    auto* sada = c<QComboBox>("FCSada");
    ASSERT_TRUE(sada->isVisible());
    chooseFile(file);
    // The set has to be picked after the file, because choosing a file puts its own guess into the
    // box and would replace an earlier pick.
    pick(sada, "CP850");
    if (ScreenshotFolderReady())
        SaveScreenshot(f, "import-mealmaster-charset.png");
    next();
    ASSERT_EQ(step(), 5);
    EXPECT_EQ(s(NastaveniImportu()[SlotImportu::ZnakovaSada]), "CP850");
    // One row per category value, in file order; a category's own name shows that category.
    EXPECT_EQ(conversionRows(), QStringList({"soups=", "dorty=Dorty", "legumes="}));
    // Rows 0 and 2 had no category of their own name and get 2 and 21. Row 1 keeps the proposed
    // "Dorty", so the stored categories checked below cover both a chosen and a proposed one.
    pickCategory(0, NazvyKategorii(2));
    pickCategory(2, NazvyKategorii(21));
    next();
    ASSERT_EQ(step(), 6);

    const QString result = resultText();
    // The three stored are Zelná polévka, Bábovka and the first Fazole; the one duplicate is the
    // second Fazole. The two refused records are in neither number and have a count of their own
    // below.
    EXPECT_TRUE(result.startsWith(TextLokalizace("IM025") + "." + kCrLf + TextLokalizace("IM026") + ": 3." + kCrLf
                                  + TextLokalizace("IM028") + ": 1."))
        << s(result);
    // The records that could not be read, each with its line and reason, under the counts.
    EXPECT_TRUE(result.contains(TextLokalizace("RF021").arg(2))) << s(result);
    EXPECT_TRUE(result.contains(TextLokalizace("RF022").arg(26) + " „Broken“: " + TextLokalizace("RF030"))) << s(result);
    EXPECT_TRUE(result.contains(TextLokalizace("RF022").arg(33) + ": " + TextLokalizace("RF031"))) << s(result);
    EXPECT_EQ(c<QLabel>("FPict")->property("picture").toString(), "Fajfka");

    // Characters of CP850, amounts in the program's form, units by their names.
    EXPECT_EQ(count("Zelná polévka"), 1);
    EXPECT_EQ(s(stored("Zelná polévka", "Kategorie")), "2");
    EXPECT_EQ(s(stored("Zelná polévka", "Suroviny")), "500 g Kysané zelí\r\n1 l Voda");
    EXPECT_EQ(s(stored("Zelná polévka", "Postup")), "Uvarit a podávat.");
    EXPECT_EQ(s(stored("Zelná polévka", "PocetOsob")), "4");
    EXPECT_EQ(s(stored("Bábovka", "Kategorie")), s(QString::number(*KategorieHodnoty("Dorty"))));
    // The file says "1 1/2 c": the whole number and the fraction become 1.5, written with a
    // decimal comma, and the unit c becomes "hrnku".
    EXPECT_EQ(s(stored("Bábovka", "Suroviny")), "1,5 hrnku Mouka");
    EXPECT_EQ(count("Fazole"), 1);
    EXPECT_EQ(s(stored("Fazole", "Kategorie")), "21");
    EXPECT_EQ(count("Broken"), 0);
    EXPECT_EQ(w->grid()->rows(), 7);

    if (ScreenshotFolderReady())
        SaveScreenshot(f, "import-mealmaster-refused.png");
}

TEST_F(RecipeFileImportTest, PicturesAFileCarriesGoIntoPicturesUnderNamesOfTheirOwn)
{
    const QString file = QStringLiteral(MORVELINA_SOURCE_DIR "/tests/fixtures/exchange/gourmet/padded.grmt");
    ASSERT_NE(FormatTypu("GRM"), nullptr);
    QStringList names;
    // The same file is imported twice, without the wizard, to see that the second run does not
    // write over the picture of the first. Two recipes are stored each time, so the repeated ones
    // are not dropped as duplicates here.
    for (int run = 0; run < 2; ++run) {
        VolbyImportu volby;
        volby[SlotImportu::Typ] = kTypLibovolnySoubor;
        volby[SlotImportu::Cesta] = file;
        volby[SlotImportu::KategorieVse] = "10";
        DataImportu data;
        ASSERT_EQ(NacteniImportu(volby, QString(), data).stav, VysledekNacteni::Nacteno);
        EXPECT_EQ(data.format, FormatTypu("GRM"));
        EXPECT_EQ(data.pocetOdmitnutych, 1);
        const VysledekUlozeni v = UlozeniImportu(volby, data, VolbyUlozeni());
        EXPECT_EQ(v.ulozeno, 2);
        EXPECT_EQ(v.chybiObrazku, 0);
        // Both runs store a recipe of this title, so the newest row is asked for. Without the
        // order the second run could read the first run's picture name and the comparison below
        // would mean nothing.
        SqlQuery q(*Spojeni(), "SELECT Obrazek FROM Recepty WHERE Nazev='Guláš' ORDER BY rowid DESC");
        ASSERT_TRUE(q.next());
        names << q.text(0);
    }
    // Only the file-name part, a name of its own each time: the first picture stays the first's.
    ASSERT_EQ(names.size(), 2);
    EXPECT_NE(names[0], names[1]);
    for (const QString& name : names) {
        EXPECT_TRUE(name.endsWith(".png")) << s(name);
        EXPECT_FALSE(name.contains('/'));
        QImage picture;
        EXPECT_TRUE(picture.load(path("Pictures/" + name))) << s(name);
    }
    // The work folder keeps nothing of them.
    EXPECT_TRUE(QDir(CestaTmpZip()).entryList(QDir::Files).isEmpty());
}

namespace {
// Reason codes written as literals in the readers' and the import's sources: reason constants,
// codes passed where a record is refused, and the codes a reason function returns. The list of
// reasons is the only place a code is written.
QStringList refusalCodesInSources()
{
    // The patterns want at least one hyphen in a code, as in "no-title"; a code of a single word
    // would not be found. They look at one line at a time, so a code must stand on the same line
    // as the constant, the return or the call it belongs to.
    static const QRegularExpression constant(QStringLiteral(R"re(kDuvod\w*\s*=\s*"([a-z]+(?:-[a-z]+)+)")re"));
    static const QRegularExpression refusal(QStringLiteral(R"re(odmitnut|raiseError|duvod)re"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression literal(QStringLiteral(R"re(QStringLiteral\("([a-z]+(?:-[a-z]+)+)"\))re"));
    static const QRegularExpression returned(QStringLiteral(R"re(return "([a-z]+(?:-[a-z]+)+)";)re"));
    QStringList codes;
    // Only these folders are searched, and without their subfolders. Readers put into a new folder
    // are covered once it is added here.
    for (const char* sub : {"formats", "imports", "exchange"}) {
        const QDir folder(QStringLiteral(MORVELINA_SOURCE_DIR "/src/") + QLatin1String(sub));
        for (const QFileInfo& info : folder.entryInfoList({QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files)) {
            QFile file(info.filePath());
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << s(info.filePath());
            for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
                QList<const QRegularExpression*> patterns = {&constant, &returned};
                // Hyphenated literals can be used for other things too, so they count as reason
                // codes only on a line that also speaks of refusing, of raiseError or of a reason,
                // in upper or lower case. The constant and return patterns are narrow enough to be
                // tried on every line.
                if (refusal.match(line).hasMatch())
                    patterns << &literal;
                for (const QRegularExpression* p : patterns)
                    for (auto it = p->globalMatch(line); it.hasNext();)
                        codes << it.next().captured(1);
            }
        }
    }
    codes.removeDuplicates();
    return codes;
}
}

TEST_F(RecipeFileImportTest, ReasonsOfRefusedRecordsInWords)
{
    // Each reason of the one list says itself in the words of its own key, and no reader writes a
    // code of its own beside the list.
    EXPECT_EQ(s(refusalCodesInSources().join(QLatin1Char(','))), "");
    QStringList codes;
    for (const PopisOdmitnuti& d : kDuvodyOdmitnuti) {
        SCOPED_TRACE(d.kod);
        codes << QString::fromLatin1(d.kod);
        const QString words = TextLokalizace(QLatin1String(d.klic));
        EXPECT_FALSE(words.isEmpty()) << d.klic;
        EXPECT_EQ(s(DuvodOdmitnuti(QLatin1String(d.kod))), s(words));
    }
    EXPECT_EQ(codes.size(), QSet<QString>(codes.begin(), codes.end()).size()) << "a code stands twice";
    for (const char* known : {"no-end-line", "no-title", "too-long", "bad-xml", "too-deep", "bad-json", "no-recipe",
                              "bad-member", "too-large", "bad-gzip", "too-slow", "archive-too-large"})
        EXPECT_TRUE(codes.contains(known)) << known;
    // An unknown code stays.
    EXPECT_EQ(s(DuvodOdmitnuti("something-new")), "something-new");
    DataImportu data;
    // The total is two more than the number of records kept in the list, which is full. The text
    // is then one line with the total, one for each kept record and a last line for the 2 that are
    // only counted, so kNejviceOdmitnutych + 2 lines in all.
    data.pocetOdmitnutych = kNejviceOdmitnutych + 2;
    // Only the first record has a file name and a title, so its line shows all the parts in order:
    // file, line number, title in Czech quotes and reason.
    for (int i = 0; i < kNejviceOdmitnutych; ++i)
        data.odmitnute.append({i + 1, i == 0 ? "recepty/a.json" : "", i == 0 ? "Guláš" : "", "bad-xml"});
    const QStringList lines = TextOdmitnutychZaznamu(data).split('\n');
    ASSERT_EQ(lines.size(), kNejviceOdmitnutych + 2);
    EXPECT_EQ(s(lines[0]), s(TextLokalizace("RF021").arg(kNejviceOdmitnutych + 2)));
    EXPECT_EQ(s(lines[1]),
              s("recepty/a.json, " + TextLokalizace("RF022").arg(1) + " „Guláš“: " + DuvodOdmitnuti("bad-xml")));
    EXPECT_EQ(s(lines.last()), s(TextLokalizace("RF023").arg(2)));
    EXPECT_TRUE(TextOdmitnutychZaznamu(DataImportu()).isEmpty());
}

// The wizard asks for a character set for the formats whose files name none, and for "any file"
// while one of them may be it; a folder is read by the format that can be one.
TEST_F(RecipeFileImportTest, TheFormatTableSaysWhichFilesNeedACharacterSetAndWhichMayBeAFolder)
{
    bool anyNeedsSet = false;
    const FormatReceptu* folderFormat = nullptr;
    for (const FormatReceptu& f : FormatyReceptu()) {
        SCOPED_TRACE(f.kod);
        // A format needs a character set exactly when it has a function that guesses one. "Any
        // file" needs it as soon as one format does, which the loop gathers in anyNeedsSet.
        EXPECT_EQ(TypSeZnakovouSadou(QLatin1String(f.kod)), f.odhadSady != nullptr);
        anyNeedsSet = anyNeedsSet || f.odhadSady;
        if (f.slozka && !folderFormat)
            folderFormat = &f;
    }
    EXPECT_TRUE(TypSeZnakovouSadou(QStringLiteral("MMF")));
    EXPECT_FALSE(TypSeZnakovouSadou(QStringLiteral("PAP")));
    EXPECT_EQ(TypSeZnakovouSadou(QLatin1String(kTypLibovolnySoubor)), anyNeedsSet);

    // The guess is the format's own.
    const QString cp852 = writeFile("cp852.mmf", KodovaniMM(fileText() + QStringLiteral("žluťoučký kůň"), "CP852"));
    const QString guess = OdhadZnakoveSadySouboruMM(cp852);
    EXPECT_FALSE(guess.isEmpty());
    // The guess for MealMaster must be the same whether it is asked for by the format's code or
    // for "any file". SCH has no guess function, so the same file gives an empty answer there.
    EXPECT_EQ(s(OdhadZnakoveSadySouboru(QStringLiteral("MMF"), cp852)), s(guess));
    EXPECT_EQ(s(OdhadZnakoveSadySouboru(QLatin1String(kTypLibovolnySoubor), cp852)), s(guess));
    EXPECT_EQ(s(OdhadZnakoveSadySouboru(QStringLiteral("SCH"), cp852)), "");

    ASSERT_TRUE(folderFormat);
    EXPECT_EQ(s(QLatin1String(folderFormat->kod)), "SCH");
    // A folder has no content to look into, so it is recognised as the first format in the table
    // that allows folders, which has to be SCH.
    EXPECT_EQ(RozpoznaniFormatu(QDir(path("")).absolutePath()), folderFormat);
}

TEST_F(RecipeFileImportTest, AnyRecipeFileIsRecognisedByItsContent)
{
    // The .txt ending says nothing about the format, so both files can be told apart only by what
    // is in them.
    const QString mmf = writeFile("recepty.txt", fileText().toUtf8());
    const QString other = writeText("jine.txt", "Název;Postup\r\nKulajda;Uvařit.\r\n");
    EXPECT_EQ(RozpoznaniFormatu(mmf), FormatTypu("MMF"));
    EXPECT_EQ(RozpoznaniFormatu(other), nullptr);

    open("");
    click("FOT_ANY");
    next();
    // Any file may be of the old program's text, which names no character set.
    EXPECT_TRUE(c<QComboBox>("FCSada")->isVisible());
    chooseFile(other);
    next();
    // A file of no known format is told and the file can be changed.
    ASSERT_EQ(ShownMessages().size(), 1);
    EXPECT_EQ(s(ShownMessages().first()), s(TextLokalizace("RF010").arg("jine.txt")));
    // The unknown file leaves the wizard on the file step, so the next file is chosen in the same
    // run without starting over.
    EXPECT_EQ(step(), 1);
    chooseFile(mmf);
    next();
    ASSERT_EQ(step(), 5);
    // One category is set for all recipes, which overrides those in the file: Bábovka ends in 10
    // although its own "Dorty" is a known category.
    click("FCVse");
    pick(c<QComboBox>("FTVseKategorie"), NazvyKategorii(10));
    next();
    ASSERT_EQ(step(), 6);
    // UTF-8 is taken when the whole file is UTF-8, whatever set is chosen.
    EXPECT_EQ(count("Zelná polévka"), 1);
    EXPECT_EQ(count("Fazole"), 2);
    EXPECT_EQ(s(stored("Bábovka", "Kategorie")), "10");
    // Back at step 1 of the next run, the type stays.
    EXPECT_EQ(s(NastaveniImportu().typ()), "ANY");
}

TEST_F(RecipeFileImportTest, FilesDroppedOnTheMainWindowOpenTheWizardOnThem)
{
    const QString file = writeFile("sbirka.mmf", KodovaniMM(fileText(), "CP850"));
    // The events only point to the MIME data and do not own it, so it has to live until the drop
    // has been handled. The same object serves both the enter and the drop event.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    EXPECT_TRUE(enter.isAccepted());
    // A drag of text is no file.
    QMimeData text;
    text.setText("Guláš");
    QDragEnterEvent enterText(QPoint(50, 50), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enterText);
    EXPECT_FALSE(enterText.isAccepted());

    // The steps are set up before the drop is sent, so they are ready whenever the wizard appears.
    auto outcome = WhenModalShown(QStringLiteral("FImport"), [&](QWidget*) {
        // This test never calls open(), so the fixture's window pointer has to be set by hand to
        // the wizard that the drop opened, before the helpers are used.
        f = FImport::instance();
        EXPECT_EQ(step(), 1);
        EXPECT_EQ(s(NastaveniImportu().typ()), "MMF");
        EXPECT_EQ(s(c<QLineEdit>("FTCesta")->text()), s(file));
        next();
        // A failed ASSERT leaves only this lambda, not the test; the check of the stored recipe at
        // the end still runs.
        ASSERT_EQ(step(), 5);
        click("FCVse");
        pick(c<QComboBox>("FTVseKategorie"), NazvyKategorii(10));
        next();
        EXPECT_EQ(step(), 6);
    });
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The wizard may open only after sendEvent has returned. qWait lets the events run, for at
    // most 100 times 50 ms, that is about five seconds, and the loop ends as soon as the steps
    // have been run.
    for (int i = 0; i < 100 && !outcome->ran; ++i)
        QTest::qWait(50);
    EXPECT_TRUE(outcome->ran);
    EXPECT_EQ(count("Zelná polévka"), 1);
}

TEST_F(RecipeFileImportTest, TheMealMasterExportReadsBackEqual)
{
    // char(13,10) is the CRLF that parts the lines within a field. The recipe is given what is
    // hard to carry over: a decimal amount, a heading with a colon, a range and an ingredient too
    // long for one line of its column.
    ExecOrFail("UPDATE Recepty SET Suroviny='1,5 hrnku mouky' || char(13,10) || 'Náplň:' || char(13,10) || "
               "'200-250 g tvarohu s velmi dlouhým popisem, který se na jeden řádek sloupce nevejde, a proto pokračuje',"
               " Postup='Smíchat.' || char(13,10) || 'Upéct při 180 °C.', PocetOsob=4 WHERE ID='R04'");
    const QString file = path("out/recepty.mmf");
    QDir().mkpath(QFileInfo(file).path());
    for (const char* sada : {"CP850", "WINDOWS-1252", "UTF-8"}) {
        ZnakovaSadaExportuMM() = QLatin1String(sada);
        // Three of the four IDs exist and are written in the order given; NENI matches no recipe
        // and is counted as left out. That order is why back[0] is R01 and back[2] is R04 below.
        const VysledekExportu v = Export(FormatExportu::MMF, "R01,R03,R04,NENI", file, nullptr);
        ASSERT_EQ(v.stav, VysledekExportu::Zapsano) << sada;
        EXPECT_EQ(v.zapsano, 3);
        EXPECT_EQ(v.vynechano, 1);
        const QByteArray bytes = ReadAll(file);
        // Each line is decoded before it is measured, because the limit is 80 characters and in
        // UTF-8 a letter such as "č" takes two bytes. trimmed() takes off the CR that is left
        // after splitting at the line feed.
        for (const QByteArray& line : bytes.split('\n'))
            EXPECT_LE(QString(DekodovaniSadouMM(line, sada)).trimmed().size(), 80) << sada;

        QVector<ReceptZeSouboru> back;
        int refused = 0;
        ASSERT_EQ(CteniSouboruMM(
                      file, sada, [&](ReceptZeSouboru&& r) { back.append(r); }, [&](OdmitnutyZaznam&&) { ++refused; }),
                  StavCteni::Precteno);
        EXPECT_EQ(refused, 0);
        ASSERT_EQ(back.size(), 3) << sada;
        // What the set cannot hold is "?".
        const auto lossy = [&](const QStringList& texts) {
            QStringList out;
            for (const QString& t : texts)
                out << DekodovaniSadouMM(KodovaniMM(t, sada), sada);
            return out;
        };
        EXPECT_EQ(back[2].recept.nazev, lossy({"Štrúdl"}).first()) << sada;
        EXPECT_EQ(back[2].recept.porce, 4);
        // The long ingredient must come back as a single entry, with its continuation lines joined
        // again, and the heading keeps its colon and its place.
        EXPECT_EQ(back[2].recept.suroviny,
                  lossy({"1,5 hrnku mouky", "Náplň:",
                         "200-250 g tvarohu s velmi dlouhým popisem, který se na jeden řádek sloupce nevejde, a "
                         "proto pokračuje"}))
            << sada;
        EXPECT_EQ(back[2].recept.postup, lossy({"Smíchat.", "Upéct při 180 °C."})) << sada;
        EXPECT_EQ(back[2].recept.kategorie, lossy({NazvyKategorii(52)})) << sada;
        EXPECT_EQ(back[0].recept.nazev, lossy({"Bramborová polévka"}).first()) << sada;
    }
}

TEST_F(RecipeFileImportTest, AFileReadInPiecesGivesWhatItGivesWhole)
{
    // Far more than one piece, with records that cannot be read among them: lines counted on.
    QString text;
    int n = 0;
    while (text.size() < 3 * kKusSouboruMM) {
        // Records 5, 1002, 1999 and so on have no end line and are refused, so refusals lie far
        // apart in the file. CP437 uses one byte for a character, so the file is at least three
        // pieces long, just as the text is.
        text += mm(QStringLiteral("Recept %1").arg(n), "Soups", "    500 g  Mouka\r\n\r\nUpéct.", n % 997 != 5);
        ++n;
    }
    const QString file = writeFile("velky.mmf", KodovaniMM(text, "CP437"));
    QVector<int> wholeRefused, piecesRefused;
    int whole = 0, pieces = 0;
    CteniMealMaster(
        DekodovaniMM(ReadAll(file), "CP437"), [&](ReceptMM&&) { ++whole; },
        [&](OdmitnutyMM&& o) { wholeRefused << o.radek; });
    CteniSouboruMM(
        file, "CP437", [&](ReceptZeSouboru&&) { ++pieces; }, [&](OdmitnutyZaznam&& o) { piecesRefused << o.radek; });
    // The whole text read at once is the measure. Equal counts show that no recipe is lost or
    // doubled where two pieces meet, and equal line numbers show that the count of lines goes on
    // from piece to piece.
    EXPECT_EQ(pieces, whole);
    EXPECT_EQ(piecesRefused, wholeRefused);
    // Guards the comparison above: two empty lists would be equal as well.
    EXPECT_GT(wholeRefused.size(), 1);
}

// Not a test: writes the MealMaster file that scripts/peer-roundtrip imports into another
// cookbook program (MORVELINA_PEER_DIR, MORVELINA_PEER_CHARSET).
TEST_F(RecipeFileImportTest, DISABLED_PeerExport)
{
    // The DISABLED_ prefix keeps GoogleTest from running this unless disabled tests are asked for.
    // Without the folder in the environment it stops before anything is seeded or written.
    const QString folder = qEnvironmentVariable("MORVELINA_PEER_DIR");
    ASSERT_FALSE(folder.isEmpty());
    const QString crlf = QStringLiteral("\r\n");
    // Between them the recipes hold headings within the ingredients, decimal amounts, ranges, and
    // in P03 a long paragraph of directions without a line break.
    const struct {
        const char* id;
        const char* name;
        int category;
        const char* ingredients;
        const char* directions;
    } recipes[] = {
        {"P01", "Bramborová polévka", 2, "500 g brambor\n1 ks cibule\n1,5 l vody\n2 lžíce másla\n1 lžička kmínu",
         "Brambory oloupeme a nakrájíme na kostky.\nCibuli osmahneme na másle.\nVše zalijeme vodou a vaříme 20 minut."},
        {"P02", "Švestkové knedlíky", 52,
         "Těsto:\n500 g tvarohu\n250 g hrubé mouky\n1 ks vejce\nNáplň:\n20 ks švestek\n0,5 hrnek cukru",
         "Z tvarohu, mouky a vejce vypracujeme těsto.\nDo každého kousku zabalíme švestku.\nVaříme 8 minut."},
        {"P03", "Guláš", 21, "1 kg hovězí kližky\n3 ks cibule\n2 lžíce sladké papriky\n1 lžička majoránky",
         "Cibuli zpěníme dozlatova, přidáme maso a papriku a dusíme doměkka, podle potřeby podléváme vodou. "
         "Nakonec přidáme majoránku a necháme povařit ještě deset minut, aby se chutě propojily."},
        {"P04", "Palačinky", 53, "250 ml mléka\n1,25 hrnku mouky\n2 ks vajec\n1 špetka soli",
         "Vše prošleháme.\nSmažíme tenké palačinky."},
        {"P05", "Limonáda", 71, "1 l vody\n3 ks citronů\n0,33 hrnku cukru", "Smícháme a vychladíme."},
        {"P06", "Rozpětí", 17, "1-2 lžíce oleje\n200-250 g mouky", "Ukázka rozpětí množství."},
    };
    QVector<SeedRecipe> seed;
    for (const auto& r : recipes) {
        SeedRecipe s = Recipe(r.id, QString::fromUtf8(r.name), r.category, 30, 1, 2, false, false, false, 0);
        s.suroviny = QString::fromUtf8(r.ingredients).replace("\n", crlf);
        s.postup = QString::fromUtf8(r.directions).replace("\n", crlf);
        seed << s;
    }
    SeedRecipes(seed);
    // Runs after the seeding, since it can only change rows that are already there, and gives all
    // six recipes four servings.
    ExecOrFail("UPDATE Recepty SET PocetOsob=4 WHERE ID LIKE 'P%'");
    const QString charset = qEnvironmentVariable("MORVELINA_PEER_CHARSET", "UTF-8");
    ZnakovaSadaExportuMM() = charset;
    QDir().mkpath(folder);
    const VysledekExportu v = Export(FormatExportu::MMF, "P01,P02,P03,P04,P05,P06", folder + "/morvelina.mmf", nullptr);
    ASSERT_EQ(v.stav, VysledekExportu::Zapsano);
    EXPECT_EQ(v.zapsano, 6);
}

TEST_F(RecipeFileImportTest, FileTypesAreNamedAsTheUserKnowsThem)
{
    const struct {
        const char* code;
        const char* name;
    } types[] = {{"MMF", "MealMaster"}, {"MX2", "MasterCook"}, {"RML", "RecipeML"},
                 {"GRM", "Gourmet"},    {"PAP", "Paprika"},    {"SCH", "schema.org"}};
    const QString file = writeFile("jiny.txt", "not XML at all");
    for (const auto& t : types) {
        SCOPED_TRACE(t.code);
        // The title is checked for all six types; the two skipped below are left out only of the
        // reading check.
        EXPECT_EQ(s(TitulekDialoguImportu(t.code)), s(TextLokalizace("11201") + " – " + t.name));
        // Any text may hold MealMaster recipes; text that is no JSON is a refused schema.org record.
        if (qstrcmp(t.code, "MMF") == 0 || qstrcmp(t.code, "SCH") == 0)
            continue;
        VolbyImportu volby;
        volby[SlotImportu::Typ] = t.code;
        volby[SlotImportu::Cesta] = file;
        DataImportu data;
        const VysledekNacteni v = NacteniImportu(volby, QString(), data);
        // For the four formats left, a file of the wrong kind is refused as a whole, with a
        // message that names the file and the format, and not as a single refused record.
        EXPECT_EQ(v.stav, VysledekNacteni::SouborNenacten);
        EXPECT_EQ(s(v.zprava), s(TextLokalizace("RF012").arg("jiny.txt", t.name)));
    }
}
