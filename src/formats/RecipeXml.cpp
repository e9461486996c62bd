/*
 * Drives the shared reading of XML cookbooks and converts the values found in them.
 * CteniZaznamuXml() runs one CtecXml after another over a single source: when a record breaks the
 * parser, the record is refused and a new parser starts at the next record's tag. Within a record
 * CtecXml counts depth and checks the limits on each token, and a breach is raised as a parser
 * error, so that the nested loops of the format readers all end the same way. The functions after
 * KorenXml() are independent helpers that turn amounts, units, authors, yields and picture names
 * into the program's form.
 */
#include "formats/RecipeXml.h"

#include "formats/MealMasterReader.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include <libxml/HTMLparser.h>

namespace {

constexpr int kNejvetsiHloubka = 64; // no recipe file nests deeper

// Looks the name up among the HTML entities, so "eacute" gives U+00E9. An unknown name, or a
// character that does not fit one UTF-16 unit, becomes a blank and keeps the words around it
// apart.
QChar entita(QStringView jmeno)
{
    const QByteArray n = jmeno.toUtf8();
    const htmlEntityDesc* e = htmlEntityLookup(reinterpret_cast<const xmlChar*>(n.constData()));
    if (!e || e->value > 0xFFFF)
        return QLatin1Char(' ');
    return QChar(static_cast<char16_t>(e->value));
}

}

bool CtecXml::dalsi()
{
    if (r.atEnd())
        return false;
    // Kept from before the token, so that a watched record starts at its "<" and not behind its
    // start tag.
    predchozi_ = pozice();
    const QXmlStreamReader::TokenType t = r.readNext();
    if (t == QXmlStreamReader::StartElement) {
        // Raising an error makes the parser report its end, so each enclosing loop stops on its
        // next call.
        if (++hloubka_ > kNejvetsiHloubka) {
            duvod_ = KodOdmitnuti::PrilisHluboko;
            r.raiseError(QLatin1String(duvod_));
            return false;
        }
    } else if (t == QXmlStreamReader::EndElement) {
        --hloubka_;
    }
    if (!hlidani())
        return false;
    return t != QXmlStreamReader::Invalid && t != QXmlStreamReader::EndDocument;
}

// Runs after each token. Outside a record it looks for cancellation alone; inside one it also
// checks size, left-out text and time.
bool CtecXml::hlidani()
{
    const char* duvod = nullptr;
    const bool zaznam = zacatekZaznamu_ >= 0;
    if (zaznam) {
        const qint64 ted = pozice();
        if (zdroj_->orezano(zacatekZaznamu_, ted) || ted - zacatekZaznamu_ > nejvetsiZaznam_)
            duvod = KodOdmitnuti::PrilisVelky;
    }
    // Cancellation and the clock are looked at on one token in 64, which keeps the cost per token
    // low. The size check above runs on each token.
    if (!duvod && (++tokenu_ & 63) == 0) {
        if (CteniZruseno())
            duvod = "";
        else if (zaznam && lhuta_.vyprsela())
            duvod = KodOdmitnuti::PrilisPomaly;
    }
    if (!duvod)
        return true;
    // Also where the parser failed first: a text cut short may leave no XML behind.
    duvod_ = duvod;
    if (!r.hasError())
        r.raiseError(QLatin1String(duvod));
    return false;
}

// To be called while the record's start tag is current, since predchozi_ then points at that tag.
// The check at the end catches a start tag that is already over the limit, so the caller has to
// look for an error before reading on.
void CtecXml::hlidatZaznam(qint64 nejvic)
{
    zacatekZaznamu_ = predchozi_;
    nejvetsiZaznam_ = nejvic;
    lhuta_.start();
    hlidani();
}

// With no reason of our own set, the parser itself failed and the text is not well-formed.
QString CtecXml::duvodChyby() const
{
    return QLatin1String(duvod_ ? duvod_ : KodOdmitnuti::SpatneXml);
}

// `d` is the depth read at the element's start tag. dalsi() has already lowered the depth at an
// end tag, so an element opened at depth 3 ends when the depth is 2, while the end of its child
// leaves 3 and the loop goes on.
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
    constexpr qsizetype nejvic = 1 << 20;
    if (t.size() < nejvic)
        t += r.text().left(nejvic - t.size());
}

QString CtecXml::text(qsizetype nejvic)
{
    // On any other token nothing is read and the reader stays where it is.
    if (!r.isStartElement())
        return {};
    const int d = hloubka_;
    QString t;
    // Goes on to the end tag even when the limit is reached, because callers expect the reader to
    // stand there afterwards.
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

StavCteni CteniZaznamuXml(QIODevice& vstup, const PopisXml& popis,
                          const std::function<void(CtecXml&, QString& nazev)>& zaznam, const PrijemOdmitnuti& odmitnuty)
{
    ZdrojXml zdroj(&vstup, popis.nejdelsiText);
    // Unbuffered: after an error the next parser reads from where the source starts anew.
    zdroj.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    const QLatin1String koren(popis.koren), jmeno(popis.zaznam);
    const QString znacka = QLatin1Char('<') + jmeno;
    // A restarted text begins in the middle of the file; this root tag in front gives the new
    // parser a root element to hold the remaining records.
    const QString uvod = QLatin1Char('<') + koren + QLatin1Char('>');
    qint64 posun = 0;
    bool korenNalezen = false;
    for (;;) {
        // A parser cannot go on after an error, so each round of the loop takes a new one over the
        // same source.
        CtecXml c(&zdroj, posun);
        bool vZaznamu = false;
        qint64 radekZaznamu = 0;
        QString nazev;
        while (c.dalsi()) {
            if (!c.r.isStartElement())
                continue;
            // Asked once for the whole file. After a restart the root tag from `uvod` reaches the
            // name test below and is skipped as no record.
            if (!korenNalezen) {
                if (c.r.name() != koren)
                    return StavCteni::JinyFormat;
                korenNalezen = true;
                continue;
            }
            // Elements around records are stepped into, not over, so a record inside a <menu> is
            // found too.
            if (c.r.name() != jmeno)
                continue;
            if (CteniZruseno())
                return StavCteni::Precteno;
            vZaznamu = true;
            radekZaznamu = c.radek();
            nazev.clear();
            c.hlidatZaznam(popis.nejvetsiZaznam);
            // The start tag alone can break a limit, and then there is nothing left to read.
            if (!c.r.hasError())
                zaznam(c, nazev);
            if (c.r.hasError())
                break;
            // Reached only by a record read to its end; after the break above vZaznamu stays true
            // and tells that the error fell inside a record.
            c.konecZaznamu();
            vZaznamu = false;
        }
        // Must come before the refusals: a cancelled reading also ends in an error and would be
        // reported as a bad record.
        if (CteniZruseno())
            return StavCteni::Precteno;
        // No error means the end of the file. An error before any root was seen means that this is
        // some other format.
        if (!c.r.hasError() || !korenNalezen)
            return korenNalezen ? StavCteni::Precteno : StavCteni::JinyFormat;
        // A file cut short after its last whole record lost nothing.
        const bool konec = c.r.error() == QXmlStreamReader::PrematureEndOfDocumentError;
        const QString duvod = c.duvodChyby();
        // Inside a record the refusal names the record's first line and the title known so far;
        // elsewhere it has just the line of the error.
        if (vZaznamu)
            odmitnuty({static_cast<int>(radekZaznamu), {}, nazev.simplified(), duvod});
        else if (!konec)
            odmitnuty({static_cast<int>(c.radek()), {}, {}, duvod});
        // The parser counts characters from its own start, so the offset is turned into a position
        // in the whole text before searching for the next record tag.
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

bool KorenXml(const QByteArray& zacatek, const char* koren)
{
    QString t;
    // UTF-16 is told by its mark or, without one, by the zero byte beside "<". Anything else is
    // read byte by byte as Latin-1, which is enough for an ASCII root name and shows a UTF-8 mark
    // as the three characters skipped below.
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
        if (c.isSpace() || c == QChar(0xFEFF) || c == QChar(0xEF) || c == QChar(0xBB) || c == QChar(0xBF)) {
            ++i;
        } else if (QStringView(t).mid(i).startsWith(QLatin1String("<?"))) {
            // An instruction that does not close within the given bytes leaves the root unknown,
            // so the answer is no.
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
            // A document type can hold declarations in brackets, as in <!DOCTYPE a [<!ELEMENT b
            // ANY>]>, and the ">" inside them must not end it.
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
            // The whole name has to match, case and prefix included: "x:recipeml" is not
            // "recipeml".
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
    // Converted first, because the form of the unit depends on the amount.
    const QString kolik = MnozstviMM(mnozstvi.simplified());
    // Empty parts are left out together with their blank, so a line with no unit has no double
    // space.
    for (const QString& cast : {kolik, TvarJednotkyMM(JednotkaZeSlova(jednotka), kolik), text.simplified()})
        if (!cast.isEmpty()) {
            if (!radek.isEmpty())
                radek += QLatin1Char(' ');
            radek += cast;
        }
    return radek;
}

QString ZnamyAutor(const QString& autor)
{
    const QString a = autor.simplified();
    // Anchored at both ends: "N/A" and "---" give nothing, while a name that merely contains
    // "none" is kept.
    static const QRegularExpression zadny(QStringLiteral("^(n/?a|unknown|none|anonymous|-+|\\?)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return zadny.match(a).hasMatch() ? QString() : a;
}

QString JednotkaZeSlova(const QString& jednotka)
{
    QString j = jednotka.simplified();
    // One letter: "t" is a teaspoon and "T" a tablespoon, as in the old recipe files.
    if (j == QLatin1String("t") || j == QLatin1String("T") || j == QLatin1String("c"))
        return JednotkaMM(j);
    // "Tbsp." loses its dot here and its capital below, and is then found as "tbsp".
    while (j.endsWith(QLatin1Char('.')))
        j.chop(1);
    const QString m = j.toLower();
    // Built on the first call and kept. Each word of a row becomes a key of its own, so a new
    // spelling needs just one more lower-case word in its row.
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
    // An unknown unit keeps its capitals and dots, since `j` and `m` served only for the lookup.
    return jednotka.simplified();
}

QStringList RadkyTextu(const QString& text)
{
    QStringList radky;
    for (QStringView r : QStringView(text).split(QLatin1Char('\n'))) {
        // simplified() also removes a carriage return left at the end of a line.
        const QString s = r.toString().simplified();
        if (!s.isEmpty())
            radky << s;
    }
    return radky;
}

void VytezekReceptu(ReceptZeSouboru& recept, const QString& mnozstvi, const QString& jednotka)
{
    QString q = mnozstvi.simplified(), u = jednotka.simplified();
    if (q.isEmpty() && u.isEmpty())
        return;
    // "2 loaves" in one text: the amount and the rest.
    static const QRegularExpression spolu(QStringLiteral("^([0-9][0-9 ./-]*)\\s+(\\D.*)$"));
    const QRegularExpressionMatch s = spolu.match(q);
    // Split only when the file gave no unit of its own: "4 servings" becomes "4" and "servings",
    // and can then count as servings below.
    if (u.isEmpty() && s.hasMatch()) {
        q = s.captured(1).trimmed();
        u = s.captured(2).trimmed();
    }
    static const QRegularExpression porce(QStringLiteral("^(servings?|portions?|persons?|people|porc[eíi]?|osob[ay]?)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    // A whole number of up to four digits, not the start of a longer number or a fraction: "4" and
    // the 4 of "4-6" match, "1/2", "1.5" and "12345" do not.
    static const QRegularExpression cislo(QStringLiteral("^(\\d{1,4})(?!\\d|[.,/]\\d)"));
    const QRegularExpressionMatch m = cislo.match(q);
    if ((u.isEmpty() || porce.match(u).hasMatch()) && m.hasMatch() && m.captured(1).toInt() > 0) {
        // The first count stays; a later yield in servings is dropped.
        if (recept.recept.porce == 0)
            recept.recept.porce = m.captured(1).toInt();
        return;
    }
    // Whatever is no plain count of servings ends here as text, "2 loaves" as well as "0" or
    // "serves 4". Trimming removes the blank when one half is missing.
    recept.vytezek = (q + QLatin1Char(' ') + u).trimmed();
}

QString NazevObrazku(const QString& zaklad, const QByteArray& data)
{
    QString nazev;
    // Only ASCII letters, digits, "-" and "_" are kept, so no dot or path separator gets into the
    // name: "a/b.c" becomes "abc".
    for (const QChar c : zaklad)
        if ((c.unicode() < 0x80 && c.isLetterOrNumber()) || c == QLatin1Char('-') || c == QLatin1Char('_'))
            nazev += c;
    if (nazev.isEmpty())
        nazev = QStringLiteral("obrazek");
    const char* pripona = ".jpg";
    // The type comes from the data, not from the name. RIFF is a container for other kinds of file
    // as well, so WebP is confirmed by the four bytes at offset 8.
    if (data.startsWith("\x89PNG"))
        pripona = ".png";
    else if (data.startsWith("GIF8"))
        pripona = ".gif";
    else if (data.startsWith("BM"))
        pripona = ".bmp";
    else if (data.startsWith("RIFF") && data.mid(8, 4) == "WEBP")
        pripona = ".webp";
    // Cut to 64 characters before the extension is added, so a long name never loses it.
    return nazev.left(64) + QLatin1String(pripona);
}
