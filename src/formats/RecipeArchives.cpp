/*
 * Reads zip members and gzip data into memory under a byte limit, and offers small helpers for
 * names, picture types and refusals. ClenyZipu::otevrit opens the archive and lists its usable
 * members; precist then unpacks one of them through the handle that stays open in the object. Both
 * unpackers work in 64 KiB pieces and test the limit and an optional check before a piece is kept,
 * and they leave the output empty unless they succeed. HlidacJsonu::pridat has the shape of such a
 * check, so oversized JSON can stop the unpacking midway.
 */
#include "formats/RecipeArchives.h"

#include "archives/ZipEntryNames.h"

#include <QFile>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <cstring>

#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

namespace {
// What an archiver on a Mac adds: resource forks under "__MACOSX/" and "._name" beside files.
bool jeDoplnekMacu(const QString& cesta)
{
    // Whole path parts are compared, so "__MACOSX" counts at any depth, while a name merely
    // containing it does not.
    const QStringList casti = cesta.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& c : casti)
        if (c.compare(QLatin1String("__MACOSX"), Qt::CaseInsensitive) == 0)
            return true;
    return !casti.isEmpty() && (casti.last().startsWith(QLatin1String("._")) || casti.last() == QLatin1String(".DS_Store"));
}

// Appends, growing the array by halves at least: appending one piece after another must not
// copy all that came before each time.
void pripojit(QByteArray& data, const char* kus, qsizetype n)
{
    // A full array of 100 KiB that needs 64 KiB more grows to 164 KiB; a full one of 1 MiB grows
    // to 1.5 MiB.
    if (data.capacity() - data.size() < n)
        data.reserve(qMax(data.size() + n, data.capacity() + data.capacity() / 2));
    data.append(kus, n);
}

struct SouborZavrit {
    void operator()(zip_file_t* soubor) const { zip_fclose(soubor); }
};
}

void ClenyZipu::Zavrit::operator()(zip* archiv) const
{
    // zip_discard closes the archive without writing anything back, which suits one opened for
    // reading.
    zip_discard(archiv);
}

ClenyZipu::ClenyZipu() = default;
ClenyZipu::~ClenyZipu() = default;

bool ClenyZipu::otevrit(const QString& cesta)
{
    // Emptied first, so that a failed opening does not leave the members of an earlier archive
    // listed.
    m_cleny.clear();
    int kod = 0;
    m_archiv.reset(zip_open(QFile::encodeName(cesta).constData(), ZIP_RDONLY, &kod));
    if (!m_archiv)
        return false;
    const zip_int64_t pocet = zip_get_num_entries(m_archiv.get(), 0);
    if (pocet < 0 || pocet > kNejviceClenu) {
        m_archiv.reset();
        return false;
    }
    // zip_get_name returns a C string, which ends at the first NUL, so such names cannot be told
    // from its result; their indexes are collected separately.
    const QSet<quint64> sNulou = ZaznamySNulouVNazvu(cesta);
    for (zip_int64_t i = 0; i < pocet; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* surovy = zip_get_name(m_archiv.get(), index, ZIP_FL_ENC_RAW);
        zip_stat_t st;
        if (!surovy || sNulou.contains(index) || zip_stat_index(m_archiv.get(), index, 0, &st) != 0)
            continue;
        // These values stand when the archive's attributes cannot be read, as the call's result is
        // not checked.
        zip_uint8_t system = ZIP_OPSYS_DOS;
        zip_uint32_t atributy = 0;
        zip_file_get_external_attributes(m_archiv.get(), index, 0, &system, &atributy);
        QString nazev = NazevZaznamuZBajtu(QByteArray(surovy), system).normalized(QString::NormalizationForm_C);
        if (JeSlozkaVZipu(nazev, system, atributy) || JeOdkazVZipu(system, atributy))
            continue;
        // Must come before the Mac test, which splits at "/" alone.
        nazev.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (jeDoplnekMacu(nazev) || NazevClenu(nazev).isEmpty())
            continue;
        // The index is the archive's own and not the position in m_cleny: skipped entries leave
        // gaps between them.
        m_cleny.append({index, nazev, (st.valid & ZIP_STAT_SIZE) ? static_cast<qint64>(st.size) : 0});
    }
    return true;
}

ClenyZipu::Cteni ClenyZipu::precist(const Clen& clen, QByteArray& data, qint64 nejvice) const
{
    return precist(clen, data, nejvice, {});
}

ClenyZipu::Cteni ClenyZipu::precist(const Clen& clen, QByteArray& data, qint64 nejvice,
                                    const std::function<bool(const char*, qsizetype)>& kontrola) const
{
    data.clear();
    if (!m_archiv)
        return Cteni::Poskozeny;
    std::unique_ptr<zip_file_t, SouborZavrit> vstup(zip_fopen_index(m_archiv.get(), clen.index, 0));
    if (!vstup) {
        // The reason is taken before the error is cleared. An unknown compression or encryption is
        // reported apart from damage, since the member itself may be sound.
        const int duvod = zip_error_code_zip(zip_get_error(m_archiv.get()));
        zip_error_clear(m_archiv.get());
        return duvod == ZIP_ER_COMPNOTSUPP || duvod == ZIP_ER_ENCRNOTSUPP || duvod == ZIP_ER_NOPASSWD
                       || duvod == ZIP_ER_WRONGPASSWD
                   ? Cteni::Nepodporovany
                   : Cteni::Poskozeny;
    }
    // The stated size is just a hint, held to 16 MiB and the limit: a member claiming 3 GB under a
    // 24 MiB limit reserves 16 MiB.
    data.reserve(static_cast<qsizetype>(qBound<qint64>(0, clen.velikost, qMin<qint64>(nejvice, 16 * 1024 * 1024))));
    char buffer[64 * 1024];
    for (;;) {
        const zip_int64_t n = zip_fread(vstup.get(), buffer, sizeof buffer);
        if (n < 0) {
            data.clear();
            return Cteni::Poskozeny;
        }
        if (n == 0)
            return Cteni::Precteno;
        // Exactly `nejvice` bytes still pass. The size is tested first, so a piece that breaks the
        // limit is not shown to `kontrola`.
        if (data.size() + n > nejvice || (kontrola && !kontrola(buffer, static_cast<qsizetype>(n)))) {
            data.clear();
            return Cteni::PrilisVelky;
        }
        pripojit(data, buffer, static_cast<qsizetype>(n));
    }
}

QStringList NazvyNaZacatkuZipu(const QByteArray& zacatek)
{
    QStringList nazvy;
    qsizetype pozice = 0;
    // Looks for the signature of a local header instead of following the stated sizes, so no
    // central directory is needed; names come in file order.
    while ((pozice = zacatek.indexOf(QByteArrayLiteral("PK\x03\x04"), pozice)) >= 0) {
        // A local header has 30 fixed bytes with the name's length at offset 26, and the name
        // follows. A header or name cut off by the end of the data ends the search.
        if (pozice + 30 > zacatek.size())
            break;
        const auto* h = reinterpret_cast<const uchar*>(zacatek.constData() + pozice);
        const qsizetype delka = qFromLittleEndian<quint16>(h + 26);
        if (pozice + 30 + delka > zacatek.size())
            break;
        nazvy.append(NazevZaznamuZBajtu(zacatek.mid(pozice + 30, delka), 0).normalized(QString::NormalizationForm_C));
        // Goes on after the name: a header at 0 with a 12-byte name resumes the search at 42.
        pozice += 30 + delka;
    }
    return nazvy;
}

Rozbaleni RozbaleniGzip(const QByteArray& vstup, QByteArray& vystup, qint64 nejvice)
{
    return RozbaleniGzip(vstup, vystup, nejvice, {});
}

Rozbaleni RozbaleniGzip(const QByteArray& vstup, QByteArray& vystup, qint64 nejvice,
                        const std::function<bool(const char*, qsizetype)>& kontrola)
{
    vystup.clear();
    // The shortest gzip frame has a 10-byte header and an 8-byte trailer. This also guarantees the
    // four bytes read from the end below.
    if (vstup.size() < 18 || static_cast<uchar>(vstup[0]) != 0x1f || static_cast<uchar>(vstup[1]) != 0x8b)
        return Rozbaleni::NeniGzip;
    z_stream z{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        return Rozbaleni::Poskozeny;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(vstup.constData()));
    z.avail_in = static_cast<uInt>(qMin<qsizetype>(vstup.size(), 0x7fffffff));
    // The size the data states at its end, within the limit: a lie costs no more than that.
    const qint64 uvedeno = qFromLittleEndian<quint32>(vstup.constData() + vstup.size() - 4);
    vystup.reserve(static_cast<qsizetype>(qMin(uvedeno, nejvice)));
    Rozbaleni vysledek = Rozbaleni::Poskozeny;
    char buffer[64 * 1024];
    for (;;) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        const int stav = inflate(&z, Z_NO_FLUSH);
        const qsizetype n = static_cast<qsizetype>(sizeof buffer - z.avail_out);
        if (vystup.size() + n > nejvice || (kontrola && n > 0 && !kontrola(buffer, n))) {
            vysledek = Rozbaleni::PrilisVelky;
            break;
        }
        pripojit(vystup, buffer, n);
        // inflateReset keeps the input position, so the next turn reads the following member into
        // the same output, under the same total limit. Damage there discards the earlier members'
        // output too.
        if (stav == Z_STREAM_END) {
            // Another gzip member may follow; anything else after the end is left alone.
            if (z.avail_in >= 2 && z.next_in[0] == 0x1f && z.next_in[1] == 0x8b && inflateReset(&z) == Z_OK)
                continue;
            vysledek = Rozbaleni::Rozbaleno;
            break;
        }
        // Input used up with output still produced is no failure yet: zlib may hold more than one
        // buffer could take, so another turn is made.
        if (stav != Z_OK || (z.avail_in == 0 && n == 0))
            break; // damaged, or the data end before the stream does
    }
    inflateEnd(&z);
    if (vysledek != Rozbaleni::Rozbaleno)
        vystup.clear();
    return vysledek;
}

// All state lives in members, so a piece may end anywhere, even between a backslash and the
// character it escapes. Pieces must come in order and without gaps.
bool HlidacJsonu::pridat(const char* data, qsizetype n)
{
    if (m_prekroceno)
        return false;
    constexpr qsizetype kZacatek = 64; // of a string kept for knowing a key
    for (qsizetype i = 0; i < n; ++i) {
        const char c = data[i];
        if (m_vRetezci) {
            // The first 64 bytes go one by one because they are copied to m_retezec. An escaped
            // character must not be skipped over either, as it may be a quote that does not end
            // the string.
            if (!m_escape && m_delka >= kZacatek) {
                // A long string's plain run at once: up to its end or an escape.
                const char* konec = data + n;
                const void* uvozovka = std::memchr(data + i, '"', static_cast<size_t>(n - i));
                const void* zpetne = std::memchr(data + i, '\\', static_cast<size_t>(n - i));
                const char* dalsi = std::min(uvozovka ? static_cast<const char*>(uvozovka) : konec,
                                             zpetne ? static_cast<const char*>(zpetne) : konec);
                const qsizetype beh = dalsi - (data + i);
                if (beh > 0) {
                    m_delka += beh;
                    if (m_delka > m_nejdelsi && !m_bezMeze)
                        return !(m_prekroceno = true);
                    // The loop adds the last step: at i = 100 with the quote at 400, the run is
                    // 300, i becomes 399, and the next turn sees the quote.
                    i += beh - 1;
                    continue;
                }
            }
            if (m_escape) {
                m_escape = false;
            } else if (c == '\\') {
                m_escape = true;
            } else if (c == '"') {
                m_vRetezci = false;
                // Just the first value's end is recorded, so a repeated key does not move the
                // range.
                if (m_bezMeze && m_vyjimkaDo < 0)
                    m_vyjimkaDo = m_pozice + i;
                continue;
            }
            // Backslashes count as bytes of the string, the enclosing quotes do not. A string of
            // exactly m_nejdelsi bytes passes.
            if (++m_delka > m_nejdelsi && !m_bezMeze)
                return !(m_prekroceno = true);
            if (m_delka <= kZacatek)
                m_retezec += c;
            continue;
        }
        switch (c) {
        case '"':
            m_vRetezci = true;
            m_delka = 0;
            m_retezec.clear();
            // Decided at the opening quote, when m_klic still holds the key before the colon. A
            // string inside an array is not exempt, since "[" has cleared m_poDvojtecce.
            m_bezMeze = m_poDvojtecce && m_vyjimka && m_klic == m_vyjimka;
            if (m_bezMeze && m_vyjimkaOd < 0)
                m_vyjimkaOd = m_pozice + i + 1;
            break;
        case ':':
            // Outside a string, a colon follows a key, so the string that ended last is that key.
            // It is compared as raw bytes, with escapes left undecoded.
            m_klic = m_retezec;
            m_poDvojtecce = true;
            break;
        case ',':
        case '[':
        case '{':
            m_poDvojtecce = false;
            // Commas and opening brackets stand for values: [1,2,3] counts one bracket and two
            // commas, so 3.
            if (++m_hodnot > kNejviceHodnotJsonu)
                return !(m_prekroceno = true);
            break;
        default:
            break;
        }
    }
    // Moved on after the whole piece, so m_pozice + i above is a place in the full text: byte 10
    // after a first piece of 65536 is 65546.
    m_pozice += n;
    return true;
}

QString BezpecnyNazevSouboru(const QString& text, int delka)
{
    // Decomposition splits an accented letter into its base and a mark, and the loop drops the
    // mark. A letter with no decomposition, such as "ł", becomes a blank.
    const QString rozlozeny = text.normalized(QString::NormalizationForm_KD);
    QString nazev;
    nazev.reserve(rozlozeny.size());
    for (const QChar c : rozlozeny) {
        if (c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_SpacingCombining
            || c.category() == QChar::Mark_Enclosing)
            continue;
        const char16_t u = c.unicode();
        const bool dobry = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
                           || QStringView(u"-_.()& ").contains(c);
        nazev += dobry ? c : QLatin1Char(' ');
    }
    nazev = nazev.simplified();
    auto okraje = [](QString& n) {
        while (!n.isEmpty() && (n.front() == QLatin1Char('.') || n.front() == QLatin1Char(' ')))
            n.remove(0, 1);
        while (!n.isEmpty() && (n.back() == QLatin1Char('.') || n.back() == QLatin1Char(' ')))
            n.chop(1);
    };
    okraje(nazev);
    // The cut may expose a new blank or dot at the end, so the edges are trimmed again: "Pork &
    // beans" cut to 5 is "Pork " and ends as "Pork".
    if (nazev.size() > delka) {
        nazev.truncate(delka);
        okraje(nazev);
    }
    return nazev.isEmpty() ? QStringLiteral("recept") : nazev;
}

QString PriponaObrazku(const QByteArray& data)
{
    if (data.startsWith("\xFF\xD8\xFF"))
        return QStringLiteral("jpg");
    if (data.startsWith("\x89PNG\r\n\x1a\n"))
        return QStringLiteral("png");
    if (data.startsWith("GIF87a") || data.startsWith("GIF89a"))
        return QStringLiteral("gif");
    // RIFF also holds sound and video, so the type at bytes 8 to 11 decides; bytes 4 to 7 are a
    // size.
    if (data.size() >= 12 && data.startsWith("RIFF") && data.mid(8, 4) == "WEBP")
        return QStringLiteral("webp");
    // Two letters alone could begin a plain text, hence the minimum size as well.
    if (data.startsWith("BM") && data.size() > 26)
        return QStringLiteral("bmp");
    return {};
}

QString NazevClenu(const QString& cesta)
{
    const qsizetype lomitko = qMax(cesta.lastIndexOf(QLatin1Char('/')), cesta.lastIndexOf(QLatin1Char('\\')));
    // Without a separator both searches give -1, so the whole text is returned; a path ending in
    // one gives "", which otevrit uses to skip such members.
    return cesta.mid(lomitko + 1);
}

void OdmitnutiClenu(const PrijemOdmitnuti& odmitnuty, const QString& polozka, const char* duvod, const QString& nazev)
{
    // The line number stays 0, as an archive member has none.
    OdmitnutyZaznam o;
    o.polozka = NazevClenu(polozka);
    o.nazev = nazev;
    o.duvod = QLatin1String(duvod);
    odmitnuty(std::move(o));
}
