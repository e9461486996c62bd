#include "formats/MealMasterFile.h"

#include "formats/MealMasterReader.h"

#include <QFile>

#include <cstring>

namespace {
// A line that may be a header: "MMMMM" or five dashes at its start.
bool mozna(const char* p, qsizetype zbyva)
{
    return zbyva >= 5 && (qstrncmp(p, "MMMMM", 5) == 0 || qstrncmp(p, "-----", 5) == 0);
}

// Where the last header line of `bytes` begins, so that the piece before it holds whole
// records; -1 when there is none after the first line.
qsizetype posledniHlavicka(const QByteArray& bytes)
{
    const char* d = bytes.constData();
    for (qsizetype i = bytes.size() - 1; i > 0; --i) {
        if ((d[i - 1] != '\n' && d[i - 1] != '\r') || !mozna(d + i, bytes.size() - i))
            continue;
        qsizetype konec = i;
        while (konec < bytes.size() && d[konec] != '\n' && d[konec] != '\r')
            ++konec;
        if (konec == bytes.size())
            continue; // the line may go on in the next piece
        if (JeMealMaster(QString::fromLatin1(d + i, konec - i)))
            return i;
    }
    return -1;
}

// Lines that end in `bytes` (CR LF counted once).
int pocetRadku(const QByteArray& bytes)
{
    int n = 0;
    const char* d = bytes.constData();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (d[i] == '\n')
            ++n;
        else if (d[i] == '\r' && !(i + 1 < bytes.size() && d[i + 1] == '\n'))
            ++n;
    }
    return n;
}

// Whether `bytes` continue valid UTF-8 from the state a previous piece left (continuation bytes
// a character still owes, and the range its next byte must fall in); without building any text.
// As strict as Qt's decoder: no overlong forms, surrogates or code points above U+10FFFF.
struct StavUtf8 {
    int zbyva = 0;
    unsigned char od = 0x80, doHodnoty = 0xBF;
};

bool platneUtf8(const QByteArray& bytes, StavUtf8& st)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* konec = p + bytes.size();
    while (p < konec) {
        if (st.zbyva == 0) {
            // Plain ASCII eight bytes at a time.
            while (konec - p >= 8) {
                quint64 slovo;
                std::memcpy(&slovo, p, 8);
                if (slovo & 0x8080808080808080ULL)
                    break;
                p += 8;
            }
            if (p == konec)
                break;
            const unsigned char c = *p++;
            if (c < 0x80)
                continue;
            st.od = 0x80;
            st.doHodnoty = 0xBF;
            if (c >= 0xC2 && c <= 0xDF) {
                st.zbyva = 1;
            } else if (c >= 0xE0 && c <= 0xEF) {
                st.zbyva = 2;
                if (c == 0xE0)
                    st.od = 0xA0;
                else if (c == 0xED)
                    st.doHodnoty = 0x9F;
            } else if (c >= 0xF0 && c <= 0xF4) {
                st.zbyva = 3;
                if (c == 0xF0)
                    st.od = 0x90;
                else if (c == 0xF4)
                    st.doHodnoty = 0x8F;
            } else {
                return false;
            }
            continue;
        }
        const unsigned char c = *p++;
        if (c < st.od || c > st.doHodnoty)
            return false;
        st.od = 0x80;
        st.doHodnoty = 0xBF;
        --st.zbyva;
    }
    return true;
}

// Whether the whole file is UTF-8, read once in pieces; `bajty` counts its bytes from 0x80 up
// (all of them when it is not UTF-8).
bool jeUtf8(QFile& f, TextEncoding::HighBytes& bajty)
{
    StavUtf8 st;
    bool utf8 = true;
    while (!f.atEnd()) {
        const QByteArray kus = f.read(4 * kKusSouboruMM);
        if (kus.isEmpty())
            break;
        TextEncoding::countHighBytes(kus, bajty);
        utf8 = utf8 && platneUtf8(kus, st);
    }
    return utf8 && st.zbyva == 0;
}

// Reads the file piece by piece; `prehled` hands over each recipe's fields alone.
StavCteni cteniSouboru(const QString& cesta, const QString& sada, const PrijemReceptu& recept,
                       const PrijemOdmitnuti& odmitnuty, qint64 velikostKusu, bool prehled);
}

QString OdhadZnakoveSadySouboruMM(const QString& cesta)
{
    QFile f(cesta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    TextEncoding::HighBytes bajty{};
    if (f.peek(3) == QByteArrayLiteral("\xEF\xBB\xBF") || jeUtf8(f, bajty))
        return QStringLiteral("UTF-8");
    return OdhadZnakoveSadyMM(bajty);
}

bool PoznaniMM(const QByteArray& zacatek, const QString& nazevSouboru)
{
    Q_UNUSED(nazevSouboru);
    // A header in the first bytes: every known writer starts the file with one, or with a few
    // lines of text before it.
    return JeMealMaster(QString::fromLatin1(zacatek));
}

StavCteni CteniSouboruMM(const QString& cesta, const QString& sada, const PrijemReceptu& recept,
                         const PrijemOdmitnuti& odmitnuty)
{
    return CteniSouboruMM(cesta, sada, recept, odmitnuty, kKusSouboruMM);
}

StavCteni CteniSouboruMM(const QString& cesta, const QString& sada, const PrijemReceptu& recept,
                         const PrijemOdmitnuti& odmitnuty, qint64 velikostKusu)
{
    return cteniSouboru(cesta, sada, recept, odmitnuty, velikostKusu, false);
}

StavCteni PrehledSouboruMM(const QString& cesta, const QString& sada, const PrijemReceptu& recept,
                           const PrijemOdmitnuti& odmitnuty)
{
    return PrehledSouboruMM(cesta, sada, recept, odmitnuty, kKusSouboruMM);
}

StavCteni PrehledSouboruMM(const QString& cesta, const QString& sada, const PrijemReceptu& recept,
                           const PrijemOdmitnuti& odmitnuty, qint64 kus)
{
    return cteniSouboru(cesta, sada, recept, odmitnuty, kus, true);
}

namespace {
StavCteni cteniSouboru(const QString& cesta, const QString& sada, const PrijemReceptu& recept,
                       const PrijemOdmitnuti& odmitnuty, qint64 velikostKusu, bool prehled)
{
    QFile f(cesta);
    if (!f.open(QIODevice::ReadOnly))
        return StavCteni::Nelze;
    // A byte-order mark says UTF-8 whatever follows, as DekodovaniMM reads it. A file that is not
    // UTF-8 is read in the set chosen, else in the one its bytes look like.
    const bool bom = f.peek(3) == QByteArrayLiteral("\xEF\xBB\xBF");
    TextEncoding::HighBytes bajty{};
    const bool utf8 = bom || jeUtf8(f, bajty);
    QString nazevSady = utf8 ? QStringLiteral("UTF-8") : ZnakovaSadaMM(sada);
    if (!utf8 && (nazevSady.isEmpty() || nazevSady == QLatin1String("UTF-8")))
        nazevSady = OdhadZnakoveSadyMM(bajty);
    if (!f.seek(0))
        return StavCteni::Nelze;
    if (bom)
        f.read(3);

    int radkuPred = 0;
    const auto predat = [&](ReceptMM&& r) {
        ReceptZeSouboru z;
        ReceptZeSchematu& s = z.recept;
        s.nazev = std::move(r.nazev);
        if (!prehled) {
            s.suroviny = r.suroviny.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            s.postup = r.postup.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        }
        s.porce = r.pocetOsob.toInt();
        s.kategorie = r.kategorie.split(QStringLiteral(", "), Qt::SkipEmptyParts);
        if (r.pocetOsob.isEmpty())
            z.vytezek = std::move(r.vytezek);
        recept(std::move(z));
    };
    const auto odmitnout = [&](OdmitnutyMM&& o) {
        OdmitnutyZaznam z;
        z.radek = radkuPred + o.radek;
        z.nazev = std::move(o.nazev);
        z.duvod = QLatin1String(KodDuvoduMM(o.duvod));
        odmitnuty(std::move(z));
    };
    const std::function<void(ReceptMM &&)> prijem = [&](ReceptMM&& r) { predat(std::move(r)); };
    const std::function<void(OdmitnutyMM &&)> odmitnuti = [&](OdmitnutyMM&& o) { odmitnout(std::move(o)); };

    QByteArray zbytek;
    bool konec = false;
    while (!konec) {
        const QByteArray kus = f.read(qMax<qint64>(1, velikostKusu));
        konec = kus.isEmpty();
        zbytek += kus;
        qsizetype rez = zbytek.size();
        if (!konec) {
            // Whole records only; one that is longer than several pieces goes as it is.
            rez = posledniHlavicka(zbytek);
            if (rez <= 0) {
                if (zbytek.size() < 16 * velikostKusu)
                    continue;
                rez = zbytek.size();
            }
        }
        if (rez == 0)
            continue;
        const QByteArray cast = zbytek.left(rez);
        zbytek.remove(0, rez);
        if (prehled)
            PrehledMealMaster(DekodovaniSadouMM(cast, nazevSady), prijem, odmitnuti);
        else
            CteniMealMaster(DekodovaniSadouMM(cast, nazevSady), prijem, odmitnuti);
        radkuPred += pocetRadku(cast);
    }
    return StavCteni::Precteno;
}
}
