#include "support/KeptEnergy.h"
#include "support/ProgramFolderFixture.h"

#include "core/BoundSql.h"
#include "core/Database.h"
#include "core/NutritionStore.h"
#include "core/NutritionUpkeep.h"

#include <gtest/gtest.h>

void KeepEnergy(const QList<KeptEnergy>& values)
{
    SqlConnection& db = *Spojeni();
    ASSERT_TRUE(Vyziva::ZajistitTabulky(db));
    QString why;
    qint64 n;
    while ((n = Vyziva::Dohnat(db, Vyziva::TabulkaHlavnihoSpojeni(), 10000, &why)) > 0) { }
    ASSERT_EQ(n, 0) << why.toStdString();
    for (const KeptEnergy& v : values) {
        if (v.kcal < 0) {
            ASSERT_EQ(ProvedeniSQLHodnot(QStringLiteral("DELETE FROM NutricniHodnoty WHERE ID=?"), {v.id}), QVariant(true));
            continue;
        }
        ASSERT_EQ(ProvedeniSQLHodnot(QStringLiteral("INSERT OR REPLACE INTO NutricniHodnoty (ID,Porce,Hmotnost,Energie,"
                                                    "Nezapocteno) VALUES (?,4,100,?,?)"),
                                     {v.id, v.kcal, v.nezapocteno}),
                  QVariant(true));
    }
}
