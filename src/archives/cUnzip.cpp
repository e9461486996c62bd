/*
 * Lists, tests and unpacks zip archives through libzip, with one loop, beh, doing all three. The
 * usual order is setZipFile, then Directory to fill the list, then a choice of entries, then
 * Unzip, which turns the choice into names for beh to match. Questions and messages go to the
 * event object, or to one that does nothing when none is set. Errors gather in m_vysledek and
 * m_chyby, and many of them end only the entry concerned, so a run can fail and still have
 * unpacked files.
 */
#include "archives/cUnzip.h"

#include "core/Language.h"
#include "core/TextEncoding.h"
#include "core/ExchangeFiles.h"
#include "archives/ZipEntryNames.h"
#include "archives/ZipPaths.h"
#include "archives/ZipReaderSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QtEndian>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

// The empty bodies leave the reference arguments as the caller set them, so those starting values
// are the answers given when nobody handles the event.
void cUnzipUdalosti::Cancel(const QString&, bool&) { }
void cUnzipUdalosti::OverwritePrompt(const QString&, qint32&) { }
void cUnzipUdalosti::PasswordRequest(QString&, bool&) { }
void cUnzipUdalosti::Progress(qint32, const QString&) { }

namespace {
cUnzipUdalosti& bezObsluhy()
{
    static cUnzipUdalosti udalosti;
    return udalosti;
}

struct ZipZavrit {
    // The archive is only read, so it is discarded and not closed with zip_close, which is the
    // call that writes changes.
    void operator()(zip_t* archiv) const { zip_discard(archiv); }
};
struct SouborZavrit {
    void operator()(zip_file_t* soubor) const { zip_fclose(soubor); }
};

QString nazevMetody(zip_uint16_t metoda)
{
    switch (metoda) {
    case ZIP_CM_STORE:
        return QStringLiteral("Stored");
    case ZIP_CM_SHRINK:
        return QStringLiteral("Shrunk");
    case ZIP_CM_IMPLODE:
        return QStringLiteral("Imploded");
    case ZIP_CM_DEFLATE:
        return QStringLiteral("Deflated");
    case ZIP_CM_DEFLATE64:
        return QStringLiteral("Deflate64");
    case ZIP_CM_BZIP2:
        return QStringLiteral("BZip2");
    case ZIP_CM_LZMA:
        return QStringLiteral("LZMA");
    case 93:
        return QStringLiteral("Zstandard");
    case ZIP_CM_XZ:
        return QStringLiteral("XZ");
    case ZIP_CM_PPMD:
        return QStringLiteral("PPMd");
    default:
        return QStringLiteral("#%1").arg(metoda);
    }
}

// Writes all of `data`; false on a write error.
bool zapsatVse(int fd, const char* data, qint64 delka)
{
    while (delka > 0) {
        // A write may take fewer bytes than asked; the loop goes on with the rest.
        const ssize_t n = ::write(fd, data, static_cast<size_t>(delka));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        delka -= n;
    }
    return true;
}
}

// The options are kept as bytes and read as 32-bit little-endian numbers. `offset` counts bytes,
// and the four bytes from there have to lie within m_volby.
quint32 cUnzip::pole(int offset) const
{
    return qFromLittleEndian<quint32>(m_volby.data() + offset);
}

void cUnzip::nastavitPole(int offset, quint32 hodnota)
{
    qToLittleEndian<quint32>(hodnota, m_volby.data() + offset);
}

// Indexes start at 1. Any other index gives a shared empty entry, so the getters built on this
// need no range check.
const cUnzip::Polozka& cUnzip::polozka(int lIndex) const
{
    static const Polozka zadna{QString(), QString(), 0, 0, QString(), QDateTime(), 0, false, false};
    return lIndex >= 1 && lIndex <= m_seznam.size() ? m_seznam[lIndex - 1] : zadna;
}

// Worked out from the whole-number percentage, so it is approximate: 337 bytes packed from 1000
// are kept as 33 and come back as 330.
qint64 cUnzip::FilePackedSize(int lIndex) const
{
    const Polozka& p = polozka(lIndex);
    return static_cast<qint64>(p.pomer) * p.velikost / 100;
}

void cUnzip::setFileSelected(int lIndex, bool bState)
{
    if (lIndex >= 1 && lIndex <= m_seznam.size())
        m_seznam[lIndex - 1].vybrana = bState;
}

void cUnzip::setZipFile(const QString& sFileName)
{
    m_zipFile = sFileName;
    // The entries and their selection belong to the previous archive. beh only appends to the
    // list, so it has to be emptied here.
    m_seznam.clear();
}

void cUnzip::GetVersion(qint32& lMajor, qint32& lMinor, qint32& lRevision, QDateTime&, QString& sExtraInfo) const
{
    // A part that is missing or not a number gives 0. The date argument is left untouched.
    const QStringList casti = QString::fromLatin1(zip_libzip_version()).split(QLatin1Char('.'));
    lMajor = casti.value(0).toInt();
    lMinor = casti.value(1).toInt();
    lRevision = casti.value(2).toInt();
    sExtraInfo = QStringLiteral("libzip").leftJustified(10, QLatin1Char(' '));
}

void cUnzip::zprava(const QString& text)
{
    // Texts of up to one character or of 32000 and more are dropped without a message.
    if (text.size() <= 1 || text.size() >= 32000)
        return;
    QString zprava = text;
    ConvertSlashes(zprava);
    (m_udalosti ? *m_udalosti : bezObsluhy()).Progress(1, zprava);
}

bool cUnzip::zrusit(const QString& text)
{
    if (text.size() <= 1 || text.size() >= 32000)
        return false;
    // Cuts at the first null character; without one indexOf gives -1, and left(-1) returns the
    // whole text.
    QString zprava = text.left(text.indexOf(QChar(0)));
    ConvertSlashes(zprava);
    bool zrusit = false;
    (m_udalosti ? *m_udalosti : bezObsluhy()).Cancel(zprava, zrusit);
    return zrusit;
}

qint32 cUnzip::nahradit(const QString& nazev)
{
    QString soubor = nazev;
    ConvertSlashes(soubor);
    // Without an answer the existing file is kept.
    qint32 odpoved = NahraditNe;
    (m_udalosti ? *m_udalosti : bezObsluhy()).OverwritePrompt(soubor, odpoved);
    return odpoved;
}

bool cUnzip::heslo(QByteArray& odpoved, int delkaBufferu)
{
    // After one refusal the user is not asked again in this run; beh resets the flag at its start.
    // Entries that need no password are still unpacked.
    if (m_prerusit)
        return false;
    QString heslo;
    bool zrusit = false;
    (m_udalosti ? *m_udalosti : bezObsluhy()).PasswordRequest(heslo, zrusit);
    // Spaces around the password are dropped, so one made only of spaces counts as a refusal.
    heslo = heslo.trimmed();
    if (heslo.isEmpty() || zrusit) {
        m_prerusit = true;
        return false;
    }
    // With the buffer of 256 that beh passes, the limit is 254 bytes, counted after encoding.
    odpoved = TextEncoding::encodeCp1250Exact(heslo).left(qMin(254, delkaBufferu - 1));
    return true;
}

void cUnzip::chyba(qint32 kod, const QString& text)
{
    // The first error decides the result code, while later ones only add their texts, each text
    // once.
    if (m_vysledek == UnzipOK)
        m_vysledek = kod;
    if (!text.isEmpty() && !m_chyby.contains(text))
        m_chyby.append(text);
}

void cUnzip::Directory()
{
    nastavitPole(24, 1);
    m_zahrnute.clear();
    beh(true);
}

bool cUnzip::Unzip()
{
    // Cleared here as well as in beh, because the early returns below never get that far.
    m_chyby.clear();
    m_zahrnute.clear();
    if (m_zipFile.isEmpty()) {
        m_vysledek = UnzipChybaParametru;
        return false;
    }
    // Without a list there is nothing to choose from, so m_zahrnute stays empty, which beh takes
    // as everything.
    if (!m_seznam.isEmpty()) {
        bool vse = true;
        for (const Polozka& p : std::as_const(m_seznam)) {
            if (p.vybrana)
                m_zahrnute.append(JoinZipPath(p.slozka, p.nazev));
            else
                vse = false;
        }
        // With 3 of 3 selected the names are dropped and everything is unpacked, so kNejvicJmen
        // does not limit a full selection. With 2 of 3 the two names stay; with none the archive
        // is not even opened.
        if (vse) {
            m_zahrnute.clear();
        } else if (m_zahrnute.isEmpty()) {
            m_vysledek = UnzipNicNenalezeno;
            return false;
        }
        if (m_zahrnute.size() > kNejvicJmen) {
            m_vysledek = UnzipChybaParametru;
            return false;
        }
    }
    nastavitPole(24, 0);
    m_vysledek = beh(false);
    return m_vysledek == UnzipOK;
}

qint32 cUnzip::beh(bool seznam)
{
    m_vysledek = UnzipOK;
    m_chyby.clear();
    m_prerusit = false;
    const QString balicek = QFileInfo(m_zipFile).fileName();
    int kod = 0;
    std::unique_ptr<zip_t, ZipZavrit> archiv(OtevreniZipuKeCteni(m_zipFile, m_znackaBalicku, &kod));
    if (!archiv) {
        chyba(UnzipNeniArchiv, TextLokalizace(QStringLiteral("BA008")).arg(balicek));
        return m_vysledek;
    }
    const zip_int64_t pocet = zip_get_num_entries(archiv.get(), 0);
    // The limit holds for unpacking and testing; listing goes through any number of entries.
    if (!seznam && pocet > kNejviceZaznamu) {
        chyba(UnzipPrilisMnohoZaznamu, TextLokalizace(QStringLiteral("BA001")).arg(balicek));
        return m_vysledek;
    }
    // A name from libzip is a C string and ends at its first zero byte, so these entries are
    // refused by index and not by name.
    const QSet<quint64> sNulou = ZaznamySNulouVNazvu(m_zipFile);
    const Qt::CaseSensitivity velikost = CaseSensitiveFileNames() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QStringList zahrnute;
    // Both sides of the later comparison use "/", whichever separator the archive or the list has.
    for (const QString& z : std::as_const(m_zahrnute))
        zahrnute.append(QString(z).replace(QLatin1Char('\\'), QLatin1Char('/')));
    const QDir cil(m_slozka);
    bool nahraditVse = false, nahraditZadny = false;
    bool hesloZadano = false;
    qint64 zapsano = 0;
    int nalezeno = 0;
    QByteArray buffer(64 * 1024, Qt::Uninitialized);

    for (zip_int64_t i = 0; i < pocet; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        // The raw bytes are asked for because NazevZaznamuZBajtu does the decoding and needs
        // `system` for it.
        const char* surovy = zip_get_name(archiv.get(), index, ZIP_FL_ENC_RAW);
        zip_stat_t st;
        if (!surovy || zip_stat_index(archiv.get(), index, 0, &st) != 0)
            continue;
        // These values stand when the attributes cannot be read.
        zip_uint8_t system = ZIP_OPSYS_DOS;
        zip_uint32_t atributy = 0;
        zip_file_get_external_attributes(archiv.get(), index, 0, &system, &atributy);
        const QString nazev = NazevZaznamuZBajtu(QByteArray(surovy), system);
        const bool slozka = JeSlozkaVZipu(nazev, system, atributy);

        if (seznam) {
            QString soubor = nazev, cesta;
            SplitZipPath(soubor, cesta);
            if (soubor.isEmpty() || slozka)
                continue;
            Polozka p;
            p.nazev = soubor;
            p.slozka = cesta;
            p.velikost = (st.valid & ZIP_STAT_SIZE) ? static_cast<qint64>(st.size) : 0;
            const qint64 zabaleno = (st.valid & ZIP_STAT_COMP_SIZE) ? static_cast<qint64>(st.comp_size) : 0;
            // A whole percentage: 200 bytes from 500 give 40. A size of 0 would divide by zero,
            // and the bounds keep odd sizes within 16 bits: 400 bytes from 1 would be 40000 and
            // becomes 32767.
            p.pomer = p.velikost > 0
                          ? static_cast<qint16>(qBound<qint64>(qint64(-32768), zabaleno * 100 / p.velikost, qint64(32767)))
                          : 0;
            p.metoda = nazevMetody((st.valid & ZIP_STAT_COMP_METHOD) ? st.comp_method : 0);
            if (st.valid & ZIP_STAT_MTIME) {
                const QDateTime cas = QDateTime::fromSecsSinceEpoch(st.mtime);
                // Seconds are dropped: 10:15:42 is listed as 10:15.
                p.datum = QDateTime(cas.date(), QTime(cas.time().hour(), cas.time().minute()));
            }
            p.crc = (st.valid & ZIP_STAT_CRC) ? st.crc : 0;
            p.sifrovana = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
            m_seznam.append(p);
            continue;
        }

        // Only names that stay inside the target folder.
        const QString lomitka = QString(nazev).replace(QLatin1Char('\\'), QLatin1Char('/'));
        // "a/b/c.txt" gives the folders a and b and the file c.txt.
        QStringList casti = lomitka.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        const QString soubor = casti.isEmpty() ? QString() : casti.takeLast();
        bool pouzitelny = !slozka && !JeOdkazVZipu(system, atributy) && !sNulou.contains(index)
                          && !lomitka.startsWith(QLatin1String("__MACOSX/"), Qt::CaseInsensitive)
                          && !casti.contains(QLatin1String("__MACOSX"), Qt::CaseInsensitive) && JeHolyNazevSouboru(soubor)
                          && !soubor.startsWith(QLatin1String("._"));
        QStringList slozky;
        // Without UseFolderNames the folders are ignored and the file goes straight into the
        // target. With it each part is checked, and one bad part refuses the entire entry; "."
        // parts are left out.
        if (pouzitelny && UseFolderNames())
            for (const QString& c : std::as_const(casti)) {
                if (c == QLatin1String("."))
                    continue;
                if (!JeHolyNazevSouboru(c)) {
                    pouzitelny = false;
                    break;
                }
                slozky.append(c);
            }
        // Tested before the usability check, so entries nobody asked for cause no "skipping"
        // message.
        if (!zahrnute.isEmpty() && !zahrnute.contains(lomitka, velikost))
            continue;
        if (!pouzitelny) {
            // Folder entries are passed over silently. Folders are made only when a file needs
            // them, so an empty one is not created.
            if (!slozka)
                zprava(QStringLiteral("skipping: ") + nazev);
            continue;
        }
        // Counted before the questions about existing files, so an entry whose file is kept still
        // counts as found.
        ++nalezeno;
        if (zrusit(nazev)) {
            chyba(UnzipPrerusen, QString());
            break;
        }

        QString relativni = (slozky + QStringList{soubor}).join(QLatin1Char('/'));
        // Applies to folders as well, "My Docs/a b.txt" becoming "My_Docs/a_b.txt", and comes
        // before the check for an existing file so that the final name is the one checked.
        if (SpaceToUnderScore())
            relativni.replace(QLatin1Char(' '), QLatin1Char('_'));
        const QString cesta = cil.filePath(relativni);

        bool prepsat = false;
        const QFileInfo existujici(cesta);
        // exists() follows links and is false for one that leads nowhere, so links are asked about
        // separately. A test writes nothing and skips all this.
        if (!TestZip() && (existujici.exists() || existujici.isSymLink())) {
            if (ExtractOnlyNewer()) {
                // The entry has to be more than one second newer: against a file from second 1000,
                // 1001 keeps the file and 1002 replaces it. Without a time in the archive the file
                // is kept.
                prepsat = (st.valid & ZIP_STAT_MTIME)
                          && static_cast<qint64>(st.mtime) > existujici.lastModified().toSecsSinceEpoch() + 1;
            } else if (OverwriteExisting() || nahraditVse) {
                prepsat = true;
            } else if (PromptToOverwrite() && !nahraditZadny) {
                // NahraditVse and NahraditZadny answer for the rest of the run too; any other
                // answer except NahraditAno keeps just this file.
                switch (nahradit(relativni)) {
                case NahraditVse:
                    nahraditVse = true;
                    [[fallthrough]];
                case NahraditAno:
                    prepsat = true;
                    break;
                case NahraditZadny:
                    nahraditZadny = true;
                    break;
                default:
                    break;
                }
            }
            if (!prepsat)
                continue;
        }

        // Opened before the old file is removed, so an entry that cannot be opened leaves that
        // file in place.
        std::unique_ptr<zip_file_t, SouborZavrit> vstup(zip_fopen_index(archiv.get(), index, 0));
        if (!vstup) {
            int duvod = zip_error_code_zip(zip_get_error(archiv.get()));
            // One password serves the whole run: it becomes the archive's default and is tried on
            // later entries without asking again.
            if (duvod == ZIP_ER_NOPASSWD && !hesloZadano) {
                QByteArray heslo;
                if (this->heslo(heslo, 256)) {
                    hesloZadano = true;
                    zip_set_default_password(archiv.get(), heslo.constData());
                    vstup.reset(zip_fopen_index(archiv.get(), index, 0));
                    if (!vstup)
                        duvod = zip_error_code_zip(zip_get_error(archiv.get()));
                }
            }
            if (!vstup) {
                // `duvod` is already saved, so the archive's error can be cleared before the next
                // entry.
                zip_error_clear(archiv.get());
                if (duvod == ZIP_ER_COMPNOTSUPP)
                    chyba(UnzipNepodporovano,
                          TextLokalizace(QStringLiteral("BA003")).arg(nazev, nazevMetody(st.comp_method)));
                else if (duvod == ZIP_ER_ENCRNOTSUPP)
                    chyba(UnzipNepodporovano, TextLokalizace(QStringLiteral("BA005")).arg(nazev));
                else if (duvod == ZIP_ER_NOPASSWD || duvod == ZIP_ER_WRONGPASSWD)
                    chyba(UnzipSpatneHeslo, TextLokalizace(QStringLiteral("BA005")).arg(nazev));
                else
                    chyba(UnzipChybaArchivu, TextLokalizace(QStringLiteral("BA004")).arg(nazev));
                continue;
            }
        }

        int fd = -1;
        if (!TestZip()) {
            if (!slozky.isEmpty())
                cil.mkpath(QFileInfo(relativni).path());
            const QByteArray cestaBajty = QFile::encodeName(cesta);
            // A new file every time: never through a link, never into another name of the same file.
            if (prepsat)
                ::unlink(cestaBajty.constData());
            // O_EXCL makes this fail if the name has been taken since the check above.
            fd = ::open(cestaBajty.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (fd < 0) {
                chyba(UnzipChybaZapisu,
                      TextLokalizace(QStringLiteral("BA009")).arg(nazev, QDir::toNativeSeparators(m_slozka)));
                continue;
            }
        }
        bool poskozeny = false, prilisVelky = false, chybaZapisu = false;
        for (;;) {
            const zip_int64_t n = zip_fread(vstup.get(), buffer.data(), static_cast<zip_uint64_t>(buffer.size()));
            if (n < 0) {
                poskozeny = true;
                break;
            }
            if (n == 0)
                break;
            // The limit counts what is really unpacked: the sizes in the headers may lie.
            if (zapsano + n > m_nejviceBajtu) {
                prilisVelky = true;
                break;
            }
            zapsano += n;
            if (fd >= 0 && !zapsatVse(fd, buffer.constData(), n)) {
                chybaZapisu = true;
                break;
            }
        }
        if (fd >= 0) {
            // close stands first so that it is called even after a failed write; the other way
            // round the descriptor would stay open. A failing close also counts as a write error.
            chybaZapisu = ::close(fd) != 0 || chybaZapisu;
            if (poskozeny || prilisVelky || chybaZapisu) {
                // An incomplete file is not left behind.
                QFile::remove(cesta);
            } else if (st.valid & ZIP_STAT_MTIME) {
                // The time is set once the data is written, as writing would change it again.
                QFile f(cesta);
                if (f.open(QIODevice::ReadWrite))
                    f.setFileTime(QDateTime::fromSecsSinceEpoch(st.mtime), QFileDevice::FileModificationTime);
            }
        }
        if (prilisVelky) {
            chyba(UnzipPrilisVelky, TextLokalizace(QStringLiteral("BA002")).arg(balicek));
            break;
        }
        // Damage concerns one entry, so the run goes on; a failed write or a passed size limit
        // ends it.
        if (poskozeny) {
            chyba(UnzipChybaArchivu, TextLokalizace(QStringLiteral("BA004")).arg(nazev));
            continue;
        }
        if (chybaZapisu) {
            chyba(UnzipChybaZapisu, TextLokalizace(QStringLiteral("BA009")).arg(nazev, QDir::toNativeSeparators(m_slozka)));
            break;
        }
        zprava((TestZip() ? QStringLiteral("    testing: ") : QStringLiteral("  inflating: ")) + relativni);
    }
    // Only a run with chosen names can find nothing; an empty archive unpacked as a whole is a
    // success.
    if (!seznam && m_vysledek == UnzipOK && nalezeno == 0 && !zahrnute.isEmpty())
        m_vysledek = UnzipNicNenalezeno;
    return m_vysledek;
}
