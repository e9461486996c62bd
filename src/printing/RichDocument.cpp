#include "printing/RichDocument.h"

#include "rtf/RichText.h"
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextDocument>
#include <QTextFragment>
#include <algorithm>

namespace {

// Qt puts these two characters where a frame begins and ends; crLf turns each into a line break.
constexpr QChar kBeginningOfFrame(0xfdd0);
constexpr QChar kEndOfFrame(0xfdd1);

// Text for insertion: every kind of line break as one "\n", which QTextCursor makes a new
// paragraph; no line separators enter the document this way.
QString paragraphs(const QString& text)
{
    QString s = text;
    // The pair goes first, or its two halves would each become a break: "a\r\nb\rc" has to give
    // "a\nb\nc".
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s.replace(QChar::LineSeparator, QLatin1Char('\n'));
    s.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return s;
}

// The document's own characters as text() writes them.
QString crLf(const QString& raw)
{
    QString s;
    s.reserve(raw.size() + raw.size() / 16);
    for (const QChar c : raw) {
        // One character becomes two here, the same count that toTextPosition uses for paragraph
        // breaks and line separators.
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == kBeginningOfFrame || c == kEndOfFrame)
            s += QLatin1String("\r\n");
        else if (c == QChar::Nbsp)
            s += QLatin1Char(' ');
        else
            s += c;
    }
    return s;
}

bool isBold(const QTextCharFormat& f)
{
    // Weights from DemiBold up read as bold, although setSelBold writes only Bold or Normal.
    return f.fontWeight() >= QFont::DemiBold;
}

int alignmentValue(Qt::Alignment alignment)
{
    const Qt::Alignment h = alignment & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignRight)
        return RichDocument::Right;
    if (h & Qt::AlignHCenter)
        return RichDocument::Centre;
    // Justified text has neither flag and is reported as Left.
    return RichDocument::Left;
}

// The format of the character at `position`: a letter's, or for a line break the format the
// break itself carries.
QTextCharFormat formatAt(const QTextDocument& document, int position)
{
    const QTextBlock block = document.findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.contains(position))
            return f.charFormat();
    }
    // Qt keeps a break's format as the character format of the block after it. The last block has
    // none after it and answers with its own, which also serves an empty document.
    const QTextBlock next = block.next();
    return next.isValid() ? next.charFormat() : block.charFormat();
}

// Counts our own edits, so that the change reports they cause leave the list of breaks alone.
class OwnEdit {
public:
    // A depth rather than a flag, so scopes may nest: the inner one ending does not expose the
    // outer one's changes. The destructor lowers it on early returns too.
    explicit OwnEdit(int& depth) : m_depth(depth) { ++m_depth; }
    ~OwnEdit() { --m_depth; }
    OwnEdit(const OwnEdit&) = delete;
    OwnEdit& operator=(const OwnEdit&) = delete;

private:
    int& m_depth;
};

}

RichDocument::RichDocument(QObject* parent) : QObject(parent), m_document(new QTextDocument(this)), m_cursor(m_document)
{
    // Before textChanged, so that a listener reading positions finds them in order.
    connect(m_document, &QTextDocument::contentsChanged, this, &RichDocument::contentsChanged);
    connect(m_document, &QTextDocument::contentsChanged, this, &RichDocument::textChanged);
}

RichDocument::~RichDocument() = default;

// ---- text ----

QString RichDocument::text() const
{
    return RichText::text(*m_document);
}

void RichDocument::setText(const QString& text)
{
    {
        OwnEdit own(m_ownEdits);
        m_document->setPlainText(paragraphs(text));
        // paragraphs() has removed the line separators, so positions can be worked out from
        // paragraph numbers without a scan.
        m_lineSeparators = LineSeparators::None;
        m_breaksValid = false;
    }
    // Runs after the OwnEdit scope has closed, so an edit made by a listener to selectionChanged
    // is not mistaken for one of ours.
    selectDocument(0, 0);
}

int RichDocument::length() const
{
    // "ab" and "cd" in two paragraphs end at document position 5, and the one break between them
    // makes the length 6.
    return toTextPosition(documentEnd());
}

bool RichDocument::isEmpty() const
{
    return m_document->isEmpty();
}

int RichDocument::documentEnd() const
{
    // characterCount includes the closing separator of the last paragraph, so an empty document
    // ends at 0.
    return m_document->characterCount() - 1;
}

// ---- files ----

QByteArray RichDocument::rtf() const
{
    return RtfWriter::write(*m_document);
}

bool RichDocument::setRtf(const QByteArray& rtf, QString* error)
{
    bool ok = false;
    {
        OwnEdit own(m_ownEdits);
        ok = RtfReader::read(rtf, m_document, error);
        if (ok) {
            // RTF can bring in line separators; whether it did is found out by buildBreaks at the
            // next position query.
            m_lineSeparators = LineSeparators::Unknown;
            m_breaksValid = false;
        }
    }
    if (ok)
        selectDocument(0, 0);
    return ok;
}

bool RichDocument::loadFile(const QString& path, RichText::FileType type, QString* error)
{
    bool ok = false;
    {
        OwnEdit own(m_ownEdits);
        ok = RichText::loadFile(path, type, m_document, error);
        if (ok) {
            m_lineSeparators = LineSeparators::Unknown;
            m_breaksValid = false;
        }
    }
    if (ok)
        selectDocument(0, 0);
    return ok;
}

bool RichDocument::saveFile(const QString& path, QString* error) const
{
    return RtfWriter::writeFile(*m_document, path, error);
}

// ---- selection ----

int RichDocument::selStart() const
{
    return toTextPosition(m_cursor.selectionStart());
}

int RichDocument::selLength() const
{
    // The ends are converted before subtracting, so a selected line break counts as two.
    return toTextPosition(m_cursor.selectionEnd()) - toTextPosition(m_cursor.selectionStart());
}

void RichDocument::setSelStart(int start)
{
    // A start between CR and LF moves back to before the break.
    const int position = toDocumentPosition(std::clamp(start, 0, length()));
    selectDocument(position, position);
}

void RichDocument::setSelLength(int length)
{
    const int anchor = m_cursor.selectionStart();
    // An end between CR and LF takes in the whole break. In "ab", break, "cd", start 2 and length
    // 1 reach text position 3, which rounds up to document position 3, and selLength then gives 2.
    const int end = std::clamp(toTextPosition(anchor) + std::max(length, 0), 0, this->length());
    selectDocument(anchor, std::max(anchor, toDocumentPosition(end, true)));
}

void RichDocument::select(int start, int length)
{
    const int end = this->length();
    const int from = std::clamp(start, 0, end);
    const int anchor = toDocumentPosition(from);
    // The length counts from where the anchor landed, not from `start`. In "ab", break, "cd", a
    // start of 3 falls back to 2, so a length of 2 selects just the break.
    const int to = std::clamp(toTextPosition(anchor) + std::max(length, 0), 0, end);
    selectDocument(anchor, std::max(anchor, toDocumentPosition(to, true)));
}

// Takes document positions, not text positions. The comparison has to come before the cursor is
// replaced, so that the signal goes out only when the selection moved.
void RichDocument::selectDocument(int anchor, int position)
{
    const bool same = m_cursor.anchor() == anchor && m_cursor.position() == position;
    // A new cursor: setting the selection drops a pending insertion format, as moving the
    // caret does, even when it lands where it was.
    m_cursor = QTextCursor(m_document);
    m_cursor.setPosition(anchor);
    m_cursor.setPosition(position, QTextCursor::KeepAnchor);
    if (!same)
        emit selectionChanged();
}

void RichDocument::setTextCursor(const QTextCursor& cursor)
{
    // A cursor on another document has positions that mean nothing here, so it is ignored.
    if (cursor.document() != m_document)
        return;
    const bool same = cursor.anchor() == m_cursor.anchor() && cursor.position() == m_cursor.position();
    m_cursor = cursor;
    if (!same)
        emit selectionChanged();
}

QString RichDocument::selText() const
{
    return crLf(m_cursor.selectedText());
}

void RichDocument::setSelText(const QString& text)
{
    // Text replacing a selection takes the format of the first selected character, read before the
    // removal because that character is then gone.
    QTextCharFormat format = m_cursor.hasSelection() ? formatAt(*m_document, m_cursor.selectionStart())
                                                     : m_cursor.charFormat();
    // If that character stands for an object such as an image, these properties would tie the new
    // letters to the object.
    format.clearProperty(QTextFormat::ObjectIndex);
    format.clearProperty(QTextFormat::ObjectType);
    const QString inserted = paragraphs(text);
    // Kept in advance, since the edit moves the cursor and ownEdit needs the range as it was
    // before.
    const int start = m_cursor.selectionStart();
    const int removed = m_cursor.selectionEnd() - start;
    {
        OwnEdit own(m_ownEdits);
        // Groups removal and insertion, so that one undo brings the old text back.
        m_cursor.beginEditBlock();
        if (removed > 0)
            m_cursor.removeSelectedText();
        if (inserted.isEmpty())
            m_cursor.setCharFormat(format); // the insertion format at the caret
        else
            m_cursor.insertText(inserted, format);
        m_cursor.endEditBlock();
    }
    ownEdit(start, removed, inserted);
    if (removed > 0 || !inserted.isEmpty())
        emit selectionChanged();
}

// ---- character format ----

template <class Value, class Read>
std::optional<Value> RichDocument::uniformFormat(Read read) const
{
    // Reads one property over the half-open range from a to b, or the insertion format when
    // nothing is selected. An empty result means only that the values differ, and the walk stops
    // at the first difference. Breaks between letters are not compared; their format counts only
    // when no letter is selected.
    const int a = m_cursor.selectionStart();
    const int b = m_cursor.selectionEnd();
    if (a == b)
        return read(m_cursor.charFormat());
    std::optional<Value> found;
    for (QTextBlock block = m_document->findBlock(a); block.isValid() && block.position() < b; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // This fragment ends at or before the selection, so its format must not count.
            if (f.position() + f.length() <= a)
                continue;
            if (f.position() >= b)
                break;
            const Value v = read(f.charFormat());
            if (!found)
                found = v;
            else if (!(*found == v))
                return std::nullopt;
        }
    }
    // Only line breaks selected: the format they carry.
    if (!found)
        found = read(formatAt(*m_document, a));
    return found;
}

std::optional<bool> RichDocument::selBold() const
{
    return uniformFormat<bool>([](const QTextCharFormat& f) { return isBold(f); });
}

std::optional<bool> RichDocument::selItalic() const
{
    return uniformFormat<bool>([](const QTextCharFormat& f) { return f.fontItalic(); });
}

std::optional<bool> RichDocument::selUnderline() const
{
    return uniformFormat<bool>([](const QTextCharFormat& f) { return f.fontUnderline(); });
}

std::optional<bool> RichDocument::selStrikeThru() const
{
    return uniformFormat<bool>([](const QTextCharFormat& f) { return f.fontStrikeOut(); });
}

std::optional<QColor> RichDocument::selColor() const
{
    // Text without a foreground brush counts as black, so it matches text explicitly set to black
    // instead of making the selection mixed.
    const auto rgb = uniformFormat<QRgb>([](const QTextCharFormat& f) -> QRgb {
        if (!f.hasProperty(QTextFormat::ForegroundBrush) || f.foreground().style() == Qt::NoBrush)
            return qRgb(0, 0, 0);
        return f.foreground().color().rgb();
    });
    if (!rgb)
        return std::nullopt;
    return QColor::fromRgb(*rgb);
}

std::optional<QString> RichDocument::selFontName() const
{
    const QString fallback = m_document->defaultFont().family();
    return uniformFormat<QString>([&fallback](const QTextCharFormat& f) {
        QString family;
        // The first name of the family list wins, then the single-family property, then the
        // document's default font.
        if (f.hasProperty(QTextFormat::FontFamilies))
            family = f.property(QTextFormat::FontFamilies).toStringList().value(0);
        if (family.isEmpty() && f.hasProperty(QTextFormat::FontFamily))
            family = f.property(QTextFormat::FontFamily).toString();
        return family.isEmpty() ? fallback : family;
    });
}

std::optional<double> RichDocument::selFontSize() const
{
    const double fallback = m_document->defaultFont().pointSizeF();
    // Sizes compared in hundredths of a point, so that rounding cannot split equal sizes.
    const auto size = uniformFormat<qint64>([fallback](const QTextCharFormat& f) {
        // fontPointSize gives 0 where no size is set. Sizes 10.004 and 10 both become 1000 and are
        // returned as 10.
        const double points = f.fontPointSize() > 0 ? f.fontPointSize() : fallback;
        return qRound64(points * 100);
    });
    if (!size)
        return std::nullopt;
    return *size / 100.0;
}

void RichDocument::mergeFormat(const QTextCharFormat& format)
{
    // A format change moves no line break: the list of breaks stays as it is.
    OwnEdit own(m_ownEdits);
    // Merging touches only the properties set in `format`, which is why the setters below fill in
    // just one. Without a selection it changes the insertion format.
    m_cursor.mergeCharFormat(format);
}

void RichDocument::setSelBold(bool on)
{
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeFormat(f);
}

void RichDocument::setSelItalic(bool on)
{
    QTextCharFormat f;
    f.setFontItalic(on);
    mergeFormat(f);
}

void RichDocument::setSelUnderline(bool on)
{
    QTextCharFormat f;
    f.setFontUnderline(on);
    mergeFormat(f);
}

void RichDocument::setSelStrikeThru(bool on)
{
    QTextCharFormat f;
    f.setFontStrikeOut(on);
    mergeFormat(f);
}

void RichDocument::setSelColor(const QColor& colour)
{
    QTextCharFormat f;
    f.setForeground(colour);
    mergeFormat(f);
}

void RichDocument::setSelFontName(const QString& family)
{
    if (family.isEmpty())
        return;
    QTextCharFormat f;
    f.setFontFamilies(QStringList{family});
    mergeFormat(f);
}

void RichDocument::setSelFontSize(double points)
{
    // Written this way round, the test turns away NaN as well as zero and negative sizes.
    if (!(points > 0))
        return;
    QTextCharFormat f;
    f.setFontPointSize(std::min(points, 1638.0));
    mergeFormat(f);
}

// Steps each run from its own size, so mixed sizes stay mixed until they meet a limit: with step 2
// and limits 8 and 72, 10 becomes 12 and 71 becomes 72. `least` must not exceed `most`, as
// std::clamp requires.
void RichDocument::stepSelFontSize(double step, double least, double most)
{
    const double fallback = m_document->defaultFont().pointSizeF();
    auto stepped = [&](const QTextCharFormat& f) {
        const double points = f.fontPointSize() > 0 ? f.fontPointSize() : fallback;
        return std::clamp(points + step, least, most);
    };
    const int a = m_cursor.selectionStart();
    const int b = m_cursor.selectionEnd();
    if (a == b) {
        setSelFontSize(stepped(m_cursor.charFormat()));
        return;
    }
    // The runs first, then the changes, so that a change does not split what is still to read.
    struct Run {
        int from, to;
        double size;
    };
    QVector<Run> runs;
    for (QTextBlock block = m_document->findBlock(a); block.isValid() && block.position() < b; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Cuts the fragment down to its selected part; one wholly outside leaves an empty
            // range and is skipped.
            const int from = std::max(a, f.position());
            const int to = std::min(b, f.position() + f.length());
            if (from < to)
                runs.append({from, to, stepped(f.charFormat())});
        }
        // The paragraph's break inside the selection takes the size of what precedes it.
        const int end = block.position() + block.length() - 1;
        // The last paragraph has no break that could take a size.
        if (end >= a && end < b && block.next().isValid())
            runs.append({end, end + 1, stepped(formatAt(*m_document, end))});
    }
    OwnEdit own(m_ownEdits);
    // A cursor of its own leaves the user's selection alone, and the edit block makes the whole
    // step one undo. The stored positions hold throughout, since format changes move no
    // characters.
    QTextCursor c(m_document);
    c.beginEditBlock();
    for (const Run& r : std::as_const(runs)) {
        c.setPosition(r.from);
        c.setPosition(r.to, QTextCursor::KeepAnchor);
        QTextCharFormat f;
        f.setFontPointSize(std::min(r.size, 1638.0));
        c.mergeCharFormat(f);
    }
    c.endEditBlock();
}

// ---- paragraph format ----

std::optional<int> RichDocument::selAlignment() const
{
    const int a = m_cursor.selectionStart();
    const int b = m_cursor.selectionEnd();
    // A selection that ends where a paragraph begins does not touch that paragraph.
    const QTextBlock last = m_document->findBlock(b > a ? b - 1 : a);
    std::optional<int> found;
    // Visits the paragraphs from the one holding a up to `last`, and gives up at the first that
    // differs.
    for (QTextBlock block = m_document->findBlock(a); block.isValid(); block = block.next()) {
        const int v = alignmentValue(block.blockFormat().alignment());
        if (!found)
            found = v;
        else if (*found != v)
            return std::nullopt;
        if (block == last)
            break;
    }
    return found;
}

void RichDocument::setSelAlignment(int alignment)
{
    QTextBlockFormat f;
    // Values other than Right and Centre set left alignment.
    f.setAlignment(alignment == Right ? Qt::AlignRight : alignment == Centre ? Qt::AlignHCenter : Qt::AlignLeft);
    const int a = m_cursor.selectionStart();
    const int b = m_cursor.selectionEnd();
    // A separate cursor, because its range may end one short of the selection, and m_cursor has to
    // keep the selection whole.
    QTextCursor paragraphs(m_document);
    paragraphs.setPosition(a);
    paragraphs.setPosition(b > a ? b - 1 : a, QTextCursor::KeepAnchor);
    OwnEdit own(m_ownEdits);
    paragraphs.mergeBlockFormat(f);
}

// ---- printing the selection ----

std::unique_ptr<QTextDocument> RichDocument::selectionDocument() const
{
    auto selection = std::make_unique<QTextDocument>();
    // Text without a font of its own falls back on the document default, so the copy needs the
    // same one to look and measure alike.
    selection->setDefaultFont(m_document->defaultFont());
    selection->setUndoRedoEnabled(false);
    QTextCursor(selection.get()).insertFragment(m_cursor.selection());
    return selection;
}

// ---- undo and edit blocks ----

bool RichDocument::canUndo() const
{
    return m_document->isUndoAvailable();
}

void RichDocument::undo()
{
    // Moves our cursor to the place of the undone change. There is no OwnEdit here: undo can bring
    // back line separators, so contentsChanged has to discard the list.
    m_document->undo(&m_cursor);
    emit selectionChanged();
}

void RichDocument::beginEditBlock()
{
    m_cursor.beginEditBlock();
}

void RichDocument::endEditBlock()
{
    // The document reports the block's changes now; they are all ours.
    OwnEdit own(m_ownEdits);
    m_cursor.endEditBlock();
}

// ---- positions ----

void RichDocument::contentsChanged()
{
    // Our own edits keep the list of breaks themselves and insert no line separator. Any
    // other edit (a window's editor, undo) may have brought one: look again when needed.
    if (m_ownEdits > 0)
        return;
    m_breaksValid = false;
    m_lineSeparators = LineSeparators::Unknown;
}

// Brings the sorted list up to date without a rescan. Breaks inside the removed range go, later
// ones shift, and those of the new text are put between. With breaks at 2 and 5, replacing one
// character at 2 by "x\ny" drops 2, moves 5 to 7 and adds 3.
void RichDocument::ownEdit(int position, int removed, const QString& inserted)
{
    // A list that is not valid needs no care; buildBreaks will read the finished document.
    if (!m_breaksValid)
        return;
    const auto first = std::lower_bound(m_breaks.begin(), m_breaks.end(), position);
    const auto last = std::lower_bound(first, m_breaks.end(), position + removed);
    const int delta = inserted.size() - removed;
    for (auto it = last; it != m_breaks.end(); ++it)
        *it += delta;
    QVector<int> added;
    for (int i = 0; i < inserted.size(); ++i)
        if (inserted.at(i) == QLatin1Char('\n'))
            added.append(position + i);
    // Turned into an index first, because removing elements invalidates the iterators.
    const int at = static_cast<int>(first - m_breaks.begin());
    m_breaks.remove(at, static_cast<int>(last - first));
    for (int i = 0; i < added.size(); ++i)
        m_breaks.insert(at + i, added.at(i));
}

// Unknown is settled by a scan. Some may outlast the last line separator, as ownEdit does not
// change it; the list still gives right positions.
bool RichDocument::slowPositions() const
{
    if (m_lineSeparators == LineSeparators::None)
        return false;
    buildBreaks();
    return m_lineSeparators != LineSeparators::None;
}

void RichDocument::buildBreaks() const
{
    if (m_breaksValid)
        return;
    m_breaks.clear();
    bool separators = false;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        const QString raw = block.text();
        const int base = block.position();
        for (int i = 0; i < raw.size(); ++i)
            if (raw.at(i) == QChar::LineSeparator) {
                // Separators go in ascending order and before their paragraph's own break, so the
                // list comes out sorted, as the binary searches on it require.
                m_breaks.append(base + i);
                separators = true;
            }
        // The final paragraph's closing separator is not part of the text.
        if (block.next().isValid())
            m_breaks.append(base + block.length() - 1);
    }
    m_breaksValid = true;
    m_lineSeparators = separators ? LineSeparators::Some : LineSeparators::None;
}

int RichDocument::toTextPosition(int documentPosition) const
{
    const int q = std::clamp(documentPosition, 0, documentEnd());
    // The index found is the number of breaks before q, each adding one character. A break at q
    // itself is not counted, so q maps to its CR.
    if (slowPositions())
        return q + static_cast<int>(std::lower_bound(m_breaks.cbegin(), m_breaks.cend(), q) - m_breaks.cbegin());
    // Every paragraph before q ends in one break.
    return q + m_document->findBlock(q).blockNumber();
}

int RichDocument::toDocumentPosition(int textPosition, bool roundUp) const
{
    if (textPosition <= 0)
        return 0;
    const int end = documentEnd();
    if (slowPositions()) {
        // Break k at document position q_k stands at text positions q_k + k (CR) and q_k + k + 1 (LF).
        int lo = 0, hi = m_breaks.size();
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            // True when break `mid` lies wholly before the text position, so `lo` ends as the
            // number of such breaks. With breaks at 2 and 5, text position 4 gives lo 1 and
            // document position 3.
            if (m_breaks.at(mid) + mid + 2 <= textPosition)
                lo = mid + 1;
            else
                hi = mid;
        }
        // The position is between CR and LF, where the document has no place; `roundUp` picks the
        // side. With a break at 2, text position 3 gives 2 or 3.
        if (lo < m_breaks.size() && m_breaks.at(lo) + lo + 1 == textPosition)
            return roundUp ? m_breaks.at(lo) + 1 : m_breaks.at(lo);
        return std::min(textPosition - lo, end);
    }
    // The last paragraph that begins at or before the text position.
    int lo = 0, hi = m_document->blockCount() - 1;
    while (lo < hi) {
        // Rounded up because `lo` is set to `mid`; rounded down, two remaining candidates would
        // loop forever.
        const int mid = (lo + hi + 1) / 2;
        // Paragraph n has n breaks before it, so in text positions it begins n characters later
        // than in the document.
        if (m_document->findBlockByNumber(mid).position() + mid <= textPosition)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock block = m_document->findBlockByNumber(lo);
    const int offset = textPosition - (block.position() + lo);
    const int textLength = block.length() - 1;
    if (offset <= textLength)
        return block.position() + offset;
    // One past the paragraph's text is the point between its CR and LF.
    if (offset == textLength + 1 && block.next().isValid())
        return block.position() + textLength + (roundUp ? 1 : 0);
    // Only a position beyond the end of the last paragraph gets here.
    return end;
}
