#include "core/Upgrade.h"
#include "core/RecipeChanges.h"
#include "core/Database.h"
#include "core/DatabaseFiles.h"
#include "core/Dialogs.h"
#include "core/NutritionStore.h"
#include "core/ProgressWindow.h"
#include "core/Region.h"
#include "core/DataVersion.h"
#include "core/SystemError.h"
#include "core/TableCopy.h"

#include <QDate>
#include <cmath>

namespace {
// Widths of the ten grid columns after a reset.
constexpr struct {
    const char* key;
    const char* value;
} kResetWidths[] = {{"width1", "78"}, {"width2", "246"}, {"width3", "64"}, {"width4", "60"}, {"width5", "75"},
                    {"width6", "47"}, {"width7", "52"},  {"width8", "61"}, {"width9", "59"}, {"width10", "61"}};
constexpr double kWidthLimit = 5000;

// A stored width as a number; texts that are no finite number ("široký", "nan", "inf") count
// as nothing.
bool widthValue(const QString& text, double* value)
{
    bool ok = false;
    *value = Region::toNumber(text.trimmed(), 0.0, &ok);
    if (!ok)
        *value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(*value);
}

bool upgrade(QString* why)
{
    SqlConnection* target = SpojeniZalohy();
    SqlConnection* source = Spojeni();
    if (!source || !target) {
        *why = QStringLiteral("databáze nejsou otevřeny");
        return false;
    }
    SqlFailure failure;
    auto run = [&](const QString& sql) {
        if (!JeSelhani(ProvedeniSQLZalohy(sql, &failure)))
            return true;
        *why = DatabaseFiles::Describe(failure);
        return false;
    };

    if (!target->exec(QStringLiteral("BEGIN"), &failure)) {
        *why = DatabaseFiles::Describe(failure);
        return false;
    }
    if (!run(QStringLiteral("DELETE FROM Recepty")) || !run(QStringLiteral("DELETE FROM NetRecept")))
        return false;
    const int version = DatoveCislo();

    int step = 0;
    for (const QString& table : DatabaseFiles::Tabulky()) {
        if (FUpdateDatabase::isLoaded())
            FUpdateDatabase::instance().setValue(++step);
        if (!ExistujeTabulka(table))
            continue; // an older database without it: the delivered rows stay
        if (table == QLatin1String("Recepty")) {
            // Through the recipe store, which notes the collection as changed in the new file.
            if (!RecipeStore::ReplaceRecipes(*source, *source, *target, PrevodKategoriiReceptu(version), why))
                return false;
            continue;
        }
        VolbyKopie volby;
        volby.slucovat = table != QLatin1String("NetRecept");
        if (!KopieTabulky(*source, table, volby, why))
            return false;
    }
    // The user's food choices of the nutrition values; the delivered file brings its own foods.
    if (Vyziva::MaTabulkuVoleb(*source) && Vyziva::MaTabulkuVoleb(*target)) {
        VolbyKopie merge;
        merge.slucovat = true;
        if (!KopieTabulky(*source, QString::fromLatin1(Vyziva::kTabulkaVoleb), merge, why))
            return false;
    }
    if (!run(QStringLiteral("UPDATE Nastaveni SET ValueN = '1' WHERE NameN = 'DatoveCislo'")))
        return false;

    // Widths saved by an older grid can add up to more than any screen; then they start afresh.
    double total = 0;
    {
        SqlQuery widths(*target, QStringLiteral("SELECT ValueN FROM Nastaveni WHERE NameN LIKE 'width%'"));
        while (widths.next()) {
            double w = 0;
            if (!widths.isNull(0) && !widths.text(0).isEmpty() && widthValue(widths.text(0), &w))
                total = std::nearbyint(total + w); // halves to even; an absurd width stays absurd
        }
        if (widths.failed()) {
            *why = widths.failure().message;
            return false;
        }
    }
    if (total > kWidthLimit) {
        for (const auto& w : kResetWidths)
            if (!run(QStringLiteral("UPDATE Nastaveni SET ValueN = ") + HodnotaSQL(QString::fromLatin1(w.value))
                     + QStringLiteral(" WHERE NameN = ") + HodnotaSQL(QString::fromLatin1(w.key))))
                return false;
    }

    if (!run(QStringLiteral("UPDATE Recepty SET Datum=") + QString::number(CisloDne(QDate::currentDate()))
             + QStringLiteral(" WHERE Datum = 0")))
        return false;
    if (!target->exec(QStringLiteral("COMMIT"), &failure)) {
        *why = DatabaseFiles::Describe(failure);
        return false;
    }
    return true;
}
}

bool OpravaPuvoduImportu(SqlConnection& db, QString* error)
{
    const QString klic = LiteralSQL(QString::fromLatin1(kPuvodImportuOpraven));
    {
        SqlQuery hotovo(db, QStringLiteral("SELECT ValueN FROM Nastaveni WHERE NameN=") + klic);
        if (hotovo.next() && hotovo.text(0) == QLatin1String("1"))
            return true;
    }
    // A note that is one web address and nothing else is what the wizard writes for a page.
    const QString adresa = QStringLiteral("(Poznamka LIKE 'http://%' OR Poznamka LIKE 'https://%') AND "
                                          "instr(Poznamka,' ')=0 AND instr(Poznamka,char(13))=0 AND "
                                          "instr(Poznamka,char(10))=0");
    const QString sql = QStringLiteral("UPDATE Recepty SET Puvod=CASE WHEN ") + adresa
                        + QStringLiteral(" THEN 2 ELSE 1 END WHERE Puvod=0 AND Narocnost IS NULL;"
                                         "INSERT OR REPLACE INTO Nastaveni (NameN,ValueN) VALUES (")
                        + klic + QStringLiteral(",'1');");
    SqlFailure failure;
    if (db.execAll(sql, &failure))
        return true;
    if (error)
        *error = failure.message;
    return false;
}

int CisloDne(const QDate& date)
{
    return static_cast<int>(QDate(1899, 12, 30).daysTo(date));
}

bool ExistujeTabulka(const QString& table)
{
    if (!Spojeni())
        return false;
    // Preparing the query is enough to know; reading all its rows would only cost time.
    SqlQuery q(*Spojeni(), QStringLiteral("SELECT * FROM ") + IdentifikatorSQL(table));
    return q.prepared();
}

bool AktualizaceDatabaze(QString* error)
{
    SystemError::note(0); // a failure below tells its own system error, or none
    FUpdateDatabaseGuard window;
    if (ProgressWindow::canShow()) {
        FUpdateDatabase& w = FUpdateDatabase::instance();
        w.setMinimumValue(0);
        w.setMaximum(DatabaseFiles::Tabulky().size());
        w.showModeless(nullptr);
        window.shown = true;
    }
    QString why;
    const bool ok = upgrade(&why);
    VysledekDotazu().close();
    if (!ok) {
        if (SpojeniZalohy() && SpojeniZalohy()->inTransaction())
            SpojeniZalohy()->exec(QStringLiteral("ROLLBACK"));
        if (error)
            *error = why;
        else
            Dialogs::unexpectedError(DatabaseFiles::Sentence(why));
    }
    return ok;
}
