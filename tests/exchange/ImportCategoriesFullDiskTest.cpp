// The category step of the import where the disk is full: the names it meets and the categories
// chosen for them are written whole or not at all, with one message naming the reason.
#include "ImportExportSupport.h"
#include "support/SmallDisk.h"

#include "core/Categories.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "imports/ImportCategories.h"

#include <gtest/gtest.h>

namespace {
QStringList konverze()
{
    QStringList rows;
    SqlQuery q(*Spojeni(), "SELECT Nazev, ifnull(Kategorie, '-') FROM Konverze ORDER BY Nazev");
    while (q.next())
        rows << q.text(0) + "=" + q.text(1);
    return rows;
}

PoleImportu records(const QStringList& categories)
{
    PoleImportu p(2, static_cast<int>(categories.size()));
    for (int r = 0; r < categories.size(); ++r) {
        p(0, r) = QStringLiteral("Recept %1").arg(r);
        p(1, r) = categories.at(r);
    }
    return p;
}

const QString kFull = QStringLiteral(
    "Žádnou ze změn se nepodařilo uložit. Důvod: na disku není dost místa. "
    "Uvolněte místo na disku, například smažte nepotřebné soubory nebo vysypte koš, a zkuste to znovu.");
}

class CategoriesOnAFullDisk : public SmallDiskFixture {
protected:
    void SetUp() override
    {
        SmallDiskFixture::SetUp();
        if (IsSkipped())
            return;
        startCore();
        ExecOrFail("DELETE FROM Konverze");
        volby[SlotImportu::Typ] = "CSV";
        volby[SlotImportu::PoradiPoli] = "Nazev;Kategorie";
    }
    VolbyImportu volby;
};

TEST_F(CategoriesOnAFullDisk, NamesAndChoicesAreWrittenWholeOrNotAtAll)
{
    const PoleImportu values = records({"polívčičky", "sladkosti", "ostatní věci"});

    // The names met: none is written on a full disk, and it is told once.
    ASSERT_TRUE(disk->fill());
    Dialogs::clear();
    KonverzeImportu step;
    EXPECT_FALSE(step.zobrazeni(volby, values));
    EXPECT_EQ(step.pocet(), 3); // still offered for choosing
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_EQ(Dialogs::messages().first().text, kFull);
    disk->freeUp();
    EXPECT_TRUE(konverze().isEmpty());

    // With room they are written; the choices then meet a full disk: the step stays, nothing changes.
    Dialogs::clear();
    EXPECT_FALSE(step.zobrazeni(volby, values));
    EXPECT_EQ(konverze().size(), 3);
    const QStringList before = konverze();
    const int chosen[] = {2, 4, 5};
    for (int i = 0; i < step.pocet(); ++i)
        ASSERT_TRUE(step.zvoleni(i, NazvyKategorii(chosen[i]))) << i;
    ASSERT_TRUE(disk->fill());
    EXPECT_FALSE(step.ulozeni(volby));
    ASSERT_EQ(Dialogs::messages().size(), 1);
    EXPECT_EQ(Dialogs::messages().first().text, kFull);
    EXPECT_FALSE(Spojeni()->inTransaction());
    disk->freeUp();
    EXPECT_EQ(konverze(), before);

    Dialogs::clear();
    EXPECT_TRUE(step.ulozeni(volby));
    EXPECT_TRUE(Dialogs::messages().isEmpty());
    EXPECT_EQ(konverze(), (QStringList{QStringLiteral("ostatní věci=5"), QStringLiteral("polívčičky=2"),
                                       QStringLiteral("sladkosti=4")}));
}
