#pragma once
#include <QColor>
#include <QList>
#include <QString>
#include <QTextCharFormat>
#include <QTextDocument>
#include <ostream>

// A run of text with its format as the reader of a document sees it: properties left unset
// are taken from the document's defaults, so documents built in different ways compare.
struct TextRun {
    QString text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    QString family;
    qreal points = 0;
    QColor colour; // invalid: the default text colour
    Qt::Alignment alignment = Qt::AlignLeft;
    int block = 0;

    bool operator==(const TextRun&) const = default;
};
void PrintTo(const TextRun& run, std::ostream* os);

// The runs of each paragraph; neighbours with the same format are joined; an empty
// paragraph gives one run without text.
QList<TextRun> RunsOf(const QTextDocument& document);
// The format of the first character of the first occurrence of `needle` (fails the test
// when `needle` is not in the document).
TextRun RunAt(const QTextDocument& document, const QString& needle);
// The path of a fixture file under tests/fixtures/rtf/.
QString RtfFixture(const QString& name);
QByteArray ReadAll(const QString& path);
