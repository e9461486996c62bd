#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>

// Statements of ours whose values come from files, the network or the user: the values are
// bound to the statement's "?" placeholders, never written into its text.

// Runs one statement on the main connection with `values` bound in order (an invalid or null
// QVariant binds NULL, a bool 1 or 0, whole numbers as integers, texts as texts). Results as
// ProvedeniSQL gives them: true for an UPDATE, INSERT or DELETE that ran; for a query its first
// value ("" for no row or NULL), without replacing the shared result set; kSqlRefused, without
// a message, when the database refused the statement; false after the common error box
// otherwise.
QVariant ProvedeniSQLHodnot(const QString& statement, const QVariantList& values);

// A transaction on the main connection: begun when made, rolled back when it goes without a
// commit. Statements run through ProvedeniSQL and ProvedeniSQLHodnot meanwhile belong to it.
class TransakceSQL {
public:
    TransakceSQL();
    ~TransakceSQL();
    TransakceSQL(const TransakceSQL&) = delete;
    TransakceSQL& operator=(const TransakceSQL&) = delete;

    // False when it could not begin (no connection, or a transaction already open).
    bool zahajena() const { return m_zahajena; }
    // True while it is open: the database ends a transaction on its own after some failures
    // (a full disk, say), and everything done in it is gone then.
    bool otevrena() const;
    // True when everything done in it is stored; otherwise it is rolled back.
    bool potvrdit();

private:
    bool m_zahajena = false;
    bool m_ukoncena = false;
};
