/*
 * Lets libzip write a new archive through callbacks: prikaz answers the library's source commands
 * by passing them to a SafeFile::WorkFile held in a Cil. Opening, writing, seeking and committing
 * go to the work file. A failed command leaves its error in the Cil and returns -1, and the
 * library then fetches that error with ZIP_SOURCE_ERROR. Once the source exists it owns the Cil,
 * which lives until ZIP_SOURCE_FREE.
 */
#include "archives/ZipWriterTarget.h"

#include "core/SafeFile.h"

#include <QFile>

#include <cerrno>
#include <memory>
#include <unistd.h>
#include <zip.h>

namespace {
struct Cil {
    explicit Cil(const QString& cesta) : prace(cesta) { zip_error_init(&chyba); }
    ~Cil() { zip_error_fini(&chyba); }
    SafeFile::WorkFile prace;
    zip_error_t chyba;
};

zip_int64_t selhani(Cil* c, int kod, int systemova)
{
    zip_error_set(&c->chyba, kod, systemova);
    return -1;
}

zip_int64_t prikaz(void* stav, void* data, zip_uint64_t delka, zip_source_cmd_t cmd)
{
    auto* c = static_cast<Cil*>(stav);
    switch (cmd) {
    case ZIP_SOURCE_STAT:
        // Nothing to read: the archive starts empty whatever lies at the target.
        return selhani(c, ZIP_ER_READ, ENOENT);
    case ZIP_SOURCE_BEGIN_WRITE: {
        int kod = 0;
        return c->prace.open(&kod) ? 0 : selhani(c, ZIP_ER_TMPOPEN, kod);
    }
    case ZIP_SOURCE_WRITE: {
        const auto* bajty = static_cast<const char*>(data);
        zip_uint64_t zbyva = delka;
        // write may take only part of the data: if 4 of 10 bytes go through, the next round starts
        // at byte 4 with 6 left. An interrupted call is simply repeated.
        while (zbyva > 0) {
            const ssize_t n = ::write(c->prace.handle(), bajty, zbyva);
            if (n < 0 && errno == EINTR)
                continue;
            // A write of zero bytes sets no errno, so ENOSPC is reported in its place.
            if (n <= 0)
                return selhani(c, ZIP_ER_WRITE, n == 0 ? ENOSPC : errno);
            bajty += n;
            zbyva -= static_cast<zip_uint64_t>(n);
        }
        return static_cast<zip_int64_t>(delka);
    }
    case ZIP_SOURCE_SEEK_WRITE: {
        // When `delka` is too short for the argument struct this gives null with the error already
        // set in the Cil, so selhani is not needed.
        const auto* args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, delka, &c->chyba);
        if (!args)
            return -1;
        return ::lseek(c->prace.handle(), args->offset, args->whence) < 0 ? selhani(c, ZIP_ER_SEEK, errno) : 0;
    }
    case ZIP_SOURCE_TELL_WRITE: {
        const off_t pozice = ::lseek(c->prace.handle(), 0, SEEK_CUR);
        return pozice < 0 ? selhani(c, ZIP_ER_TELL, errno) : static_cast<zip_int64_t>(pozice);
    }
    case ZIP_SOURCE_COMMIT_WRITE: {
        int kod = 0;
        return c->prace.commit(&kod) ? 0 : selhani(c, ZIP_ER_WRITE, kod);
    }
    case ZIP_SOURCE_ROLLBACK_WRITE:
        c->prace.discard();
        return 0;
    case ZIP_SOURCE_REMOVE:
        // An archive left without entries: as the zip library's own files do, no file stays.
        if (::unlink(QFile::encodeName(c->prace.target()).constData()) != 0)
            return selhani(c, ZIP_ER_REMOVE, errno);
        return 0;
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_READ:
        return selhani(c, ZIP_ER_OPNOTSUPP, 0);
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_SEEK:
    case ZIP_SOURCE_TELL:
        return 0;
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&c->chyba, data, delka);
    case ZIP_SOURCE_FREE:
        delete c;
        return 0;
    // The library goes by this list, so a command handled above has to be named here as well; -1
    // ends the list.
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_SEEK,
                                              ZIP_SOURCE_TELL, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_COMMIT_WRITE,
                                              ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE,
                                              ZIP_SOURCE_REMOVE, ZIP_SOURCE_SUPPORTS, -1);
    default:
        return selhani(c, ZIP_ER_OPNOTSUPP, 0);
    }
}
}

zip_t* NovyArchivNaCil(const QString& cesta, int* kod)
{
    zip_error_t chyba;
    zip_error_init(&chyba);
    auto* cil = new Cil(cesta);
    zip_source_t* zdroj = zip_source_function_create(prikaz, cil, &chyba);
    zip_t* archiv = nullptr;
    if (!zdroj) {
        // Without a source no ZIP_SOURCE_FREE will come, so the Cil is deleted by hand.
        delete cil;
    } else {
        // ZIP_CREATE is required because ZIP_SOURCE_STAT answers that nothing exists yet.
        archiv = zip_open_from_source(zdroj, ZIP_CREATE | ZIP_TRUNCATE, &chyba);
        // After a failed open the source is still ours; freeing it deletes the Cil too.
        if (!archiv)
            zip_source_free(zdroj);
    }
    if (kod)
        *kod = archiv ? 0 : zip_error_code_zip(&chyba);
    zip_error_fini(&chyba);
    return archiv;
}
