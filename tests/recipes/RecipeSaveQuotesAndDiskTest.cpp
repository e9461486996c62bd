// The recipe window's save keeps the quotes the user typed, and a full disk is told once, in
// Czech, with what to do, and nothing of the recipe is stored.
#include "support/SmallDisk.h"

#include "core/Categories.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/RecipeRecords.h"
#include "core/SqlConnection.h"
#include "recipes/RecipeSave.h"

#include <QImage>

namespace {
std::string s(const QString& q)
{
    return q.toStdString();
}

// Category, servings, date and procedure are filled in so that the save gets past its field check.
// The category name is looked up from number 2, so it is one the program knows.
FormularReceptu form(const QString& name)
{
    FormularReceptu f;
    f.nazev = name;
    f.kategorie = NazevKategorie(QVariant(2)).toString();
    f.pocetOsob = QStringLiteral("4");
    f.datum = QStringLiteral("1.2.2024");
    f.postup = QStringLiteral("Vaříme.");
    return f;
}
}

class RecipeSaveQuotes : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        startCore();
    }
};

TEST_F(RecipeSaveQuotes, TypedQuotesAreStoredAndReadBackAsTyped)
{
    // The fourth text is nothing but quotes. The fifth would end an SQL string literal and start a
    // second statement if it were pasted into the SQL as it stands.
    const QString texts[] = {
        QStringLiteral("Dědečkův \"nejlepší\" řízek"),
        QStringLiteral("Smažíme 'do zlatova'."),
        QStringLiteral("O'Brienův koláč"),
        QStringLiteral("\"\"''\"'"),
        QStringLiteral("x'); DELETE FROM Recepty; --"),
        QStringLiteral("Dědečkův ´´nejlepší´´ řízek"), // as an older version stored it: left alone
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(s(text));
        FormularReceptu f = form(text);
        f.autor = text;
        f.poznamka = text;
        f.suroviny = QStringLiteral("1 kg ") + text;
        f.postup = text;
        const VysledekUlozeni v = UlozeniReceptu(f, QImage(), NastaveniEditace());
        ASSERT_EQ(v.stav, StavUlozeni::Ulozeno);
        // The save writes its cleaned values back into the form, so the name is compared there as
        // well as in the stored row.
        EXPECT_EQ(s(f.nazev), s(text));

        ZaznamReceptu r;
        NacteniReceptu(v.id, r, Surovy);
        EXPECT_EQ(s(r.Nazev), s(text));
        EXPECT_EQ(s(r.Autor), s(text));
        EXPECT_EQ(s(r.Poznamka), s(text));
        EXPECT_EQ(s(r.Suroviny), s(QStringLiteral("1 kg ") + text));
        EXPECT_EQ(s(r.Postup), s(text));

        // Saved again (an edit), it stays the same.
        f.id = v.id;
        // With the id set, the save updates the same row. This pass would catch quotes that are
        // doubled or replaced once more each time a recipe is saved.
        ASSERT_EQ(UlozeniReceptu(f, QImage(), NastaveniEditace()).stav, StavUlozeni::Ulozeno);
        NacteniReceptu(v.id, r, Surovy);
        EXPECT_EQ(s(r.Nazev), s(text));
    }
}

class RecipeSaveOnAFullDisk : public SmallDiskFixture { };

TEST_F(RecipeSaveOnAFullDisk, OneCzechMessageWithWhatToDoAndNothingStored)
{
    startCore();
    // The check at the end reads the table without a WHERE, so the recipe stored below has to be
    // its only row.
    ExecOrFail("DELETE FROM Recepty");
    const QString expected = TextLokalizace("CZ020").arg(TextLokalizace("CZ001")) + " " + TextLokalizace("CZ022");
    // A new recipe, and an edit of a stored one.
    FormularReceptu stored = form(QStringLiteral("Guláš"));
    const VysledekUlozeni first = UlozeniReceptu(stored, QImage(), NastaveniEditace());
    ASSERT_EQ(first.stav, StavUlozeni::Ulozeno);
    for (const bool edit : {false, true}) {
        SCOPED_TRACE(edit ? "edit" : "new");
        FormularReceptu f = form(QStringLiteral("Bramboračka s dlouhým postupem"));
        // 65,536 characters need much more room than a short recipe, so the write has to ask the
        // disk for space.
        f.postup = QString(64 * 1024, QLatin1Char('x'));
        if (edit)
            f.id = first.id;
        // The disk is filled after the first recipe is stored, and the messages are cleared, so
        // the single message counted below belongs to this round.
        ASSERT_TRUE(disk->fill());
        Dialogs::clear();
        const VysledekUlozeni v = UlozeniReceptu(f, QImage(), NastaveniEditace());
        // Room is given back before the checks, because a failing ASSERT leaves the test at once
        // and the query below should not run on a full disk.
        disk->freeUp();
        EXPECT_EQ(v.stav, StavUlozeni::Selhalo);
        ASSERT_EQ(Dialogs::messages().size(), 1);
        EXPECT_EQ(s(Dialogs::messages().first().text), s(expected));
        EXPECT_EQ(s(Dialogs::messages().first().title), s(TextLokalizace("11340")));
        // A transaction left open would still hold the failed write, and the next round would
        // start inside it.
        EXPECT_FALSE(Spojeni()->inTransaction());
        SqlQuery q(*Spojeni(), "SELECT Nazev FROM Recepty");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(s(q.text(0)), "Guláš");
        EXPECT_FALSE(q.next());
    }
}
