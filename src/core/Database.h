#pragma once
#include "core/ResultSet.h"
#include "core/SqlConnection.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class QWidget;

// The program's access to its database: the main connection on data.dnk, the second connection
// used while a backup, restore or upgrade runs, the one shared result set, and the transaction on
// the main connection. Opening the collection itself is core/DatabaseOpening.h, above this.

// The result of a statement when the database refused it (syntax, constraint, type).
inline constexpr int kSqlRefused = 40002;

SqlConnection* Spojeni();       // the main connection, or nullptr when closed
SqlConnection* SpojeniZalohy(); // the second connection, or nullptr
void NastavSpojeniZalohy(std::unique_ptr<SqlConnection> connection);
// Puts `connection` in place of the main connection (the upgrade reads the old database on it).
void NastavSpojeni(std::unique_ptr<SqlConnection> connection);
ResultSet& VysledekDotazu(); // the shared result set every query replaces
QString& PosledniSQL();      // the last statement
bool& ChybaDatabaze();       // opening the database failed

// True for UPDATE/INSERT/DELETE that ran; a query's first value ("" for no row or NULL);
// kSqlRefused when the database refused the statement; false after the common error box otherwise.
QVariant ProvedeniSQL(const QString& statement);
// The same on the second connection; failures come back in `failure` instead of a message.
QVariant ProvedeniSQLZalohy(const QString& statement, SqlFailure* failure);
// A value as an SQL literal: NULL for empty, '1'/'0' for True/False, otherwise quoted by
// LiteralSQL. Settings and flags are written through here.
QString HodnotaSQL(const QVariant& value);
// The one quoting function: `text` between single quotes with apostrophes doubled, whatever it
// holds ("" and "True" included). Every text that goes into SQL is quoted here, HodnotaSQL's too;
// free texts and copies of stored values use it directly so that they stay as they were.
QString LiteralSQL(const QString& text);
// Opens the second connection on databackup.dnk.
void OtevreniZalohyDatabaze();
// Opens the second connection on `path`; on failure says why in `error` and shows nothing.
bool OtevreniZalohyDatabaze(const QString& path, QString* error);
void UzavreniDatabaze();
// A connection of its own on `path` (the main connection's file) for work in another thread: its
// writes wait up to a minute for the program's, the program's for it as for any other; a small
// page cache. Null, with `error` set, when it cannot be opened.
std::unique_ptr<SqlConnection> OpenWorkConnection(const QString& path, QString* error);
// How work on such a connection is stopped: closing the main connection (the program's end, a
// restore, an install) stops it first. Null for none.
void SetWorkStop(std::function<void()> stop);
// Runs `beforeClose` whenever the main connection closes (UzavreniDatabaze): a worker reading its
// file stops first. The file check sets it when it starts.
void SetBeforeClose(void (*beforeClose)());
void UzavreniZalohyDatabaze();

// Opens a list query on the main connection into the shared result set (storing it in PosledniSQL).
// On failure shows the common error box and returns false.
bool OtevreniVysledku(const QString& statement);

// A transaction on the main connection: begun when made, rolled back when it goes without a
// commit. Statements run through ProvedeniSQL, ProvedeniSQLHodnot and OtevreniVysledku meanwhile
// belong to it, and it gathers their failures: the first one (not a statement the database
// refused) rolls everything back at once, shows no box, and every later statement of it is not
// run at all (they report failure), so that nothing is stored half and nothing runs outside it.
// The owner tells the one failure with oznamitSelhani.
class TransakceSQL {
public:
    TransakceSQL();
    // A transaction on `connection`, a connection other than the main one: statements of others
    // do not join it, and its failures come back only through it.
    explicit TransakceSQL(SqlConnection& connection);
    ~TransakceSQL();
    TransakceSQL(const TransakceSQL&) = delete;
    TransakceSQL& operator=(const TransakceSQL&) = delete;

    // False when it could not begin (no connection, or a transaction already open; in the
    // latter case the open one gathers the failures).
    bool zahajena() const { return m_zahajena; }
    // True while it is open: a failure ends it.
    bool otevrena() const;
    // True while nothing of it failed (beginning included).
    bool vPoradku() const { return m_selhani.code == 0; }
    // Takes the failure of a statement of its own run by other means (a prepared statement):
    // the first one counts, and everything is rolled back.
    void selhani(const SqlFailure& failure);
    // True when everything done in it is stored; otherwise it is rolled back and the failure
    // (the commit's own included) is kept. Inside a transaction already open: true while
    // nothing failed (that one commits).
    bool potvrdit();
    // The failure that ended it.
    const SqlFailure& chyba() const { return m_selhani; }
    // The one message of a save that failed: nothing of it was stored, and why (in Czech).
    QString textSelhani() const;
    void oznamitSelhani(const QString& title = QString(), QWidget* parent = nullptr) const;

    // The open transaction that gathers the failures of the main connection, or nullptr.
    static TransakceSQL* aktivni();

private:
    SqlConnection* spojeni() const;

    SqlConnection* m_vlastni = nullptr; // its own connection; null for the main one
    bool m_zahajena = false;
    bool m_ukoncena = false;
    SqlFailure m_selhani;
    TransakceSQL* m_predchozi = nullptr;
};

// Helpers on ProvedeniSQL's result.
inline bool JeSelhani(const QVariant& r)
{
    return r.typeId() == QMetaType::Bool && !r.toBool();
}
inline bool JeOdmitnuto(const QVariant& r)
{
    return r.typeId() == QMetaType::Int && r.toInt() == kSqlRefused;
}
