#include "core/BoundSql.h"

#include "core/Database.h"
#include "core/DatabaseDamage.h"
#include "core/Dialogs.h"
#include "core/FaultText.h"
#include "core/Language.h"

#include <sqlite3.h>

namespace {
bool isStatement(const QString& s)
{
    const QString head = s.trimmed().left(6).toUpper();
    return head == QLatin1String("UPDATE") || head == QLatin1String("INSERT") || head == QLatin1String("DELETE");
}

int bindValue(sqlite3_stmt* st, int index, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return sqlite3_bind_null(st, index);
    switch (v.typeId()) {
    case QMetaType::Bool:
        return sqlite3_bind_int(st, index, v.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return sqlite3_bind_int64(st, index, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(st, index, v.toDouble());
    default: {
        const QByteArray u = v.toString().toUtf8();
        return sqlite3_bind_text(st, index, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    }
}

// How preparing a statement of ours with its values went.
enum class Prepared { Ok, Failed, MoreText, OtherCount };

// Prepares `statement` on `db` with `values` bound; a failure's engine code goes to `rc`. Only
// one statement: text after it is refused, as is another number of values than it asks for.
// Anything but Ok leaves nothing prepared.
Prepared prepareBound(sqlite3* db, const QString& statement, const QVariantList& values, sqlite3_stmt** st, int* rc)
{
    const QByteArray utf8 = statement.toUtf8();
    const char* tail = nullptr;
    *st = nullptr;
    *rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), st, &tail);
    Prepared result = Prepared::Ok;
    if (*rc != SQLITE_OK || !*st) {
        if (*rc == SQLITE_OK)
            *rc = SQLITE_ERROR;
        result = Prepared::Failed;
    } else if (tail && !QByteArray(tail).trimmed().isEmpty() && QByteArray(tail).trimmed() != ";") {
        result = Prepared::MoreText;
    } else if (sqlite3_bind_parameter_count(*st) != values.size()) {
        result = Prepared::OtherCount;
    } else {
        for (int i = 0; i < values.size() && result == Prepared::Ok; ++i)
            if ((*rc = bindValue(*st, i + 1, values[i])) != SQLITE_OK)
                result = Prepared::Failed;
    }
    if (result != Prepared::Ok) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    return result;
}

QVariant failed(sqlite3* db, int rc)
{
    SqlFailure f;
    f.code = rc;
    if (f.refused())
        return QVariant(kSqlRefused);
    f.message = QString::fromUtf8(sqlite3_errmsg(db));
    f.systemError = SqlSystemError(db, rc);
    if (TransakceSQL* t = TransakceSQL::aktivni()) {
        t->selhani(f);
        return QVariant(false);
    }
    DatabaseDamage::ReportFailure(f);
    return QVariant(false);
}

QVariant columnValue(sqlite3_stmt* st)
{
    switch (sqlite3_column_type(st, 0)) {
    case SQLITE_NULL:
        return QVariant(QStringLiteral(""));
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(st, 0);
        const char* t = sqlite3_column_decltype(st, 0);
        if (t && qstricmp(t, "BIT") == 0)
            return QVariant(v != 0);
        return QVariant(v);
    }
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, 0));
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        return QVariant(p ? QString::fromUtf8(p, sqlite3_column_bytes(st, 0)) : QString(QLatin1String("")));
    }
    }
}
}

QVariant ProvedeniSQLHodnot(const QString& statement, const QVariantList& values)
{
    PosledniSQL() = statement + QLatin1Char(';');
    SqlConnection* c = Spojeni();
    if (!c) {
        Dialogs::unexpectedError(QStringLiteral("Spojení s databází není otevřeno."));
        return QVariant(false);
    }
    if (const TransakceSQL* t = TransakceSQL::aktivni(); t && !t->vPoradku())
        return QVariant(false); // its transaction has failed: nothing more of it runs
    sqlite3* db = c->handle();
    sqlite3_stmt* st = nullptr;
    int rc = SQLITE_OK;
    switch (prepareBound(db, statement, values, &st, &rc)) {
    case Prepared::Ok:
        break;
    case Prepared::Failed:
        return failed(db, rc);
    case Prepared::MoreText:
    case Prepared::OtherCount:
        return QVariant(kSqlRefused);
    }
    rc = sqlite3_step(st);
    QVariant result;
    if (rc == SQLITE_ROW)
        result = isStatement(statement) ? QVariant(true) : columnValue(st);
    else if (rc == SQLITE_DONE)
        result = isStatement(statement) ? QVariant(true) : QVariant(QStringLiteral(""));
    if (rc == SQLITE_ROW && isStatement(statement)) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) { }
        if (rc != SQLITE_DONE)
            result = QVariant();
    }
    if (!result.isValid()) {
        const int code = sqlite3_extended_errcode(db);
        sqlite3_finalize(st);
        return failed(db, code);
    }
    sqlite3_finalize(st);
    return result;
}

bool RunBound(SqlConnection& connection, const QString& statement, const QVariantList& values, QVariant* first,
              SqlFailure* failure)
{
    sqlite3* db = connection.handle();
    sqlite3_stmt* st = nullptr;
    auto failed = [&](int rc, const QString& message = QString()) {
        if (failure) {
            failure->code = rc;
            failure->message = message.isEmpty() ? QString::fromUtf8(sqlite3_errmsg(db)) : message;
            failure->systemError = SqlSystemError(db, rc);
        }
        sqlite3_finalize(st);
        return false;
    };
    int rc = SQLITE_OK;
    switch (prepareBound(db, statement, values, &st, &rc)) {
    case Prepared::Ok:
        break;
    case Prepared::Failed:
        return failed(rc);
    case Prepared::MoreText:
        return failed(SQLITE_ERROR, QStringLiteral("za příkazem následuje další text"));
    case Prepared::OtherCount:
        return failed(SQLITE_RANGE, QStringLiteral("počet hodnot nesouhlasí"));
    }
    if (first)
        *first = QVariant();
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW && first && sqlite3_column_type(st, 0) != SQLITE_NULL)
        *first = sqlite3_column_type(st, 0) == SQLITE_INTEGER ? QVariant(qint64(sqlite3_column_int64(st, 0)))
                                                              : columnValue(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        return failed(sqlite3_extended_errcode(db));
    sqlite3_finalize(st);
    return true;
}
