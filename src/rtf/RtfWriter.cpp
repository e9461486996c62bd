#include "rtf/RtfWriter.h"

#include "core/SafeFile.h"
#include "rtf/RtfCodePage.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

namespace {

constexpr int kDefaultHalfPoints = 24;

struct Format {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int font = 0;
    int halfPoints = kDefaultHalfPoints;
    int colour = 0; // 0: automatic

    bool operator==(const Format&) const = default;
};

// Fonts and colours in order of first use; font 0 is the document's default font.
class Tables {
public:
    explicit Tables(const QFont& defaults) : m_defaults(defaults) { fontIndex(m_defaults.family()); }

    Format format(const QTextCharFormat& own)
    {
        QTextCharFormat f;
        f.setFont(m_defaults);
        f.merge(own);
        Format r;
        r.bold = f.fontWeight() >= QFont::DemiBold;
        r.italic = f.fontItalic();
        r.underline = f.fontUnderline();
        r.strike = f.fontStrikeOut();
        // The family as the format names it (as a list, or as one name the older way),
        // else the document's.
        QString family;
        if (own.hasProperty(QTextFormat::FontFamilies))
            family = own.property(QTextFormat::FontFamilies).toStringList().value(0);
        if (family.isEmpty() && own.hasProperty(QTextFormat::FontFamily))
            family = own.property(QTextFormat::FontFamily).toString();
        if (family.isEmpty())
            family = m_defaults.family();
        r.font = fontIndex(family);
        const qreal points = f.fontPointSize();
        r.halfPoints = points > 0 ? std::clamp(qRound(points * 2), 2, 3276) : kDefaultHalfPoints;
        if (own.hasProperty(QTextFormat::ForegroundBrush) && own.foreground().style() != Qt::NoBrush)
            r.colour = colourIndex(own.foreground().color());
        return r;
    }

    const QStringList& fonts() const { return m_fonts; }
    const QList<QRgb>& colours() const { return m_colours; }

private:
    int fontIndex(const QString& family)
    {
        const auto found = m_fontIndex.constFind(family);
        if (found != m_fontIndex.cend())
            return *found;
        m_fonts.append(family);
        m_fontIndex.insert(family, m_fonts.size() - 1);
        return m_fonts.size() - 1;
    }

    int colourIndex(const QColor& colour)
    {
        const QRgb rgb = colour.rgb() & 0xFFFFFF;
        const auto found = m_colourIndex.constFind(rgb);
        if (found != m_colourIndex.cend())
            return *found;
        m_colours.append(rgb);
        m_colourIndex.insert(rgb, m_colours.size());
        return m_colours.size();
    }

    QFont m_defaults;
    QStringList m_fonts;
    QHash<QString, int> m_fontIndex;
    QList<QRgb> m_colours;
    QHash<QRgb, int> m_colourIndex;
};

void appendHexByte(QByteArray& out, int b)
{
    static const char digits[] = "0123456789abcdef";
    out.append("\\'");
    out.append(digits[(b >> 4) & 0xF]);
    out.append(digits[b & 0xF]);
}

// Text with RTF's special characters escaped; Windows-1250 characters as \'hh, others as \uN.
void appendText(QByteArray& out, QStringView text)
{
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        switch (c) {
        case u'\\':
        case u'{':
        case u'}':
            out.append('\\');
            out.append(static_cast<char>(c));
            continue;
        case u'\t':
            out.append("\\tab ");
            continue;
        case 0x2028:
        case 0x2029:
        case u'\n':
            out.append("\\line ");
            continue;
        case 0x00A0:
            out.append("\\~");
            continue;
        case 0x00AD:
            out.append("\\-");
            continue;
        case 0x2011:
            out.append("\\_");
            continue;
        case 0xFFFC: // an embedded object: not text
            continue;
        default:
            break;
        }
        if (c < 0x20 || c == 0x7F || (c >= 0xFDD0 && c <= 0xFDEF))
            continue;
        if (c < 0x80) {
            out.append(static_cast<char>(c));
            continue;
        }
        const int b = RtfCodePage::encodeCp1250(c);
        if (b >= 0) {
            appendHexByte(out, b);
        } else {
            // RTF's \u takes a signed 16-bit number; "?" is for readers without Unicode.
            out.append("\\u");
            out.append(QByteArray::number(static_cast<int>(static_cast<int16_t>(c))));
            out.append('?');
        }
    }
}

// The control words that set `format` from the state after \plain. Font and size are always
// named, so that no reader needs to remember them across groups or paragraphs.
QByteArray formatWords(const Format& format)
{
    QByteArray w = "\\f" + QByteArray::number(format.font) + "\\fs" + QByteArray::number(format.halfPoints);
    if (format.colour != 0)
        w += "\\cf" + QByteArray::number(format.colour);
    if (format.bold)
        w += "\\b";
    if (format.italic)
        w += "\\i";
    if (format.underline)
        w += "\\ul";
    if (format.strike)
        w += "\\strike";
    return w;
}

const char* alignmentWord(Qt::Alignment alignment)
{
    const Qt::Alignment h = alignment & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignJustify)
        return "\\qj";
    if (h & Qt::AlignHCenter)
        return "\\qc";
    if (h & (Qt::AlignRight | Qt::AlignTrailing))
        return "\\qr";
    return "";
}

}

struct RtfWriter::State {
    explicit State(const QFont& defaults) : tables(defaults) { }
    Tables tables;
    QByteArray body;
};

RtfWriter::RtfWriter(const QFont& defaultFont) : m_state(std::make_unique<State>(defaultFont)) { }

RtfWriter::~RtfWriter() = default;

void RtfWriter::append(const QTextDocument& document)
{
    Tables& tables = m_state->tables;
    QByteArray& body = m_state->body;
    // A long document repeats a few formats many times: their words are worked out once per
    // format index of this document.
    QHash<int, QByteArray> wordsOf;
    const auto words = [&](const auto& item) -> const QByteArray& {
        auto found = wordsOf.find(item.charFormatIndex());
        if (found == wordsOf.end())
            found = wordsOf.insert(item.charFormatIndex(), formatWords(tables.format(item.charFormat())));
        return *found;
    };
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Each run of text is a group of its own that names its whole format: readers need
        // not track what \pard, \plain or a closing brace keep or reset.
        body += "\\pard";
        body += alignmentWord(block.blockFormat().alignment());
        body += "\\plain";
        bool any = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.length() == 0)
                continue;
            body += '{';
            body += words(fragment);
            body += ' ';
            appendText(body, fragment.text());
            body += '}';
            any = true;
        }
        if (any) {
            body += "\\par\r\n";
        } else {
            // An empty line still has its font and size, which set its height.
            body += '{';
            body += words(block);
            body += "\\par}\r\n";
        }
    }
}

QByteArray RtfWriter::finish()
{
    // The body came first: it filled the font and colour tables the header lists.
    const Tables& tables = m_state->tables;
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1029\r\n{\\fonttbl";
    const QStringList& fonts = tables.fonts();
    for (int i = 0; i < fonts.size(); ++i) {
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset238 ";
        QString name = fonts.at(i);
        name.replace(u';', u' ');
        appendText(out, name);
        out += ";}";
    }
    out += "}\r\n";
    if (!tables.colours().isEmpty()) {
        out += "{\\colortbl ;";
        for (const QRgb rgb : tables.colours())
            out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb)) + "\\blue"
                   + QByteArray::number(qBlue(rgb)) + ";";
        out += "}\r\n";
    }
    out += "\\uc1\r\n";
    out.reserve(out.size() + m_state->body.size() + 3);
    out += m_state->body;
    out += "}\r\n";
    m_state->body.clear();
    return out;
}

QByteArray RtfWriter::write(const QTextDocument& document)
{
    RtfWriter writer(document.defaultFont());
    writer.append(document);
    return writer.finish();
}

bool RtfWriter::writeFile(const QTextDocument& document, const QString& path, QString* error)
{
    return SafeFile::write(path, write(document), error);
}
