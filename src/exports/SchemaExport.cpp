#include "exports/SchemaExport.h"

#include "core/FaultText.h"
#include "core/Pictures.h"
#include "core/RecipeRecords.h"
#include "exports/PrubehExportu.h"
#include "formats/RecipeArchives.h"
#include "archives/ZipWriterTarget.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>

#include <cerrno>
#include <list>
#include <zip.h>

namespace {
// The archive being written. It goes to a work file of our own beside the target, renamed over
// the target when it is closed, so an earlier file is replaced only by a complete one; a
// discarded archive leaves nothing, a killed export a work file that the next one removes.
class Archiv {
public:
    explicit Archiv(const QString& cesta)
    {
        int kod = 0;
        m_zip = NovyArchivNaCil(cesta, &kod);
        if (!m_zip)
            m_chyba = kod == ZIP_ER_OPEN || kod == ZIP_ER_TMPOPEN ? (errno ? errno : EACCES) : EIO;
    }
    ~Archiv()
    {
        if (m_zip)
            zip_discard(m_zip);
    }
    Archiv(const Archiv&) = delete;
    Archiv& operator=(const Archiv&) = delete;

    bool otevren() const { return m_zip != nullptr; }
    // The system's error number of the failure (0 when it kept none).
    int chyba() const { return m_chyba; }

    // Names in UTF-8, flagged as such: the importers of other cookbooks read them so.
    bool pridatData(const QString& nazev, const QByteArray& data, bool zabalit)
    {
        m_data.push_back(data); // the library reads it only when the archive is closed
        const QByteArray& d = m_data.back();
        zip_source_t* zdroj = zip_source_buffer(m_zip, d.constData(), static_cast<zip_uint64_t>(d.size()), 0);
        return pridat(nazev, zdroj, zabalit);
    }
    bool pridatSoubor(const QString& nazev, const QString& soubor)
    {
        return pridat(nazev, zip_source_file(m_zip, QFile::encodeName(soubor).constData(), 0, -1), false);
    }
    bool zavrit()
    {
        if (zip_close(m_zip) == 0) {
            m_zip = nullptr;
            return true;
        }
        zip_error_t* e = zip_get_error(m_zip);
        m_chyba = zip_error_system_type(e) == ZIP_ET_SYS ? zip_error_code_system(e) : 0;
        return false;
    }

private:
    bool pridat(const QString& nazev, zip_source_t* zdroj, bool zabalit)
    {
        if (!zdroj)
            return false;
        const zip_int64_t index = zip_file_add(m_zip, nazev.toUtf8().constData(), zdroj, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(zdroj);
            return false;
        }
        // A JPEG picture does not pack any smaller.
        if (!zabalit)
            zip_set_file_compression(m_zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        return true;
    }

    zip_t* m_zip = nullptr;
    int m_chyba = 0;
    std::list<QByteArray> m_data;
};

// The recipe's picture as full.jpg in the recipe's folder: a JPEG file as it is, another
// picture format turned into JPEG, for the importers that look for that name. False when
// there is none.
bool pridatObrazek(Archiv& archiv, const QString& nazev, const QString& slozka, bool& chybaArchivu)
{
    const QString zdroj = CestaObrazku(nazev);
    QFile f(zdroj);
    if (zdroj.isEmpty() || !QFileInfo(zdroj).isFile() || !f.open(QIODevice::ReadOnly))
        return false;
    const QString cil = slozka + QLatin1Char('/') + QLatin1String(kObrazekSchematu);
    if (PriponaObrazku(f.read(16)) == QLatin1String("jpg")) {
        chybaArchivu = !archiv.pridatSoubor(cil, zdroj);
        return !chybaArchivu;
    }
    f.seek(0);
    QImage obrazek;
    if (!obrazek.loadFromData(f.readAll()))
        return false;
    QByteArray jpg;
    QBuffer buffer(&jpg);
    buffer.open(QIODevice::WriteOnly);
    if (!obrazek.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPG", 90))
        return false;
    chybaArchivu = !archiv.pridatData(cil, jpg, false);
    return !chybaArchivu;
}
}

VysledekExportu ExportJSON(const QString& vybraneID, const QString& cesta, ProgressSink* prubeh)
{
    const QStringList ids = SeznamID(vybraneID);
    VysledekExportu vysledek;
    if (ids.isEmpty())
        return vysledek;
    Archiv archiv(cesta);
    if (!archiv.otevren()) {
        vysledek.stav = VysledekExportu::ChybaZapisu;
        vysledek.chyba = NelzeZapsat(cesta, archiv.chyba());
        return vysledek;
    }
    QSet<QString> pouzite;
    bool chybaArchivu = false;
    {
        PrubehExportu scope(FormatExportu::JSON, ids, prubeh);
        scope.prochazeni(vysledek, [&](const ZaznamReceptu& r) {
            if (chybaArchivu)
                return;
            const QString slozka = NazevSlozkyReceptu(r.Nazev, pouzite);
            const bool obrazek = !r.Obrazek.isEmpty() && pridatObrazek(archiv, r.Obrazek, slozka, chybaArchivu);
            const QByteArray json = QJsonDocument(ReceptJakoSchema(r, obrazek ? QLatin1String(kObrazekSchematu) : QString()))
                                        .toJson(QJsonDocument::Indented);
            if (!chybaArchivu)
                chybaArchivu = !archiv.pridatData(slozka + QStringLiteral("/recipe.json"), json, true);
        });
    }
    if (vysledek.zapsano == 0) {
        vysledek.stav = VysledekExportu::NicKZapisu;
        return vysledek;
    }
    // Everything is read and packed here: a full disk or a vanished picture shows now.
    const bool zapsano = !chybaArchivu && archiv.zavrit();
    return VysledekZapisu(vysledek, zapsano, cesta, zapsano ? QString() : NelzeZapsat(cesta, archiv.chyba()));
}
