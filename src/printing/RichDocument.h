#pragma once
#include "rtf/RichTextFile.h"

#include <QByteArray>
#include <QColor>
#include <QObject>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QVector>
#include <memory>
#include <optional>

class QTextDocument;

// A rich-text document as the program edits it: its text with every line break as CR LF,
// positions counted in that text (a line break counts two characters), one selection with
// its character and paragraph format, RTF in and out.
//
// The document lives in document(); a window shows it by binding a QTextEdit to that
// document and passes the edit's cursor in and out with setTextCursor()/textCursor().
//
// Reading a format of the selection gives std::nullopt when the selected characters differ;
// with nothing selected it gives the format new text would take at the caret. Setting a
// format with nothing selected sets that insertion format.
class RichDocument : public QObject {
    Q_OBJECT
public:
    // Paragraph alignments as they are stored (print layout column FAlignment).
    enum Alignment : int { Left = 0, Right = 1, Centre = 2 };

    explicit RichDocument(QObject* parent = nullptr);
    ~RichDocument() override;

    QTextDocument* document() const { return m_document; }

    // The plain text, line breaks as CR LF. Setting it drops every format; "" empties the
    // document. The caret goes to the start.
    QString text() const;
    void setText(const QString& text);
    // The length of text(), without building it.
    int length() const;
    bool isEmpty() const;

    // The whole document as RTF.
    QByteArray rtf() const;
    // False, with the document unchanged, when `rtf` is not RTF.
    bool setRtf(const QByteArray& rtf, QString* error = nullptr);
    bool loadFile(const QString& path, RichText::FileType type, QString* error = nullptr);
    // Writes the document as RTF, replacing the file only once the new one is complete.
    bool saveFile(const QString& path, QString* error = nullptr) const;

    // The selection in positions of text(). Setting the start puts the caret there with
    // nothing selected; setting the length then selects from the start. Positions are
    // clamped to the text; a position inside a line break selects the whole break.
    int selStart() const;
    int selLength() const;
    void setSelStart(int start);
    void setSelLength(int length);
    void select(int start, int length);

    // The selected text, line breaks as CR LF. Writing replaces the selection (or inserts at
    // the caret) and leaves the caret after the new text. New text takes the format of the
    // first replaced character, or the insertion format at the caret; writing "" over a
    // selection leaves that format as the insertion format. CR LF, a lone CR or LF, and
    // U+2028/U+2029 each make one line break.
    QString selText() const;
    void setSelText(const QString& text);

    std::optional<bool> selBold() const;
    std::optional<bool> selItalic() const;
    std::optional<bool> selUnderline() const;
    std::optional<bool> selStrikeThru() const;
    std::optional<QColor> selColor() const; // text without a colour of its own reads black
    std::optional<QString> selFontName() const;
    std::optional<double> selFontSize() const; // points
    // Of every paragraph the selection touches (0 left, 1 right, 2 centred).
    std::optional<int> selAlignment() const;

    void setSelBold(bool on);
    void setSelItalic(bool on);
    void setSelUnderline(bool on);
    void setSelStrikeThru(bool on);
    void setSelColor(const QColor& colour);
    void setSelFontName(const QString& family);
    void setSelFontSize(double points);
    void setSelAlignment(int alignment); // values other than 1 and 2 give left
    // Every selected character's size (or the insertion size) plus `step`, then kept within
    // `least` and `most`: a selection of mixed sizes keeps its differences.
    void stepSelFontSize(double step, double least, double most);

    // The selection as a document of its own, formats included, for printing it.
    std::unique_ptr<QTextDocument> selectionDocument() const;

    bool canUndo() const;
    void undo();

    // The selection as a cursor on document(), for a window that shows the document.
    QTextCursor textCursor() const { return m_cursor; }
    void setTextCursor(const QTextCursor& cursor);

    // Many edits as one: the document lays itself out and reports the change once, at the end.
    void beginEditBlock();
    void endEditBlock();

    // Between positions of text() and of document(). A text position inside a line break
    // goes to the break's start, or with `roundUp` to its end.
    int toDocumentPosition(int textPosition, bool roundUp = false) const;
    int toTextPosition(int documentPosition) const;

signals:
    // The text or a format changed.
    void textChanged();
    // The selection changed through this object.
    void selectionChanged();

private:
    void selectDocument(int anchor, int position);
    void contentsChanged();
    void ownEdit(int position, int removed, const QString& inserted);
    bool slowPositions() const;
    void buildBreaks() const;
    int documentEnd() const;
    template <class Value, class Read>
    std::optional<Value> uniformFormat(Read read) const;
    void mergeFormat(const QTextCharFormat& format);

    QTextDocument* m_document = nullptr;
    QTextCursor m_cursor;
    int m_ownEdits = 0; // our own edits under way
    // Line separators (U+2028) also count two in text(); while the document may hold one,
    // positions are mapped through a list of every break, built when needed.
    enum class LineSeparators { None, Some, Unknown };
    mutable LineSeparators m_lineSeparators = LineSeparators::None;
    mutable bool m_breaksValid = false;
    mutable QVector<int> m_breaks; // document positions of the characters text() writes as CR LF
};
