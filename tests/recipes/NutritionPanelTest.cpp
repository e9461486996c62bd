// The recipe window's nutrition panel: the values per serving follow the ingredients and the
// servings box, unmatched lines are marked, and a food picked or a weight typed for a line holds
// for its wording in every recipe.
#include "RecipeWindowFixture.h"
#include "support/NutritionNames.h"
#include "support/Screenshots.h"

#include "core/Database.h"
#include "core/Language.h"
#include "core/Nutrition.h"
#include "core/NutritionStore.h"
#include "core/NutritionUpkeep.h"
#include "core/RecipeStore.h"
#include "recipes/FRead.h"
#include "recipes/NutritionPanel.h"
#include "toolkit/QuorixButton.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {
template <typename T>
T* child(QWidget* window, const char* name)
{
    T* c = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

void shoot(QWidget* window, const QString& name)
{
    if (ScreenshotFolderReady())
        SaveScreenshot(window, name + QStringLiteral(".png"));
}

// The panel's row of the line `text`, or nullptr.
QTreeWidgetItem* row(QTreeWidget* lines, const QString& text)
{
    for (int i = 0; i < lines->topLevelItemCount(); ++i)
        if (lines->topLevelItem(i)->text(0) == text)
            return lines->topLevelItem(i);
    return nullptr;
}

class NutritionPanelTest : public RecipeWindowFixture {
protected:
    void SetUp() override
    {
        RecipeWindowFixture::SetUp();
        LoadTestFoodNames();
        RecipeRecord r;
        r.nazev = QStringLiteral("Čokoládová bábovka");
        r.kategorie = 2;
        r.pocetOsob = 8;
        r.suroviny = QStringLiteral("Těsto:\r\n400 g hladké mouky\r\n4 vejce\r\n200 g čokolády\r\nolej na smažení\r\n"
                                    "sůl a pepř podle chuti");
        ASSERT_EQ(RecipeStore::Insert(r), RecipeStore::Result::Stored);
        m_id = r.id;
    }
    QString m_id;
};
}

TEST_F(NutritionPanelTest, UnmatchedLinesAreMarkedAndAPickedFoodHoldsForItsWording)
{
    // A copy: the program's own tables are loaded again when a choice is kept.
    const Vyziva::Tabulka table = Vyziva::TabulkaHlavnihoSpojeni();
    const double flour = table.potravina(20081)->na100g[Vyziva::Energie];
    const double egg = table.potravina(1123)->na100g[Vyziva::Energie];
    const double chocolate = table.potravina(19080)->na100g[Vyziva::Energie];
    const double oil = table.potravina(4582)->na100g[Vyziva::Energie];
    openRecipe("FRead.view", m_id, [&](FRead* f) {
        QTest::qWait(400);
        auto* summary = child<QLabel>(f, "FLNutricniSouhrn");
        const double known = (4 * flour + 2 * egg) / 8;
        EXPECT_EQ(summary->text().toStdString(),
                  (TextLokalizace("NV002") + ": " + Vyziva::TextEnergie(known, 2)).toStdString());
        EXPECT_EQ(child<QLabel>(f, "FLNutricniNaPorci")->text(), TextLokalizace("NV002") + ", " + TextLokalizace("NV027"));
        auto* toggle = child<QToolButton>(f, "FBNutricniHodnoty");
        EXPECT_FALSE(child<QWidget>(f, "FNutricniPodrobnosti")->isVisible());
        QTest::mouseClick(toggle, Qt::LeftButton);
        ASSERT_TRUE(child<QWidget>(f, "FNutricniPodrobnosti")->isVisible());

        auto* lines = child<QTreeWidget>(f, "FNutricniRadky");
        EXPECT_EQ(lines->topLevelItemCount(), 5); // the heading is no ingredient
        QTreeWidgetItem* flourRow = row(lines, "400 g hladké mouky");
        ASSERT_NE(flourRow, nullptr);
        EXPECT_EQ(flourRow->text(1), table.nazevPotraviny(20081));
        EXPECT_EQ(flourRow->text(2), "400 g");
        EXPECT_EQ(row(lines, "sůl a pepř podle chuti")->text(1), TextLokalizace("NV019"));
        QTreeWidgetItem* missing = row(lines, "200 g čokolády");
        ASSERT_NE(missing, nullptr);
        EXPECT_EQ(missing->text(1), TextLokalizace("NV018"));
        EXPECT_TRUE(missing->font(1).bold());

        // The line is picked, the foods searched by an English name, one chosen and applied.
        lines->setCurrentItem(missing);
        auto* search = child<QLineEdit>(f, "FNutricniHledani");
        EXPECT_EQ(search->text(), "cokolady");
        search->clear();
        QTest::keyClicks(search, "chocolate semisweet");
        auto* found = child<QListWidget>(f, "FNutricniNalezy");
        QListWidgetItem* pick = nullptr;
        for (int i = 0; i < found->count(); ++i)
            if (found->item(i)->data(Qt::UserRole).toInt() == 19080)
                pick = found->item(i);
        ASSERT_NE(pick, nullptr);
        found->setCurrentItem(pick);
        shoot(f, "nutricni-hodnoty-prirazeni");
        QTest::mouseClick(child<QuorixButton>(f, "FBNutricniPouzit"), Qt::LeftButton);
        missing = row(lines, "200 g čokolády");
        EXPECT_EQ(missing->text(1), table.nazevPotraviny(19080) + " *"); // the mark of the user's choice
        EXPECT_EQ(missing->text(2), "200 g");

        // A weight typed for the oil.
        lines->setCurrentItem(row(lines, "olej na smažení"));
        auto* grams = child<QLineEdit>(f, "FNutricniGramy");
        grams->clear();
        QTest::keyClicks(grams, "20");
        QTest::mouseClick(child<QuorixButton>(f, "FBNutricniPouzit"), Qt::LeftButton);
        const double all = (4 * flour + 2 * egg + 2 * chocolate + 0.2 * oil) / 8;
        EXPECT_EQ(summary->text().toStdString(),
                  (TextLokalizace("NV002") + ": " + Vyziva::TextEnergie(all, 0)).toStdString());
        EXPECT_EQ(child<QLabel>(f, "FLNutricniNaPorci")->text(), TextLokalizace("NV002"));
        shoot(f, "nutricni-hodnoty-hotovo");

        // The servings box leads: in edit mode a new number of servings changes the values.
        QTest::mouseClick(child<QuorixButton>(f, "FBEdit"), Qt::LeftButton);
        auto* servings = child<QLineEdit>(f, "FTPocetOsob");
        servings->setText("4");
        QTest::qWait(400);
        EXPECT_NEAR(f->findChild<NutritionPanel*>()->vysledek().naPorci(Vyziva::Energie), all * 2, 1e-9);
        servings->setText("8");
        QTest::mouseClick(child<QuorixButton>(f, "FBClose"), Qt::LeftButton);
    });
    // The choices are kept in the file and hold for the same wording in any recipe.
    Vyziva::ZapomenoutTabulku();
    const Vyziva::Vysledek other = Vyziva::Spocitat(Vyziva::TabulkaHlavnihoSpojeni(),
                                                    QStringLiteral("100 g Čokolády\r\nolej na smažení"), 1);
    EXPECT_EQ(other.nezapocteno, 0);
    EXPECT_DOUBLE_EQ(other.hmotnost, 120);
}
