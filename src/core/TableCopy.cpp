#include "core/TableCopy.h"
#include "core/Database.h"
#include "core/SqlConnection.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

int KodTypuSloupce(const QString& declaredType)
{
    const QString t = declaredType.toUpper();
    if (t.contains(QLatin1String("BIT")) || t.contains(QLatin1String("BOOL")) || t.contains(QLatin1String("YESNO")))
        return TypSloupce::Bit;
    if (t.contains(QLatin1String("SMALLINT")))
        return TypSloupce::SmallInt;
    if (t.contains(QLatin1String("INT")) || t.contains(QLatin1String("COUNTER")))
        return TypSloupce::Integer;
    if (t.contains(QLatin1String("NUMERIC")) || t.contains(QLatin1String("DECIMAL")) || t.contains(QLatin1String("CURRENCY"))
        || t.contains(QLatin1String("MONEY")))
        return TypSloupce::Numeric;
    if (t.contains(QLatin1String("MEMO")) || t.contains(QLatin1String("LONGTEXT")) || t.contains(QLatin1String("CLOB")))
        return TypSloupce::LongText;
    if (t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("CHAR")))
        return TypSloupce::Text;
    return TypSloupce::Other;
}

namespace {
bool isNumericKind(int code)
{
    return code == TypSloupce::SmallInt || code == TypSloupce::Integer || code == TypSloupce::Numeric;
}

// A number as SQL reads it back unchanged.
QString numberLiteral(double v)
{
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("9e999") : QStringLiteral("-9e999");
    if (std::isnan(v))
        return QStringLiteral("NULL");
    QString s = QString::number(v, 'g', QLocale::FloatingPointShortest);
    // A whole double written without a point would come back as a whole number.
    if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e')))
        s += QStringLiteral(".0");
    return s;
}

bool isCNumber(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?([eE][+-]?[0-9]+)?$"));
    return re.match(text).hasMatch();
}

// A stored Yes/No as the number 1 or 0.
QString BoolNaCislo(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

bool truthOf(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::LongLong:
    case QMetaType::Int:
        return v.toLongLong() != 0;
    case QMetaType::Double:
        return v.toDouble() != 0.0;
    default: {
        const QString t = v.toString().trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t.compare(QLatin1String("Ano"), Qt::CaseInsensitive) == 0)
            return true;
        bool ok = false;
        const double d = t.toDouble(&ok);
        return ok && d != 0.0;
    }
    }
}
}

QString LiteralSloupce(const QVariant& value, int typeCode)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    if (typeCode == TypSloupce::Bit)
        return BoolNaCislo(truthOf(value));
    switch (value.typeId()) {
    case QMetaType::Bool:
        return BoolNaCislo(value.toBool());
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
        return numberLiteral(value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return QStringLiteral("X'") + QString::fromLatin1(bytes.toHex()) + QLatin1Char('\'');
    }
    default:
        break;
    }
    const QString text = value.toString();
    // A number column holding a number written as text takes it bare; any other text is quoted,
    // so that nothing read from a file can ever end the literal.
    if (isNumericKind(typeCode) && isCNumber(text))
        return text;
    return LiteralSQL(text);
}

QString IdentifikatorSQL(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool KopieTabulky(SqlConnection& source, const QString& table, const VolbyKopie& volby, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("Tabulku %1 nelze zkopírovat: %2").arg(table, why);
        return false;
    };
    SqlConnection* target = SpojeniZalohy();
    if (!target)
        return fail(QStringLiteral("cílová databáze není otevřena"));

    // The columns the target table has, by name without regard to letter case.
    QHash<QString, QString> targetColumns;
    {
        SqlQuery info(*target, QStringLiteral("PRAGMA table_info(") + IdentifikatorSQL(table) + QLatin1Char(')'));
        while (info.next())
            targetColumns.insert(info.text(1).toLower(), info.text(1));
        if (info.failed())
            return fail(info.failure().message);
    }
    if (targetColumns.isEmpty())
        return fail(QStringLiteral("cílová databáze tabulku nemá"));

    SqlQuery rows(source, QStringLiteral("SELECT * FROM ") + IdentifikatorSQL(table));
    if (!rows.prepared())
        return fail(rows.failure().message);

    const int count = rows.columnCount();
    QStringList names;
    QVector<int> kinds;
    QVector<int> copied; // source columns that go into the target
    for (int i = 0; i < count; ++i) {
        names << rows.columnName(i);
        kinds << KodTypuSloupce(rows.declaredType(i));
        if (targetColumns.contains(names.last().toLower()))
            copied << i;
    }
    if (copied.isEmpty())
        return true; // nothing the target could take

    QString head = QStringLiteral("INSERT INTO ") + IdentifikatorSQL(table) + QStringLiteral(" (");
    for (int n = 0; n < copied.size(); ++n) {
        if (n)
            head += QLatin1Char(',');
        head += IdentifikatorSQL(targetColumns.value(names[copied[n]].toLower()));
    }
    head += QStringLiteral(") VALUES (");
    const int key = copied.first();
    const QString deleteHead = QStringLiteral("DELETE FROM ") + IdentifikatorSQL(table) + QStringLiteral(" WHERE ")
                               + IdentifikatorSQL(targetColumns.value(names[key].toLower()));

    QVector<QVariant> row(count);
    QString sql;
    while (rows.next()) {
        for (int i = 0; i < count; ++i)
            row[i] = rows.value(i);
        if (volby.uprava)
            volby.uprava(names, row);

        SqlFailure failure;
        if (volby.slucovat) {
            const QString literal = LiteralSloupce(row[key], kinds[key]);
            const QString del = deleteHead
                                + (literal == QLatin1String("NULL") ? QStringLiteral(" IS NULL") : QStringLiteral("=") + literal);
            if (JeSelhani(ProvedeniSQLZalohy(del, &failure)))
                return fail(failure.message);
        }

        sql.clear();
        sql += head;
        for (int n = 0; n < copied.size(); ++n) {
            if (n)
                sql += QLatin1Char(',');
            sql += LiteralSloupce(row[copied[n]], kinds[copied[n]]);
        }
        sql += QLatin1Char(')');
        if (JeSelhani(ProvedeniSQLZalohy(sql, &failure)))
            return fail(failure.message);
    }
    if (rows.failed())
        return fail(rows.failure().message);
    return true;
}
