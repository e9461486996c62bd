#include "rtf/RtfTestSupport.h"

#include <QFile>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>
#include <gtest/gtest.h>

void PrintTo(const TextRun& run, std::ostream* os)
{
    *os << "{\"" << run.text.toStdString() << "\" block " << run.block << (run.bold ? " b" : "") << (run.italic ? " i" : "")
        << (run.underline ? " u" : "") << (run.strike ? " s" : "") << " " << run.family.toStdString() << " " << run.points
        << "pt " << (run.colour.isValid() ? run.colour.name().toStdString() : std::string("auto")) << " align "
        << int(run.alignment) << "}";
}

static TextRun resolve(const QTextDocument& document, const QTextCharFormat& own, const QTextBlock& block)
{
    QTextCharFormat f;
    f.setFont(document.defaultFont());
    f.merge(own);
    TextRun r;
    r.bold = f.fontWeight() >= QFont::DemiBold;
    r.italic = f.fontItalic();
    r.underline = f.fontUnderline();
    r.strike = f.fontStrikeOut();
    const QStringList families = f.fontFamilies().toStringList();
    r.family = families.isEmpty() ? f.font().family() : families.first();
    r.points = f.fontPointSize();
    if (own.hasProperty(QTextFormat::ForegroundBrush) && own.foreground().style() != Qt::NoBrush)
        r.colour = own.foreground().color();
    r.alignment = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    if (r.alignment == Qt::AlignLeading)
        r.alignment = Qt::AlignLeft;
    r.block = block.blockNumber();
    return r;
}

QList<TextRun> RunsOf(const QTextDocument& document)
{
    QList<TextRun> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        bool any = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            TextRun r = resolve(document, fragment.charFormat(), block);
            r.text = fragment.text();
            if (any) {
                TextRun last = runs.last();
                last.text.clear();
                TextRun probe = r;
                probe.text.clear();
                if (last == probe) {
                    runs.last().text += r.text;
                    continue;
                }
            }
            runs.append(r);
            any = true;
        }
        if (!any)
            runs.append(resolve(document, block.charFormat(), block));
    }
    return runs;
}

TextRun RunAt(const QTextDocument& document, const QString& needle)
{
    const QTextCursor found = document.find(needle, 0, QTextDocument::FindCaseSensitively);
    EXPECT_FALSE(found.isNull()) << "not in the document: " << needle.toStdString();
    if (found.isNull())
        return TextRun();
    QTextCursor at(const_cast<QTextDocument*>(&document));
    at.setPosition(found.selectionStart() + 1);
    TextRun r = resolve(document, at.charFormat(), at.block());
    r.text = needle;
    return r;
}

QString RtfFixture(const QString& name)
{
    return QStringLiteral(MORVELINA_SOURCE_DIR "/tests/fixtures/rtf/") + name;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}
