/*
 * Holds a main connection, a second one and a single result set that both share, and runs SQL on
 * them. A query leaves its rows in that result set, so a later query on either connection replaces
 * them; the closing functions close it before they release a connection. An engine failure of a
 * main-connection statement, other than a refusal, goes to the active TransakceSQL if there is one
 * and otherwise to DatabaseDamage. A TransakceSQL made while its connection already has a
 * transaction begins nothing and leaves the commit to that one.
 */
#include "core/Database.h"
#include "core/AppConfig.h"
#include "core/DatabaseDamage.h"
#include "core/Dialogs.h"
#include "core/FaultText.h"
#include "core/ProgramFolder.h"
#include "core/SystemError.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

namespace {
// Members are destroyed in reverse order, so the result set goes before the two connections it may
// be reading from.
struct DbState {
    std::unique_ptr<SqlConnection> main;
    std::unique_ptr<SqlConnection> second;
    ResultSet result;
    QString lastSql;
    bool failed = false;
    void (*beforeClose)() = nullptr;
};
DbState& db()
{
    static DbState s;
    return s;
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
    // The assignment below destroys the old connection, so the rows read from it must be let go
    // first.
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
    // Returned before the transaction hears of it: a refused statement leaves the transaction
    // open, and the caller has to test for kSqlRefused.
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
    // Callers may pass null for `failure`; the details then land in the local and are dropped.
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
    // Unlike ProvedeniSQL, which answers "" here, a missing row counts as a failure, so the caller
    // can tell it from a NULL value, which still gives "".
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
        // O'Neil becomes 'O''Neil'.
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
        // Besides the message the failure stays readable through ChybaDatabaze; the overload with
        // a path leaves that flag alone.
        s.failed = true;
    }
}

bool OtevreniZalohyDatabaze(const QString& path, QString* error)
{
    DbState& s = db();
    // The shared result may still be reading from the second connection that the next line
    // replaces.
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
    // Milliseconds: a write that meets another connection's lock is retried for up to a minute
    // before it fails as busy.
    sqlite3_busy_timeout(c->handle(), 60000);
    // A negative size is in KiB, so this is 4 MiB.
    c->exec(QStringLiteral("PRAGMA cache_size=-4096"));
    return c;
}

void SetWorkStop(std::function<void()> stop)
{
    workStop() = std::move(stop);
}

void SetBeforeClose(void (*beforeClose)())
{
    db().beforeClose = beforeClose;
}

void UzavreniDatabaze()
{
    // Both hooks run while the main connection still exists, since the file check's one also puts
    // the engine's own busy timeout back on it. They stay set and run again at the next close.
    if (db().beforeClose)
        db().beforeClose(); // a worker that reads this file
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
        // Closed on this and the next early return, so that a caller who ignores the false cannot
        // go on reading the rows of an earlier query.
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
    // A refused statement is reported with the box even inside a transaction and does not end it,
    // whereas ProvedeniSQL hands the refusal back silently.
    if (transakce && !failure.refused()) {
        transakce->selhani(failure);
        return false;
    }
    DatabaseDamage::ReportFailure(failure);
    return false;
}

namespace {
TransakceSQL*& aktivniTransakce()
{
    static TransakceSQL* t = nullptr;
    return t;
}
}

TransakceSQL* TransakceSQL::aktivni()
{
    return aktivniTransakce();
}

// Never entered as the active transaction, so ProvedeniSQL and OtevreniVysledku do not report to
// it; the owner passes failures in through selhani.
TransakceSQL::TransakceSQL(SqlConnection& connection) : m_vlastni(&connection)
{
    if (connection.inTransaction())
        return;
    // IMMEDIATE takes the write lock now, so a competing writer shows up here and not at some
    // later statement.
    m_zahajena = connection.exec(QStringLiteral("BEGIN IMMEDIATE"), &m_selhani);
    // vPoradku reads code 0 as success, so a failed begin must carry another code.
    if (!m_zahajena && m_selhani.code == 0)
        m_selhani.code = SQLITE_ERROR;
}

// The main connection is looked up at each call, not kept: once it is closed this gives null and
// otevrena turns false.
SqlConnection* TransakceSQL::spojeni() const
{
    return m_vlastni ? m_vlastni : Spojeni();
}

TransakceSQL::TransakceSQL()
{
    SqlConnection* c = Spojeni();
    if (!c) {
        m_selhani.code = SQLITE_MISUSE;
        m_selhani.message = QStringLiteral("Spojení s databází není otevřeno.");
        return;
    }
    if (c->inTransaction())
        return;
    m_zahajena = c->exec(QStringLiteral("BEGIN IMMEDIATE"), &m_selhani);
    if (!m_zahajena) {
        if (m_selhani.code == 0)
            m_selhani.code = SQLITE_ERROR;
        return;
    }
    // An earlier transaction can still be registered although the connection has none open, for
    // instance after a failure rolled it back. It is put back by the destructor, so transactions
    // must go in the reverse order of their making.
    m_predchozi = aktivniTransakce();
    aktivniTransakce() = this;
}

TransakceSQL::~TransakceSQL()
{
    if (m_zahajena && !m_ukoncena && otevrena())
        spojeni()->exec(QStringLiteral("ROLLBACK"));
    // One that joined an open transaction or failed to begin was never registered and must leave
    // the outer one in place.
    if (aktivniTransakce() == this)
        aktivniTransakce() = m_predchozi;
}

bool TransakceSQL::otevrena() const
{
    SqlConnection* c = spojeni();
    // The engine is asked too, because it can end a transaction without this object being told.
    return m_zahajena && !m_ukoncena && c && c->inTransaction();
}

void TransakceSQL::selhani(const SqlFailure& failure)
{
    // Inside an open transaction the outer one gathers.
    if (!m_zahajena && !m_vlastni && aktivni() && aktivni() != this)
        aktivni()->selhani(failure);
    // Only the first failure is kept, so the user is told the cause and not one of its
    // consequences.
    if (!vPoradku())
        return;
    m_selhani = failure;
    if (m_selhani.code == 0)
        m_selhani.code = SQLITE_ERROR;
    // The engine ends a transaction on its own after some failures, not after all of them.
    if (otevrena())
        spojeni()->exec(QStringLiteral("ROLLBACK"));
    // From here otevrena is false, and the destructor will not roll back a second time.
    m_ukoncena = true;
}

// For a joined transaction true means only that nothing has failed so far: the outer one can still
// roll everything back.
bool TransakceSQL::potvrdit()
{
    // Inside a transaction already open, that one commits or rolls back everything.
    if (!m_zahajena)
        return vPoradku() && (m_vlastni || !aktivni() || aktivni()->vPoradku());
    if (!vPoradku()) {
        m_ukoncena = true;
        return false;
    }
    // Nothing has been reported, yet the engine is no longer in the transaction, so its changes
    // cannot be taken as stored; this is turned into a failure.
    if (!otevrena()) {
        selhani({SQLITE_ABORT, QStringLiteral("transakce byla ukončena")});
        return false;
    }
    SqlFailure failure;
    if (spojeni()->exec(QStringLiteral("COMMIT"), &failure)) {
        m_ukoncena = true;
        return true;
    }
    // A COMMIT that fails, as busy for instance, can leave the transaction open; selhani rolls it
    // back and keeps the reason.
    selhani(failure);
    return false;
}

QString TransakceSQL::textSelhani() const
{
    // Meaningful only after potvrdit or vPoradku has answered false; before that the stored code
    // is 0.
    return TextNeulozenychZmen(m_selhani);
}

void TransakceSQL::oznamitSelhani(const QString& title, QWidget* parent) const
{
    Dialogs::message(textSelhani(), Msg::Critical, title, parent);
}
