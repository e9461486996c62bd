// The delimited-text reader on the cases its callers rely on.
#include "formats/DelimitedText.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {
// UTF-8 text for comparisons, so that failures print readable values.
std::string s(const QString& q)
{
    return q.toStdString();
}

// One call of NacteniCSV with its expected outcome. The last field is a zero-based index, and the
// start row counts from 1.
struct Case {
    const char* name;
    QString text;
    QString delimiter;
    qint64 limit;
    int startRow;
    bool ok;
    int lastField;
    QList<QStringList> records; // the first fields of each record; the rest must be ""
};

// Joins numbered values: prefix "v", count 3 and separator "|" give v0|v1|v2.
QString numbered(const QString& prefix, int count, const QString& separator)
{
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts << prefix + QString::number(i);
    return parts.join(separator);
}

// Records r0 to r29, each with a second field "x". The number in the name is zero-based, so start
// row 5 falls on r4.
QString thirtyRecords()
{
    QString text;
    for (int r = 0; r < 30; ++r)
        text += QStringLiteral("r%1;x\r\n").arg(r);
    return text;
}

// The expected records of thirtyRecords() from one number to another, both included: 4 to 23 gives
// twenty records.
QList<QStringList> records(int from, int to)
{
    QList<QStringList> list;
    for (int r = from; r <= to; ++r)
        list << QStringList{QStringLiteral("r%1").arg(r), QStringLiteral("x")};
    return list;
}
}

TEST(DelimitedText, ReadsTheCasesOfItsCallers)
{
    const QString sc = QStringLiteral(";");
    // Rules worth knowing before changing a case. The first record's line end fixes the last
    // field: later records are cut or filled up to it, and without a line end it stays at 100. At
    // most 101 fields are kept, indexes 0 to 100. One CR anywhere makes a lone LF plain text. The
    // record limit counts from the top of the text, not from the start row: from row 5 the preview
    // gives r4 to r23, so it stops after 24 records, and start row 25 finds none of the thirty. A
    // limit of 0 still reads one record.
    const Case cases[] = {
        {"final line break adds no record", "a;b\r\nc;d\r\n", sc, kLimitNacteni, 1, true, 1, {{"a", "b"}, {"c", "d"}}},
        {"empty line is an empty record",
         "a;b\r\n\r\nc;d",
         sc,
         kLimitNacteni,
         1,
         true,
         1,
         {{"a", "b"}, {"", ""}, {"c", "d"}}},
        {"quoted delimiter", "\"x;y\";z\r\n", sc, kLimitNacteni, 1, true, 1, {{"x;y", "z"}}},
        {"doubled quote inside quotes", "\"say \"\"hi\"\"\";2\r\n", sc, kLimitNacteni, 1, true, 1, {{"say \"hi\"", "2"}}},
        {"empty quoted stretch adds nothing", "a\"\"b;c\r\n", sc, kLimitNacteni, 1, true, 1, {{"ab", "c"}}},
        {"quote inside an unquoted value", "ab\"c;d\"e\r\n", sc, kLimitNacteni, 1, true, 0, {{"abc;de"}}},
        {"quoted CR LF stays in the value",
         "\"l1\r\nl2\";x\r\ny;z\r\n",
         sc,
         kLimitNacteni,
         1,
         true,
         1,
         {{"l1\r\nl2", "x"}, {"y", "z"}}},
        {"more fields than the first record",
         "a;b;c\r\n1;2;3;4\r\n",
         sc,
         kLimitNacteni,
         1,
         true,
         2,
         {{"a", "b", "c"}, {"1", "2", "3"}}},
        {"fewer fields than the first record",
         "a;b;c;d\r\n1;2\r\n",
         sc,
         kLimitNacteni,
         1,
         true,
         3,
         {{"a", "b", "c", "d"}, {"1", "2", "", ""}}},
        {"103 fields keep 101",
         numbered("f", 103, ";") + "\r\n",
         sc,
         kLimitNacteni,
         1,
         true,
         100,
         {numbered("f", 101, ";").split(';')}},
        {"no line end at all", "x", sc, kLimitNacteni, 1, true, 100, {{"x"}}},
        {"empty text", "", sc, kLimitNacteni, 1, false, 100, {{""}}},
        {"only line ends", "\r\n\r\n", sc, kLimitNacteni, 1, true, 0, {{""}, {""}}},
        {"lone CR ends a record", "a\rb\r", sc, kLimitNacteni, 1, true, 0, {{"a"}, {"b"}}},
        {"LF-only text ends records at LF", "a;b\nc;d\n", sc, kLimitNacteni, 1, true, 1, {{"a", "b"}, {"c", "d"}}},
        {"LF-only text keeps quoted LF", "\"x\ny\";z\nw;v\n", sc, kLimitNacteni, 1, true, 1, {{"x\ny", "z"}, {"w", "v"}}},
        {"with any CR a lone LF is text", "a;b\r\nc\nd;e\r\n", sc, kLimitNacteni, 1, true, 1, {{"a", "b"}, {"c\nd", "e"}}},
        {"tab", "a\tb\r\n", "\t", kLimitNacteni, 1, true, 1, {{"a", "b"}}},
        {"U+0005", QStringLiteral("a\u0005b\r\n"), QStringLiteral("\u0005"), kLimitNacteni, 1, true, 1, {{"a", "b"}}},
        {"blank", "a b\r\n", " ", kLimitNacteni, 1, true, 1, {{"a", "b"}}},
        {"two-character delimiter never separates", "a;;b\r\n", ";;", kLimitNacteni, 1, true, 0, {{"a;;b"}}},
        {"a quote as delimiter never separates", "a\"b\"c\r\n", "\"", kLimitNacteni, 1, true, 0, {{"abc"}}},
        {"record limit 0", "a\r\nb\r\n", sc, 0, 1, true, 0, {{"a"}}},
        {"preview limit from row 5", thirtyRecords(), sc, kLimitNahledu, 5, true, 1, records(4, 23)},
        {"start row beyond the records", thirtyRecords(), sc, kLimitNahledu, 25, true, 0, {}},
        {"start row 2", "h1;h2\r\na;b\r\n", sc, kLimitNacteni, 2, true, 1, {{"a", "b"}}},
        {"fourteen fields with |",
         numbered("v", 14, "|") + "\r\n",
         "|",
         kLimitNacteni,
         1,
         true,
         13,
         {numbered("v", 14, "|").split('|')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table starts at a size of its own, so a reader that failed to resize it would be
        // noticed.
        PoleImportu table(3, 3);
        // A value that no case expects, so a reader that never sets the last field fails the
        // comparison.
        int lastField = -7;
        EXPECT_EQ(NacteniCSV(c.text, c.delimiter, lastField, c.limit, table, c.startRow), c.ok);
        EXPECT_EQ(lastField, c.lastField);
        // Fatal on a mismatch, because the loop below indexes the expected records by the table's
        // record count.
        ASSERT_EQ(table.pocetZaznamu(), c.records.size());
        // With no records expected, the table's own last field is left unchecked.
        if (!c.records.isEmpty()) {
            EXPECT_EQ(table.posledniPole(), c.lastField);
        }
        // Walks the whole table. value(f) gives an empty string past the end of the expected list,
        // so fields a case does not list must be empty.
        for (int r = 0; r < table.pocetZaznamu(); ++r)
            for (int f = 0; f < table.pocetPoli(); ++f)
                EXPECT_EQ(s(table(f, r)), s(c.records[r].value(f))) << "field " << f << " record " << r;
    }
}

// The parser runs twice over a text: a counting scan that leaves the table alone, then a filling
// scan bounded by what the first one found. If they disagreed on where records end, the fill would
// lose records or add some.
TEST(DelimitedText, BothScansStopAtTheSameRecord)
{
    // A last record that is wholly empty is dropped by the filling scan only.
    QString text;
    // The bar inside the quoted second value must not count as a delimiter, or the last field
    // would be 2 instead of 1.
    for (int r = 0; r < 100; ++r)
        text += QStringLiteral("\"%1\"|\"a|b\"\r\n").arg(r);
    // Goes in as the highest number of records to read and comes out as the number found, here
    // 100.
    qint64 limit = kLimitNacteni;
    int fields = -1;
    PoleImportu none;
    ASSERT_TRUE(RozborCSV(text, QStringLiteral("|"), limit, fields, none, true));
    EXPECT_EQ(limit, 100);
    EXPECT_EQ(fields, 1);
    EXPECT_EQ(none.pocetZaznamu(), 0);

    // The last field is an index, so the table needs one column more than its value. It starts
    // with a single record and grows to 100 during the fill.
    PoleImportu table(fields + 1, 1);
    // The filling scan gets its own variables, as the call writes to both of them. It starts from
    // the count found by the first scan.
    qint64 fillLimit = limit;
    int fillFields = -1;
    ASSERT_TRUE(RozborCSV(text, QStringLiteral("|"), fillLimit, fillFields, table, false));
    EXPECT_EQ(table.pocetZaznamu(), 100);
    EXPECT_EQ(s(table(0, 99)), "99");
    EXPECT_EQ(s(table(1, 99)), "a|b");
}
