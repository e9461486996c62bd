/*
 * Fills the twelve text values of PoleReceptu from selections, an address, a picture or a stored
 * record, and turns them back into a record for the import. PridaniTextuDoPole is the way in for
 * selected text: it normalises the text by the kind of value and writes only when something usable
 * is left. PoleReceptu itself checks only that values are filled; ZaznamZPoli reads their contents
 * and reports what it cannot use. The category and difficulty lists are built from the localised
 * texts on each call, and matching, defaults and filling from a record rely on the same item
 * texts. Browser addresses and preview sizes are worked out separately from these values.
 */
#include "capture/CaptureFields.h"

#include "core/Categories.h"
#include "core/Ingredients.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "core/TextUtils.h"
#include "imports/RecipeMapping.h"

#include <algorithm>
#include <QRegularExpression>

#include <cmath>

// The match is exact and case-sensitive: "HTML" gives a mode, while "html" or an empty text gives
// Zadny.
RezimZachyceni RezimZachyceniZTextu(const QString& text)
{
    if (text == QLatin1String("HTML"))
        return RezimZachyceni::HTML;
    if (text == QLatin1String("RTF"))
        return RezimZachyceni::RTF;
    if (text == QLatin1String("TXT"))
        return RezimZachyceni::TXT;
    return RezimZachyceni::Zadny;
}

QString TitulekZachyceni(RezimZachyceni rezim)
{
    switch (rezim) {
    case RezimZachyceni::HTML:
        return TextLokalizace(QStringLiteral("HT001")) + QStringLiteral(" HTML");
    case RezimZachyceni::RTF:
        return TextLokalizace(QStringLiteral("HT001")) + QStringLiteral(" RTF");
    case RezimZachyceni::TXT:
        return TextLokalizace(QStringLiteral("HT001")) + QStringLiteral(" TXT");
    case RezimZachyceni::Zadny:
        break;
    }
    return QString();
}

QString VzorSouboruZachyceni(RezimZachyceni rezim)
{
    switch (rezim) {
    case RezimZachyceni::HTML:
        return QStringLiteral("*.htm; *.html; *.mht");
    case RezimZachyceni::RTF:
        return QStringLiteral("*.rtf");
    case RezimZachyceni::TXT:
        return QStringLiteral("*.txt; *.*");
    case RezimZachyceni::Zadny:
        break;
    }
    return QString();
}

const std::array<PopisHodnotyZachyceni, Zachyceni::kPocetHodnot>& PopisyHodnotZachyceni()
{
    // Qt::Key_F2 is 0x01000031; the keys follow one another.
    constexpr int f2 = 0x01000031;
    // The rows stand in index order, so a row's position equals its hodnota. The table is built
    // once, and the returned reference stays valid until the program ends.
    static const std::array<PopisHodnotyZachyceni, Zachyceni::kPocetHodnot> popisy{{
        {Zachyceni::Nazev, "91401", "HT003", "HT023", f2},
        {Zachyceni::Suroviny, "91406", "HT004", "HT024", f2 + 1},
        {Zachyceni::Postup, "91407", "HT005", "HT025", f2 + 2},
        {Zachyceni::Porce, "91428", "HT006", "HT026", f2 + 3},
        {Zachyceni::DobaPripravy, "91403", "HT007", "HT027", f2 + 4},
        {Zachyceni::Kategorie, "91402", "HT008", "HT028", f2 + 5},
        {Zachyceni::Autor, "91408", "HT009", "HT029", f2 + 6},
        {Zachyceni::Hodnoceni, "91410", "HT010", "HT030", f2 + 7},
        {Zachyceni::Narocnost, "91405", "HT011", "HT031", f2 + 8},
        {Zachyceni::Obrazek, "HT015", "HT016", "HT032", f2 + 9},
        {Zachyceni::Poznamka, "91445", "HT022", "HT033", f2 + 10},
        {Zachyceni::Prepocitavat, "91447", nullptr, nullptr, 0},
    }};
    return popisy;
}

int HodnotaKlavesyZachyceni(int klavesa)
{
    // Key 0 marks a row without a function key. Without the first test, a key code of 0 would be
    // taken for the recalculate flag.
    for (const PopisHodnotyZachyceni& p : PopisyHodnotZachyceni())
        if (p.klavesa != 0 && p.klavesa == klavesa)
            return p.hodnota;
    return -1;
}

void PoleReceptu::vymazat()
{
    // Three values are not left empty afterwards, so a freshly cleared recipe already passes the
    // difficulty test in chybejiciHodnota. The constructor runs this too, which means the
    // localised difficulty texts are needed as soon as an object is made.
    for (QString& h : m_hodnoty)
        h.clear();
    (*this)[Zachyceni::Hodnoceni] = QStringLiteral("0");
    (*this)[Zachyceni::Narocnost] = PolozkyNarocnostiZachyceni().first();
    (*this)[Zachyceni::Prepocitavat] = QStringLiteral("1");
}

bool PoleReceptu::lzeImportovat() const
{
    return chybejiciHodnota() < 0;
}

int PoleReceptu::chybejiciHodnota() const
{
    // The order of this list decides which gap is reported first. Only emptiness counts here:
    // servings of "a few" pass, and ZaznamZPoli is what rejects them.
    for (int i : {Zachyceni::Nazev, Zachyceni::Suroviny, Zachyceni::Postup, Zachyceni::Porce, Zachyceni::Kategorie,
                  Zachyceni::Narocnost})
        if ((*this)[i].isEmpty())
            return i;
    return -1;
}

QString TextChybejiciHodnoty(int index)
{
    switch (index) {
    case Zachyceni::Nazev:
        return TextLokalizace(QStringLiteral("HT053"));
    case Zachyceni::Suroviny:
        return TextLokalizace(QStringLiteral("HT054"));
    case Zachyceni::Postup:
        return TextLokalizace(QStringLiteral("HT055"));
    case Zachyceni::Porce:
        return TextLokalizace(QStringLiteral("HT056"));
    case Zachyceni::Kategorie:
        return TextLokalizace(QStringLiteral("HT057"));
    case Zachyceni::Narocnost:
        return TextLokalizace(QStringLiteral("HT058"));
    default:
        return QString();
    }
}

QStringList PolozkyKategoriiZachyceni()
{
    QStringList polozky;
    // Numbers 3, 7, 8 and 9 are left out because they are the groups below, which appear as
    // headings with their sub-categories.
    for (int n : {1, 2, 4, 5, 6, 10, 11, 12, 13, 14, 15, 16, 17, 18})
        polozky << NazvyKategorii(n);
    // Each row holds a group number and its first and last sub-category, both included. Group 3
    // takes its heading from key "S1003" and is followed by categories 21 to 44.
    const struct {
        int skupina, prvni, posledni;
    } skupiny[] = {{3, 21, 44}, {7, 51, 61}, {8, 71, 73}, {9, 81, 82}};
    for (const auto& s : skupiny) {
        // The group's name: key "S10" and the group number in two digits.
        const QString klic = QStringLiteral("S10") + DoplneniZleva(QString::number(s.skupina), QStringLiteral("0"), 2);
        // PridaniTextuDoPole recognises headings by their leading equals signs, so changing this
        // decoration would let a heading be stored as a category.
        polozky << QStringLiteral("===") + TextLokalizace(klic).toUpper() + QStringLiteral("===");
        for (int n = s.prvni; n <= s.posledni; ++n)
            polozky << NazvyKategorii(n);
    }
    return polozky;
}

QStringList PolozkyNarocnostiZachyceni()
{
    const QString klice[] = {QStringLiteral("L0000"), QStringLiteral("L0001"), QStringLiteral("L0002"),
                             QStringLiteral("L0003")};
    QStringList polozky;
    for (int n = 0; n <= 3; ++n)
        polozky << QString::number(n) + QStringLiteral(" - ") + TextLokalizace(klice[n]);
    return polozky;
}

namespace {
bool stejne(const QString& a, const QString& b)
{
    // Only letter case is ignored; accents and inner spaces must still agree.
    return a.toUpper() == b.toUpper();
}

// The first run of digits of the text ("4 porce" gives "4"), or "" when it has none.
QString prvniCislo(const QString& text)
{
    static const QRegularExpression cislice(QStringLiteral("[0-9]+"));
    const QRegularExpressionMatch m = cislice.match(text);
    if (!m.hasMatch())
        return QString();
    QString cislo = m.captured(0);
    // Leading zeros go before the length is measured, so "007" gives "7" and "000" gives "0". A
    // number still longer than nine digits counts as none, and the caller then keeps the whole
    // text.
    while (cislo.size() > 1 && cislo.startsWith(QLatin1Char('0')))
        cislo.remove(0, 1);
    return cislo.size() > 9 ? QString() : cislo;
}

// The rating 0-3 a text names by its number or its name; "" when it names none.
QString hodnoceniZTextu(const QString& text)
{
    const QString klice[] = {QStringLiteral("L0000"), QStringLiteral("M3310"), QStringLiteral("M3320"),
                             QStringLiteral("M3330")};
    // The number must be the whole text: "2" is accepted, "2 stars" only if that is the localised
    // name.
    for (int n = 0; n <= 3; ++n)
        if (text == QString::number(n) || stejne(text, TextLokalizace(klice[n])))
            return QString::number(n);
    return QString();
}

// The difficulty item a text names by the item, its name or its number; "" when none.
QString narocnostZTextu(const QString& text)
{
    const QStringList polozky = PolozkyNarocnostiZachyceni();
    for (int n = 0; n < polozky.size(); ++n) {
        const QString nazev = polozky[n].mid(4);
        if (stejne(text, polozky[n]) || stejne(text, nazev) || text == QString::number(n))
            return polozky[n];
    }
    return QString();
}
}

bool PridaniTextuDoPole(PoleReceptu& pole, int index, const QString& vyber, bool zlomkyPostupu)
{
    // The picture mark and the recalculate flag are not free text; they are set by other means, so
    // a selection aimed at them is refused.
    if (index < 0 || index >= Zachyceni::kPocetHodnot || index == Zachyceni::Obrazek || index == Zachyceni::Prepocitavat)
        return false;
    const bool viceRadku = index == Zachyceni::Suroviny || index == Zachyceni::Postup;
    // Trimming comes before the emptiness test, so a selection of nothing but blanks leaves the
    // old value alone.
    const QString text = viceRadku ? RadkyCrLf(vyber).trimmed() : JedenRadek(vyber);
    if (text.isEmpty())
        return false;
    QString hodnota = text;
    switch (index) {
    case Zachyceni::Nazev:
        if (SettingOn(Setting::ImportPrevodNaMale))
            hodnota = UpravaVelkychPismen(hodnota);
        break;
    case Zachyceni::Suroviny:
        hodnota = UpravaTextu(hodnota);
        if (SettingOn(Setting::ImportUpravaFormatuSurovin))
            hodnota = UpravaSurovin(UpravaTextu(hodnota));
        if (SettingOn(Setting::ImportKonverzeZlomku))
            hodnota = PrevodZlomku(hodnota);
        break;
    case Zachyceni::Postup:
        hodnota = UpravaTextu(hodnota).trimmed();
        if (SettingOn(Setting::ImportKonverzeZlomku) && zlomkyPostupu)
            hodnota = PrevodZlomku(hodnota);
        break;
    case Zachyceni::Porce:
    case Zachyceni::DobaPripravy: {
        // A text without a number stays as it is, for the import's check to point at.
        const QString cislo = prvniCislo(hodnota);
        // "4-6 porce" becomes "4", since only the first run of digits counts.
        if (!cislo.isEmpty())
            hodnota = cislo;
        break;
    }
    case Zachyceni::Kategorie: {
        // Cleared first so that a text matching no item ends empty and is refused below. On a
        // match the list's own spelling is stored, not the selection's.
        hodnota.clear();
        for (const QString& polozka : PolozkyKategoriiZachyceni())
            if (!polozka.startsWith(QLatin1String("==")) && !polozka.isEmpty() && stejne(text, polozka)) {
                hodnota = polozka;
                break;
            }
        break;
    }
    case Zachyceni::Hodnoceni:
        hodnota = hodnoceniZTextu(text);
        break;
    case Zachyceni::Narocnost:
        hodnota = narocnostZTextu(text);
        break;
    default:
        break;
    }
    // Reached empty when a name was not recognised or the cleaning left nothing. The field has not
    // been touched yet, so its earlier value survives.
    if (hodnota.isEmpty())
        return false;
    // The new text replaces the earlier value; it is not appended to it.
    pole[index] = hodnota;
    return true;
}

QString AutorZAdresy(const QString& adresa)
{
    const QString text = adresa.trimmed();
    if (text.isEmpty())
        return QString();
    const QString male = text.toLower();
    if (male.startsWith(QLatin1String("http://")) || male.startsWith(QLatin1String("https://"))) {
        // The host alone: no scheme, no login, no port, no path.
        const QUrl url(text);
        if (url.isValid() && !url.host().isEmpty())
            return url.host();
        // Used when QUrl finds no host: the text between the double slash and the next slash, in
        // its original letter case. A login or port would stay in it.
        return text.mid(male.indexOf(QLatin1String("//")) + 2).section(QLatin1Char('/'), 0, 0);
    }
    if (male.startsWith(QLatin1String("file:")))
        return QString();
    // A text that starts with a slash gives "" here, and DoplneniAutora then sets no author.
    return text.section(QLatin1Char('/'), 0, 0);
}

bool DoplneniAutora(PoleReceptu& pole, const QString& adresa)
{
    // An author already present wins over the address, so repeated calls cannot overwrite what the
    // user entered.
    if (adresa.isEmpty() || !pole[Zachyceni::Autor].isEmpty())
        return false;
    const QString autor = AutorZAdresy(adresa);
    if (autor.isEmpty())
        return false;
    pole[Zachyceni::Autor] = autor;
    return true;
}

QSizeF VelikostObrazkuZachyceni(const QSizeF& twips)
{
    constexpr double kSirka = 3405;
    constexpr double kVyska = 2535;
    const double w = twips.width();
    const double h = twips.height();
    // Sizes of zero or less are returned unchanged, which also keeps the divisions below from
    // dividing by zero.
    if ((w <= kSirka + 1 && h <= kVyska + 1) || w <= 0 || h <= 0)
        return twips;
    // The side that overshoots the box more sets the scale. 6810 x 2535 is too wide by a factor of
    // 2 and becomes 3405 x 1267.5; 3000 x 5070 is too tall by 2 and becomes 1500 x 2535.
    if (w / h > kSirka / kVyska && w > h)
        return QSizeF(kSirka, h / (w / kSirka));
    return QSizeF(w / (h / kVyska), kVyska);
}

QSize VelikostNahleduZachyceni(const QSize& pixels)
{
    constexpr double kTwipu = 15;
    // The box comes to 227 x 169 pixels. A picture of 800 x 600 is 12000 x 9000 twips, is fitted
    // to 3380 x 2535 and rounds to 225 x 169.
    const QSizeF s = VelikostObrazkuZachyceni(QSizeF(pixels.width() * kTwipu, pixels.height() * kTwipu));
    return QSize(int(std::lround(s.width() / kTwipu)), int(std::lround(s.height() / kTwipu)));
}

QImage NahledObrazkuZachyceni(const QImage& obrazek)
{
    if (obrazek.isNull())
        return obrazek;
    const QSize velikost = VelikostNahleduZachyceni(obrazek.size());
    if (velikost == obrazek.size())
        return obrazek;
    // The proportions are already in the computed size, so the scaling must hit it exactly rather
    // than fit inside it again.
    return obrazek.scaled(velikost, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool PridaniObrazku(PoleReceptu& pole, const QImage& obrazek)
{
    // Only the mark is stored; the picture itself stays with the caller. A null image also removes
    // an earlier mark.
    pole[Zachyceni::Obrazek] = obrazek.isNull() ? QString() : QString::fromUtf8(Zachyceni::kZnackaObrazku);
    return !obrazek.isNull();
}

bool JePovolenaAdresaProhlizece(const QUrl& url)
{
    // This is an allow list: an empty QUrl is invalid and stops here, and schemes not named below,
    // such as data or javascript, are refused.
    if (!url.isValid())
        return false;
    const QString schema = url.scheme().toLower();
    if (schema == QLatin1String("http") || schema == QLatin1String("https"))
        return !url.host().isEmpty();
    if (schema == QLatin1String("file"))
        return url.isLocalFile();
    return schema == QLatin1String("about") && url.path() == QLatin1String("blank");
}

QUrl AdresaProhlizece(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QUrl();
    // A leading slash means a local path, in which "?" and "#" belong to the file name. Other
    // texts go through Qt's guess, whose result must still pass the same rule as followed links.
    const QUrl url = t.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(t) : QUrl::fromUserInput(t);
    return JePovolenaAdresaProhlizece(url) ? url : QUrl();
}

void NaplneniZeZaznamu(PoleReceptu& pole, const RecipeRecord& z)
{
    using namespace Zachyceni;
    const auto cislo = [](const std::optional<qint64>& n) { return n ? QString::number(*n) : QString(); };
    pole[Nazev] = z.nazev;
    pole[Suroviny] = z.suroviny;
    pole[Postup] = z.postup;
    pole[Porce] = cislo(z.pocetOsob);
    pole[DobaPripravy] = cislo(z.casovaNarocnost);
    // The number is bounded while it is still 64 bits wide, so a huge value cannot wrap into a
    // real category when narrowed to int.
    pole[Kategorie] = z.kategorie ? NazvyKategorii(int(qBound(qint64(-1), *z.kategorie, qint64(83)))) : QString();
    pole[Autor] = z.autor;
    pole[Hodnoceni] = QString::number(z.hodnoceni);
    const QStringList narocnosti = PolozkyNarocnostiZachyceni();
    // The item's position equals its number; one outside the list falls back to the first item, as
    // does a missing one.
    pole[Narocnost] = narocnosti.value(z.narocnost ? int(*z.narocnost) : 0, narocnosti.first());
    pole[Poznamka] = z.poznamka;
    pole[Prepocitavat] = z.neprepocitavat ? QStringLiteral("0") : QStringLiteral("1");
}

ZaznamZachyceni ZaznamZPoli(const PoleReceptu& pole)
{
    using namespace Zachyceni;
    ZaznamZachyceni v;
    RecipeRecord& r = v.zaznam;
    qint64 porce = 0, cas = 0;
    // Servings are checked before time, and a failure returns at once with platny still false and
    // the record unfilled. Callers should therefore look at chybnaHodnota before using the record.
    if (!JeCeleCislo(pole[Porce], &porce)) {
        v.chybnaHodnota = Porce;
        return v;
    }
    // Time is optional: a blank one is no error and leaves the record's time unset.
    const bool maCas = !pole[DobaPripravy].trimmed().isEmpty();
    if (maCas && !JeCeleCislo(pole[DobaPripravy], &cas)) {
        v.chybnaHodnota = DobaPripravy;
        return v;
    }
    const QVariant kategorie = NazevKategorie(QVariant(pole[Kategorie]));
    const bool maKategorii = !pole[Kategorie].isEmpty() && kategorie.isValid() && !kategorie.toString().isEmpty()
                             && JeKategorie(kategorie.toInt());
    // -1 means no rating given, and the record keeps its default; -2 means the text is no whole
    // number or is above 3, which makes the result invalid.
    qint64 hodnoceni = -1;
    if (!pole[Hodnoceni].isEmpty() && (!JeCeleCislo(pole[Hodnoceni], &hodnoceni) || hodnoceni > 3))
        hodnoceni = -2;
    const QChar cisloNarocnosti = pole[Narocnost].isEmpty() ? QChar() : pole[Narocnost].at(0);
    const bool narocnostOk = pole[Narocnost].isEmpty()
                             || (cisloNarocnosti >= QLatin1Char('0') && cisloNarocnosti <= QLatin1Char('3'));
    // The record is still filled when this is false, leaving out the category or difficulty that
    // could not be read.
    v.platny = maKategorii && hodnoceni != -2 && narocnostOk;
    r.nazev = pole[Nazev];
    if (maKategorii)
        r.kategorie = qint64(kategorie.toInt());
    if (maCas)
        r.casovaNarocnost = cas;
    if (!pole[Narocnost].isEmpty() && narocnostOk)
        r.narocnost = qint64(cisloNarocnosti.digitValue());
    r.autor = pole[Autor];
    if (hodnoceni >= 0)
        r.hodnoceni = hodnoceni;
    r.suroviny = pole[Suroviny];
    r.postup = pole[Postup];
    r.pocetOsob = porce;
    r.poznamka = pole[Poznamka];
    // The flag is stored inverted: "1" gives false, and any other text, even an empty one, gives
    // true.
    r.neprepocitavat = pole[Prepocitavat] != QLatin1String("1");
    return v;
}
