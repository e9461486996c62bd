// Import of a captured recipe: the checks with their messages, the stored row with every value
// bound, the picture as Pictures/<ID>.jpg, and the source files of the RTF and TXT modes.
#include "ExchangeSupport.h"

#include "core/Categories.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/Region.h"
#include "core/Settings.h"
#include "core/TextEncoding.h"
#include "core/ProgramFolder.h"
#include "core/RecipeStore.h"
#include "capture/CaptureImport.h"
#include "support/SmallDisk.h"
#include "support/Seed.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {
using namespace Zachyceni;

// Runs filled-in recipe fields through ImportZachycenehoReceptu and compares the outcome with the
// database row, the picture folder, the dialog log and the fields themselves. The fixture's helper
// stands in for the window: it answers the import's question through a callback and shows the
// message the import returns, so the log holds what a user would see. Refused input has to leave
// table and folder empty and the fields as typed, while a stored recipe clears the fields. The
// source files of the text modes are loaded into a document separately, and a second fixture
// repeats the import on a nearly full disk.
class CaptureImport : public ExchangeFixture {
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        Konfigurace(10) = QStringLiteral("True");
        m_titulek = TitulekZachyceni(RezimZachyceni::HTML);
        // Comes last, so that a message shown during set-up is not counted by the tests, which
        // expect exact numbers of messages.
        Dialogs::clear();
    }
    // A complete recipe that the import accepts; tests spoil or replace single fields of it. The
    // quotes in the name and the preparation are there to show that values reach the row
    // unchanged.
    PoleReceptu filled() const
    {
        PoleReceptu p;
        p[Nazev] = QStringLiteral("Česnečka 'od babičky'");
        p[Suroviny] = QStringLiteral("5 stroužků česneku\r\n1 l vody");
        p[Postup] = QStringLiteral("Uvaříme \"do měkka\".");
        p[Porce] = QStringLiteral("4");
        p[DobaPripravy] = QStringLiteral("25");
        // The field holds the category's name, whereas the row holds its number, here 2.
        p[Kategorie] = NazvyKategorii(2);
        p[Autor] = QStringLiteral("www.recepty.example");
        p[Hodnoceni] = QStringLiteral("3");
        p[Narocnost] = PolozkyNarocnostiZachyceni()[1];
        p[Poznamka] = QStringLiteral("Nejlepší s krutony");
        // The column Neprepocitavat holds the opposite of this field, so "0" here is stored as 1.
        p[Prepocitavat] = QStringLiteral("0");
        return p;
    }
    // As the window runs it: the logic shows nothing itself; the question and the message it
    // gives back are shown here.
    VysledekZachyceni importovat(PoleReceptu& p, const QImage& obrazek)
    {
        int otazek = 0;
        const qsizetype pred = Dialogs::messages().size();
        // Any answer but Yes counts as a refusal.
        const VysledekZachyceni v = ImportZachycenehoReceptu(p, obrazek, m_titulek, m_dnes, [&](const ZpravaZachyceni& z) {
            ++otazek;
            return Dialogs::message(z.text, z.styl, z.titulek) == Msg::Yes;
        });
        // Has to be checked before the returned message is shown below: up to here the log may
        // have grown by the questions alone, which proves that the import opened no dialog itself.
        EXPECT_EQ(Dialogs::messages().size(), pred + otazek);
        // An empty text means there is nothing to tell, as after the user has answered No to the
        // duplicate question.
        if (!v.zprava.text.isEmpty())
            Dialogs::message(v.zprava.text, v.zprava.styl, v.zprava.titulek);
        return v;
    }
    // Gives each row as one string with its columns joined by a bar. NULL is spelled out, so a
    // test can tell it from an empty text.
    QStringList rows(const QString& sql) const
    {
        QStringList out;
        SqlQuery q(*Spojeni(), sql);
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < q.columnCount(); ++i)
                cols << (q.isNull(i) ? QStringLiteral("NULL") : q.text(i));
            out << cols.join(QLatin1Char('|'));
        }
        return out;
    }
    QString m_titulek;
    // A fixed day rather than today's, so that the stored date can be worked out in advance.
    const QDate m_dnes{2024, 5, 6};
};

QImage picture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 40));
    return image;
}
}

TEST_F(CaptureImport, EveryValueAndThePictureAreStored)
{
    PoleReceptu p = filled();
    const VysledekZachyceni v = importovat(p, picture(640, 480));
    ASSERT_EQ(v.stav, VysledekZachyceni::Ulozeno) << ShownMessages().join(QLatin1Char('\n')).toStdString();
    ASSERT_FALSE(v.id.isEmpty());
    // The date is stored as a day number; the cast makes the expected text a whole number.
    const QString den = QString::number(qint64(Region::dayNumber(m_dnes)));
    // Names have become numbers here: the category is 2, the second difficulty item is 1, and
    // Prepocitavat "0" has turned into Neprepocitavat 1. Obrazek holds just the file name made
    // from the ID, without the folder.
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT ID,Datum,Nazev,Kategorie,CasovaNarocnost,Narocnost,Autor,Puvod,Hodnoceni,"
                  "Suroviny,Postup,Obrazek,PocetOsob,Poznamka,Neprepocitavat,Vyzkouseno,AktualNet FROM Recepty")),
              QStringList{v.id
                          + QStringLiteral("|%1|Česnečka 'od babičky'|2|25|1|www.recepty.example|0|3|5 stroužků česneku\r\n"
                                           "1 l vody|Uvaříme \"do měkka\".|%2.jpg|4|Nejlepší s krutony|1|0|0")
                                .arg(den, v.id)});
    QImageReader reader(path(QStringLiteral("Pictures/") + v.id + QStringLiteral(".jpg")));
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    EXPECT_EQ(reader.size(), QSize(640, 480)); // its own size, not the size shown
    // One message means that no duplicate question was asked; it is the confirmation returned with
    // the result.
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_EQ(Dialogs::messages().first().text, TextLokalizace(QStringLiteral("11322")));
    EXPECT_EQ(Dialogs::messages().first().title, m_titulek);
    EXPECT_TRUE(p[Nazev].isEmpty()); // cleared for the next recipe
    // Clearing does not empty this field but sets it to "1".
    EXPECT_EQ(p[Prepocitavat], QStringLiteral("1"));
    // Stored through the recipe store, which notes the change.
    const QList<RecipeStore::ChangeNote> notes = RecipeStore::ChangesSince(*Spojeni(), 0);
    // Stops the test here if there are no notes, since last() must not be called on an empty list.
    ASSERT_FALSE(notes.isEmpty());
    EXPECT_EQ(notes.last().id, v.id);
    EXPECT_EQ(notes.last().kind, RecipeStore::Change::Insert);
}

// A faulty number is reported with the tab it stands on, 4 for the portions and 5 for the time,
// and the message names that tab by its caption.
TEST_F(CaptureImport, WholeNumberFieldsRefuseTextOnTheirTab)
{
    struct Case {
        const char* porce;
        const char* cas;
        int tab;
        const char* key; // caption key of the faulty tab
    };
    // An empty portion count is refused, but an empty time is not: the last case has both "2,5"
    // and no time, and the fault lies on tab 4. "-5" shows that a number with a sign is refused
    // too.
    const Case cases[] = {{"4 porce", "25", 4, "91428"},
                          {"", "25", 4, "91428"},
                          {"4", "45 minut", 5, "91403"},
                          {"4", "-5", 5, "91403"},
                          {"2,5", "", 4, "91428"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.porce) + " / " + c.cas);
        Dialogs::clear();
        PoleReceptu p = filled();
        p[Porce] = QString::fromUtf8(c.porce);
        p[DobaPripravy] = QString::fromUtf8(c.cas);
        const VysledekZachyceni v = importovat(p, picture(10, 10));
        EXPECT_EQ(v.stav, VysledekZachyceni::ChybneCislo);
        EXPECT_EQ(v.zalozka, c.tab);
        ASSERT_EQ(Dialogs::messages().size(), 1);
        // The sentence is put together from two texts around the quoted caption, the second in
        // lower case because it continues the sentence.
        EXPECT_EQ(Dialogs::messages().first().text,
                  TextLokalizace(QStringLiteral("11402")) + QStringLiteral(" '") + TextLokalizace(QLatin1String(c.key))
                      + QStringLiteral("' ") + TextLokalizace(QStringLiteral("11403")).toLower() + QStringLiteral("."));
        // The mask keeps the bits compared with Critical and ignores the rest of the style.
        EXPECT_EQ(Dialogs::messages().first().style & 0xF0, int(Msg::Critical));
        EXPECT_EQ(Dialogs::messages().first().title, TextLokalizace(QStringLiteral("11400")));
        EXPECT_EQ(p[Porce], QString::fromUtf8(c.porce)); // kept for correction
    }
    // Each case came with a real picture, so an empty folder shows that a refused recipe leaves no
    // picture file behind either.
    EXPECT_TRUE(rows(QStringLiteral("SELECT ID FROM Recepty")).isEmpty());
    EXPECT_TRUE(QDir(path(QStringLiteral("Pictures"))).entryList(QDir::Files).isEmpty());

    // Once only the number is left, the recipe goes in; an empty time is left out.
    PoleReceptu p = filled();
    p[DobaPripravy] = QString();
    EXPECT_EQ(importovat(p, QImage()).stav, VysledekZachyceni::Ulozeno);
    // A missing time and a null image are stored as NULL, not as 0 or an empty text.
    EXPECT_EQ(rows(QStringLiteral("SELECT CasovaNarocnost,Obrazek FROM Recepty")), QStringList{QStringLiteral("NULL|NULL")});
}

TEST_F(CaptureImport, ADuplicateIsStoredOnlyWhenTheUserSaysYes)
{
    SeedRecipes(
        {Recipe(QStringLiteral("R1"), QStringLiteral("Česnečka 'od babičky'"), 2, 20, 1, 1, false, false, false, 0)});
    // The stored preparation now differs from that of filled() in letter case alone, accented
    // letters included, and the recipe must still count as a duplicate.
    ExecOrFail(QStringLiteral("UPDATE Recepty SET Postup = 'UVAŘÍME \"DO MĚKKA\".'"));
    PoleReceptu p = filled();
    // The answer has to be set beforehand, because the question is asked and answered inside the
    // import call.
    Dialogs::setNextAnswer(Msg::No);
    EXPECT_EQ(importovat(p, QImage()).stav, VysledekZachyceni::Zruseno);
    // The question is the only message: a cancelled import returns none of its own.
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_EQ(Dialogs::messages().first().title, TextLokalizace(QStringLiteral("11407")));
    EXPECT_TRUE(Dialogs::messages().first().text.contains(QStringLiteral("'Česnečka 'od babičky''")));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Recepty")), QStringList{QStringLiteral("1")});
    EXPECT_FALSE(p[Nazev].isEmpty());

    // The same fields are used again, which works because a refused import does not clear them.
    Dialogs::setNextAnswer(Msg::Yes);
    EXPECT_EQ(importovat(p, QImage()).stav, VysledekZachyceni::Ulozeno);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Recepty")), QStringList{QStringLiteral("2")});
}

// These values cannot be turned into the numbers the row needs. Unlike a faulty portion count,
// they end in Neulozeno with one common message that names no tab.
TEST_F(CaptureImport, ValuesThatAreNoCategoryRatingOrDifficultyStoreNothing)
{
    const QString heading = QStringLiteral("===") + TextLokalizace(QStringLiteral("S1003")).toUpper()
                            + QStringLiteral("===");
    struct Case {
        int value;
        QString text;
    };
    // "7" is a number and is still refused, so a rating is checked for its range as well as its
    // form.
    const Case cases[] = {{Kategorie, heading},
                          {Kategorie, QStringLiteral("Neznámá")},
                          {Hodnoceni, QStringLiteral("x")},
                          {Hodnoceni, QStringLiteral("7")},
                          {Narocnost, QStringLiteral("Těžké")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        Dialogs::clear();
        PoleReceptu p = filled();
        p[c.value] = c.text;
        EXPECT_EQ(importovat(p, picture(10, 10)).stav, VysledekZachyceni::Neulozeno);
        ASSERT_EQ(Dialogs::messages().size(), 1);
        EXPECT_EQ(Dialogs::messages().first().text, TextLokalizace(QStringLiteral("11323")));
        EXPECT_EQ(Dialogs::messages().first().style & 0xF0, int(Msg::Critical));
        EXPECT_EQ(p[c.value], c.text);
        // The fields must not keep the name of a picture that belongs to no stored recipe.
        EXPECT_EQ(p[Obrazek], QString());
    }
    EXPECT_TRUE(rows(QStringLiteral("SELECT ID FROM Recepty")).isEmpty());
}

// Pasted into a statement, the name would end its literal and empty the table, and the author
// would be replaced by a value from Nastaveni. Bound as values, both come back letter for letter.
TEST_F(CaptureImport, CapturedTextNeverBecomesSql)
{
    PoleReceptu p = filled();
    p[Nazev] = QStringLiteral("x'); DELETE FROM Recepty; --");
    p[Autor] = QStringLiteral("'||(SELECT ValueN FROM Nastaveni)||'");
    p[Prepocitavat] = QStringLiteral("1");
    ASSERT_EQ(importovat(p, QImage()).stav, VysledekZachyceni::Ulozeno);
    EXPECT_EQ(rows(QStringLiteral("SELECT Nazev,Autor,Neprepocitavat FROM Recepty")),
              QStringList{QStringLiteral("x'); DELETE FROM Recepty; --|'||(SELECT ValueN FROM Nastaveni)||'|0")});
}

TEST_F(CaptureImport, SourceFilesOfTheRtfAndTxtModes)
{
    const QString cp1250 = path(QStringLiteral("recept-1250.txt"));
    // Neither this file nor the UTF-8 one below starts with a byte order mark, so the loader has
    // to tell the encodings apart by the bytes of the text.
    WriteAll(cp1250, TextEncoding::encodeCp1250(QStringLiteral("Svíčková na smetaně\r\nŘízky a žluťoučký kůň\r\n")));
    const QString utf8 = path(QStringLiteral("recept-utf8.txt"));
    WriteAll(utf8, QStringLiteral("Bramboráček\nČesnek, majoránka\n").toUtf8());
    QTextDocument doc;
    ASSERT_TRUE(NacteniZdrojeZachyceni(cp1250, RezimZachyceni::TXT, &doc));
    // The document keeps lines as blocks, so each CR LF of the file comes back as a single line
    // feed.
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Svíčková na smetaně\nŘízky a žluťoučký kůň\n"));
    ASSERT_TRUE(NacteniZdrojeZachyceni(utf8, RezimZachyceni::TXT, &doc));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Bramboráček\nČesnek, majoránka\n"));

    // Written by LibreOffice.
    ASSERT_TRUE(NacteniZdrojeZachyceni(QStringLiteral(MORVELINA_SOURCE_DIR "/tests/fixtures/rtf/unicode_fallback.rtf"),
                                       RezimZachyceni::RTF, &doc));
    EXPECT_TRUE(doc.toPlainText().contains(QStringLiteral("Pečená kachna"))) << doc.toPlainText().toStdString();
    EXPECT_TRUE(Dialogs::messages().isEmpty());

    // Too big, not RTF, missing: told, and the document stays.
    const QString velky = path(QStringLiteral("velky.txt"));
    {
        // Resizing gives the file its length without writing the data: one byte more than 64 MB.
        // The inner block closes it before it is loaded.
        QFile f(velky);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(64LL * 1024 * 1024 + 1));
    }
    const QString before = doc.toPlainText();
    // The UTF-8 file loaded well as TXT above; asked for as RTF it must be refused for its
    // content.
    for (const auto& [file, mode] :
         {std::pair{velky, RezimZachyceni::TXT}, std::pair{velky, RezimZachyceni::RTF}, std::pair{utf8, RezimZachyceni::RTF},
          std::pair{path(QStringLiteral("neni.txt")), RezimZachyceni::TXT}}) {
        Dialogs::clear();
        EXPECT_FALSE(NacteniZdrojeZachyceni(file, mode, &doc)) << file.toStdString();
        EXPECT_EQ(Dialogs::messages().size(), 1) << file.toStdString();
        EXPECT_EQ(doc.toPlainText(), before);
    }
    Dialogs::clear();
    NacteniZdrojeZachyceni(velky, RezimZachyceni::TXT, &doc);
    ASSERT_EQ(Dialogs::messages().size(), 1);
    // The message names the file without its folder.
    EXPECT_EQ(Dialogs::messages().first().text, TextLokalizace(QStringLiteral("BA006")).arg(QStringLiteral("velky.txt")));
}

namespace {
class CaptureOnAFullDisk : public SmallDiskFixture {
protected:
    void SetUp() override
    {
        SmallDiskFixture::SetUp();
        // A skip in the base set-up returns from that function alone, so this one has to ask
        // before it starts anything on a disk that may not be there.
        if (IsSkipped())
            return;
        startCore();
        Konfigurace(10) = QStringLiteral("False");
    }
};
}

// However little room is left, a captured recipe is stored with its picture or not at all,
// and the user is told why.
TEST_F(CaptureOnAFullDisk, NoRecipeNamesAPictureNeverWritten)
{
    QImage noise(500, 500, QImage::Format_RGB32); // about 400 KB as JPEG
    // The fixed seed gives the same noise on each run. Shifting by 8 drops the low bits, which
    // repeat soonest in such a generator; a regular pattern would make the JPEG much smaller.
    quint32 x = 99;
    for (int y = 0; y < noise.height(); ++y)
        for (int i = 0; i < noise.width(); ++i)
            noise.setPixel(i, y, (x = x * 1103515245u + 12345u) >> 8);
    int refused = 0;
    for (const qint64 room : {0LL, 16LL * 1024, 64LL * 1024, 256LL * 1024}) {
        SCOPED_TRACE(std::to_string(room) + " bytes free");
        ExecOrFail(QStringLiteral("DELETE FROM Recepty"));
        // Room for the recipe inside the file: its commit needs little of the disk.
        ExecOrFail(QStringLiteral("INSERT INTO Recepty (ID, Nazev, Postup, Kategorie) WITH RECURSIVE n(i) AS (SELECT 1 "
                                  "UNION ALL SELECT i + 1 FROM n WHERE i < 40) SELECT 'F' || i, 'F', printf('%.4000c', "
                                  "'x'), 1 FROM n"));
        // The 40 deleted rows of 4000 characters leave roughly 160 KB of free pages in the file,
        // which the import's row can reuse without the file growing.
        ExecOrFail(QStringLiteral("DELETE FROM Recepty"));
        QDir(ProgramPath(QStringLiteral("Pictures"))).removeRecursively();
        QDir().mkpath(ProgramPath(QStringLiteral("Pictures")));
        ASSERT_TRUE(disk->fill(room));
        PoleReceptu p;
        p[Nazev] = QStringLiteral("Česnečka");
        p[Postup] = QStringLiteral("Uvaříme.");
        p[Porce] = QStringLiteral("4");
        p[Kategorie] = NazvyKategorii(2);
        // No question can come up, as the table is empty, so an empty callback will do.
        const VysledekZachyceni v = ImportZachycenehoReceptu(p, noise, QStringLiteral("Zachycení"), QDate(2024, 5, 6), {});
        // Room is given back before the checks, and before the next round writes its rows.
        disk->freeUp();
        EXPECT_FALSE(v.zprava.text.isEmpty());
        SqlQuery q(*Spojeni(), QStringLiteral("SELECT ID, Obrazek FROM Recepty"));
        // Both outcomes are accepted at each size, but the row and the file must agree.
        if (v.stav == VysledekZachyceni::Ulozeno) {
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.text(1), v.id + QStringLiteral(".jpg"));
            EXPECT_TRUE(QFileInfo::exists(ProgramPath(QStringLiteral("Pictures/") + q.text(1))));
        } else {
            ++refused;
            EXPECT_FALSE(q.next()) << q.text(0).toStdString() << " names " << q.text(1).toStdString();
            // Hidden files are listed too, so a half-written temporary file would also be found.
            EXPECT_TRUE(QDir(ProgramPath(QStringLiteral("Pictures"))).entryList(QDir::Files | QDir::Hidden).isEmpty());
            EXPECT_EQ(p[Nazev], QStringLiteral("Česnečka")); // kept for another try
        }
    }
    // If no round had been refused, the disk would never have been tight and the checks above
    // would prove little.
    EXPECT_GT(refused, 0);
}
