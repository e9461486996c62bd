#include "support/ProgramFolderFixture.h"

#include "core/Language.h"

// The keys the settings dialog and the three tools show, whether the texts are looked up here or
// by the windows' form localiser: every one must have a text.
TEST_F(ProgramFolderFixture, SettingsAndToolTextsExist)
{
    startCore();
    QStringList keys = {"SE000", "SE005", "SE110", "SE111", "SE112", "SE113", "SE114", "SE115", "11400", "11402", "11404",
                        "11410", "91402", "91412", "91414", "91444", "IM021", "00002", "M2216", "TA041", "TA038"};
    for (int n : {8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24, 26, 27, 28, 29,
                  30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48})
        keys << QString("SE%1").arg(n, 3, 10, QLatin1Char('0'));
    for (int n = 100; n <= 109; ++n)
        keys << QString("SE%1").arg(n);
    for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14})
        keys << QString("BM%1").arg(n, 3, 10, QLatin1Char('0'));
    for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17})
        keys << QString("AT%1").arg(n, 3, 10, QLatin1Char('0'));
    for (int n = 0; n <= 7; ++n)
        keys << QString("EC%1").arg(n, 3, 10, QLatin1Char('0'));
    QStringList missing;
    for (const QString& k : std::as_const(keys))
        if (TextLokalizace(k).isEmpty())
            missing << k;
    EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
}
