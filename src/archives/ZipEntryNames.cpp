/*
 * Translates entry names between the bytes in a zip archive and QString, and reads what the stored
 * bytes and attributes tell about an entry. Reading tries encodings from the strictest to the most
 * lenient, while writing takes the narrowest that holds the name. The search for NUL bytes parses
 * the central directory itself, and its results are matched to entries by their index there.
 */
#include "archives/ZipEntryNames.h"

#include "core/TextEncoding.h"

#include <QFile>
#include <QStringDecoder>
#include <QtEndian>
#include <iconv.h>
#include <sys/stat.h>
#include <zip.h>

namespace {
constexpr int kSystemDos = 0, kSystemNtfs = 11, kSystemVfat = 14;

bool jeAscii(const QByteArray& bajty)
{
    // Plain char may be signed, which would make bytes from 0x80 up negative and the comparison
    // false without the cast.
    for (const char c : bajty)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Converts with iconv; false when a character has no counterpart.
bool prevod(const char* z, const char* do_, const QByteArray& vstup, QByteArray& vystup)
{
    iconv_t cd = iconv_open(do_, z);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    // Four bytes of output for one of input are enough in both directions used here; the extra 4
    // keep the buffer from being empty.
    vystup.resize(vstup.size() * 4 + 4);
    char* in = const_cast<char*>(vstup.constData());
    size_t inLeft = static_cast<size_t>(vstup.size());
    char* out = vystup.data();
    size_t outLeft = static_cast<size_t>(vystup.size());
    const bool ok = iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1) && inLeft == 0;
    iconv_close(cd);
    // Cuts the buffer to what was written. After a failure it holds only a part, so callers use it
    // only on true.
    vystup.resize(vystup.size() - static_cast<qsizetype>(outLeft));
    return ok;
}
}

QString NazevZaznamuZBajtu(const QByteArray& bajty, int systemAutora)
{
    if (jeAscii(bajty))
        return QString::fromLatin1(bajty);
    // UTF-8 has to be tried before code page 852, which gives a meaning to any byte and would
    // accept UTF-8 names as garbage. A lone 0x9F, "č" in code page 852, is invalid UTF-8 and so
    // goes on to the next step.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString jakoUtf8 = utf8.decode(bajty);
    if (!utf8.hasError())
        return jakoUtf8;
    if (systemAutora == kSystemDos || systemAutora == kSystemNtfs || systemAutora == kSystemVfat) {
        QByteArray text;
        if (prevod("CP852", "UTF-8", bajty, text))
            return QString::fromUtf8(text);
    }
    return TextEncoding::decode(bajty);
}

ZapisNazvu NazevZaznamuDoZipu(const QString& nazev)
{
    // "č" becomes the single byte 0x9F without the flag; a Cyrillic letter has no place in code
    // page 852, so that name stays in UTF-8 with the flag set.
    const QByteArray utf8 = nazev.toUtf8();
    if (jeAscii(utf8))
        return {utf8, false};
    QByteArray oem;
    if (prevod("UTF-8", "CP852", utf8, oem))
        return {oem, false};
    return {utf8, true};
}

// Goes from the end record to the central directory and walks its headers. The set is also empty
// when the file can't be opened or these records don't fit together.
QSet<quint64> ZaznamySNulouVNazvu(const QString& cestaArchivu)
{
    QSet<quint64> nalezene;
    QFile f(cestaArchivu);
    if (!f.open(QIODevice::ReadOnly))
        return nalezene;
    const qint64 velikost = f.size();
    // The end record lies in the last 22 bytes plus at most a 64 KiB comment.
    const qint64 konecDelka = qMin<qint64>(velikost, 22 + 0xFFFF);
    if (!f.seek(velikost - konecDelka))
        return nalezene;
    const QByteArray konec = f.read(konecDelka);
    const qsizetype eocd = konec.lastIndexOf(QByteArrayLiteral("PK\x05\x06"));
    if (eocd < 0 || eocd + 22 > konec.size())
        return nalezene;
    const auto* e = reinterpret_cast<const uchar*>(konec.constData() + eocd);
    quint64 cdVelikost = qFromLittleEndian<quint32>(e + 12);
    quint64 cdPozice = qFromLittleEndian<quint32>(e + 16);
    // All ones in either field mean that the real value stands in the Zip64 record.
    if (cdVelikost == 0xFFFFFFFFu || cdPozice == 0xFFFFFFFFu) {
        // Zip64: the locator just before the end record points at the larger end record.
        const qsizetype lokator = eocd - 20;
        // The locator is 20 bytes long and holds the position of the Zip64 end record at offset 8.
        if (lokator < 0 || konec.mid(lokator, 4) != QByteArrayLiteral("PK\x06\x07"))
            return nalezene;
        const quint64 zip64 = qFromLittleEndian<quint64>(reinterpret_cast<const uchar*>(konec.constData() + lokator + 8));
        if (zip64 > static_cast<quint64>(velikost) || !f.seek(static_cast<qint64>(zip64)))
            return nalezene;
        const QByteArray z = f.read(56);
        if (z.size() < 56 || !z.startsWith(QByteArrayLiteral("PK\x06\x06")))
            return nalezene;
        cdVelikost = qFromLittleEndian<quint64>(reinterpret_cast<const uchar*>(z.constData() + 40));
        cdPozice = qFromLittleEndian<quint64>(reinterpret_cast<const uchar*>(z.constData() + 48));
    }
    // The position is checked first so that the unsigned subtraction can't wrap around. The 64 MiB
    // limit bounds the memory taken by the read below.
    if (cdPozice > static_cast<quint64>(velikost) || cdVelikost > static_cast<quint64>(velikost) - cdPozice
        || cdVelikost > 64ULL * 1024 * 1024 || !f.seek(static_cast<qint64>(cdPozice)))
        return nalezene;
    const QByteArray cd = f.read(static_cast<qint64>(cdVelikost));
    qsizetype pos = 0;
    quint64 index = 0;
    while (pos + 46 <= cd.size() && cd.mid(pos, 4) == QByteArrayLiteral("PK\x01\x02")) {
        const auto* h = reinterpret_cast<const uchar*>(cd.constData() + pos);
        const qsizetype delkaNazvu = qFromLittleEndian<quint16>(h + 28);
        const qsizetype doplnek = qFromLittleEndian<quint16>(h + 30);
        const qsizetype komentar = qFromLittleEndian<quint16>(h + 32);
        if (pos + 46 + delkaNazvu > cd.size())
            break;
        if (cd.mid(pos + 46, delkaNazvu).contains('\0'))
            nalezene.insert(index);
        // The next header follows the 46 fixed bytes and three variable fields: a 9-byte name with
        // no extra field or comment moves on by 55.
        pos += 46 + delkaNazvu + doplnek + komentar;
        ++index;
    }
    return nalezene;
}

bool JeSlozkaVZipu(const QString& nazev, quint8 system, quint32 atributy)
{
    if (nazev.endsWith(QLatin1Char('/')) || nazev.endsWith(QLatin1Char('\\')))
        return true;
    // Unix keeps the file mode in the upper 16 bits: 0x41ED0000 gives 0x41ED, a folder with rights
    // 755. On DOS bit 0x10 marks a folder.
    if (system == ZIP_OPSYS_UNIX)
        return ((atributy >> 16) & S_IFMT) == S_IFDIR;
    return system == ZIP_OPSYS_DOS && (atributy & 0x10);
}

bool JeOdkazVZipu(quint8 system, quint32 atributy)
{
    return system == ZIP_OPSYS_UNIX && ((atributy >> 16) & S_IFMT) == S_IFLNK;
}
