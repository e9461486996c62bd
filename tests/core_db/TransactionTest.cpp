// The transaction of a multi-statement save: the first failed statement rolls everything back,
// nothing after it runs, no box is shown, and the one message names the reason.
#include "support/ProgramFolderFixture.h"

#include "core/BoundSql.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"

#include <sqlite3.h>

namespace {
int g_code = 0; // the error the function "selhani" fails with
int g_runs = 0; // statements that reached the trigger

void fail(sqlite3_context* context, int, sqlite3_value**)
{
    ++g_runs;
    if (g_code)
        sqlite3_result_error_code(context, g_code);
    else
        sqlite3_result_null(context);
}

QString value(const char* key)
{
    return VariantText(ProvedeniSQL(QStringLiteral("SELECT ifnull(ValueN, '<NULL>') FROM Nastaveni WHERE NameN = ")
                                    + LiteralSQL(QLatin1String(key))));
}
}

class Transaction : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        startCore();
        ASSERT_EQ(sqlite3_create_function(Spojeni()->handle(), "selhani", 0, SQLITE_UTF8, nullptr, fail, nullptr, nullptr),
                  SQLITE_OK);
        ASSERT_TRUE(Spojeni()->exec("CREATE TEMP TRIGGER t BEFORE UPDATE ON Nastaveni WHEN NEW.NameN IN ('SMTP', "
                                    "'Email') BEGIN SELECT selhani(); END"));
    }
    static void write(const char* key, const char* text)
    {
        ProvedeniSQL(QStringLiteral("UPDATE Nastaveni SET ValueN = ") + LiteralSQL(QString::fromUtf8(text))
                     + QStringLiteral(" WHERE NameN = ") + LiteralSQL(QLatin1String(key)));
    }
};

TEST_F(Transaction, TheFirstFailureEndsItAndNothingIsStored)
{
    const struct {
        int code;
        const char* reason;
    } cases[] = {
        // The engine rolls back itself; the user hears what to do.
        {SQLITE_FULL, "na disku není dost místa. Uvolněte místo na disku, například smažte nepotřebné soubory nebo "
                      "vysypte koš, a zkuste to znovu"},
        {SQLITE_IOERR, nullptr}, // its reason is the error number the engine kept
        {SQLITE_PERM, nullptr},  // the engine keeps the transaction open
        {SQLITE_BUSY, "databázi právě používá jiný program"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const QString before = value("ZakazaneSuroviny") + value("NovyRecept") + value("SMTP");
        g_code = c.code;
        g_runs = 0;
        Dialogs::clear();
        {
            TransakceSQL t;
            ASSERT_TRUE(t.zahajena());
            write("ZakazaneSuroviny", "celer");
            write("SMTP", "smtp.example.cz"); // fails
            write("Email", "a@b.cz");         // not run
            write("NovyRecept", "x");         // not run
            EXPECT_FALSE(t.vPoradku());
            EXPECT_FALSE(t.potvrdit());
            const QString start = QStringLiteral("Žádnou ze změn se nepodařilo uložit. Důvod: ");
            if (c.reason) {
                EXPECT_EQ(t.textSelhani(), start + QString::fromUtf8(c.reason) + ".");
            } else {
                EXPECT_TRUE(t.textSelhani().startsWith(start)) << t.textSelhani().toStdString();
            }
        }
        EXPECT_EQ(g_runs, 1);
        EXPECT_TRUE(Dialogs::messages().isEmpty());
        EXPECT_FALSE(Spojeni()->inTransaction());
        EXPECT_EQ(value("ZakazaneSuroviny") + value("NovyRecept") + value("SMTP"), before);
    }

    // Without a failure everything is stored; outside a transaction a failure shows its box.
    g_code = 0;
    {
        TransakceSQL t;
        write("ZakazaneSuroviny", "celer");
        write("SMTP", "smtp.example.cz");
        EXPECT_TRUE(t.potvrdit());
    }
    EXPECT_EQ(value("SMTP"), "smtp.example.cz");
    g_code = SQLITE_IOERR;
    Dialogs::clear();
    write("SMTP", "jiny");
    EXPECT_EQ(Dialogs::messages().size(), 1);
}

TEST_F(Transaction, InsideAnOpenOneTheOuterGathersTheFailure)
{
    g_code = SQLITE_FULL;
    TransakceSQL outer;
    ASSERT_TRUE(outer.zahajena());
    {
        TransakceSQL inner;
        EXPECT_FALSE(inner.zahajena());
        EXPECT_TRUE(inner.potvrdit()); // nothing failed yet: the outer one commits
        write("SMTP", "smtp.example.cz");
        EXPECT_FALSE(inner.potvrdit());
    }
    EXPECT_FALSE(outer.vPoradku());
    EXPECT_FALSE(outer.potvrdit());
    EXPECT_TRUE(Dialogs::messages().isEmpty());
}
