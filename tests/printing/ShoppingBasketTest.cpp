// The shopping basket built from stored recipes.
#include "PrintFixture.h"

#include "core/PickedRecipes.h"
#include "core/Settings.h"
#include "printing/RichDocument.h"
#include "printing/ShoppingBasket.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
std::string s(const QString& q)
{
    return q.toStdString();
}
}

using ShoppingBasket = PrintFixture;

TEST_F(ShoppingBasket, IngredientLinesPerServing)
{
    const struct {
        const char* scaling;
        const char* queue;
        const char* basket;
        const char* ids;
        const char* shown;
    } cases[] = {
        // Per serving, headings left out; the recipe not to be recalculated marked "@"; one
        // without ingredients gives an empty line; an ID twice goes in once.
        {"True", "A1,B2,C3,A1", "0,5 kg brambor\r\n1 vejce\r\n0,5 dl oleje\r\n@200 g cukru\r\n@'trocha' vody\r\n",
         "A1,B2,C3", "1|2|3"},
        // Recalculation off: the stored lines, trimmed, headings kept, no marks.
        {"False", "A1,B2", "1 kg brambor\r\n2 vejce\r\nNa smažení:\r\n1 dl oleje\r\n200 g cukru\r\n'trocha' vody", "A1,B2",
         "1|2"},
        // No break while the basket is still empty; empty and unknown IDs add nothing.
        {"True", "C3,,ZZ9,B2", "@200 g cukru\r\n@'trocha' vody", "C3,B2", "1|3|4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue);
        Konfigurace(5) = QString::fromLatin1(c.scaling);
        PocetPorci() = 6; // the basket keeps amounts per serving whatever the number
        KosikFrontaID().clear();
        VybraneID() = QString::fromLatin1(c.queue);
        RichDocument basket;
        RecordedStatus status;
        QSignalSpy changed(&basket, &RichDocument::textChanged);
        NakupniKosik(basket, &status);
        EXPECT_EQ(s(basket.text()), c.basket);
        EXPECT_EQ(s(KosikFrontaID()), c.ids);
        QStringList positions;
        for (const QString& t : std::as_const(status.shown))
            if (t != status.statusText())
                positions << t.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0);
        EXPECT_EQ(s(positions.join(QLatin1Char('|'))), c.shown);
        EXPECT_EQ(s(status.statusText()), "12 receptů");
        EXPECT_GE(changed.count(), 1);
        EXPECT_FALSE(VytvareniDokumentu());
    }
}

TEST_F(ShoppingBasket, AppendsToWhatIsThereAndSkipsWhatIsIn)
{
    RichDocument basket;
    basket.setText(QStringLiteral("1 citron"));
    KosikFrontaID() = QStringLiteral("A1");
    VybraneID() = QStringLiteral("A1,B2");
    NakupniKosik(basket, nullptr);
    EXPECT_EQ(s(basket.text()), "1 citron\r\n@200 g cukru\r\n@'trocha' vody");
    EXPECT_EQ(s(KosikFrontaID()), "A1,B2");

    // An empty queue adds nothing.
    VybraneID().clear();
    NakupniKosik(basket, nullptr);
    EXPECT_EQ(s(basket.text()), "1 citron\r\n@200 g cukru\r\n@'trocha' vody");
}
