#pragma once
#include "core/Database.h"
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
