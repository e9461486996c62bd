// The text of an XML recipe file as the parser reads it: converted to UTF-16, cleaned, and with
// whatever goes past the limits left out as it is read.
#include "formats/RecipeXml.h"

#include <algorithm>
#include <cstring>

namespace {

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
    if (b >= 0xC2 && b <= 0xDF)
        delka = 2;
    else if (b >= 0xE0 && b <= 0xEF)
        delka = 3;
    else if (b >= 0xF0 && b <= 0xF4)
        delka = 4;
    else
        return 0;
    for (int i = 1; i < delka; ++i) {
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
        if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && (i + 1 >= text.size() || text[i + 1] != QLatin1Char('\n'))))
            ++zlomu;
    }
    return zlomu;
}

}

ZdrojXml::ZdrojXml(QIODevice* vstup, qsizetype nejdelsiText)
    : nejdelsi_(qMax<qsizetype>(16, nejdelsiText)), vstup_(vstup) { }

bool ZdrojXml::orezano(qint64 od, qint64 po) const
{
    const auto i = std::lower_bound(orezy_.cbegin(), orezy_.cend(), od);
    return i != orezy_.cend() && *i <= po;
}

qint64 ZdrojXml::vynechaneRadky(qint64 pozice) const
{
    const auto i = std::upper_bound(vynechaneRadky_.cbegin(), vynechaneRadky_.cend(), pozice,
                                    [](qint64 p, const std::pair<qint64, qint64>& e) { return p < e.first; });
    return i == vynechaneRadky_.cbegin() ? 0 : std::prev(i)->second;
}

void ZdrojXml::vynechani(char16_t znak, qint64 pozice)
{
    if (!vynechava_) {
        vynechava_ = true;
        // The last character kept: inside the token that lost the rest.
        if (orezy_.isEmpty() || orezy_.last() != pozice - 1)
            orezy_.append(pozice - 1);
    }
    if (znak != '\n')
        return;
    if (!vynechaneRadky_.isEmpty() && vynechaneRadky_.last().first == pozice)
        ++vynechaneRadky_.last().second;
    else
        vynechaneRadky_.append({pozice, (vynechaneRadky_.isEmpty() ? 0 : vynechaneRadky_.last().second) + 1});
}

void ZdrojXml::preskoceni(QByteArray& bytes)
{
    // Every end looked for is ASCII, which no other byte of UTF-8 or Windows-1252 text is, nor
    // any other unit of UTF-16.
    const char* konec = nullptr;
    char jeden = 0;
    switch (cast_) {
    case Cast::Text:
        jeden = '<';
        break;
    case Cast::Znacka:
        jeden = static_cast<char>(uvozovka_);
        break;
    case Cast::Komentar:
        konec = "-->";
        break;
    case Cast::CData:
        konec = "]]>";
        break;
    default:
        return;
    }
    qsizetype odkud;
    qsizetype radky = 0;
    if (kodovani_ != Kodovani::Utf8) {
        // A character is a unit of two bytes, one of them zero; the remainder of the last piece
        // goes in front, so that units stay aligned.
        if (!jeden)
            return;
        bytes.prepend(zbytek_);
        zbytek_.clear();
        const qsizetype nizsi = kodovani_ == Kodovani::Utf16le ? 0 : 1; // where the ASCII byte lies in a unit
        const qsizetype jednotek = bytes.size() & ~qsizetype(1);
        const auto najit = [&](char znak, qsizetype od) {
            for (qsizetype hledat = od + nizsi; hledat < jednotek;) {
                const void* p = std::memchr(bytes.constData() + hledat, znak, static_cast<size_t>(jednotek - hledat));
                if (!p)
                    break;
                const qsizetype b = static_cast<const char*>(p) - bytes.constData();
                if ((b - nizsi) % 2 == 0 && bytes[b - nizsi + (1 - nizsi)] == 0)
                    return b - nizsi;
                hledat = b + 1;
            }
            return jednotek;
        };
        odkud = najit(jeden, 0);
        for (qsizetype i = najit('\n', 0); i < odkud; i = najit('\n', i + 2))
            ++radky;
    } else if (jeden) {
        const void* p = std::memchr(bytes.constData(), jeden, static_cast<size_t>(bytes.size()));
        odkud = p ? static_cast<const char*>(p) - bytes.constData() : bytes.size();
    } else {
        // The end may begin with the last characters already read.
        const QByteArray hlava = QByteArray(1, static_cast<char>(posledni_[0])) + static_cast<char>(posledni_[1])
                                 + bytes.left(2);
        if (hlava.contains(konec))
            return;
        odkud = bytes.indexOf(konec);
        if (odkud < 0)
            odkud = qMax<qsizetype>(0, bytes.size() - 2);
    }
    if (odkud == 0)
        return;
    zbytek_.clear();
    posledni_[0] = posledni_[1] = 0;
    if (kodovani_ == Kodovani::Utf8)
        radky = std::count(bytes.constData(), bytes.constData() + odkud, '\n');
    if (radky > 0) {
        const qint64 pozice = od_ + text_.size();
        if (!vynechaneRadky_.isEmpty() && vynechaneRadky_.last().first == pozice)
            vynechaneRadky_.last().second += radky;
        else
            vynechaneRadky_.append({pozice, (vynechaneRadky_.isEmpty() ? 0 : vynechaneRadky_.last().second) + radky});
    }
    bytes.remove(0, odkud);
}

QString ZdrojXml::omezeni(const QString& text, qint64 zaklad)
{
    QString vystup;
    vystup.reserve(text.size() + 3);
    const auto kratky = [this](char16_t u) { return ++delka_ <= nejdelsi_ || QChar::isLowSurrogate(u); };
    for (const QChar znak : text) {
        const char16_t u = znak.unicode();
        bool ponechat = true;
        switch (cast_) {
        case Cast::Text: {
            if (u == '<') {
                cast_ = Cast::Otevreni;
                vynechava_ = false;
                entita_ = -1;
                break;
            }
            // An entity reference is kept whole: a cut one would be no XML.
            const bool vEntite = entita_ >= 0;
            if (u == '&')
                entita_ = 0;
            else if (entita_ >= 0 && (u == ';' || ++entita_ > 32))
                entita_ = -1;
            ponechat = !vynechava_ && (kratky(u) || vEntite);
            break;
        }
        case Cast::Otevreni:
            delkaZnacky_ = 1;
            delka_ = 0;
            if (u == '!') {
                cast_ = Cast::Vykricnik;
                vykricnik_.clear();
            } else if (u == '?') {
                cast_ = Cast::Instrukce;
                posledni_[0] = posledni_[1] = 0;
            } else {
                cast_ = Cast::Znacka;
                uvozovka_ = 0;
            }
            break;
        case Cast::Vykricnik:
            vykricnik_ += znak;
            if (vykricnik_ == QLatin1String("--") || vykricnik_ == QLatin1String("[CDATA[")) {
                cast_ = vykricnik_.size() == 2 ? Cast::Komentar : Cast::CData;
                posledni_[0] = posledni_[1] = 0;
                delka_ = 0;
                break;
            }
            if (QStringView(u"--").startsWith(vykricnik_) || QStringView(u"[CDATA[").startsWith(vykricnik_))
                break;
            cast_ = Cast::Deklarace;
            zavorky_ = 0;
            [[fallthrough]];
        case Cast::Deklarace:
            if (u == '[') {
                ++zavorky_;
            } else if (u == ']' && zavorky_ > 0) {
                --zavorky_;
            } else if (u == '>' && zavorky_ == 0) {
                cast_ = Cast::Text;
                delka_ = 0;
                break;
            }
            if (++delkaZnacky_ > nejdelsi_)
                zastaveno_ = true;
            break;
        case Cast::Znacka:
            if (uvozovka_) {
                if (u == uvozovka_) {
                    uvozovka_ = 0;
                    vynechava_ = false;
                } else {
                    ponechat = !vynechava_ && kratky(u);
                }
            } else if (u == '"' || u == '\'') {
                uvozovka_ = u;
                delka_ = 0;
            } else if (u == '>') {
                cast_ = Cast::Text;
                delka_ = 0;
            } else if (++delkaZnacky_ > nejdelsi_) {
                zastaveno_ = true;
            }
            break;
        case Cast::Komentar:
        case Cast::CData:
        case Cast::Instrukce: {
            const char16_t pred = cast_ == Cast::Komentar ? '-' : cast_ == Cast::CData ? ']' : '?';
            const bool konec = u == '>' && posledni_[1] == pred && (cast_ == Cast::Instrukce || posledni_[0] == pred);
            posledni_[0] = posledni_[1];
            posledni_[1] = u;
            if (konec) {
                if (vynechava_) {
                    // Its end was left out with the rest: it is put back.
                    vystup += QChar(pred);
                    if (cast_ != Cast::Instrukce)
                        vystup += QChar(pred);
                }
                cast_ = Cast::Text;
                vynechava_ = false;
                delka_ = 0;
            } else if (cast_ == Cast::Instrukce) {
                if (++delkaZnacky_ > nejdelsi_)
                    zastaveno_ = true;
            } else {
                ponechat = !vynechava_ && kratky(u);
            }
            break;
        }
        }
        if (zastaveno_) {
            // Markup that long is no recipe file's: the text ends here.
            if (orezy_.isEmpty() || orezy_.last() != zaklad + vystup.size() - 1)
                orezy_.append(zaklad + vystup.size() - 1);
            break;
        }
        if (ponechat)
            vystup += znak;
        else
            vynechani(u, zaklad + vystup.size());
    }
    return vystup;
}

qint64 ZdrojXml::bytesAvailable() const
{
    return (2 * text_.size() - bajt_) + QIODevice::bytesAvailable() + (konec_ ? 0 : 1);
}

bool ZdrojXml::atEnd() const
{
    return konec_ && bajt_ >= 2 * text_.size() && QIODevice::bytesAvailable() == 0;
}

QString ZdrojXml::dekodovani(const QByteArray& vstup, bool konec)
{
    QByteArray bytes = zbytek_ + vstup;
    zbytek_.clear();
    QString text;
    if (kodovani_ == Kodovani::Utf16le || kodovani_ == Kodovani::Utf16be) {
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
            const int delka = delkaUtf8(p + i, n - i);
            if (delka < 0 && !konec) {
                zbytek_ = bytes.mid(i);
                break;
            }
            if (delka > 0) {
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

bool ZdrojXml::doplnit()
{
    if (konec_)
        return false;
    QByteArray bytes = vstup_->read(kKus);
    // The rest of a long text is left out without being converted.
    while (!prvni_ && vynechava_ && !bytes.isEmpty()) {
        preskoceni(bytes);
        if (!bytes.isEmpty())
            break;
        bytes = vstup_->read(kKus);
    }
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
        od_ = -1;
    } else {
        text = dekodovani(bytes, konec_);
    }
    if (text.isEmpty())
        return !konec_;
    for (qsizetype i = text.startsWith(QChar(0xFEFF)) && text_.isEmpty() ? 1 : 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0xFFFE || u == 0xFFFF || u == 0xFEFF)
            text[i] = QLatin1Char(' ');
    }
    // Keep a window of what the parser has read, for a new start after an error.
    const qsizetype precteno = bajt_ / 2;
    if (precteno > 2 * kHistorie) {
        const qsizetype pryc = precteno - kHistorie;
        radekOd_ += zlomyRadku(text_, pryc);
        od_ += pryc;
        text_.remove(0, pryc);
        bajt_ -= 2 * pryc;
    }
    text_ += omezeni(text, od_ + text_.size());
    if (zastaveno_)
        konec_ = true;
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
    bajt_ += n;
    return n;
}

bool ZdrojXml::navazani(qint64 od, const QString& znacka, const QString& uvod, qint64* posun)
{
    qint64 hledat = qMax(od, od_);
    if (posledniStart_ >= 0)
        hledat = qMax(hledat, posledniStart_ + 1);
    for (;;) {
        qsizetype i = text_.indexOf(znacka, hledat - od_);
        while (i >= 0 && i + znacka.size() < text_.size()) {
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
            od_ -= 1 + uvod.size();
            const qint64 tag = od_ + i + 1 + uvod.size();
            zacatekCteni_ = tag - uvod.size();
            posledniStart_ = tag;
            return true;
        }
        // Not here yet: read on, keeping the end where a tag may be cut.
        hledat = qMax(hledat, od_ + text_.size() - znacka.size());
        bajt_ = 2 * text_.size();
        if (!doplnit())
            return false;
    }
}
