/*
 * Prepares one SQL statement and runs it repeatedly with new values: navazat or navazatText binds,
 * provest steps once, copies the first row into m_hodnoty and resets. The copies last until the
 * next provest. After a failed preparation m_stmt is null, so binding does nothing and provest
 * returns false.
 */
#include "imports/PrikazSQL.h"

#include <sqlite3.h>

PrikazSQL::PrikazSQL(SqlConnection& spojeni, const QString& sql) : m_db(spojeni.handle())
{
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr);
    // Empty SQL or a lone comment gives SQLITE_OK without a statement; SQLITE_ERROR then marks the
    // failure.
    if (rc != SQLITE_OK || !m_stmt) {
        m_selhani.code = rc == SQLITE_OK ? SQLITE_ERROR : rc;
        m_selhani.message = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

PrikazSQL::~PrikazSQL()
{
    sqlite3_finalize(m_stmt);
}

void PrikazSQL::navazat(int index, const QVariant& hodnota)
{
    if (!m_stmt)
        return;
    if (!hodnota.isValid() || hodnota.isNull()) {
        sqlite3_bind_null(m_stmt, index);
        return;
    }
    switch (hodnota.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        sqlite3_bind_int64(m_stmt, index, hodnota.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_bind_double(m_stmt, index, hodnota.toDouble());
        break;
    default: {
        const QByteArray u = hodnota.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since u is gone before provest runs.
        sqlite3_bind_text(m_stmt, index, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

void PrikazSQL::navazatText(int index, const QString& text)
{
    // An empty but non-null QString would pass navazat's null test and bind as empty text.
    navazat(index, text.isEmpty() ? QVariant() : QVariant(text));
}

bool PrikazSQL::provest()
{
    m_radek = false;
    m_hodnoty.clear();
    if (!m_stmt)
        return false;
    // Cleared only after the check above, so a preparation failure stays readable.
    m_selhani = SqlFailure();
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        m_radek = true;
        const int n = sqlite3_column_count(m_stmt);
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(m_stmt, i)) {
            case SQLITE_NULL:
                m_hodnoty.append(QVariant());
                break;
            case SQLITE_INTEGER:
                m_hodnoty.append(QVariant(qint64(sqlite3_column_int64(m_stmt, i))));
                break;
            case SQLITE_FLOAT:
                m_hodnoty.append(QVariant(sqlite3_column_double(m_stmt, i)));
                break;
            default:
                m_hodnoty.append(QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i)),
                                                            sqlite3_column_bytes(m_stmt, i))));
                break;
            }
        }
    } else if (rc != SQLITE_DONE) {
        m_selhani.code = sqlite3_extended_errcode(m_db);
        m_selhani.message = QString::fromUtf8(sqlite3_errmsg(m_db));
    }
    // Resetting ends the row's column data, so it follows the copying. Without the clearing, a
    // parameter left unbound would keep the previous run's value.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}
