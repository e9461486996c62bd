// Quotes typed into a recipe travel as typed: exported in every format that can hold them and
// imported back through the wizard, the texts come back unchanged; the same recipe stored by an
// older version with acute accents for quotes is found as a duplicate.
#include "ImportExportSupport.h"

#include "core/Categories.h"
#include "core/Database.h"
#include "core/RecipeRecords.h"
#include "core/Settings.h"
#include "imports/ImportCategories.h"
#include "imports/ImportSaving.h"
#include "archives/Packages.h"
#include "exports/RecipeExports.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {
std::string s(const QString& q)
{
    // GoogleTest prints a std::string as text, so a failed comparison shows the letters.
    return q.toStdString();
}

// The texts hold double quotes, apostrophes and a semicolon. The semicolon is also the separator
// of the CSV export, so it must not split the procedure into two fields.
const QString kNazev = QStringLiteral("Dědečkův \"nejlepší\" řízek");
const QString kPostup = QStringLiteral("Smažíme 'do zlatova'; podáváme s \"domácím\" salátem.");

class QuotesRoundTrip : public ExchangeFixture {
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        ExecOrFail("DELETE FROM Recepty");
        ExecOrFail("DELETE FROM Konverze");
        // An export doesn't create a missing folder; it ends with ChybaZapisu, so the folder has
        // to be there first.
        QDir().mkpath(path("out"));
    }
    void seed()
    {
        // The pass for the previous format leaves its imported recipe in the table. Without this,
        // that recipe would stay beside Q1 and the later checks could read the wrong row.
        ExecOrFail("DELETE FROM Recepty");
        // LiteralSQL has to wrap both texts, since the apostrophes in kPostup would end a plain
        // SQL literal early.
        ExecOrFail("INSERT INTO Recepty (ID,Nazev,Kategorie,Suroviny,Postup,PocetOsob,Narocnost,Puvod,Datum) VALUES "
                   "('Q1',"
                   + LiteralSQL(kNazev) + ",2,'4 plátky masa'," + LiteralSQL(kPostup) + ",4,1,0,45000)");
    }
    // Steps 3 to 6 of the wizard for `file` of `type`; every category goes to category 2.
    VysledekUlozeni import(const QString& type, const QString& file, const QString& order, const QString& start,
                           const VolbyUlozeni& moznosti = VolbyUlozeni())
    {
        VolbyImportu volby;
        volby[SlotImportu::Typ] = type;
        volby[SlotImportu::Cesta] = file;
        PripravaKroku2(volby);
        // Set after PripravaKroku2, so the number given by the test is the one that loading
        // receives.
        volby[SlotImportu::PrvniZaznam] = start;
        DataImportu data;
        const VysledekNacteni nacteni = NacteniImportu(volby, order, data);
        EXPECT_EQ(nacteni.stav, VysledekNacteni::Nacteno) << s(nacteni.zprava);
        // ASSERT_EQ can't be used in a method that returns a value. EXPECT_EQ records the failure
        // and this return keeps unloaded data from being saved.
        if (nacteni.stav != VysledekNacteni::Nacteno)
            return {};
        // MVF goes straight from loading to saving. The other types first need their categories
        // matched, row by row and, where vse() asks for it, once for all.
        if (type != "MVF") {
            KonverzeImportu step;
            step.zobrazeni(volby, data.zaznamy);
            for (int i = 0; i < step.pocet(); ++i)
                step.zvoleni(i, NazvyKategorii(2));
            if (step.vse())
                step.setKategorieVse(NazvyKategorii(2));
            EXPECT_TRUE(step.ulozeni(volby));
        }
        return UlozeniImportu(volby, data, moznosti);
    }
};
}

TEST_F(QuotesRoundTrip, ANameAndProcedureWithQuotesComeBackAsTyped)
{
    const struct {
        FormatExportu format;
        const char* type;
        const char* file;
        const char* order;
        // A CSV import starts at record 2 because the first row of the export holds the column
        // headings.
        const char* start;
    } formats[] = {
        {FormatExportu::CSV, "CSV", "recepty.csv", "Kategorie;Nazev;Suroviny;Postup", "2"},
        {FormatExportu::MVF, "MVF", "recepty.mvf", "", "1"},
        {FormatExportu::TGX, "TGX", "recepty.tgx", "", "1"},
        {FormatExportu::JSON, "SCH", "recepty.json", "", "1"},
        {FormatExportu::MMF, "MMF", "recepty.mmf", "", "1"},
    };
    for (const auto& f : formats) {
        SCOPED_TRACE(f.type);
        seed();
        const QString file = path(QStringLiteral("out/") + f.file);
        QFile::remove(file);
        const VysledekExportu v = Export(f.format, "Q1", file, nullptr);
        ASSERT_EQ(v.stav, VysledekExportu::Zapsano);
        // With the table empty, the row read below can come only from the file.
        ExecOrFail("DELETE FROM Recepty");

        const VysledekUlozeni u = import(f.type, file, f.order, f.start);
        EXPECT_EQ(u.ulozeno, 1) << s(u.text);
        SqlQuery q(*Spojeni(), "SELECT Nazev,Postup FROM Recepty");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(s(q.text(0)), s(kNazev));
        EXPECT_EQ(s(q.text(1)), s(kPostup));

        // The same recipe stored by an older version, its quotes as acute accents, is a duplicate.
        ExecOrFail("UPDATE Recepty SET Nazev=" + LiteralSQL(StaraPodobaUvozovek(kNazev))
                   + ",Postup=" + LiteralSQL(StaraPodobaUvozovek(kPostup)));
        // The first import ran with default options; duplicates are looked for in this second one.
        VolbyUlozeni bezDuplicit;
        bezDuplicit.bezDuplicit = true;
        // The file still has the quotes as typed while the table now has accents, so the two must
        // compare as equal: 1 duplicate, 0 saved.
        const VysledekUlozeni d = import(f.type, file, f.order, f.start, bezDuplicit);
        EXPECT_EQ(d.duplicity, 1);
        EXPECT_EQ(d.ulozeno, 0);
    }
}
