#include "support/NutritionNames.h"
#include "support/ProgramFolderFixture.h"

#include "core/BoundSql.h"
#include "core/NutritionStore.h"
#include "core/NutritionUpkeep.h"
#include "core/TextEncoding.h"

#include <QFile>

void LoadTestFoodNames()
{
    ExecOrFail(QStringLiteral("DELETE FROM PotravinyCesky"));
    QFile f(QStringLiteral(MORVELINA_SOURCE_DIR "/tests/fixtures/nutrition/PotravinyCesky.tsv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = TextEncoding::splitLines(QString::fromUtf8(f.readAll()));
    for (int i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        const QStringList c = lines[i].split(QLatin1Char('\t'));
        ASSERT_EQ(c.size(), 6) << lines[i].toStdString();
        ASSERT_EQ(ProvedeniSQLHodnot(QStringLiteral("INSERT INTO PotravinyCesky (Nazev,Tvary,NDB,Kus,Miry,Poznamka) "
                                                    "VALUES (?,?,?,?,?,?)"),
                                     {c[0], c[1], c[2].toInt(), c[3], c[4], c[5]}),
                  QVariant(true));
    }
    Vyziva::ZapomenoutTabulku();
}
