#include "imports/RecipeFileImport.h"

#include "core/Language.h"
#include "core/Pictures.h"
#include "core/ExchangeFiles.h"
#include "imports/ImportOptions.h"
#include "formats/MealMasterFile.h"
#include "formats/MealMasterReader.h"
#include "archives/Packages.h"
#include "imports/RecipeMapping.h"
#include "imports/WebImport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>
#include <QtConcurrent/QtConcurrentMap>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {
// The fields of PoradiPoliSouboru, which are PoradiPoliWebu's.
constexpr int kPoleKategorie = 1;
constexpr int kPoleObrazek = 8;
constexpr int kPocetPoli = 9;

// What of a record's categories and keywords finds its category: the load keeps each distinct
// pair, so that a hostile file's endless words cost little; the saving finds the same value.
constexpr qsizetype kNejviceSlov = 20;
constexpr qsizetype kNejdelsiSlovo = 64;
constexpr qsizetype kNejviceDvojicSlov = 10000;

void zkraceniSlov(ReceptZeSchematu& r)
{
    for (QStringList* slova : {&r.kategorie, &r.klicovaSlova}) {
        if (slova->size() > kNejviceSlov)
            slova->resize(kNejviceSlov);
        for (QString& slovo : *slova)
            if (slovo.size() > kNejdelsiSlovo)
                slovo.truncate(kNejdelsiSlovo);
    }
}

VysledekNacteni chyba(const QString& zprava)
{
    VysledekNacteni v;
    v.stav = VysledekNacteni::SouborNenacten;
    v.zprava = zprava;
    v.titulek = TextLokalizace(QStringLiteral("IM000"));
    return v;
}

// Writes the pictures of one batch into the work folder under names free in Pictures and
// among the names this run gave.
class ObrazkyDavky {
public:
    QString ulozit(const ReceptZeSouboru& r)
    {
        if (r.obrazekData.isEmpty())
            return QString();
        QString nazev = NazevSouboruObrazku(r.obrazekNazev);
        if (!JeHolyNazevSouboru(nazev))
            nazev = NazevSouboruObrazku(QUrl(r.recept.obrazek).path());
        if (!JeHolyNazevSouboru(nazev) || QFileInfo(nazev).suffix().isEmpty())
            nazev = QStringLiteral("obrazek.jpg");
        nazev = volny(nazev);
        const QString slozka = CestaTmpZip();
        QDir().mkpath(slozka);
        QFile f(slozka + QLatin1Char('/') + nazev);
        if (!f.open(QIODevice::WriteOnly) || f.write(r.obrazekData) != r.obrazekData.size())
            return QString();
        m_davka.append(f.fileName());
        return nazev;
    }
    // The batch is stored: its pictures are in Pictures now, or lost with it.
    void uklid()
    {
        for (const QString& cesta : std::as_const(m_davka))
            QFile::remove(cesta);
        m_davka.clear();
    }

private:
    QString volny(const QString& nazev)
    {
        QString kandidat = UnikatniNazevObrazku(nazev, true);
        const QFileInfo info(kandidat);
        for (int n = 2; m_pouzite.contains(kandidat.toLower()); ++n)
            kandidat = UnikatniNazevObrazku(info.completeBaseName() + QLatin1Char('_') + QString::number(n)
                                                + QLatin1Char('.') + info.suffix(),
                                            true);
        m_pouzite.insert(kandidat.toLower());
        return kandidat;
    }

    QSet<QString> m_pouzite;
    QStringList m_davka;
};

// A record read (for its picture's bytes), with the record it maps onto (no category: that asks
// the database).
struct PrectenyRecept {
    ReceptZeSouboru recept;
    ReceptKUlozeni zaznam;
};

// A format's reader on a thread of its own, handing over batches of records: a few batches wait
// while the one before them is stored, so no more than kCekajicich + 2 are held.
class CteniVeVlakne {
public:
    CteniVeVlakne(const FormatReceptu& format, const QString& soubor, const QString& sada, int velikostDavky)
        : m_velikost(qMax(1, velikostDavky))
    {
        m_vlakno = std::thread([this, &format, soubor, sada] {
            QVector<PrectenyRecept> davka;
            format.cti(
                soubor, sada,
                [&](ReceptZeSouboru&& r) {
                    zkraceniSlov(r.recept);
                    PrectenyRecept p;
                    p.recept = std::move(r);
                    davka.append(std::move(p));
                    if (davka.size() >= m_velikost && !predat(davka))
                        return;
                },
                [](OdmitnutyZaznam&&) {});
            if (!davka.isEmpty())
                predat(davka);
            std::lock_guard<std::mutex> zamek(m_zamek);
            m_precteno = true;
            m_zmena.notify_all();
        });
    }
    ~CteniVeVlakne()
    {
        {
            std::lock_guard<std::mutex> zamek(m_zamek);
            m_konec = true;
            m_zmena.notify_all();
        }
        m_vlakno.join();
    }
    // The next batch in `davka`; false when the file is read to its end.
    bool dalsi(QVector<PrectenyRecept>& davka)
    {
        std::unique_lock<std::mutex> zamek(m_zamek);
        m_zmena.wait(zamek, [this] { return !m_hotove.isEmpty() || m_precteno; });
        if (m_hotove.isEmpty())
            return false;
        // The batch taken before goes back to the reader to be freed: freeing a batch's many
        // texts costs the storing thread as much as making its values.
        m_vracene.append(std::move(davka));
        davka = m_hotove.takeFirst();
        m_zmena.notify_all();
        return true;
    }

private:
    // Waits until the batch before has been taken; false once nobody takes any more.
    bool predat(QVector<PrectenyRecept>& davka)
    {
        QList<QVector<PrectenyRecept>> vracene; // freed here once the lock is let go
        std::unique_lock<std::mutex> zamek(m_zamek);
        m_zmena.wait(zamek, [this] { return m_hotove.size() < kCekajicich || m_konec; });
        vracene.swap(m_vracene);
        if (m_konec) {
            davka.clear();
            return false;
        }
        m_hotove.append(std::move(davka));
        davka = {};
        davka.reserve(m_velikost);
        m_zmena.notify_all();
        return true;
    }

    const int m_velikost;
    std::mutex m_zamek;
    std::condition_variable m_zmena;
    // Batches read ahead: a few, so that the reader goes on while the storing begins (reads the
    // stored recipes for the duplicate test) and where one batch takes it longer than another.
    static constexpr int kCekajicich = 3;
    QList<QVector<PrectenyRecept>> m_hotove;
    QList<QVector<PrectenyRecept>> m_vracene; // stored, to be freed by the reader
    bool m_precteno = false;                  // the reader has ended
    bool m_konec = false;                     // the taker is gone: the reader's batches go nowhere
    std::thread m_vlakno;
};
}

QString PoradiPoliSouboru()
{
    return PoradiPoliWebu();
}

bool JeTypSouboruReceptu(const QString& kod)
{
    return FormatTypu(kod) || (kod == QLatin1String(kTypLibovolnySoubor) && !FormatyReceptu().isEmpty());
}

namespace {
// The format of type `kod` whose files name no character set; "any file" may be one of them.
const FormatReceptu* formatBezSady(const QString& kod)
{
    if (kod == QLatin1String(kTypLibovolnySoubor)) {
        for (const FormatReceptu& f : FormatyReceptu())
            if (f.odhadSady)
                return &f;
        return nullptr;
    }
    const FormatReceptu* f = FormatTypu(kod);
    return f && f->odhadSady ? f : nullptr;
}
}

bool TypSeZnakovouSadou(const QString& kod)
{
    return formatBezSady(kod) != nullptr;
}

QStringList ZnakoveSadySouboru()
{
    return ZnakoveSadyMM();
}

QString OdhadZnakoveSadySouboru(const QString& kod, const QString& cesta)
{
    const FormatReceptu* f = formatBezSady(kod);
    return f ? f->odhadSady(cesta) : QString();
}

PrehledNacteni CteniProNacteni(const QString& typ, const QString& cesta, const QString& sada,
                               const std::atomic_bool* zruseno)
{
    HlidaniCteni hlidani(zruseno);
    PrehledNacteni p;
    p.existuje = QFileInfo::exists(cesta);
    p.format = typ == QLatin1String(kTypLibovolnySoubor) ? RozpoznaniFormatu(cesta) : FormatTypu(typ);
    if (!p.existuje || !p.format)
        return p;
    QSet<QString> videne;
    // The load needs only each record's categories: a format's quick survey where it has one.
    p.stav = (p.format->prehled ? p.format->prehled : p.format->cti)(
        cesta, sada,
        [&](ReceptZeSouboru&& r) {
            if (CteniZruseno())
                return;
            ++p.pocetReceptu;
            if (p.slova.size() >= kNejviceDvojicSlov)
                return;
            zkraceniSlov(r.recept);
            const QString klic = r.recept.kategorie.join(QChar(0x1F)) + QChar(0x1E)
                                 + r.recept.klicovaSlova.join(QChar(0x1F));
            if (videne.contains(klic))
                return;
            videne.insert(klic);
            ReceptZeSchematu slova;
            slova.kategorie = std::move(r.recept.kategorie);
            slova.klicovaSlova = std::move(r.recept.klicovaSlova);
            p.slova.append(std::move(slova));
        },
        [&](OdmitnutyZaznam&& o) {
            if (CteniZruseno())
                return;
            if (p.odmitnute.size() < kNejviceOdmitnutych)
                p.odmitnute.append(std::move(o));
            ++p.pocetOdmitnutych;
        });
    p.zruseno = CteniZruseno();
    return p;
}

VysledekNacteni NacteniSouboruReceptu(VolbyImportu& volby, DataImportu& data)
{
    return NacteniSouboruReceptu(volby, data,
                                 CteniProNacteni(volby.typ(), volby[SlotImportu::Cesta], volby[SlotImportu::ZnakovaSada]));
}

VysledekNacteni NacteniSouboruReceptu(VolbyImportu& volby, DataImportu& data, const PrehledNacteni& prehled)
{
    data = DataImportu();
    volby[SlotImportu::PoradiPoli] = PoradiPoliSouboru();
    data.zaznamy = PoleImportu(kPocetPoli, 0);
    const QString cesta = volby[SlotImportu::Cesta];
    const QString nazev = QFileInfo(cesta).fileName();
    if (!prehled.existuje)
        return chyba(TextLokalizace(QStringLiteral("RF011")).arg(nazev));
    if (!prehled.format)
        return chyba(TextLokalizace(QStringLiteral("RF010")).arg(nazev));
    if (prehled.stav == StavCteni::Nelze)
        return chyba(TextLokalizace(QStringLiteral("RF011")).arg(nazev));
    if (prehled.stav == StavCteni::JinyFormat)
        return chyba(
            TextLokalizace(QStringLiteral("RF012")).arg(nazev, NazevTypuSouboru(QLatin1String(prehled.format->kod))));

    data.format = prehled.format;
    data.soubor = cesta;
    data.znakovaSada = volby[SlotImportu::ZnakovaSada];
    data.pocetReceptu = prehled.pocetReceptu;
    data.odmitnute = prehled.odmitnute;
    data.pocetOdmitnutych = prehled.pocetOdmitnutych;
    // The category values in file order, each once; the conversion asks the database.
    QSet<QString> videne;
    PoleImportu kategorie(kPocetPoli, 0);
    PrevodReceptuNaZaznamy prevod(kategorie);
    for (const ReceptZeSchematu& r : prehled.slova) {
        const QString k = prevod.kategorie(r);
        if (k.isEmpty() || videne.contains(k))
            continue;
        videne.insert(k);
        const int z = kategorie.pocetZaznamu();
        kategorie.pridatZaznam();
        kategorie(kPoleKategorie, z) = k;
    }
    data.zaznamy = std::move(kategorie);
    return VysledekNacteni();
}

void CteniDavekSouboru(DataImportu& data, int velikostDavky, const std::function<void()>& ulozeni,
                       const std::function<void()>& priprava, const PravidlaTextu* pravidla)
{
    const PravidlaTextu zNastaveni = PravidlaTextu::zNastaveni();
    const PravidlaTextu& pravidlaTextu = pravidla ? *pravidla : zNastaveni;
    data.zaznamy = PoleImportu(kPocetPoli, 0);
    if (!data.format) {
        if (priprava)
            priprava();
        return;
    }
    PrevodReceptuNaZaznamy prevod(data.zaznamy);
    ObrazkyDavky obrazky;
    const auto davka = [&] {
        ulozeni();
        obrazky.uklid();
        data.zaznamy.zmenitPocetZaznamu(0);
    };
    const auto pridat = [&](const ReceptKUlozeni& zaznam, const ReceptZeSouboru& r) {
        const int z = prevod.pridat(zaznam);
        data.zaznamy(kPoleObrazek, z) = obrazky.ulozit(r);
        if (data.zaznamy.pocetZaznamu() >= velikostDavky)
            davka();
    };
    if (data.format->vlastniVlakno) {
        // The next batch is read while this one is stored.
        CteniVeVlakne cteni(*data.format, data.soubor, data.znakovaSada, velikostDavky);
        if (priprava)
            priprava();
        for (QVector<PrectenyRecept> prectene; cteni.dalsi(prectene);) {
            // A batch's records are mapped on the thread pool while the reader reads on.
            QtConcurrent::blockingMap(prectene,
                                      [&](PrectenyRecept& p) { p.zaznam = MapovaniReceptu(p.recept, pravidlaTextu); });
            for (const PrectenyRecept& p : std::as_const(prectene))
                pridat(p.zaznam, p.recept);
        }
    } else {
        if (priprava)
            priprava();
        data.format->cti(
            data.soubor, data.znakovaSada,
            [&](ReceptZeSouboru&& r) {
                zkraceniSlov(r.recept);
                pridat(MapovaniReceptu(r, pravidlaTextu), r);
            },
            [](OdmitnutyZaznam&&) {});
    }
    if (data.zaznamy.pocetZaznamu() > 0)
        davka();
}

QString DuvodOdmitnuti(const QString& kod)
{
    for (const PopisOdmitnuti& d : kDuvodyOdmitnuti)
        if (kod == QLatin1String(d.kod)) {
            const QString text = TextLokalizace(QLatin1String(d.klic));
            return text.isEmpty() ? kod : text;
        }
    return kod;
}

QString TextOdmitnutychZaznamu(const DataImportu& data)
{
    if (data.pocetOdmitnutych == 0)
        return QString();
    QStringList radky;
    radky << TextLokalizace(QStringLiteral("RF021")).arg(data.pocetOdmitnutych);
    for (const OdmitnutyZaznam& o : data.odmitnute) {
        QStringList misto;
        if (!o.polozka.isEmpty())
            misto << o.polozka;
        if (o.radek > 0)
            misto << TextLokalizace(QStringLiteral("RF022")).arg(o.radek);
        QString radek = misto.join(QStringLiteral(", "));
        if (!o.nazev.isEmpty())
            radek += (radek.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("„") + o.nazev
                     + QStringLiteral("“");
        radky << radek + QStringLiteral(": ") + DuvodOdmitnuti(o.duvod);
    }
    if (data.pocetOdmitnutych > data.odmitnute.size())
        radky << TextLokalizace(QStringLiteral("RF023")).arg(data.pocetOdmitnutych - data.odmitnute.size());
    return radky.join(QLatin1Char('\n'));
}
