#pragma once
#include "core/SqlConnection.h"

#include <QString>
#include <QVariant>

struct sqlite3_stmt;

// Statements of the import whose values come from files, prepared once and run for many values
// (core/BoundSql.h prepares every run anew and tells every failure in a box of its own).

// One prepared statement on a connection.
class PrikazSQL {
public:
    PrikazSQL(SqlConnection& spojeni, const QString& sql);
    ~PrikazSQL();
    PrikazSQL(const PrikazSQL&) = delete;
    PrikazSQL& operator=(const PrikazSQL&) = delete;

    bool pripraven() const { return m_stmt != nullptr; }
    // Why preparing or the last run failed.
    const SqlFailure& selhani() const { return m_selhani; }

    // Parameters from 1. An invalid or null QVariant binds NULL; whole numbers (and Booleans)
    // bind as integers, other numbers as reals, everything else as text.
    void navazat(int index, const QVariant& hodnota);
    // A text, NULL when it is empty.
    void navazatText(int index, const QString& text);

    // Runs the statement and makes it ready for new values. True when it ran; for a query, its
    // first row's values are kept (`radek` tells whether there was one).
    bool provest();
    bool radek() const { return m_radek; }
    QVariant hodnota(int sloupec) const { return m_hodnoty.value(sloupec); }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    SqlFailure m_selhani;
    bool m_radek = false;
    QVector<QVariant> m_hodnoty;
};
