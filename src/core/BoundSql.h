#pragma once
#include "core/SqlConnection.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

class QWidget;

// Statements of ours whose values come from files, the network or the user: the values are
// bound to the statement's "?" placeholders, never written into its text.

// Runs one statement on the main connection with `values` bound in order (an invalid or null
// QVariant binds NULL, a bool 1 or 0, whole numbers as integers, texts as texts). Results as
// ProvedeniSQL gives them: true for an UPDATE, INSERT or DELETE that ran; for a query its first
// value ("" for no row or NULL), without replacing the shared result set; kSqlRefused, without
// a message, when the database refused the statement; false after the common error box
// otherwise.
QVariant ProvedeniSQLHodnot(const QString& statement, const QVariantList& values);

// Runs one statement of ours on `connection` (one that work in another thread keeps) with
// `values` bound as above, and shows nothing: false on a failure (`failure` says why). `first`
// receives a query's first value (null for no row and for NULL).
bool RunBound(SqlConnection& connection, const QString& statement, const QVariantList& values, QVariant* first = nullptr,
              SqlFailure* failure = nullptr);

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
