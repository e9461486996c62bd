#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class SqlConnection;
struct SqlFailure;

// A static result set: every row is read when it opens, then walked like a cursor.
class ResultSet {
public:
    bool open(SqlConnection& connection, const QString& sql, SqlFailure* failure);
    void close();

    bool isOpen() const { return m_open; }
    bool eof() const { return !m_open || m_row >= m_rows.size(); }
    int rowCount() const { return m_rows.size(); }
    int columnCount() const { return m_columns.size(); }
    int position() const { return m_row; }
    void moveFirst() { m_row = 0; }
    void moveNext() { ++m_row; }
    void move(int rows) { m_row += rows; }

    // Column by index from 0, or by name (ignoring letter case); an invalid QVariant when out of range.
    QVariant field(int column) const;
    QVariant field(const QString& name) const;
    QString text(int column) const { return VariantTextOf(field(column)); }
    QString text(const QString& name) const { return VariantTextOf(field(name)); }
    QString columnName(int column) const { return m_columns.value(column); }
    const QVector<QVariant>& row(int index) const { return m_rows[index]; }

private:
    static QString VariantTextOf(const QVariant& v);
    bool m_open = false;
    int m_row = 0;
    QStringList m_columns;
    QVector<QVector<QVariant>> m_rows;
};
