/*
 * Opens zip archives for reading, and lets libzip read a package marked "MV" as if it began with
 * "PK". For that it supplies a libzip source whose callback reads the file by descriptor and swaps
 * the two bytes in the buffer, so the file on disk stays unchanged. The state object lives as long
 * as the source and is released by its FREE command.
 */
#include "archives/ZipReaderSource.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace {
// A file opened read-only whose first two bytes read "PK" where they hold the mark "MV".
struct ZnacenySoubor {
    int fd = -1;
    zip_uint64_t velikost = 0;
    time_t cas = 0;
    zip_uint64_t pozice = 0;
    bool znacka = false;
    zip_error_t chyba;
};

// Answers libzip's commands. Failures return -1 and leave their reason in the state's error, which
// libzip fetches with ZIP_SOURCE_ERROR.
zip_int64_t prikaz(void* stav, void* data, zip_uint64_t delka, zip_source_cmd_t cmd)
{
    auto* s = static_cast<ZnacenySoubor*>(stav);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        s->pozice = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        // A position at or past the end leaves 0 bytes, which libzip takes as the end of the file;
        // the test also keeps the subtraction from wrapping.
        const zip_uint64_t zbyva = s->velikost > s->pozice ? s->velikost - s->pozice : 0;
        const size_t n = static_cast<size_t>(delka < zbyva ? delka : zbyva);
        ssize_t precteno;
        do
            precteno = ::pread(s->fd, data, n, static_cast<off_t>(s->pozice));
        while (precteno < 0 && errno == EINTR);
        if (precteno < 0) {
            zip_error_set(&s->chyba, ZIP_ER_READ, errno);
            return -1;
        }
        auto* bajty = static_cast<char*>(data);
        // Index i counts from the start of the file, so the swap also works when a read begins at
        // byte 1: then only bajty[0] becomes 'K'. Reads from position 2 on are left alone.
        for (zip_uint64_t i = s->pozice; s->znacka && i < 2 && i < s->pozice + static_cast<zip_uint64_t>(precteno); ++i)
            bajty[i - s->pozice] = i == 0 ? 'P' : 'K';
        s->pozice += static_cast<zip_uint64_t>(precteno);
        return precteno;
    }
    // The descriptor stays open, as libzip may open the source again; OPEN only goes back to the
    // start.
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        zip_stat_t* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, delka, &s->chyba);
        if (!st)
            return -1;
        zip_stat_init(st);
        st->size = s->velikost;
        st->mtime = s->cas;
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(*st);
    }
    case ZIP_SOURCE_SEEK: {
        const zip_int64_t nova = zip_source_seek_compute_offset(s->pozice, s->velikost, data, delka, &s->chyba);
        if (nova < 0)
            return -1;
        s->pozice = static_cast<zip_uint64_t>(nova);
        return 0;
    }
    case ZIP_SOURCE_TELL:
        return static_cast<zip_int64_t>(s->pozice);
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&s->chyba, data, delka);
    case ZIP_SOURCE_FREE:
        ::close(s->fd);
        zip_error_fini(&s->chyba);
        delete s;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                              ZIP_SOURCE_SUPPORTS, -1);
    default:
        zip_error_set(&s->chyba, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

zip_t* znacenyBalicek(const QString& cesta, int* kod)
{
    const int fd = ::open(QFile::encodeName(cesta).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st { };
    // Only regular files are taken, since the size from fstat serves as the length of the source.
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *kod = fd < 0 && errno == ENOENT ? ZIP_ER_NOENT : ZIP_ER_OPEN;
        if (fd >= 0)
            ::close(fd);
        return nullptr;
    }
    auto* s = new ZnacenySoubor;
    s->fd = fd;
    s->velikost = static_cast<zip_uint64_t>(st.st_size);
    s->cas = st.st_mtime;
    zip_error_init(&s->chyba);
    char hlavicka[2] = {};
    s->znacka = ::pread(fd, hlavicka, 2, 0) == 2 && hlavicka[0] == 'M' && hlavicka[1] == 'V';

    zip_error_t chyba;
    zip_error_init(&chyba);
    zip_source_t* zdroj = zip_source_function_create(prikaz, s, &chyba);
    if (!zdroj) {
        *kod = zip_error_code_zip(&chyba);
        zip_error_fini(&chyba);
        // No source exists yet to own the state, so FREE is called by hand to close the descriptor
        // and delete it.
        prikaz(s, nullptr, 0, ZIP_SOURCE_FREE);
        return nullptr;
    }
    zip_t* archiv = zip_open_from_source(zdroj, ZIP_RDONLY, &chyba);
    if (!archiv) {
        *kod = zip_error_code_zip(&chyba);
        // A failed open leaves the source with the caller; freeing it runs FREE and with it the
        // clean-up of the state. After a successful open the archive owns the source.
        zip_source_free(zdroj);
    }
    zip_error_fini(&chyba);
    return archiv;
}
}

zip_t* OtevreniZipuKeCteni(const QString& cesta, bool znacka, int* kod)
{
    int zadny = 0;
    // Callers may pass null for the code; it then goes to a local variable.
    int& k = kod ? *kod : zadny;
    k = 0;
    if (znacka)
        return znacenyBalicek(cesta, &k);
    return zip_open(QFile::encodeName(cesta).constData(), ZIP_RDONLY, &k);
}
