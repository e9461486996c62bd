/*
 * Adds files to a zip archive through libzip, and deletes entries from one. Both jobs go through
 * beh, which resets the state of the run and checks the settings, then either hands over to
 * behMazani or collects the files, opens the archive and queues them. Nothing is written to the
 * archive until zip_close, so a return before it drops every queued change. Options live in one
 * byte record read by offset. Questions to the user go through an event receiver; a refusal sets
 * m_prerusit, which suppresses later password and comment questions.
 */
#include "archives/cZip.h"

#include <cerrno>

#include "core/TextEncoding.h"
#include "archives/ZipEntryNames.h"
#include "archives/ZipPaths.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QtEndian>
#include <functional>
#include <memory>
#include <zip.h>

void cZipUdalosti::Cancel(const QString&, bool&) { }
// With this default the password stays empty, which heslo takes as a refusal, so an encrypting run
// ends before the archive is opened.
void cZipUdalosti::PasswordRequest(QString&, qint32, bool, bool&) { }
void cZipUdalosti::CommentRequest(QString&, bool&) { }
void cZipUdalosti::Progress(qint32, const QString&) { }

namespace {
// Receiver used while m_udalosti is null; one instance serves all cZip objects.
cZipUdalosti& bezObsluhy()
{
    static cZipUdalosti udalosti;
    return udalosti;
}

bool jeAscii(const QByteArray& bajty)
{
    for (const char c : bajty)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool maZastupneZnaky(const QString& text)
{
    return text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?'));
}

struct Polozka {
    QString cesta; // on disk
    QString nazev; // in the archive
    bool slozka = false;
};

// Frees the archive without writing it, which is what makes the early returns in beh and behMazani
// harmless to the file. A successful zip_close has already freed the handle, so the pointer must
// then be released, not deleted.
struct ZipZavrit {
    void operator()(zip_t* archiv) const { zip_discard(archiv); }
};
using Archiv = std::unique_ptr<zip_t, ZipZavrit>;
}

cZip::cZip()
{
    setStoreDirectories(false);
    setStoreFolderNames(false);
    setRecurseSubDirs(false);
}

// Fields are 32-bit little-endian whatever the host; callers must keep offset plus 4 within the
// record.
quint32 cZip::pole(int offset) const
{
    return qFromLittleEndian<quint32>(m_volby.data() + offset);
}

void cZip::nastavitPole(int offset, quint32 hodnota)
{
    qToLittleEndian<quint32>(hodnota, m_volby.data() + offset);
}

qint32 cZip::MessageLevel() const
{
    // The level is spread over two flags: 48 set means 0, else 52 set means 1, and neither means
    // 2. If both are set, 48 wins.
    return pole(48) != 0 ? 0 : pole(52) != 0 ? 1 : 2;
}

void cZip::setMessageLevel(qint32 eLevel)
{
    if (eLevel < 0 || eLevel > 2)
        return;
    nastavitPole(48, eLevel == 0 ? 1 : 0);
    nastavitPole(52, eLevel == 1 ? 1 : 0);
}

void cZip::zprava(const QByteArray& text)
{
    if (text.size() <= 1 || text.size() >= 1024)
        return;
    QString zprava = TextEncoding::decode(text);
    ConvertSlashes(zprava);
    (m_udalosti ? *m_udalosti : bezObsluhy()).Progress(1, zprava);
}

bool cZip::zrusit(const QByteArray& text)
{
    // Texts of 0 or 1 byte, or of 1024 and more, raise no event and count as "go on".
    if (text.size() <= 1 || text.size() >= 1024)
        return false;
    const qsizetype nul = text.indexOf('\0');
    const QString zprava = TextEncoding::decode(nul >= 0 ? text.left(nul) : text);
    bool zrusit = false;
    (m_udalosti ? *m_udalosti : bezObsluhy()).Cancel(zprava, zrusit);
    if (zrusit)
        m_prerusit = true;
    return zrusit;
}

// Asks for one password; an empty answer after trimming is the same as cancelling. With a 256-byte
// buffer at most 255 bytes are kept. m_hesloZadano tells the handler whether a password was
// already given in this run, so it can word the second request as a confirmation.
bool cZip::heslo(QByteArray& odpoved, int delkaBufferu)
{
    if (m_prerusit)
        return false;
    QString heslo;
    bool zrusit = false;
    (m_udalosti ? *m_udalosti : bezObsluhy()).PasswordRequest(heslo, delkaBufferu, m_hesloZadano, zrusit);
    heslo = heslo.trimmed();
    if (heslo.isEmpty() || zrusit) {
        m_prerusit = true;
        return false;
    }
    // At least one NUL must follow the password in the library's buffer.
    odpoved = TextEncoding::encodeCp1250Exact(heslo).left(qMin(delkaBufferu, 256) - 1);
    m_hesloZadano = true;
    return true;
}

// Asks for the archive comment and shortens it by characters until its UTF-8 form fits 255 bytes:
// 200 letters of two bytes each (400 bytes) end up as 127 letters, 254 bytes.
bool cZip::komentar(QByteArray& odpoved)
{
    if (m_prerusit)
        return false;
    QString komentar;
    bool zrusit = false;
    (m_udalosti ? *m_udalosti : bezObsluhy()).CommentRequest(komentar, zrusit);
    komentar = komentar.trimmed();
    if (komentar.isEmpty() || zrusit) {
        m_prerusit = true;
        return false;
    }
    // The archive comment carries no code page mark, so the zip library takes only UTF-8.
    while (komentar.toUtf8().size() > 255)
        komentar.chop(1);
    odpoved = komentar.toUtf8();
    return true;
}

void cZip::Zip()
{
    m_vysledek = beh(false);
}

bool cZip::Delete()
{
    // The field at 80 is set only while the deleting run lasts, so a later Zip does not find it
    // on.
    nastavitPole(80, 1);
    const qint32 vysledek = beh(true);
    nastavitPole(80, 0);
    return vysledek == ZipOK;
}

qint32 cZip::beh(bool mazani)
{
    m_prerusit = false;
    m_hesloZadano = false;
    m_systemovaChyba = 0;
    if (m_specifikace.size() > kNejvicSpecifikaci)
        return ZipChybaParametru;
    const QString zaklad = m_basePath.trimmed();
    if (!zaklad.isEmpty() && !QFileInfo(zaklad).isDir())
        return ZipChybaParametru;
    if (mazani)
        return behMazani();

    // The password is settled before any file is looked up. It is requested twice and both answers
    // must match; refusing either one ends the run.
    QByteArray heslo;
    if (Encrypt()) {
        if (!zip_encryption_method_supported(ZIP_EM_AES_256, 1))
            return ZipNepodporovano;
        QByteArray potvrzeni;
        if (!this->heslo(heslo, 256) || !this->heslo(potvrzeni, 256))
            return ZipPrerusen;
        if (heslo != potvrzeni)
            return ZipChybaParametru;
    }

    // The files of every file pattern, each entry name once (the first file of a name wins).
    const QDir zakladDir = zaklad.isEmpty() ? QDir::current() : QDir(zaklad);
    const bool skryte = IncludeSystemAndHiddenFiles();
    const bool rekurze = RecurseSubDirs();
    const bool nazvySlozek = StoreFolderNames();
    const bool slozky = StoreDirectories() && nazvySlozek;
    QList<Polozka> polozky;
    QSet<QString> nazvy;
    // Builds the entry name. With folder names on and base /data, /data/a/b.txt becomes "a/b.txt";
    // /srv/c.txt lies outside the base (its relative path starts with ".."), so it is stored by
    // its full path without the leading slash, "srv/c.txt".
    auto nazevVArchivu = [&](const QString& absolutni) {
        if (!nazvySlozek)
            return QFileInfo(absolutni).fileName();
        if (!zaklad.isEmpty()) {
            const QString relativni = zakladDir.relativeFilePath(absolutni);
            if (!relativni.startsWith(QLatin1String("..")))
                return relativni;
        }
        QString nazev = QDir::cleanPath(absolutni);
        while (nazev.startsWith(QLatin1Char('/')))
            nazev.remove(0, 1);
        return nazev;
    };
    auto pridat = [&](const QString& absolutni, bool slozka) {
        QString nazev = nazevVArchivu(absolutni);
        if (slozka)
            nazev += QLatin1Char('/');
        // Without folder names, a/x.txt and b/x.txt both become "x.txt", and only the first is
        // queued.
        if (nazev.isEmpty() || nazvy.contains(nazev))
            return;
        nazvy.insert(nazev);
        polozky.append({absolutni, nazev, slozka});
    };
    const QDir::Filters skryteFiltr = skryte ? QDir::Hidden | QDir::System : QDir::Filters();
    // Adds the matching files of one folder, then descends. The pattern filters files only, so
    // with "*.txt" a subfolder is still entered, and stored if folders are wanted, even when it
    // holds no such file. Links are left out, which also keeps the recursion from looping. It is a
    // std::function because the lambda calls itself.
    std::function<void(const QString&, const QString&)> projit = [&](const QString& slozka, const QString& vzor) {
        const QDir dir(slozka);
        for (const QFileInfo& f :
             dir.entryInfoList({vzor}, QDir::Files | QDir::NoSymLinks | QDir::CaseSensitive | skryteFiltr, QDir::Name))
            pridat(f.absoluteFilePath(), false);
        if (!rekurze)
            return;
        for (const QFileInfo& d :
             dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | skryteFiltr, QDir::Name)) {
            if (slozky)
                pridat(d.absoluteFilePath(), true);
            projit(d.absoluteFilePath(), vzor);
        }
    };
    for (QString vzor : std::as_const(m_specifikace)) {
        vzor.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (vzor.trimmed().isEmpty())
            continue;
        // An absolute pattern ignores the base folder. Only the last path part may hold wildcards:
        // "img\*.png" under /data searches /data/img for "*.png".
        const QString plna = QDir::cleanPath(zakladDir.absoluteFilePath(vzor));
        const QFileInfo info(plna);
        if (!maZastupneZnaky(info.fileName())) {
            // Must come before isFile and isDir, which follow a link to its target.
            if (info.isSymLink())
                continue;
            if (info.isFile())
                pridat(plna, false);
            else if (info.isDir() && rekurze)
                projit(plna, QStringLiteral("*"));
            else if (info.isDir() && slozky)
                pridat(plna, true);
            continue;
        }
        projit(info.path(), info.fileName());
    }
    // Returning here, before zip_open, means no archive is created when nothing matched.
    if (polozky.isEmpty())
        return ZipNeniCoZabalit;

    int chyba = 0;
    Archiv archiv(zip_open(QFile::encodeName(m_zipFile).constData(), ZIP_CREATE, &chyba));
    if (!archiv) {
        // Read at once, since later calls may overwrite errno.
        m_systemovaChyba = errno;
        return chyba == ZIP_ER_NOZIP || chyba == ZIP_ER_INCONS ? ZipChybaFormatu : ZipNelzeVytvorit;
    }

    // Freshening also compares times; in addition it skips files that have no entry yet.
    const bool jenNovejsi = UpdateOnlyIfNewer() || FreshenFiles();
    bool zruseno = false;
    for (const Polozka& p : std::as_const(polozky)) {
        if (zrusit(TextEncoding::encodeCp1250Exact(p.nazev))) {
            zruseno = true;
            break;
        }
        const ZapisNazvu nazev = NazevZaznamuDoZipu(p.nazev);
        const zip_int64_t stavajici = zip_name_locate(archiv.get(), nazev.bajty.constData(), ZIP_FL_ENC_RAW);
        if (FreshenFiles() && stavajici < 0)
            continue;
        if (jenNovejsi && stavajici >= 0) {
            zip_stat_t st;
            // Zip's DOS times have two-second steps, so one second of slack is allowed: a file
            // saved at second 5 may be stored as 4, and 5 <= 4 + 1 counts as unchanged.
            if (zip_stat_index(archiv.get(), static_cast<zip_uint64_t>(stavajici), 0, &st) == 0
                && (st.valid & ZIP_STAT_MTIME)
                && QFileInfo(p.cesta).lastModified().toSecsSinceEpoch() <= static_cast<qint64>(st.mtime) + 1)
                continue;
        }
        const zip_flags_t kodovani = nazev.utf8 ? ZIP_FL_ENC_UTF_8 : ZIP_FL_ENC_CP437;
        zip_int64_t index = -1;
        if (p.slozka) {
            // An existing folder entry is reused, because zip_dir_add fails on a name already
            // present.
            index = stavajici >= 0 ? stavajici : zip_dir_add(archiv.get(), nazev.bajty.constData(), kodovani);
        } else {
            // Only describes the file; libzip reads its contents during zip_close, so the file
            // must still exist then.
            zip_source_t* zdroj = zip_source_file(archiv.get(), QFile::encodeName(p.cesta).constData(), 0, -1);
            if (!zdroj)
                return ZipChybaSouboru;
            index = zip_file_add(archiv.get(), nazev.bajty.constData(), zdroj, ZIP_FL_OVERWRITE | kodovani);
            if (index < 0) {
                // libzip owns the source only after a successful zip_file_add; on failure it has
                // to be freed here.
                zip_source_free(zdroj);
                return ZipChybaZapisu;
            }
        }
        if (index < 0)
            return ZipChybaZapisu;
        const auto i = static_cast<zip_uint64_t>(index);
        // Records DOS as the origin of names with non-ASCII bytes that are not UTF-8. behMazani
        // passes this origin to NazevZaznamuZBajtu when it turns the bytes back into a name.
        if (!nazev.utf8 && !jeAscii(nazev.bajty))
            zip_file_set_external_attributes(archiv.get(), i, 0, ZIP_OPSYS_DOS, p.slozka ? 0x10 : 0x20);
        if (!heslo.isEmpty() && !p.slozka
            && zip_file_set_encryption(archiv.get(), i, ZIP_EM_AES_256, heslo.constData()) != 0)
            return ZipNepodporovano;
        zprava(QByteArrayLiteral("  adding: ") + TextEncoding::encodeCp1250Exact(p.nazev));
    }
    if (AddComment()) {
        QByteArray text;
        // A refused comment leaves the archive's comment as it was and does not stop the run.
        // After a cancelled loop m_prerusit is set, so the question is not asked.
        if (komentar(text))
            zip_set_archive_comment(archiv.get(), text.constData(), static_cast<zip_uint16_t>(text.size()));
    }
    if (zruseno)
        return ZipPrerusen; // the archive is left as it was
    // Compression and writing happen here, so an unreadable input file may show up only now; open
    // and read errors are therefore reported as file errors and the rest as write errors.
    if (zip_close(archiv.get()) != 0) {
        zip_error_t* e = zip_get_error(archiv.get());
        if (zip_error_system_type(e) == ZIP_ET_SYS)
            m_systemovaChyba = zip_error_code_system(e);
        const int kod = zip_error_code_zip(e);
        return kod == ZIP_ER_OPEN || kod == ZIP_ER_READ ? ZipChybaSouboru : ZipChybaZapisu;
    }
    archiv.release();
    return ZipOK;
}

qint32 cZip::behMazani()
{
    int chyba = 0;
    Archiv archiv(zip_open(QFile::encodeName(m_zipFile).constData(), 0, &chyba));
    if (!archiv)
        return chyba == ZIP_ER_NOENT ? ZipChybiArchiv : ZipChybaFormatu;
    // Wildcards cross folder separators, as the archiver's do.
    QList<QRegularExpression> vzory;
    for (QString maska : std::as_const(m_specifikace)) {
        maska.replace(QLatin1Char('\\'), QLatin1Char('/'));
        QString vzor;
        // Everything but the two wildcards is escaped, and the whole name must match: "docs\*.txt"
        // matches "docs/a.txt" and "docs/sub/b.txt", but not "docs/a.txt.bak".
        for (const QChar c : maska)
            vzor += c == QLatin1Char('*')   ? QStringLiteral(".*")
                    : c == QLatin1Char('?') ? QStringLiteral(".")
                                            : QRegularExpression::escape(QString(c));
        vzory.append(QRegularExpression(QRegularExpression::anchoredPattern(vzor)));
    }
    int smazano = 0;
    // Deleting only marks an entry until zip_close, so indexes do not shift and counting upwards
    // misses none.
    const zip_int64_t pocet = zip_get_num_entries(archiv.get(), 0);
    for (zip_int64_t i = 0; i < pocet; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* surovy = zip_get_name(archiv.get(), index, ZIP_FL_ENC_RAW);
        if (!surovy)
            continue;
        zip_uint8_t system = 0;
        zip_uint32_t atributy = 0;
        zip_file_get_external_attributes(archiv.get(), index, 0, &system, &atributy);
        const QString nazev = NazevZaznamuZBajtu(QByteArray(surovy), system);
        for (const QRegularExpression& vzor : std::as_const(vzory))
            if (vzor.match(nazev).hasMatch()) {
                // Cancelling here also drops the deletions already marked in this run.
                if (zrusit(TextEncoding::encodeCp1250Exact(nazev)))
                    return ZipPrerusen;
                zip_delete(archiv.get(), index);
                zprava(QByteArrayLiteral("deleting: ") + TextEncoding::encodeCp1250Exact(nazev));
                ++smazano;
                // An entry that fits several masks is deleted and counted once.
                break;
            }
    }
    if (smazano == 0)
        return ZipNeniCoZabalit;
    // If no entries remain, libzip removes the archive file instead of writing an empty one.
    if (zip_close(archiv.get()) != 0)
        return ZipChybaZapisu;
    archiv.release();
    return ZipOK;
}
