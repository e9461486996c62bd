/*
 * Reads recipe XML record by record and carries on after damage. ZdrojXml turns the file's bytes
 * into a UTF-16 text and keeps a window of it; CtecXml runs a stream parser over that and counts
 * the depth; CteniZaznamuXml calls the given handler at each record. After a parse error
 * ZdrojXml::navazani finds the next record's tag in the window or further on, puts a root start
 * tag before it, and a fresh parser goes on from there. The functions at the end recognise a root
 * element and bring units, yields and picture names into one form.
 */
#include "exchange/RecipeXml.h"

#include "exchange/MealMasterReader.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include <libxml/HTMLparser.h>

namespace {

// A deeper element makes CtecXml::dalsi raise an error, which refuses the record as "too-deep".
constexpr int kNejvetsiHloubka = 64;        // no recipe file nests deeper
constexpr qsizetype kKus = 64 * 1024;       // bytes read from the file at once
constexpr qsizetype kHistorie = 256 * 1024; // converted bytes kept behind the parser

// Windows-1252's characters for the bytes 0x80-0x9F (0 where it has none: read as Latin-1).
constexpr char16_t kCp1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                  0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                  0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

inline char16_t cp1252(unsigned char b)
{
    if (b >= 0x80 && b < 0xA0 && kCp1252[b - 0x80])
        return kCp1252[b - 0x80];
    return b;
}

// The length of a UTF-8 sequence starting at `p` (`n` bytes there), 0 when it is none, -1 when
// it is cut by the end of the bytes.
int delkaUtf8(const unsigned char* p, qsizetype n)
{
    const unsigned char b = p[0];
    int delka = 0;
    // 0xC0 and 0xC1 could start only overlong forms, and bytes above 0xF4 only code points past
    // U+10FFFF, so none of them counts as a lead byte.
    if (b >= 0xC2 && b <= 0xDF)
        delka = 2;
    else if (b >= 0xE0 && b <= 0xEF)
        delka = 3;
    else if (b >= 0xF0 && b <= 0xF4)
        delka = 4;
    else
        return 0;
    for (int i = 1; i < delka; ++i) {
        // Reached only when the bytes present so far fit, so -1 means that more input may complete
        // the sequence.
        if (i >= n)
            return -1;
        if ((p[i] & 0xC0) != 0x80)
            return 0;
    }
    // Overlong forms and surrogates are no UTF-8.
    if ((b == 0xE0 && p[1] < 0xA0) || (b == 0xED && p[1] >= 0xA0) || (b == 0xF0 && p[1] < 0x90)
        || (b == 0xF4 && p[1] >= 0x90))
        return 0;
    return delka;
}

// Line breaks in the first `n` characters of `text` as XML counts them: CR LF, CR and LF.
qint64 zlomyRadku(const QString& text, qsizetype n)
{
    qint64 zlomu = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // A CR looks one character past the limit: if `n` falls between CR and LF, the break is
        // left to the part that holds the LF and is not counted twice.
        if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && (i + 1 >= text.size() || text[i + 1] != QLatin1Char('\n'))))
            ++zlomu;
    }
    return zlomu;
}

// Looks the name up among HTML's entities: "eacute" gives U+00E9. An unknown name or one beyond 16
// bits gives a blank, so the words around it stay apart.
QChar entita(QStringView jmeno)
{
    const QByteArray n = jmeno.toUtf8();
    const htmlEntityDesc* e = htmlEntityLookup(reinterpret_cast<const xmlChar*>(n.constData()));
    if (!e || e->value > 0xFFFF)
        return QLatin1Char(' ');
    return QChar(static_cast<char16_t>(e->value));
}

}

ZdrojXml::ZdrojXml(QIODevice* vstup) : vstup_(vstup) { }

qint64 ZdrojXml::bytesAvailable() const
{
    // Two bytes for each character. The extra 1 stands for input not yet decoded, so an empty
    // buffer is not taken for the end.
    return (2 * text_.size() - bajt_) + QIODevice::bytesAvailable() + (konec_ ? 0 : 1);
}

bool ZdrojXml::atEnd() const
{
    return konec_ && bajt_ >= 2 * text_.size() && QIODevice::bytesAvailable() == 0;
}

// Decodes one piece of the file and keeps an incomplete character at its end in zbytek_ for the
// next call. `konec` says that no next piece comes.
QString ZdrojXml::dekodovani(const QByteArray& vstup, bool konec)
{
    QByteArray bytes = zbytek_ + vstup;
    zbytek_.clear();
    QString text;
    if (kodovani_ == Kodovani::Utf16le || kodovani_ == Kodovani::Utf16be) {
        // Five bytes give two characters and one byte kept; at the end of the file an odd byte is
        // dropped.
        if (bytes.size() % 2 && !konec) {
            zbytek_ = bytes.right(1);
            bytes.chop(1);
        }
        text.resize(bytes.size() / 2);
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const unsigned char a = p[2 * i], b = p[2 * i + 1];
            text[i] = QChar(static_cast<char16_t>(kodovani_ == Kodovani::Utf16le ? a | (b << 8) : (a << 8) | b));
        }
        return text;
    }
    // Never more characters than bytes: write into a buffer of that size, then cut it.
    text.resize(bytes.size());
    QChar* o = text.data();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            *o++ = QChar(b);
            ++i;
            continue;
        }
        // UTF-8 sequences are UTF-8 whatever the file declares: files converted to UTF-8
        // keep their old declaration, and Windows-1252 text hardly ever forms one.
        {
            // A sequence cut by the end of the file is not kept: its bytes fall through and are
            // read as Windows-1252 one by one.
            const int delka = delkaUtf8(p + i, n - i);
            if (delka < 0 && !konec) {
                zbytek_ = bytes.mid(i);
                break;
            }
            if (delka > 0) {
                // The lead byte gives its low bits and each further byte six more: C3 A9 is 0x03
                // << 6 | 0x29 = 0xE9, "é".
                char32_t u = b & (delka == 2 ? 0x1F : delka == 3 ? 0x0F : 0x07);
                for (int k = 1; k < delka; ++k)
                    u = (u << 6) | (p[i + k] & 0x3F);
                if (QChar::requiresSurrogates(u)) {
                    *o++ = QChar(QChar::highSurrogate(u));
                    *o++ = QChar(QChar::lowSurrogate(u));
                } else {
                    *o++ = QChar(static_cast<char16_t>(u));
                }
                i += delka;
                continue;
            }
        }
        // A byte that is no UTF-8: Windows-1252, whose quotes files declared ISO-8859-1 hold.
        *o++ = QChar(cp1252(b));
        ++i;
    }
    text.truncate(o - text.constData());
    return text;
}

// Appends the next decoded piece to text_. True may also mean that nothing was added yet but the
// file goes on, so callers loop; false means the end.
bool ZdrojXml::doplnit()
{
    if (konec_)
        return false;
    QByteArray bytes = vstup_->read(kKus);
    // The empty read still goes through dekodovani, which now gives out the bytes kept in zbytek_.
    if (bytes.isEmpty())
        konec_ = true;
    QString text;
    if (prvni_) {
        // The first kilobyte holds the byte-order mark and the declaration.
        while (!konec_ && bytes.size() < 1024) {
            const QByteArray dalsi = vstup_->read(kKus);
            if (dalsi.isEmpty())
                break;
            bytes += dalsi;
        }
        prvni_ = false;
        // Without a mark, the zero byte beside the first "<" shows the byte order: 3C 00 is
        // little-endian and 00 3C big-endian. Anything else is decoded as UTF-8 mixed with
        // Windows-1252.
        if (bytes.startsWith("\xEF\xBB\xBF")) {
            bytes.remove(0, 3);
        } else if (bytes.startsWith("\xFF\xFE") || (bytes.size() > 1 && bytes[0] == '<' && bytes[1] == 0)) {
            kodovani_ = Kodovani::Utf16le;
            if (bytes.startsWith("\xFF\xFE"))
                bytes.remove(0, 2);
        } else if (bytes.startsWith("\xFE\xFF") || (bytes.size() > 1 && bytes[0] == 0 && bytes[1] == '<')) {
            kodovani_ = Kodovani::Utf16be;
            if (bytes.startsWith("\xFE\xFF"))
                bytes.remove(0, 2);
        }
        text = dekodovani(bytes, konec_);
        // The declaration goes: its order or encoding is often not what XML allows, and the
        // text is UTF-16 from here on. Its line breaks stay.
        if (text.startsWith(QLatin1String("<?xml"))) {
            const qsizetype e = text.indexOf(QLatin1String("?>"));
            if (e > 0) {
                QString zlomy;
                for (const QChar c : QStringView(text).left(e))
                    if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
                        zlomy += c;
                text.replace(0, e + 2, zlomy);
            }
        }
        // The mark tells the parser the encoding; it counts no character.
        text.prepend(QChar(0xFEFF));
        // od_ is the position of text_[0] in the characters the parser counts; with the mark at -1
        // the first real character is 0.
        od_ = -1;
    } else {
        text = dekodovani(bytes, konec_);
    }
    if (text.isEmpty())
        return !konec_;
    // Characters XML 1.0 forbids would stop the parser, so each becomes one blank, which leaves
    // the positions unchanged. The mark at the very start is passed over.
    for (qsizetype i = text.startsWith(QChar(0xFEFF)) && text_.isEmpty() ? 1 : 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0xFFFE || u == 0xFFFF || u == 0xFEFF)
            text[i] = QLatin1Char(' ');
    }
    // Keep a window of what the parser has read, for a new start after an error.
    const qsizetype precteno = bajt_ / 2;
    // Trimming waits for twice the window, so the text is not shifted on each read: with 600 K
    // characters read, 344 K go and 256 K stay. Line breaks are counted before the removal, and
    // od_ and bajt_ move by the same amount, so positions still hold.
    if (precteno > 2 * kHistorie) {
        const qsizetype pryc = precteno - kHistorie;
        radekOd_ += zlomyRadku(text_, pryc);
        od_ += pryc;
        text_.remove(0, pryc);
        bajt_ -= 2 * pryc;
    }
    text_ += text;
    return true;
}

qint64 ZdrojXml::readData(char* data, qint64 maxlen)
{
    while (bajt_ >= 2 * text_.size())
        if (!doplnit())
            return -1;
    // The text's own byte order: the mark in front tells the parser which it is.
    const qint64 n = qMin<qint64>(maxlen, 2 * text_.size() - bajt_);
    memcpy(data, reinterpret_cast<const char*>(text_.utf16()) + bajt_, static_cast<size_t>(n));
    // bajt_ counts bytes, so a read may stop in the middle of a character and the next one
    // continues there.
    bajt_ += n;
    return n;
}

// Moves the reading point to the next `znacka` tag at or after position `od`, for a new parser.
// False when the file ends without one.
bool ZdrojXml::navazani(qint64 od, const QString& znacka, const QString& uvod, qint64* posun)
{
    qint64 hledat = qMax(od, od_);
    // Each restart must lie past the last one, otherwise a record that fails at its own tag would
    // be tried for ever.
    if (posledniStart_ >= 0)
        hledat = qMax(hledat, posledniStart_ + 1);
    for (;;) {
        qsizetype i = text_.indexOf(znacka, hledat - od_);
        while (i >= 0 && i + znacka.size() < text_.size()) {
            // The character after the name must end it, so "<recipe" does not stop at "<recipes>".
            const QChar c = text_[i + znacka.size()];
            if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n')
                || c == QLatin1Char('>') || c == QLatin1Char('/'))
                break;
            i = text_.indexOf(znacka, i + 1);
        }
        if (i >= 0 && i + znacka.size() < text_.size()) {
            *posun = radekOd_ + zlomyRadku(text_, i) - 1;
            // The new parser reads the mark, the root's start and the file from the tag on.
            // Positions from the tag on stay what they were.
            text_.insert(i, QChar(0xFEFF) + uvod);
            bajt_ = 2 * i;
            // With od_ -1, the tag at index 101 and a 3-character `uvod`, the tag is at position
            // 100. After the insertion od_ is -5 and -5 + 101 + 1 + 3 is 100 again; the new
            // parser's first character is at 97.
            od_ -= 1 + uvod.size();
            const qint64 tag = od_ + i + 1 + uvod.size();
            zacatekCteni_ = tag - uvod.size();
            posledniStart_ = tag;
            return true;
        }
        // Not here yet: read on, keeping the end where a tag may be cut.
        hledat = qMax(hledat, od_ + text_.size() - znacka.size());
        // Marks all the text as read, so doplnit may trim the window during a long search;
        // `hledat` is a position and not an index, so it survives the trimming.
        bajt_ = 2 * text_.size();
        if (!doplnit())
            return false;
    }
}

// Reads one token and keeps hloubka_, the number of open elements: a start tag is already counted
// when this returns, an end tag already taken off. Handlers must advance through this or the
// methods built on it, since reading from `r` directly would leave the depth wrong.
bool CtecXml::dalsi()
{
    if (r.atEnd())
        return false;
    const QXmlStreamReader::TokenType t = r.readNext();
    if (t == QXmlStreamReader::StartElement) {
        if (++hloubka_ > kNejvetsiHloubka) {
            hluboko_ = true;
            r.raiseError(QStringLiteral("too-deep"));
            return false;
        }
    } else if (t == QXmlStreamReader::EndElement) {
        --hloubka_;
    }
    return t != QXmlStreamReader::Invalid && t != QXmlStreamReader::EndDocument;
}

// Walks the content of the element opened at depth `d`. With d = 3 a child's end tag brings the
// depth back to 3 and the walk goes on; the element's own end tag brings it to 2 and stops it, as
// an error does.
bool CtecXml::uvnitr(int d)
{
    return dalsi() && !(r.isEndElement() && hloubka_ < d);
}

bool CtecXml::dite(int d, const char* jmeno) const
{
    return r.isStartElement() && hloubka_ == d + 1 && r.name() == QLatin1String(jmeno);
}

QString CtecXml::atribut(const char* jmeno) const
{
    return r.attributes().value(QLatin1String(jmeno)).toString();
}

void CtecXml::pridatZnaky(QString& t) const
{
    // 1 << 20 is 1,048,576 characters; text beyond that is dropped without an error.
    constexpr qsizetype nejvic = 1 << 20;
    if (t.size() < nejvic)
        t += r.text().left(nejvic - t.size());
}

// Collects the text up to the end of the current element, nested elements included. On a parse
// error it returns what it has so far, so the caller must look at r.hasError().
QString CtecXml::text(qsizetype nejvic)
{
    if (!r.isStartElement())
        return {};
    const int d = hloubka_;
    QString t;
    while (uvnitr(d)) {
        if (r.isCharacters()) {
            if (t.size() < nejvic)
                t += r.text().left(nejvic - t.size());
        } else if (r.isEntityReference()) {
            t += entita(r.name());
        }
    }
    return t;
}

// Each round of the outer loop is one parser's life. If the second of three records is damaged,
// the first is handed over, the second refused, and a new parser starts at the tag of the third.
StavCteni CteniZaznamuXml(QIODevice& vstup, const PopisXml& popis,
                          const std::function<void(CtecXml&, QString& nazev)>& zaznam, const PrijemOdmitnuti& odmitnuty)
{
    ZdrojXml zdroj(&vstup);
    // Unbuffered: after an error the next parser reads from where the source starts anew.
    zdroj.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    const QLatin1String koren(popis.koren), jmeno(popis.zaznam);
    const QString znacka = QLatin1Char('<') + jmeno;
    const QString uvod = QLatin1Char('<') + koren + QLatin1Char('>');
    qint64 posun = 0;
    bool korenNalezen = false;
    for (;;) {
        CtecXml c(&zdroj, posun);
        bool vZaznamu = false;
        qint64 radekZaznamu = 0;
        QString nazev;
        while (c.dalsi()) {
            if (!c.r.isStartElement())
                continue;
            // The root is checked once. The root tag put in after an error comes through here as
            // an element that is no record and is skipped.
            if (!korenNalezen) {
                if (c.r.name() != koren)
                    return StavCteni::JinyFormat;
                korenNalezen = true;
                continue;
            }
            if (c.r.name() != jmeno)
                continue;
            // Stays true when the handler ends in an error, which tells damage inside a record
            // from damage between records; the title read so far goes into the refusal.
            vZaznamu = true;
            radekZaznamu = c.radek();
            nazev.clear();
            zaznam(c, nazev);
            if (c.r.hasError())
                break;
            vZaznamu = false;
        }
        if (!c.r.hasError() || !korenNalezen)
            return korenNalezen ? StavCteni::Precteno : StavCteni::JinyFormat;
        // A file cut short after its last whole record lost nothing.
        const bool konec = c.r.error() == QXmlStreamReader::PrematureEndOfDocumentError;
        const QString duvod = c.prilisHluboko() ? QStringLiteral("too-deep") : QStringLiteral("bad-xml");
        if (vZaznamu)
            odmitnuty({static_cast<int>(radekZaznamu), {}, nazev.simplified(), duvod});
        else if (!konec)
            odmitnuty({static_cast<int>(c.radek()), {}, {}, duvod});
        // A file that ends too early has nothing to restart on. When no further record tag is
        // found, the file counts as read, its refusals already reported.
        if (konec || !zdroj.navazani(zdroj.pozice(c.r.characterOffset()), znacka, uvod, &posun))
            return StavCteni::Precteno;
    }
}

StavCteni CteniSouboruXml(const QString& cesta, const PopisXml& popis,
                          const std::function<void(CtecXml&, QString& nazev)>& zaznam, const PrijemOdmitnuti& odmitnuty)
{
    QFile f(cesta);
    if (!f.open(QIODevice::ReadOnly))
        return StavCteni::Nelze;
    return CteniZaznamuXml(f, popis, zaznam, odmitnuty);
}

// Looks for the first element's name without a parser, passing over blanks, declarations, comments
// and the DOCTYPE. One of these that does not end within the given bytes gives false.
bool KorenXml(const QByteArray& zacatek, const char* koren)
{
    QString t;
    if (zacatek.startsWith("\xFF\xFE") || (zacatek.size() > 1 && zacatek[0] == '<' && zacatek[1] == 0))
        t = QStringDecoder(QStringDecoder::Utf16LE).decode(zacatek);
    else if (zacatek.startsWith("\xFE\xFF") || (zacatek.size() > 1 && zacatek[0] == 0 && zacatek[1] == '<'))
        t = QStringDecoder(QStringDecoder::Utf16BE).decode(zacatek);
    else
        t = QString::fromLatin1(zacatek);
    qsizetype i = 0;
    const qsizetype n = t.size();
    while (i < n) {
        const QChar c = t[i];
        // Read as Latin-1, the UTF-8 mark appears as the three characters EF, BB and BF.
        if (c.isSpace() || c == QChar(0xFEFF) || c == QChar(0xEF) || c == QChar(0xBB) || c == QChar(0xBF)) {
            ++i;
        } else if (QStringView(t).mid(i).startsWith(QLatin1String("<?"))) {
            const qsizetype e = t.indexOf(QLatin1String("?>"), i);
            if (e < 0)
                return false;
            i = e + 2;
        } else if (QStringView(t).mid(i).startsWith(QLatin1String("<!--"))) {
            const qsizetype e = t.indexOf(QLatin1String("-->"), i);
            if (e < 0)
                return false;
            i = e + 3;
        } else if (QStringView(t).mid(i).startsWith(QLatin1String("<!"))) {
            // A DOCTYPE may hold declarations in square brackets, whose ">" must not end it.
            bool vZavorce = false;
            for (++i; i < n && (t[i] != QLatin1Char('>') || vZavorce); ++i)
                if (t[i] == QLatin1Char('['))
                    vZavorce = true;
                else if (t[i] == QLatin1Char(']'))
                    vZavorce = false;
            ++i;
        } else if (c == QLatin1Char('<')) {
            qsizetype e = i + 1;
            while (e < n
                   && (t[e].isLetterOrNumber() || t[e] == QLatin1Char('_') || t[e] == QLatin1Char('-')
                       || t[e] == QLatin1Char('.') || t[e] == QLatin1Char(':')))
                ++e;
            // The whole name is compared, so a longer name that begins with `koren` does not
            // match.
            return QStringView(t).mid(i + 1, e - i - 1) == QLatin1String(koren);
        } else {
            return false;
        }
    }
    return false;
}

QString RadekSuroviny(const QString& mnozstvi, const QString& jednotka, const QString& text)
{
    QString radek;
    for (const QString& cast : {MnozstviMM(mnozstvi.simplified()), JednotkaZeSlova(jednotka), text.simplified()})
        if (!cast.isEmpty()) {
            if (!radek.isEmpty())
                radek += QLatin1Char(' ');
            radek += cast;
        }
    return radek;
}

QString JednotkaZeSlova(const QString& jednotka)
{
    QString j = jednotka.simplified();
    // One letter: "t" is a teaspoon and "T" a tablespoon, as in the old recipe files.
    if (j == QLatin1String("t") || j == QLatin1String("T") || j == QLatin1String("c"))
        return JednotkaMM(j);
    // "Tbsp." loses its dot and becomes "tbsp", which leads to the code "T". The single letters
    // are handled above because lower case would make "T" and "t" the same.
    while (j.endsWith(QLatin1Char('.')))
        j.chop(1);
    const QString m = j.toLower();
    static const QHash<QString, QString> jednotky = [] {
        static const struct {
            const char* slova;
            const char* kod;
        } tabulka[] = {
            {"teaspoon teaspoons tsp tsps tspn ts", "t"},
            {"tablespoon tablespoons tbsp tbsps tbs tbl tbls tblsp tb", "T"},
            {"cup cups", "c"},
            {"pinch pinches", "pn"},
            {"drop drops", "dr"},
            {"package packages pkg pkgs packet packets", "pk"},
            {"can cans", "cn"},
            {"slice slices", "sl"},
            {"bunch bunches", "bn"},
            {"each ea piece pieces", "ea"},
            {"small", "sm"},
            {"medium", "md"},
            {"large", "lg"},
            {"gram grams g gr", "g"},
            {"kilogram kilograms kg", "kg"},
            {"milliliter milliliters millilitre millilitres ml", "ml"},
            {"deciliter deciliters decilitre decilitres dl", "dl"},
            {"liter liters litre litres l", "l"},
            {"ounce ounces oz", "oz"},
            {"pound pounds lb lbs", "lb"},
        };
        QHash<QString, QString> h;
        for (const auto& t : tabulka)
            for (const QByteArray& slovo : QByteArray(t.slova).split(' '))
                h.insert(QString::fromLatin1(slovo), JednotkaMM(QString::fromLatin1(t.kod)));
        return h;
    }();
    const auto nalezena = jednotky.constFind(m);
    if (nalezena != jednotky.constEnd())
        return *nalezena;
    // An unknown word comes back as the file has it, with its case and dots.
    return jednotka.simplified();
}

QStringList RadkyTextu(const QString& text)
{
    QStringList radky;
    for (QStringView r : QStringView(text).split(QLatin1Char('\n'))) {
        const QString s = r.toString().simplified();
        if (!s.isEmpty())
            radky << s;
    }
    return radky;
}

// Sets the number of servings when the yield is a plain count, otherwise keeps it as text: "4
// servings" gives 4, "2 loaves" stays a text in vytezek.
void VytezekReceptu(ReceptZeSouboru& recept, const QString& mnozstvi, const QString& jednotka)
{
    QString q = mnozstvi.simplified(), u = jednotka.simplified();
    if (q.isEmpty() && u.isEmpty())
        return;
    // "2 loaves" in one text: the amount and the rest.
    static const QRegularExpression spolu(QStringLiteral("^([0-9][0-9 ./-]*)\\s+(\\D.*)$"));
    const QRegularExpressionMatch s = spolu.match(q);
    if (u.isEmpty() && s.hasMatch()) {
        q = s.captured(1).trimmed();
        u = s.captured(2).trimmed();
    }
    static const QRegularExpression porce(QStringLiteral("^(servings?|portions?|persons?|people|porc[eíi]?|osob[ay]?)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    // Takes up to four digits that no further digit or fraction follows: "4-6" gives 4, while
    // "2.5", "1/2" and "12345" do not match and stay texts.
    static const QRegularExpression cislo(QStringLiteral("^(\\d{1,4})(?!\\d|[.,/]\\d)"));
    const QRegularExpressionMatch m = cislo.match(q);
    if ((u.isEmpty() || porce.match(u).hasMatch()) && m.hasMatch() && m.captured(1).toInt() > 0) {
        // A number of servings set earlier wins over this one.
        if (recept.recept.porce == 0)
            recept.recept.porce = m.captured(1).toInt();
        return;
    }
    recept.vytezek = (q + QLatin1Char(' ') + u).trimmed();
}

// Keeps ASCII letters, digits, "-" and "_" of `zaklad`, so "Guláš 1" becomes "Gul1", and adds the
// extension the first bytes call for, ".jpg" when they match none. The result has at most 64 + 5
// characters.
QString NazevObrazku(const QString& zaklad, const QByteArray& data)
{
    QString nazev;
    for (const QChar c : zaklad)
        if ((c.unicode() < 0x80 && c.isLetterOrNumber()) || c == QLatin1Char('-') || c == QLatin1Char('_'))
            nazev += c;
    if (nazev.isEmpty())
        nazev = QStringLiteral("obrazek");
    const char* pripona = ".jpg";
    if (data.startsWith("\x89PNG"))
        pripona = ".png";
    else if (data.startsWith("GIF8"))
        pripona = ".gif";
    else if (data.startsWith("BM"))
        pripona = ".bmp";
    else if (data.startsWith("RIFF") && data.mid(8, 4) == "WEBP")
        pripona = ".webp";
    return nazev.left(64) + QLatin1String(pripona);
}
