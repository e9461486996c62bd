#pragma once
#include "exchange/RecipeFiles.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

// What the XML recipe files of other cookbooks share: reading them as their programs write
// them (declarations out of order, Windows-1252 text declared ISO-8859-1), a nesting limit,
// and going on with the next record after a record that is not well-formed.

// A file's text as XML for QXmlStreamReader (UTF-16 in the machine's byte order behind a
// byte-order mark, so that a parser's character offsets are positions in it), read as the parser asks for it. The XML
// declaration is dropped (its line breaks kept, so lines keep their numbers) with the encoding
// it names: bytes are UTF-16 by their byte-order mark, else UTF-8 where they form UTF-8 and
// Windows-1252 where they do not, which reads what declares UTF-8, ISO-8859-1 (holding
// Windows quotes) or Windows-1252 alike. Characters XML does not allow become blanks.
class ZdrojXml : public QIODevice {
public:
    explicit ZdrojXml(QIODevice* vstup);
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    bool atEnd() const override;

    // Where a parser's character offset lies in the whole text.
    qint64 pozice(qint64 znakParseru) const { return zacatekCteni_ + znakParseru; }
    // Starts the text anew for a new parser at the first `znacka` (a start tag's "<" and
    // name) from position `od` on, behind `uvod`; never at or before an earlier start. False
    // when no such tag follows. `posun` receives what to add to the new parser's line numbers.
    bool navazani(qint64 od, const QString& znacka, const QString& uvod, qint64* posun);

protected:
    qint64 readData(char* data, qint64 maxlen) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    bool doplnit();
    QString dekodovani(const QByteArray& bytes, bool konec);

    enum class Kodovani { Utf8, Utf16le, Utf16be };
    QIODevice* vstup_;
    Kodovani kodovani_ = Kodovani::Utf8;
    bool prvni_ = true;
    bool konec_ = false;
    QByteArray zbytek_;       // bytes of a character cut by the chunk's end
    QString text_;            // converted text: a window behind the parser and what it has not read
    qint64 bajt_ = 0;         // the parser's position in text_, in bytes
    qint64 od_ = 0;           // position of text_[0] in the whole text
    qint64 radekOd_ = 1;      // line of text_[0]
    qint64 zacatekCteni_ = 0; // position of the current parser's first character (after the mark)
    qint64 posledniStart_ = -1;
};

// QXmlStreamReader with the depth of open elements, a nesting limit and texts kept within a
// size; lines count from the original file's first line.
class CtecXml {
public:
    CtecXml(QIODevice* zdroj, qint64 posunRadku) : r(zdroj), posun_(posunRadku) { }
    // The next token; false at the end or at an error (a nesting past the limit included).
    bool dalsi();
    // The next token inside the element opened at depth `d`; false at its end or an error.
    bool uvnitr(int d);
    // Open elements, the current start element counted.
    int hloubka() const { return hloubka_; }
    // The current token is the start of a child of the element at depth `d` named `jmeno`.
    bool dite(int d, const char* jmeno) const;
    qint64 radek() const { return r.lineNumber() + posun_; }
    QString atribut(const char* jmeno) const;
    // All text of the current element and the elements in it, read to its end; what goes
    // past `nejvic` characters is dropped.
    QString text(qsizetype nejvic = 1 << 20);
    // Appends the current characters to `t` while it is shorter than a megabyte.
    void pridatZnaky(QString& t) const;
    // The same on one line, blanks run together.
    QString radekTextu() { return text().simplified(); }
    bool prilisHluboko() const { return hluboko_; }

    QXmlStreamReader r;

private:
    qint64 posun_;
    int hloubka_ = 0;
    bool hluboko_ = false;
};

// How one format lays its records out: the root element, the record's element (found at any
// depth below the root, outside another record).
struct PopisXml {
    const char* koren;
    const char* zaznam;
};

// Reads every record of an XML file: `zaznam` is called at each record's start element and
// reads it to its end, writing the title into `nazev` as soon as it knows it. A record that is
// not well-formed is refused ("bad-xml", "too-deep") and reading goes on at the next record.
// JinyFormat when the root is not `popis.koren`.
StavCteni CteniZaznamuXml(QIODevice& vstup, const PopisXml& popis,
                          const std::function<void(CtecXml&, QString& nazev)>& zaznam, const PrijemOdmitnuti& odmitnuty);

// The same for a file by its path; Nelze when it cannot be opened.
StavCteni CteniSouboruXml(const QString& cesta, const PopisXml& popis,
                          const std::function<void(CtecXml&, QString& nazev)>& zaznam, const PrijemOdmitnuti& odmitnuty);

// Whether the first bytes of a file are XML whose root element is `koren` (a byte-order mark,
// the declaration, comments and a document type may come before it).
bool KorenXml(const QByteArray& zacatek, const char* koren);

// One ingredient line in the program's form: the amount as the program writes numbers
// ("1 1/2" is "1,5"), the program's unit name, the text.
QString RadekSuroviny(const QString& mnozstvi, const QString& jednotka, const QString& text);

// The program's unit name for a unit as English recipe files write it ("teaspoon", "tsp.",
// "Tbsp", "cups", "ounces"); the unit as it stands when the program has none.
QString JednotkaZeSlova(const QString& jednotka);

// Lines of a text trimmed, empty ones dropped.
QStringList RadkyTextu(const QString& text);

// The yield as an amount and unit: whole servings go to `porce`, anything else ("2 loaves")
// to `vytezek`.
void VytezekReceptu(ReceptZeSouboru& recept, const QString& mnozstvi, const QString& jednotka);

// A bare file name for a picture's bytes: `zaklad` with the extension its first bytes tell
// (".jpg" when they tell none).
QString NazevObrazku(const QString& zaklad, const QByteArray& data);
