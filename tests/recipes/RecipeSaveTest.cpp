/*
 * Exercises the saving of a recipe from the form's typed texts to the stored row and the picture
 * file. The early tests take the steps one at a time: the field check, the cleaning of values, the
 * building of the record and the naming, finding and sizing of pictures. The later ones run the
 * whole save and look at its result, the form it changed, the messages shown, the table and the
 * Pictures folder. Each test starts the core on the fixture's program folder, and expected
 * messages are put together from the language table instead of being written out.
 */
#include "support/CommitWatch.h"
#include "support/ProgramFolderFixture.h"

#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/RecipeRecords.h"
#include "core/Settings.h"
#include "core/SqlConnection.h"
#include "core/TextUtils.h"
#include "recipes/RecipeSave.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>

namespace {
// Builds one entry for the field check. In the rules used here "0" is optional, "1" is required,
// "S" is a list that needs a real choice, and "E" depends on whether a picture is shown. The
// format "0" asks for a whole number and "dd.MM.yyyy" for a date; an empty format checks no form.
KontrolaPole field(const char* name, const char* key, const char* rule, const char* format, const QString& text,
                   bool list = false, bool selected = false)
{
    KontrolaPole p;
    p.nazev = QString::fromLatin1(name);
    p.klic = QString::fromLatin1(key);
    p.pravidlo = QString::fromLatin1(rule);
    p.format = QString::fromLatin1(format);
    p.text = text;
    p.seznam = list;
    p.vybrano = selected;
    return p;
}

// The message for a missing value: the common text, a colon and the field's label, closed by a
// full stop.
QString required(const char* key)
{
    return TextLokalizace("11401") + ": " + TextLokalizace(key) + ".";
}

// The message for a value that is present but unreadable. Its ending differs for numbers and
// dates, and is put in lower case because it continues the sentence after the quoted label.
QString wrongFormat(const char* key, bool number)
{
    return TextLokalizace("11402") + " '" + TextLokalizace(key) + "' " + TextLokalizace(number ? "11403" : "11423").toLower()
           + ".";
}

// The texts give the cleaning something to do: blanks around the name, empty lines and stray
// blanks in the ingredients, and amounts written as 1/2, 1.5 and 1 1/2. The quotes in the author
// must come through unchanged.
FormularReceptu form()
{
    FormularReceptu f;
    f.nazev = QStringLiteral("  Guláš ");
    f.kategorie = QStringLiteral("Hovězí maso");
    f.pocetOsob = QStringLiteral("4");
    f.casovaNarocnost = QStringLiteral("90");
    f.narocnost = 2;
    f.puvod = TextLokalizace("L1001");
    f.hodnoceni = 2;
    f.vyzkouseno = true;
    f.prepocitavat = false;
    f.oblibeny = true;
    f.datum = QStringLiteral("1.2.2024");
    f.autor = QStringLiteral("Jan \"Honza\" O'Neill");
    f.suroviny = QStringLiteral("\r\n1/2 kg hovězího\r\n\r\n 2 cibule  \r\n1.5 lžíce papriky\r\n");
    f.postup = QStringLiteral("Osmahněte 1/2 cibule.\r\nDuste 1 1/2 hodiny.");
    return f;
}
}

class RecipeSaveTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        startCore();
    }
    // The id goes through HodnotaSQL because it may hold an apostrophe. The column name is joined
    // in unquoted, so pass only fixed column names.
    QVariant column(const QString& id, const QString& name) const
    {
        return ProvedeniSQL("SELECT " + name + " FROM Recepty WHERE ID = " + HodnotaSQL(id));
    }
};

TEST_F(RecipeSaveTest, ValidationReportsTheFirstFailingFieldInTheWindowOrder)
{
    // The window's fields in the order the check takes them, all passing.
    QVector<KontrolaPole> fields = {
        field("FTDatum", "91449", "1", "dd.MM.yyyy", "1.2.2024"),
        field("FTPoznamka", "91445", "0", "", ""),
        field("FTPocetOsob", "91428", "1", "0", "4"),
        field("FTObrazek", "91439", "0", "", ""),
        field("FTSuroviny", "91406", "0", "", ""),
        field("FTPostup", "91407", "1", "", "Vařte."),
        field("FTNarocnost", "91405", "S", "", "1 - Snadné", true, true),
        field("FTPuvod", "91409", "0", "", "Vlastní recept"),
        field("FTAutor", "91408", "0", "", ""),
        field("FTKategorie", "91402", "S", "", "Polévky", true, true),
        field("FTCasovaNarocnost", "91403", "0", "0", ""),
        field("FTNazev", "91401", "1", "", "Polévka"),
    };
    // The sizes must agree before the loop reads both lists by the same index. The indexes in the
    // cases below also count on this order.
    ASSERT_EQ(PoradiKontroly().size(), fields.size());
    for (int i = 0; i < fields.size(); ++i)
        EXPECT_EQ(PoradiKontroly().at(i), fields.at(i).nazev);
    EXPECT_TRUE(Validace(fields, false).ok());

    // Here index is the field that gets the new text and failing is the field the check must name.
    // Apart from that one field the form stays valid, so the two are equal in each case.
    const struct {
        int index;
        QString text;
        bool selected;
        int failing;
        QString message;
    } cases[] = {
        {11, "", true, 11, required("91401")},
        {11, "   ", true, 11, required("91401")}, // blanks alone are no name
        {5, "", true, 5, required("91407")},      // procedure before name
        {2, "", true, 2, required("91428")},
        {2, "abc", true, 2, wrongFormat("91428", true)},
        {2, "2,5", true, 2, wrongFormat("91428", true)}, // whole numbers only
        {2, "-3", true, 2, wrongFormat("91428", true)},
        {2, "99999999999", true, 2, wrongFormat("91428", true)},
        {10, "12a", true, 10, wrongFormat("91403", true)},
        {0, "", true, 0, required("91449")},
        {0, "31.2.2024", true, 0, wrongFormat("91449", false)},
        {0, "zítra", true, 0, wrongFormat("91449", false)},
        {9, "", false, 9, required("91402")},
        {9, "===HLAVNÍ JÍDLA===", true, 9, required("91402")}, // a group header is no category
        {6, "", false, 6, required("91405")},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps one case's bad value out of the next.
        QVector<KontrolaPole> f = fields;
        f[c.index].text = c.text;
        f[c.index].vybrano = c.selected;
        const ChybaValidace r = Validace(f, false);
        EXPECT_EQ(r.index, c.failing) << c.text.toStdString();
        EXPECT_EQ(r.zprava, c.message) << c.text.toStdString();
        EXPECT_EQ(r.titulek, TextLokalizace("11400"));
    }

    // Several failures: the first in the order wins (empty servings before a wrong time,
    // empty procedure before empty name).
    QVector<KontrolaPole> f = fields;
    f[2].text.clear();
    f[10].text = "x";
    f[11].text.clear();
    EXPECT_EQ(Validace(f, false).index, 2);
    f[2].text = "4";
    // The servings are mended, but the time at 10 and the name at 11 still fail. The procedure at
    // 5 comes before both, so it is the one reported.
    f[5].text.clear();
    EXPECT_EQ(Validace(f, false).index, 5);

    // "E": required while a picture is shown.
    f = fields;
    // The picture field's text is empty. The second argument tells the check whether a picture is
    // shown, and only with true does the empty text count as missing.
    f[3].pravidlo = "E";
    EXPECT_TRUE(Validace(f, false).ok());
    EXPECT_EQ(Validace(f, true).index, 3);
}

TEST_F(RecipeSaveTest, NumbersAndDates)
{
    // Starts at a value that no accepted number gives, so a result that was not written would
    // show.
    qint64 v = -1;
    EXPECT_TRUE(JeCeleCislo("42", &v));
    EXPECT_EQ(v, 42);
    EXPECT_TRUE(JeCeleCislo(" 7 ", &v));
    EXPECT_EQ(v, 7);
    // 2147483647 is the largest 32-bit signed number and is still accepted; one more is refused in
    // the list below.
    EXPECT_TRUE(JeCeleCislo("2147483647"));
    // Signs, decimals and exponents are refused although general number parsers may take them. The
    // last entry is an Arabic-Indic digit, which Unicode counts as a digit but the check does not.
    for (const char* bad : {"", "2147483648", "1,5", "1.5", "+3", "-3", "1e3", "12a", "٣"})
        EXPECT_FALSE(JeCeleCislo(QString::fromUtf8(bad))) << bad;
    QDate d;
    EXPECT_TRUE(JeDatum("1.2.2024", &d));
    EXPECT_EQ(d, QDate(2024, 2, 1));
    EXPECT_TRUE(JeDatum("1. 2. 2024"));
    EXPECT_FALSE(JeDatum("30.2.2024"));
    EXPECT_FALSE(JeDatum(""));
    // This message is worded like the field check's date message but ends in an exclamation mark
    // instead of a full stop.
    EXPECT_EQ(ZpravaNeplatnehoData(),
              TextLokalizace("11402") + " '" + TextLokalizace("91449") + "' " + TextLokalizace("11423").toLower() + "!");
}

TEST_F(RecipeSaveTest, CleaningWithAndWithoutTheEditingOptions)
{
    FormularReceptu f = form();
    // Mostly capitals with a small "s" in the middle, so the change to small letters has to work
    // on a name that is not wholly in capitals.
    f.nazev = QStringLiteral("  SMAŽENÝ SÝR s HRANOLKY ");
    NastaveniEditace off;
    HodnotyReceptu h = UpravaHodnot(f, off);
    EXPECT_EQ(h.nazev, "SMAŽENÝ SÝR s HRANOLKY");
    EXPECT_EQ(h.autor, "Jan \"Honza\" O'Neill");
    // Only the ends change: quotes, lines and fractions stay.
    EXPECT_EQ(h.suroviny, "1/2 kg hovězího\r\n\r\n 2 cibule  \r\n1.5 lžíce papriky");
    EXPECT_EQ(h.postup, "Osmahněte 1/2 cibule.\r\nDuste 1 1/2 hodiny.");
    // Dates are stored as a count of days from 30 December 1899: 1 January 2024 is 45292, and 31
    // days later 1 February is 45323.
    EXPECT_EQ(h.datum, 45323);
    // The category and origin names typed in the form become the numbers that the table stores.
    EXPECT_EQ(h.kategorie, 21);
    EXPECT_EQ(h.puvod, 1);
    EXPECT_EQ(h.casovaNarocnost, 90);
    EXPECT_EQ(h.pocetOsob, 4);

    NastaveniEditace on{true, true, true, true};
    h = UpravaHodnot(f, on);
    EXPECT_EQ(h.nazev, "Smažený sýr s hranolky");
    // With the options on, the empty line goes, each line loses its outer blanks, 1/2 becomes 0,5
    // and the decimal point in 1.5 becomes a comma.
    EXPECT_EQ(h.suroviny, "0,5 kg hovězího\r\n2 cibule\r\n1,5 lžíce papriky");
    // A whole number followed by a fraction is read as one amount: 1 1/2 is 1 + 0,5, so 1,5.
    // Converting the fraction alone would leave "1 0,5".
    EXPECT_EQ(h.postup, "Osmahněte 0,5 cibule.\r\nDuste 1,5 hodiny.");

    // The settings slots decide.
    for (int slot = 11; slot <= 14; ++slot)
        Konfigurace(slot) = "True";
    // The slots hold the text "True" or "False", and the options are read from them at the moment
    // of this call.
    const NastaveniEditace all = NastaveniEditace::zKonfigurace();
    EXPECT_TRUE(all.upravaFormatuSurovin && all.konverzeZlomku && all.prevodNaMale && all.duplicitniRecepty);
    // Turning off one slot shows which option it belongs to: slot 12 is the conversion of
    // fractions.
    Konfigurace(12) = "False";
    EXPECT_FALSE(NastaveniEditace::zKonfigurace().konverzeZlomku);
}

TEST_F(RecipeSaveTest, TheRecordHoldsEveryColumnAsStored)
{
    FormularReceptu f = form();
    f.obrazek = "fotka.jpg";
    f.zmenaObrazku = true;
    // The id is handed in separately because a new recipe's form has none yet; the picture's
    // stored name is built from it too.
    RecipeRecord r = ZaznamUlozeni(UpravaHodnot(f, NastaveniEditace{}), f, "NEW1");
    ASSERT_EQ(RecipeStore::Insert(r), RecipeStore::Result::Stored);
    // Two columns differ from what the form holds. Neprepocitavat is the reverse of prepocitavat,
    // so false in the form is stored as true, and Obrazek takes the recipe's id in place of the
    // chosen file's name.
    const struct {
        const char* column;
        QVariant value;
    } stored[] = {
        {"Nazev", "Guláš"},
        {"Kategorie", 21},
        {"CasovaNarocnost", 90},
        {"Narocnost", 2},
        {"Autor", "Jan \"Honza\" O'Neill"},
        {"Puvod", 1},
        {"Hodnoceni", 2},
        {"Suroviny", "1/2 kg hovězího\r\n\r\n 2 cibule  \r\n1.5 lžíce papriky"},
        {"Postup", "Osmahněte 1/2 cibule.\r\nDuste 1 1/2 hodiny."},
        {"Obrazek", "NEW1.jpg"},
        {"PocetOsob", 4},
        {"Vyzkouseno", true},
        {"Poznamka", QVariant()},
        {"Neprepocitavat", true},
        {"Oblibeny", true},
        {"Datum", 45323},
    };
    for (const auto& c : stored) {
        const QVariant v = column("NEW1", c.column);
        // An empty note may be stored as NULL or as an empty text; both count as no value. The
        // other columns are compared as text, so the number type the database returns does not
        // matter.
        if (c.value.isNull())
            EXPECT_TRUE(v.isNull() || v.toString().isEmpty()) << c.column;
        else
            EXPECT_EQ(VariantText(v), VariantText(c.value)) << c.column;
    }

    f.nazev = "True"; // a name, not a Yes/No value
    f.poznamka = "False";
    f.oblibeny = false; // the favourite is written on its own, at once
    f.zmenaObrazku = false;
    f.ulozenyObrazek = "Stara.JPG";
    r = ZaznamUlozeni(UpravaHodnot(f, NastaveniEditace{}), f, "NEW1");
    ASSERT_EQ(RecipeStore::Update(r), RecipeStore::Result::Stored);
    EXPECT_EQ(VariantText(column("NEW1", "Nazev")), "True");
    EXPECT_EQ(VariantText(column("NEW1", "Poznamka")), "False");
    EXPECT_EQ(VariantText(column("NEW1", "Obrazek")), "Stara.JPG"); // unchanged picture keeps its name
    EXPECT_EQ(column("NEW1", "Oblibeny"), QVariant(true));
}

// The order of the decisions matters: no shown picture gives an empty name, then a changed picture
// takes the recipe's id, then a stored name is kept, and without a stored name the id is used
// again.
TEST_F(RecipeSaveTest, PictureNameFollowsTheChange)
{
    FormularReceptu f;
    EXPECT_EQ(HodnotaObrazku(f, "A1"), ""); // none shown: NULL
    // A name made of blanks counts as no picture.
    f.obrazek = " ";
    EXPECT_EQ(HodnotaObrazku(f, "A1"), "");
    f.obrazek = "foto.png";
    f.ulozenyObrazek = "import.JPG";
    // The shown file is foto.png, but nothing was changed, so the stored name wins and its letter
    // case is kept.
    EXPECT_EQ(HodnotaObrazku(f, "A1"), "import.JPG");
    f.zmenaObrazku = true;
    EXPECT_EQ(HodnotaObrazku(f, "A1"), "A1.jpg");
    f.ulozenyObrazek.clear();
    f.zmenaObrazku = false;
    EXPECT_EQ(HodnotaObrazku(f, "A1"), "A1.jpg");
    // The folders in the id are dropped and only its last part, x, goes into the name, so the file
    // cannot land elsewhere.
    EXPECT_EQ(NazevObrazkuReceptu("../../etc/x"), "x.jpg"); // only a file name inside Pictures
}

TEST_F(RecipeSaveTest, PicturesAreFoundIgnoringLetterCase)
{
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(path("Pictures/Obed.JPG"), "JPG"));
    EXPECT_EQ(NajitObrazek("Obed.JPG"), path("Pictures/Obed.JPG"));
    // The path returned carries the spelling found on disk, not the one asked for. File systems
    // that tell letter case apart need exactly that to open the file.
    EXPECT_EQ(NajitObrazek("obed.jpg"), path("Pictures/Obed.JPG"));
    // Only the last part of a stored path counts, whether it is written with backslashes or
    // slashes, so a path from another computer still leads to this Pictures folder.
    EXPECT_EQ(NajitObrazek("C:\\Recepty\\Pictures\\OBED.jpg"), path("Pictures/Obed.JPG"));
    EXPECT_EQ(NajitObrazek("../Pictures/obed.jpg"), path("Pictures/Obed.JPG"));
    EXPECT_EQ(NajitObrazek("jiny.jpg"), "");
    EXPECT_EQ(NajitObrazek(""), "");
    EXPECT_EQ(NajitObrazek(".."), "");
    EXPECT_TRUE(JeVeSlozceObrazku(path("pictures/x.jpg")));
    EXPECT_TRUE(JeVeSlozceObrazku(path("Pictures/x.jpg")));
    EXPECT_FALSE(JeVeSlozceObrazku(path("x.jpg")));
    // "Pictures2" begins with the folder's name, so comparing the beginnings of the paths is not
    // enough; the name has to end at a separator.
    EXPECT_FALSE(JeVeSlozceObrazku(path("Pictures2/x.jpg")));
}

TEST_F(RecipeSaveTest, DisplaySizeFitsLargePicturesIntoTheFrame)
{
    const QSizeF frame(3165, 2295);
    // The side that overshoots the frame more sets the scale. For 6000 x 3000 the ratios are 6000
    // / 3165 = 1.896 and 3000 / 2295 = 1.307, so both sides are divided by the first, which gives
    // 3165 x 1582.5. For 3000 x 6000 the height decides: 6000 / 2295 = 2.614, and the width
    // becomes 1147.5.
    const struct {
        QSizeF natural;
        QSizeF shown;
    } cases[] = {
        {{6000, 3000}, {3165, 1582.5}},
        {{3000, 6000}, {1147.5, 2295}},
        {{4000, 4000}, {2295, 2295}},
        {{3166, 2296}, {3166, 2296}}, // one unit over keeps its size
        {{3167, 1000}, {3165, 1000 / (3167.0 / 3165)}},
        {{100, 50}, {100, 50}},
    };
    for (const auto& c : cases) {
        const QSizeF s = VelikostZobrazeni(c.natural, frame);
        EXPECT_NEAR(s.width(), c.shown.width(), 1e-9) << c.natural.width() << "x" << c.natural.height();
        EXPECT_NEAR(s.height(), c.shown.height(), 1e-9) << c.natural.width() << "x" << c.natural.height();
    }
}

TEST_F(RecipeSaveTest, SaveAsksAboutDuplicatesAndWritesThePicture)
{
    NastaveniEditace options{true, true, true, true};
    FormularReceptu f = form();
    // Origin and time are emptied to show the values the save fills in for them, both in the form
    // and in the row.
    f.puvod.clear();
    f.casovaNarocnost.clear();
    QImage picture(640, 480, QImage::Format_ARGB32);
    picture.fill(QColor(20, 120, 200, 255));
    f.obrazek = "z-fotaku.png";
    f.zmenaObrazku = true;
    // The form is passed by reference: cleaned and filled-in values come back in it, as the checks
    // below show.
    VysledekUlozeni r = UlozeniReceptu(f, picture, options);
    ASSERT_EQ(r.stav, StavUlozeni::Ulozeno);
    EXPECT_EQ(f.nazev, "Guláš");
    EXPECT_EQ(f.puvod, TextLokalizace("L1000")); // empty origin: the user's own recipe
    EXPECT_EQ(f.casovaNarocnost, "0");
    EXPECT_EQ(column(r.id, "Puvod").toInt(), 0);
    EXPECT_EQ(column(r.id, "CasovaNarocnost").toInt(), 0);
    EXPECT_EQ(VariantText(column(r.id, "Obrazek")), r.id + ".jpg");
    // The chosen file was called .png, so the written file is opened to see that it really is a
    // JPEG and has kept its full size.
    QImageReader reader(path("Pictures/" + r.id + ".jpg"));
    EXPECT_EQ(reader.format(), "jpeg");
    EXPECT_EQ(reader.size(), QSize(640, 480));
    EXPECT_TRUE(Dialogs::messages().isEmpty());

    // Its own row does not count when a recipe is saved unchanged.
    f.id = r.id;
    EXPECT_EQ(UlozeniReceptu(f, QImage(), options).stav, StavUlozeni::Ulozeno);
    EXPECT_TRUE(Dialogs::messages().isEmpty());

    // The same name and procedure again (procedure in other letter case): asked, No writes nothing.
    FormularReceptu again = form();
    // The option for small letters turns this name into "Guláš" before the comparison, which is
    // why the question below quotes it in that form.
    again.nazev = "GULÁŠ";
    again.postup = again.postup.toUpper();
    // The answer has to be set before the save, because the question is asked and answered inside
    // that call.
    Dialogs::setNextAnswer(Msg::No);
    const int before = ProvedeniSQL("SELECT COUNT(*) FROM Recepty").toInt();
    r = UlozeniReceptu(again, QImage(), options);
    EXPECT_EQ(r.stav, StavUlozeni::Zruseno);
    ASSERT_EQ(Dialogs::messages().size(), 1);
    const Dialogs::Shown asked = Dialogs::messages().first();
    EXPECT_EQ(asked.text, TextLokalizace("11405") + " 'Guláš' " + TextLokalizace("11406").toLower() + ".\n"
                              + TextLokalizace("11409") + "?");
    EXPECT_EQ(asked.title, TextLokalizace("11407"));
    EXPECT_EQ(asked.style, Msg::Exclamation | Msg::YesNo);
    EXPECT_EQ(again.nazev, "Guláš"); // the cleaned name stays in the field
    EXPECT_EQ(ProvedeniSQL("SELECT COUNT(*) FROM Recepty").toInt(), before);
    // The refused save left the form usable, so the same form is sent again, and this time Yes
    // adds a second row with the same name.
    Dialogs::setNextAnswer(Msg::Yes);
    r = UlozeniReceptu(again, QImage(), options);
    EXPECT_EQ(r.stav, StavUlozeni::Ulozeno);
    EXPECT_EQ(ProvedeniSQL("SELECT COUNT(*) FROM Recepty").toInt(), before + 1);
}

// The window's save goes through the recipe store: its picture is in place when the recipe is
// committed, a refused commit leaves neither, and each save is noted as a change.
TEST_F(RecipeSaveTest, ThePictureIsInPlaceBeforeTheCommitAndTheChangeIsNoted)
{
    FormularReceptu f = form();
    f.obrazek = "z-fotaku.png";
    f.zmenaObrazku = true;
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkRed);
    const int before = ProvedeniSQL("SELECT COUNT(*) FROM Recepty").toInt();
    {
        // The watch lives only in this block, so its refusal is over before the next save, which
        // has to commit.
        CommitWatch watch(Spojeni()->handle(), path("Pictures"));
        watch.refuse = true;
        EXPECT_EQ(UlozeniReceptu(f, picture, NastaveniEditace{}).stav, StavUlozeni::Selhalo);
        // One attempted commit shows that the save got as far as committing and failed there, not
        // at an earlier step.
        EXPECT_EQ(watch.commits, 1);
    }
    // Hidden files are listed too, so a temporary file left behind by the refused save would also
    // be found.
    EXPECT_TRUE(QDir(path("Pictures")).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(ProvedeniSQL("SELECT COUNT(*) FROM Recepty").toInt(), before);
    Dialogs::clear();

    const VysledekUlozeni r = UlozeniReceptu(f, picture, NastaveniEditace{});
    ASSERT_EQ(r.stav, StavUlozeni::Ulozeno);
    f.id = r.id;
    // The form is brought to the state of a reopened recipe: it has an id and a stored picture
    // name, and its picture is unchanged. The next save is then an update that needs no image.
    f.ulozenyObrazek = r.id + ".jpg";
    f.zmenaObrazku = false;
    ASSERT_EQ(UlozeniReceptu(f, QImage(), NastaveniEditace{}).stav, StavUlozeni::Ulozeno);
    ASSERT_TRUE(ZapisOblibeneho(r.id, true));
    // Reading from 0 gives the notes from the beginning. Three are expected, for the insert, the
    // update and the favourite, so the refused save must have left none.
    const QList<RecipeStore::ChangeNote> notes = RecipeStore::ChangesSince(*Spojeni(), 0);
    ASSERT_EQ(notes.size(), 3);
    EXPECT_EQ(notes[0].kind, RecipeStore::Change::Insert);
    EXPECT_EQ(notes[1].kind, RecipeStore::Change::Update);
    EXPECT_EQ(notes[2].kind, RecipeStore::Change::Update);
    for (const RecipeStore::ChangeNote& n : notes)
        EXPECT_EQ(n.id, r.id);
    EXPECT_TRUE(QFileInfo::exists(path("Pictures/" + r.id + ".jpg")));
}

TEST_F(RecipeSaveTest, RefusedStatementIsReportedAndWritesNoPicture)
{
    // The trigger makes the database itself refuse the row, so the form passes its checks and the
    // failure comes from the INSERT.
    ASSERT_TRUE(Spojeni()->exec("CREATE TRIGGER NoNew BEFORE INSERT ON Recepty BEGIN SELECT RAISE(ABORT, 'no'); END"));
    FormularReceptu f = form();
    f.obrazek = "x.jpg";
    f.zmenaObrazku = true;
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const VysledekUlozeni r = UlozeniReceptu(f, picture, NastaveniEditace{});
    EXPECT_EQ(r.stav, StavUlozeni::Selhalo);
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_EQ(Dialogs::messages().first().text, TextLokalizace("11340") + ": 40002");
    EXPECT_EQ(Dialogs::messages().first().style, Msg::Critical);
    // A picture without its recipe would stay in the folder with nothing pointing to it.
    EXPECT_TRUE(QDir(path("Pictures")).entryList(QDir::Files).isEmpty());
}

TEST_F(RecipeSaveTest, FavouriteAndMissingPictureWrites)
{
    // Inside an SQL literal two apostrophes stand for one, so the id is X'1. Each function called
    // below has to quote it correctly to find the row.
    ExecOrFail("INSERT INTO Recepty (ID, Nazev, Obrazek, Oblibeny) VALUES ('X''1', 'A', 'a.jpg', 0)");
    EXPECT_TRUE(ZapisOblibeneho("X'1", true));
    EXPECT_EQ(column("X'1", "Oblibeny"), QVariant(true));
    EXPECT_TRUE(ZruseniOdkazuNaObrazek("X'1"));
    EXPECT_TRUE(column("X'1", "Obrazek").toString().isEmpty());
    UlozenyRecept r;
    EXPECT_TRUE(NacteniUlozenehoReceptu("X'1", &r));
    EXPECT_EQ(r.nazev, "A");
    // The favourite set above is still there after the picture's name was cleared, so each of the
    // two writes touches its own column.
    EXPECT_TRUE(r.oblibeny);
    // An unknown id is reported by the return value.
    EXPECT_FALSE(NacteniUlozenehoReceptu("nic", &r));
}
