#include "core/ResultSet.h"
#include "core/SqlConnection.h"

bool ResultSet::open(SqlConnection& connection, const QString& sql, SqlFailure* failure)
{
    close();
    SqlQuery q(connection, sql);
    if (!q.prepared()) {
        if (failure)
            *failure = q.failure();
        return false;
    }
    const int n = q.columnCount();
    for (int i = 0; i < n; ++i)
        m_columns.append(q.columnName(i));
    while (q.next()) {
        QVector<QVariant> row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row.append(q.value(i));
        m_rows.append(std::move(row));
    }
    if (q.failed()) {
        if (failure)
            *failure = q.failure();
        close();
        return false;
    }
    m_open = true;
    return true;
}

void ResultSet::close()
{
    m_open = false;
    m_row = 0;
    m_columns.clear();
    m_rows.clear();
}

QVariant ResultSet::field(int column) const
{
    if (eof() || column < 0 || column >= m_columns.size())
        return QVariant();
    return m_rows[m_row][column];
}

QVariant ResultSet::field(const QString& name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return field(i);
    return QVariant();
}

QString ResultSet::VariantTextOf(const QVariant& v)
{
    return VariantText(v);
}
