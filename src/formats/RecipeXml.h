#pragma once
#include "formats/RecipeFileTypes.h"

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
// A text, an attribute's value, a comment or a CDATA section longer than `nejdelsiText`
// characters loses the rest as it is read, so that the parser never holds it; a tag, a
// declaration or an instruction that long ends the text. Where that happened, orezano() tells.
class ZdrojXml : public QIODevice {
public:
    explicit ZdrojXml(QIODevice* vstup, qsizetype nejdelsiText = kNejdelsiText);
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    bool atEnd() const override;

    // Where a parser's character offset lies in the whole text.
    qint64 pozice(qint64 znakParseru) const { return zacatekCteni_ + znakParseru; }
    // Starts the text anew for a new parser at the first `znacka` (a start tag's "<" and
    // name) from position `od` on, behind `uvod`; never at or before an earlier start. False
    // when no such tag follows. `posun` receives what to add to the new parser's line numbers.
    bool navazani(qint64 od, const QString& znacka, const QString& uvod, qint64* posun);
    // Whether text was left out between positions `od` and `po` (both included).
    bool orezano(qint64 od, qint64 po) const;
    // The line breaks left out before position `pozice`.
    qint64 vynechaneRadky(qint64 pozice) const;

protected:
    qint64 readData(char* data, qint64 maxlen) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    bool doplnit();
    QString dekodovani(const QByteArray& bytes, bool konec);
    // Leaves out what goes past the limit of `text`, which starts at position `zaklad`.
    QString omezeni(const QString& text, qint64 zaklad);
    // While the rest of a long text is left out: the bytes up to where it may end, unread.
    void preskoceni(QByteArray& bytes);
    void vynechani(char16_t znak, qint64 pozice);

    // Where the text is as the limit follows it.
    enum class Cast { Text, Otevreni, Vykricnik, Znacka, Komentar, CData, Instrukce, Deklarace };
    qsizetype nejdelsi_;
    Cast cast_ = Cast::Text;
    qsizetype delka_ = 0;       // characters of the current text, value, comment or section
    qsizetype delkaZnacky_ = 0; // characters of a tag outside its values
    bool vynechava_ = false;    // the rest of it is being left out
    char16_t uvozovka_ = 0;     // the quote of the value being read in a tag
    int entita_ = -1;           // characters of an entity reference being read; -1 outside one
    int zavorky_ = 0;           // "[" open in a declaration
    QString vykricnik_;         // after "<!", till it tells a comment, a section or a declaration
    char16_t posledni_[2] = {0, 0};
    bool zastaveno_ = false;
    QVector<qint64> orezy_;                             // positions where text was left out
    QVector<std::pair<qint64, qint64>> vynechaneRadky_; // position, line breaks left out before it in all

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
    CtecXml(ZdrojXml* zdroj, qint64 posunRadku) : r(zdroj), zdroj_(zdroj), posun_(posunRadku) { }
    // The next token; false at the end or at an error (a nesting past the limit included).
    bool dalsi();
    // The next token inside the element opened at depth `d`; false at its end or an error.
    bool uvnitr(int d);
    // Open elements, the current start element counted.
    int hloubka() const { return hloubka_; }
    // The current token is the start of a child of the element at depth `d` named `jmeno`.
    bool dite(int d, const char* jmeno) const;
    qint64 radek() const { return r.lineNumber() + posun_ + zdroj_->vynechaneRadky(pozice()); }
    QString atribut(const char* jmeno) const;
    // All text of the current element and the elements in it, read to its end; what goes
    // past `nejvic` characters is dropped.
    QString text(qsizetype nejvic = 1 << 20);
    // Appends the current characters to `t` while it is shorter than a megabyte.
    void pridatZnaky(QString& t) const;
    // The same on one line, blanks run together.
    QString radekTextu() { return text().simplified(); }
    bool prilisHluboko() const { return duvod_ == KodOdmitnuti::PrilisHluboko; }
    // From the current token (a record's start) on, a text left out, more than `nejvic`
    // characters, the record's time running out or the reading cancelled end the reading
    // with an error (the refusal's reason in duvodChyby()).
    void hlidatZaznam(qint64 nejvic);
    void konecZaznamu() { zacatekZaznamu_ = -1; }
    // The reason of the error that ended the reading: a code of KodOdmitnuti, "" when the
    // reading was cancelled.
    QString duvodChyby() const;

    QXmlStreamReader r;

private:
    bool hlidani();
    qint64 pozice() const { return zdroj_->pozice(r.characterOffset()); }

    ZdrojXml* zdroj_;
    qint64 posun_;
    int hloubka_ = 0;
    const char* duvod_ = nullptr;
    qint64 predchozi_ = 0;       // position before the current token
    qint64 zacatekZaznamu_ = -1; // -1 when no record is watched
    qint64 nejvetsiZaznam_ = 0;
    LhutaZaznamu lhuta_;
    unsigned tokenu_ = 0;
};

// How one format lays its records out: the root element, the record's element (found at any
// depth below the root, outside another record).
struct PopisXml {
    const char* koren;
    const char* zaznam;
    qsizetype nejdelsiText = kNejdelsiText;     // characters of one text (ZdrojXml)
    qint64 nejvetsiZaznam = kNejvetsiZaznamXml; // characters of one record
};

// Reads every record of an XML file: `zaznam` is called at each record's start element and
// reads it to its end, writing the title into `nazev` as soon as it knows it. A record that is
// not well-formed is refused ("bad-xml", "too-deep"), and so is one beyond the limits
// ("too-large", "too-slow"); reading goes on at the next record. A cancelled reading
// (CteniZruseno) stops. JinyFormat when the root is not `popis.koren`.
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
// An author as a file names it; "" for the placeholders programs write for no author ("n/a",
// "unknown", "none", "-").
QString ZnamyAutor(const QString& autor);

// Lines of a text trimmed, empty ones dropped.
QStringList RadkyTextu(const QString& text);

// The yield as an amount and unit: whole servings go to `porce`, anything else ("2 loaves")
// to `vytezek`.
void VytezekReceptu(ReceptZeSouboru& recept, const QString& mnozstvi, const QString& jednotka);

// A bare file name for a picture's bytes: `zaklad` with the extension its first bytes tell
// (".jpg" when they tell none).
QString NazevObrazku(const QString& zaklad, const QByteArray& data);
