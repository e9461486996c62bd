#include "core/Database.h"
#include "core/BoundSql.h"
#include "core/AppConfig.h"
#include "core/DatabaseCheck.h"
#include "core/DatabaseDamage.h"
#include "core/DatabaseFiles.h"
#include "core/DatabaseInstall.h"
#include "core/DatabaseSchema.h"
#include "core/PageSizeConversion.h"
#include "core/Dialogs.h"
#include "core/ProgramFolder.h"
#include "core/RecipeStore.h"
#include "core/SystemError.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

namespace {
struct DbState {
    std::unique_ptr<SqlConnection> main;
    std::unique_ptr<SqlConnection> second;
    ResultSet result;
    QString lastSql;
    bool failed = false;
};
DbState& db()
{
    static DbState s;
    return s;
}

QString damagedDatabase(const QString& name, const QStringList& missing)
{
    if (missing.size() == DatabaseFiles::Tabulky().size())
        return QStringLiteral("Databázi „%1“ nelze otevřít: soubor je prázdný nebo poškozen, nejsou v něm tabulky programu.")
            .arg(name);
    return QStringLiteral("Databázi „%1“ nelze otevřít: soubor je poškozen, chybí v něm %2 %3.")
        .arg(name, missing.size() == 1 ? QStringLiteral("tabulka") : QStringLiteral("tabulky"),
             missing.join(QStringLiteral(", ")));
}

bool isStatement(const QString& s)
{
    const QString head = s.left(6).toUpper();
    return head == QLatin1String("UPDATE") || head == QLatin1String("INSERT") || head == QLatin1String("DELETE");
}
}

SqlConnection* Spojeni()
{
    return db().main.get();
}
SqlConnection* SpojeniZalohy()
{
    return db().second.get();
}
void NastavSpojeniZalohy(std::unique_ptr<SqlConnection> connection)
{
    db().second = std::move(connection);
}
void NastavSpojeni(std::unique_ptr<SqlConnection> connection)
{
    db().result.close();
    db().main = std::move(connection);
}
ResultSet& VysledekDotazu()
{
    return db().result;
}
QString& PosledniSQL()
{
    return db().lastSql;
}
bool& ChybaDatabaze()
{
    return db().failed;
}

void OtevreniDatabaze()
{
    DbState& s = db();
    s.failed = false;
    s.result.close();
    s.main.reset();
    DatabaseDamage::Forget();

    const QString pictures = ProgramPath(QStringLiteral("Pictures"));
    if (!QFileInfo(pictures).isDir())
        QDir().mkpath(pictures);

    QString error;
    if (!InstalaceDodaneDatabaze(&error)) {
        Dialogs::message(error, Msg::OkOnly);
        s.failed = true;
        return;
    }

    const QString live = ProgramPath(QStringLiteral("data.dnk"));
    if (!QFileInfo(live).isFile()) {
        // Fixed in the program: the language file is named inside the database.
        Dialogs::message(QStringLiteral("Nebyla nalezena databáze receptů %1.\r\nVraťte soubor data.dnk na jeho místo. "
                                        "Prázdnou databázi vytvoří znovu příkaz scripts/run (program ze složky "
                                        "sestavení) nebo nová instalace balíčku (nainstalovaný program).")
                             .arg(QDir::toNativeSeparators(live)),
                         Msg::Critical, QStringLiteral("Chyba"));
        s.failed = true;
        return;
    }
    s.main = SqlConnection::open(live, AppConfig::databasePassword(), &error);
    if (!s.main) {
        Dialogs::message(error, Msg::OkOnly);
        s.failed = true;
        return;
    }
    // An empty file opens as an empty database: without the nine tables it is no database of
    // ours, and it stays as it is for the user to deal with.
    const QStringList missing = DatabaseFiles::MissingTables(*s.main);
    if (!missing.isEmpty()) {
        s.main.reset();
        Dialogs::message(damagedDatabase(QFileInfo(live).fileName(), missing), Msg::OkOnly);
        s.failed = true;
        return;
    }
    // Files of earlier builds get the current rules for whole-number columns; when that cannot
    // be written (a read-only file) the program works on with the rules the file has.
    bool changed = false;
    const bool updated = DatabaseSchema::UpdateWholeNumberChecks(*s.main, &changed, nullptr);
    if (!updated)
        SystemError::note(0); // nothing to tell: no later message may take this failure's number
    if (updated && changed) {
        s.main = SqlConnection::open(live, AppConfig::databasePassword(), &error);
        if (!s.main) {
            Dialogs::message(error, Msg::OkOnly);
            s.failed = true;
            return;
        }
    }
    // A file of an earlier build gets the table of recipe changes; a read-only one works on without.
    if (QString why; !RecipeStore::EnsureChangeTable(*s.main, &why)) {
        SystemError::note(0);
        qWarning("data.dnk has no table of recipe changes: %s", qUtf8Printable(why));
    }
    // A file of an earlier build is rewritten once with the current page size. When that cannot
    // be done, the program works on with the file as it is and tries again at the next start.
    if (s.main->pageSize() != SqlConnection::kPageSize) {
        QString why;
        const bool converted = PageSizeConversion::Convert(
            *s.main, [&s] { s.main.reset(); }, &why);
        if (!s.main) {
            s.main = SqlConnection::open(live, AppConfig::databasePassword(), &error);
            if (!s.main) {
                Dialogs::message(error, Msg::OkOnly);
                s.failed = true;
                return;
            }
        }
        if (!converted) {
            SystemError::note(0);
            qWarning("data.dnk keeps its old page size: %s", qUtf8Printable(why));
        }
    }
}

QVariant ProvedeniSQL(const QString& statement)
{
    DbState& s = db();
    s.lastSql = statement + QLatin1Char(';');
    if (!s.main) {
        SystemError::note(0);
        Dialogs::unexpectedError(QStringLiteral("Spojení s databází není otevřeno."));
        return QVariant(false);
    }
    TransakceSQL* transakce = TransakceSQL::aktivni();
    if (transakce && !transakce->vPoradku())
        return QVariant(false); // its transaction has failed: nothing more of it runs
    SqlFailure failure;
    if (isStatement(statement)) {
        SqlQuery q(*s.main, statement);
        if (q.run())
            return QVariant(true);
        failure = q.failure();
    } else {
        if (s.result.open(*s.main, statement, &failure)) {
            if (s.result.eof())
                return QVariant(QStringLiteral(""));
            const QVariant v = s.result.field(0);
            if (!v.isValid() || v.isNull())
                return QVariant(QStringLiteral(""));
            return v;
        }
    }
    if (failure.refused())
        return QVariant(kSqlRefused);
    if (transakce) {
        transakce->selhani(failure);
        return QVariant(false);
    }
    DatabaseDamage::ReportFailure(failure);
    return QVariant(false);
}

QVariant ProvedeniSQLZalohy(const QString& statement, SqlFailure* failure)
{
    DbState& s = db();
    SqlFailure local;
    SqlFailure& f = failure ? *failure : local;
    if (!s.second) {
        f.code = 21; // misuse: no connection
        f.message = QStringLiteral("Spojení se zálohou není otevřeno.");
        return QVariant(false);
    }
    if (isStatement(statement)) {
        SqlQuery q(*s.second, statement);
        if (q.run())
            return QVariant(true);
        f = q.failure();
        return QVariant(false);
    }
    if (!s.result.open(*s.second, statement, &f))
        return QVariant(false);
    if (s.result.eof()) {
        f.code = 101; // no current row: the caller decides
        f.message = QStringLiteral("Dotaz nevrátil žádný řádek.");
        return QVariant(false);
    }
    const QVariant v = s.result.field(0);
    if (!v.isValid() || v.isNull())
        return QVariant(QStringLiteral(""));
    return v;
}

QString HodnotaSQL(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("'1'") : QStringLiteral("'0'");
    const QString text = value.typeId() == QMetaType::QString ? value.toString() : VariantText(value);
    if (text.isEmpty())
        return QStringLiteral("NULL");
    if (text == QLatin1String("True"))
        return QStringLiteral("'1'");
    if (text == QLatin1String("False"))
        return QStringLiteral("'0'");
    return LiteralSQL(text);
}

QString LiteralSQL(const QString& text)
{
    QString quoted;
    quoted.reserve(text.size() + 2);
    quoted += QLatin1Char('\'');
    for (const QChar c : text) {
        if (c == QLatin1Char('\''))
            quoted += QLatin1Char('\'');
        quoted += c;
    }
    quoted += QLatin1Char('\'');
    return quoted;
}

void OtevreniZalohyDatabaze()
{
    DbState& s = db();
    QString error;
    int code = 0;
    s.second = SqlConnection::open(ProgramPath(QStringLiteral("databackup.dnk")), AppConfig::databasePassword(), &error,
                                   false, &code);
    if (!s.second) {
        Dialogs::message(error + QStringLiteral("(") + QString::number(code) + QStringLiteral(")"), Msg::Critical,
                         QStringLiteral("ERROR"));
        s.failed = true;
    }
}

bool OtevreniZalohyDatabaze(const QString& path, QString* error)
{
    DbState& s = db();
    s.result.close();
    s.second = SqlConnection::open(path, AppConfig::databasePassword(), error);
    return s.second != nullptr;
}

namespace {
std::function<void()>& workStop()
{
    static std::function<void()> stop;
    return stop;
}
}

std::unique_ptr<SqlConnection> OpenWorkConnection(const QString& path, QString* error)
{
    std::unique_ptr<SqlConnection> c = SqlConnection::open(path, AppConfig::databasePassword(), error);
    if (!c)
        return c;
    sqlite3_busy_timeout(c->handle(), 60000);
    c->exec(QStringLiteral("PRAGMA cache_size=-4096"));
    return c;
}

void SetWorkStop(std::function<void()> stop)
{
    workStop() = std::move(stop);
}

void UzavreniDatabaze()
{
    DatabaseCheck::Stop(); // its worker reads this file
    if (workStop())
        workStop()();
    DbState& s = db();
    s.result.close();
    s.main.reset();
}

void UzavreniZalohyDatabaze()
{
    DbState& s = db();
    s.result.close();
    s.second.reset();
}

bool OtevreniVysledku(const QString& statement)
{
    DbState& s = db();
    s.lastSql = statement;
    if (!s.main) {
        s.result.close();
        SystemError::note(0);
        Dialogs::unexpectedError(QStringLiteral("Spojení s databází není otevřeno."));
        return false;
    }
    TransakceSQL* transakce = TransakceSQL::aktivni();
    if (transakce && !transakce->vPoradku()) {
        s.result.close();
        return false;
    }
    SqlFailure failure;
    if (s.result.open(*s.main, statement, &failure))
        return true;
    if (transakce && !failure.refused()) {
        transakce->selhani(failure);
        return false;
    }
    DatabaseDamage::ReportFailure(failure);
    return false;
}
