// The print document built from stored recipes with the shipped layout.
#include "PrintFixture.h"

#include "core/PickedRecipes.h"
#include "core/Settings.h"
#include "printing/PrintDocument.h"
#include "printing/RichDocument.h"

#include <QList>
#include <gtest/gtest.h>

namespace {
std::string s(const QString& q)
{
    return q.toStdString();
}

const QString kRecipeA = QStringLiteral("Bramboráky\r\n"
                                        "Kategorie: Předkrmy\r\n"
                                        "Doba přípravy: 30 min\r\n"
                                        "Náročnost: Snadné\r\n"
                                        "Počet porcí: 4\r\n"
                                        "Suroviny:\r\n"
                                        "2 kg brambor\r\n4 vejce\r\nNa smažení:\r\n2 dl oleje\r\n"
                                        "Postup:\r\n"
                                        "Brambory nastrouháme.\r\nSmažíme dozlatova.\r\n"
                                        "Autor: Jana Nováková");
const QString kRecipeB = QStringLiteral("Cukrová poleva\r\n"
                                        "Kategorie: Polévky\r\n"
                                        "Doba přípravy: 5 min\r\n"
                                        "Náročnost: \r\n"
                                        "Počet porcí: 4\r\n"
                                        "Suroviny:\r\n"
                                        "200 g cukru\r\n'trocha' vody\r\n"
                                        "Postup:\r\n"
                                        "Rozmícháme.\r\n"
                                        "Autor: ");

// What a range of the document should read as; std::nullopt where its characters differ.
struct Expected {
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<double> size;
    std::optional<QString> font;
    std::optional<QColor> colour;
    std::optional<int> alignment;
};

const QColor kBrown(128, 32, 0); // 8320
const QColor kGrey(96, 96, 96);  // 6316128
const QColor kBlack(0, 0, 0);
const QString kSerif = QStringLiteral("Noto Serif");
const QString kSans = QStringLiteral("Noto Sans");

void expectRange(RichDocument& d, int start, int length, const Expected& e, const std::string& what)
{
    SCOPED_TRACE(what);
    d.select(start, length);
    ASSERT_EQ(d.selLength(), length);
    EXPECT_EQ(d.selBold(), e.bold);
    EXPECT_EQ(d.selItalic(), e.italic);
    EXPECT_EQ(d.selUnderline(), std::optional<bool>(false));
    EXPECT_EQ(d.selFontSize(), e.size);
    EXPECT_EQ(d.selFontName(), e.font);
    EXPECT_EQ(d.selColor(), e.colour);
    EXPECT_EQ(d.selAlignment(), e.alignment);
}

// The range of `part`, searched from `from` in the document's text.
void expectPart(RichDocument& d, const QString& part, int from, const Expected& e)
{
    const int at = d.text().indexOf(part, from);
    ASSERT_GE(at, 0) << s(part);
    expectRange(d, at, part.size(), e, s(part));
}
}

using PrintDocument = PrintFixture;

TEST_F(PrintDocument, TwoRecipesLaidOutByTheShippedLayout)
{
    RichDocument d;
    RecordedStatus status;
    QList<bool> flagAtChange;
    QObject::connect(&d, &RichDocument::textChanged, [&] { flagAtChange.append(VytvareniDokumentu()); });
    PocetPorci() = 4;
    VybraneID() = QStringLiteral("A1,B2");

    TiskReceptu(d, &status);

    const QString expected = kRecipeA + QStringLiteral("\r\n\r\n\r\n") + kRecipeB;
    EXPECT_EQ(s(d.text()), s(expected));
    EXPECT_EQ(d.length(), expected.size());
    EXPECT_EQ(s(TiskFrontaID()), "A1,B2");
    EXPECT_EQ(s(status.shown.join(QLatin1Char('|'))), "Zpracovávám recept (1) ...|Zpracovávám recept (2) ...|12 receptů");
    EXPECT_EQ(s(status.statusText()), "12 receptů");
    EXPECT_FALSE(VytvareniDokumentu());
    // Writing is quiet for the owner; the last change it hears comes with the flag clear.
    ASSERT_FALSE(flagAtChange.isEmpty());
    EXPECT_TRUE(flagAtChange.contains(true));
    EXPECT_FALSE(flagAtChange.last());

    const int b = kRecipeA.size() + 6;
    const Expected title{true, false, 18, kSerif, kBrown, 2};
    const Expected label{true, false, 10, kSans, kBlack, 0};
    const Expected value{false, false, 10, kSans, kBlack, 0};
    const Expected heading{true, false, 13, kSerif, kBrown, 0};
    const Expected body{false, false, 11, kSerif, kBlack, 0};
    expectPart(d, QStringLiteral("Bramboráky"), 0, title);
    expectPart(d, QStringLiteral("Kategorie:"), 0, label);
    expectPart(d, QStringLiteral("Předkrmy"), 0, value);
    expectPart(d, QStringLiteral("Doba přípravy:"), 0, label);
    expectPart(d, QStringLiteral("30 min"), 0, value);
    expectPart(d, QStringLiteral("Počet porcí:"), 0, label);
    expectPart(d, QStringLiteral("4"), kRecipeA.indexOf(QStringLiteral("porcí:")), value);
    expectPart(d, QStringLiteral("Suroviny:"), 0, heading);
    expectPart(d, QStringLiteral("2 kg brambor\r\n4 vejce\r\nNa smažení:\r\n2 dl oleje"), 0, body);
    expectPart(d, QStringLiteral("Postup:"), 0, heading);
    expectPart(d, QStringLiteral("Brambory nastrouháme.\r\nSmažíme dozlatova."), 0, body);
    expectPart(d, QStringLiteral("Autor:"), 0, {false, true, 9, kSans, kGrey, 0});
    expectPart(d, QStringLiteral("Jana Nováková"), 0, {false, true, 9, kSans, kGrey, 0});
    // A label and its value together: the bold differs.
    expectPart(d, QStringLiteral("Kategorie: Předkrmy"), 0, {std::nullopt, false, 10, kSans, kBlack, 0});
    // The blank between them is plain, of size 10.
    expectPart(d, QStringLiteral(" "), kRecipeA.indexOf(QLatin1String(":")), {true, false, 10, kSans, kBlack, 0});
    // The title and the label beneath it: both bold, differing in size, font, colour and alignment.
    expectRange(d, 0, kRecipeA.indexOf(QLatin1String("Kategorie:")) + 10,
                {true, false, std::nullopt, std::nullopt, std::nullopt, std::nullopt}, "title and label");
    // The three line breaks between the recipes.
    expectRange(d, kRecipeA.size(), 6, {false, true, 10, kSans, kGrey, 0}, "between the recipes");

    expectPart(d, QStringLiteral("Cukrová poleva"), b, title);
    expectPart(d, QStringLiteral("Polévky"), b, value);
    expectPart(d, QStringLiteral("200 g cukru\r\n'trocha' vody"), b, body);
    EXPECT_EQ(d.text().indexOf(QStringLiteral("Cukrová poleva")), b);
}

TEST_F(PrintDocument, ServingsRecalculation)
{
    const struct {
        const char* scaling;
        int servings;
        const char* ingredients;
        const char* servingsA;
    } cases[] = {
        {"True", 4, "2 kg brambor\r\n4 vejce\r\nNa smažení:\r\n2 dl oleje", "4"},
        {"True", 3, "1,5 kg brambor\r\n3 vejce\r\nNa smažení:\r\n1,5 dl oleje", "3"},
        {"True", 1, "0,5 kg brambor\r\n1 vejce\r\nNa smažení:\r\n0,5 dl oleje", "1"},
        // Off: the stored lines, cleaned, and the stored servings.
        {"False", 3, "1 kg brambor\r\n2 vejce\r\nNa smažení:\r\n1 dl oleje", "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ingredients);
        Konfigurace(5) = QString::fromLatin1(c.scaling);
        PocetPorci() = c.servings;
        TiskFrontaID().clear();
        VybraneID() = QStringLiteral("A1,B2");
        RichDocument d;
        TiskReceptu(d, nullptr);
        const QString text = d.text();
        EXPECT_TRUE(text.contains(QStringLiteral("Suroviny:\r\n") + QString::fromUtf8(c.ingredients)
                                  + QStringLiteral("\r\nPostup:")))
            << s(text);
        EXPECT_TRUE(text.contains(QStringLiteral("Počet porcí: ") + QString::fromLatin1(c.servingsA)
                                  + QStringLiteral("\r\nSuroviny:")));
        // The recipe marked not to be recalculated prints its lines as stored, and servings 4
        // for the empty value it has.
        EXPECT_TRUE(text.endsWith(QStringLiteral("Počet porcí: 4\r\nSuroviny:\r\n200 g cukru\r\n'trocha' vody\r\n"
                                                 "Postup:\r\nRozmícháme.\r\nAutor: ")))
            << s(text);
    }
}

TEST_F(PrintDocument, RecipesAlreadyQueuedAreSkipped)
{
    RichDocument d;
    RecordedStatus status;
    PocetPorci() = 4;
    TiskFrontaID() = QStringLiteral("A1");
    VybraneID() = QStringLiteral("A1,B2,B2");
    TiskReceptu(d, &status);
    // The first recipe written into an empty document has no separator before it.
    EXPECT_EQ(s(d.text()), s(kRecipeB));
    EXPECT_EQ(s(TiskFrontaID()), "A1,B2");
    // Skipped IDs still count in the position shown.
    EXPECT_EQ(s(status.shown.join(QLatin1Char('|'))), "Zpracovávám recept (2) ...|12 receptů");

    // Again: everything is in the document already.
    status.shown.clear();
    TiskReceptu(d, &status);
    EXPECT_EQ(s(d.text()), s(kRecipeB));
    EXPECT_EQ(s(status.shown.join(QLatin1Char('|'))), "12 receptů");

    // Appending to the existing text: three line breaks first.
    VybraneID() = QStringLiteral("A1");
    TiskFrontaID() = QStringLiteral("B2");
    TiskReceptu(d, &status);
    EXPECT_EQ(s(d.text()), s(kRecipeB + QStringLiteral("\r\n\r\n\r\n") + kRecipeA));
    EXPECT_EQ(s(TiskFrontaID()), "B2,A1");
}

TEST_F(PrintDocument, EmptyQueueUnknownIdsAndNoShownItems)
{
    RichDocument d;
    RecordedStatus status;
    QList<bool> flagAtChange;
    QObject::connect(&d, &RichDocument::textChanged, [&] { flagAtChange.append(VytvareniDokumentu()); });
    TiskReceptu(d, &status);
    EXPECT_TRUE(d.isEmpty());
    EXPECT_EQ(s(TiskFrontaID()), "");
    EXPECT_EQ(s(status.statusText()), "12 receptů");
    // The owner still hears of the (unchanged) document with the flag clear.
    ASSERT_FALSE(flagAtChange.isEmpty());
    EXPECT_FALSE(flagAtChange.contains(true));

    // Empty and unknown IDs add nothing and are not recorded.
    VybraneID() = QStringLiteral(",ZZ9,C3");
    TiskReceptu(d, &status);
    EXPECT_EQ(s(TiskFrontaID()), "C3");
    EXPECT_TRUE(d.text().startsWith(QStringLiteral("Voda\r\nKategorie: Polévky")));
    EXPECT_FALSE(d.text().contains(QStringLiteral("Bramboráky")));

    // With no shown layout row a recipe adds no text but is recorded.
    ExecOrFail(QStringLiteral("UPDATE Sestava SET Zobrazovat = 0"));
    RichDocument empty;
    TiskFrontaID().clear();
    VybraneID() = QStringLiteral("A1");
    TiskReceptu(empty, nullptr);
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(s(TiskFrontaID()), "A1");
}

TEST_F(PrintDocument, ItemsOnOneLineShareTheirParagraph)
{
    // The category label joins the title's line; the category value asks for right alignment,
    // which then holds for the whole line. Empty format values keep what the item had.
    ExecOrFail(QStringLiteral("UPDATE Sestava SET NovyRadek = 0 WHERE Polozka = 'NameKategorie'"));
    ExecOrFail(QStringLiteral("UPDATE Sestava SET FAlignment = '1' WHERE Polozka = 'Kategorie'"));
    ExecOrFail(QStringLiteral("UPDATE Sestava SET FAlignment = NULL, FFont = NULL, FSize = NULL, FColor = NULL, "
                              "FBold = NULL WHERE Polozka = 'NameKategorie'"));
    RichDocument d;
    VybraneID() = QStringLiteral("C3");
    TiskReceptu(d, nullptr);
    EXPECT_TRUE(d.text().startsWith(QStringLiteral("Voda Kategorie: Polévky\r\nDoba přípravy: 1 min"))) << s(d.text());
    d.select(0, 4);
    EXPECT_EQ(d.selAlignment(), std::optional<int>(1));
    // The label: not bold (empty Yes/No), the separator's size 10, the title's font and colour.
    d.select(5, 10);
    EXPECT_EQ(s(d.selText()), "Kategorie:");
    EXPECT_EQ(d.selBold(), std::optional<bool>(false));
    EXPECT_EQ(d.selFontSize(), std::optional<double>(10));
    EXPECT_EQ(d.selFontName(), std::optional<QString>(kSerif));
    EXPECT_EQ(d.selColor(), std::optional<QColor>(kBrown));
    d.select(25, 4);
    EXPECT_EQ(s(d.selText()), "Doba");
    EXPECT_EQ(d.selAlignment(), std::optional<int>(0));
}

TEST_F(PrintDocument, AppendsAfterALineBreakInsideAParagraph)
{
    // Text edited in the print queue window may hold a line break inside a paragraph; the
    // recipes still go after it and their ranges are found where the text says.
    RichDocument d;
    ASSERT_TRUE(d.setRtf(QByteArray("{\\rtf1\\ansi Na\\line stole}")));
    VybraneID() = QStringLiteral("C3,A1");
    PocetPorci() = 4;
    TiskReceptu(d, nullptr);
    const QString head = QStringLiteral("Na\r\nstole\r\n\r\n\r\n");
    const QString text = d.text();
    ASSERT_TRUE(text.startsWith(head + QStringLiteral("Voda\r\nKategorie: Polévky"))) << s(text);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n\r\n\r\n") + kRecipeA));
    EXPECT_EQ(d.length(), text.size());
    expectRange(d, head.size(), 4, {true, false, 18, kSerif, kBrown, 2}, "title after the break");
    expectPart(d, QStringLiteral("Bramboráky"), 0, {true, false, 18, kSerif, kBrown, 2});
    expectPart(d, QStringLiteral("2 kg brambor\r\n4 vejce"), 0, {false, false, 11, kSerif, kBlack, 0});
    d.select(0, 9);
    EXPECT_EQ(s(d.selText()), "Na\r\nstole");
    EXPECT_EQ(d.selAlignment(), std::optional<int>(0));
}
