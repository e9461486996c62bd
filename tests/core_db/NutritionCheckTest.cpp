// The energy per serving the program works out for ordinary Czech recipes, against a calculation
// made by hand from the same foods table: each line's food and weight chosen by a person, summed
// by a script of its own (tools/nutrition_check.py) that shares nothing with the program's
// matching. The recipes (tests/fixtures/nutrition/check) are not those the tables were made from.
#include "support/ProgramFolderFixture.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <iostream>

namespace {
const QString kCheck = QStringLiteral(MORVELINA_SOURCE_DIR "/tests/fixtures/nutrition/check");

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << ": " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}
}

class NutritionCheck : public ProgramFolderFixture { };

TEST_F(NutritionCheck, EnergyPerServingIsWithinFifteenPercentOfTheHandMadeOneForMostRecipes)
{
    // The program's figures, worked out from the shipped tables of a fresh database.
    const QString program = run(QStringLiteral(MORVELINA_TOOLS_DIR "/nutritionrate"),
                                {path(QStringLiteral("data.dnk")), QStringLiteral("--check"), kCheck});
    const QString programFile = path(QStringLiteral("program.tsv"));
    QFile out(programFile);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(program.toUtf8());
    out.close();

    const QString compared = run(QStringLiteral("/usr/bin/python3"),
                                 {QStringLiteral(MORVELINA_SOURCE_DIR "/tools/nutrition_check.py"), kCheck, programFile});
    std::cout << compared.toStdString();

    const QRegularExpressionMatch within = QRegularExpression(QStringLiteral("^(\\d+) of (\\d+) recipes within"),
                                                              QRegularExpression::MultilineOption)
                                               .match(compared);
    ASSERT_TRUE(within.hasMatch()) << compared.toStdString();
    const int near = within.captured(1).toInt(), recipes = within.captured(2).toInt();
    EXPECT_GE(recipes, 40);
    // Every recipe of the check got a figure from the program.
    EXPECT_EQ(compared.count(QStringLiteral("program -")), 0);
    EXPECT_GE(near * 100, 85 * recipes) << near << " of " << recipes;

    // Their ingredient lines, matched to a food with a weight (or to nothing, as salt is).
    const QRegularExpressionMatch lines = QRegularExpression(QStringLiteral("^lines (\\d+), counted (\\d+)"),
                                                             QRegularExpression::MultilineOption)
                                              .match(program);
    ASSERT_TRUE(lines.hasMatch()) << program.toStdString();
    std::cout << lines.captured(0).toStdString() << '\n';
    EXPECT_GE(lines.captured(2).toInt() * 100, 90 * lines.captured(1).toInt());
}
