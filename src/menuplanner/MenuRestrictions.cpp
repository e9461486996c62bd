/*
 * Turns restrictions into texts and back. A course and a field are mapped by index() to one place
 * in a flat array, and list fields are packed into a single text there. The time and date helpers
 * normalise what was typed when a box is left. The category helpers translate between numbers,
 * which are stored, and names, which are shown, so a list row is resolved by its name and not by
 * its position. The shared state is the one store behind OmezeniMenu().
 */
#include "menuplanner/MenuRestrictions.h"

#include "core/Categories.h"
#include "core/Database.h"
#include "core/Language.h"
#include "core/Region.h"
#include "core/SqlConnection.h"
#include "core/StoredSearch.h"

#include <stdexcept>

namespace {
// Joins and splits the list fields; both directions must use the same separator.
const QString kCrLf = QStringLiteral("\r\n");

QString heading(const QString& text)
{
    return QStringLiteral("===") + text.toUpper() + QStringLiteral("===");
}
}

// For the main course (2), Hodnoceni is enumerator 7, so its place is 9 * 2 + 7 = 25, and DatumDo
// is 53 + 4 = 57. A course outside 0 to 3 throws, as it would otherwise land in another field's
// place.
int UlozisteOmezeni::index(int chod, Omezeni pole)
{
    if (chod < 0 || chod >= kPocetChodu)
        throw std::out_of_range("course out of range");
    switch (pole) {
    case Omezeni::Poznamka:
        return 36 + chod;
    case Omezeni::DatumOd:
        return 52 + 2 * chod;
    case Omezeni::DatumDo:
        return 53 + 2 * chod;
    case Omezeni::EnergieOd:
        return 60 + 2 * chod;
    case Omezeni::EnergieDo:
        return 61 + 2 * chod;
    // The first nine enumerators serve as offsets 0 to 8, so reordering them or inserting one
    // among them moves the stored fields.
    default:
        return 9 * chod + static_cast<int>(pole);
    }
}

QStringList UlozisteOmezeni::seznam(int chod, Omezeni pole) const
{
    // Splitting an empty text would give one empty item, and obnoveni would then take the list for
    // a stored restriction.
    const QString& text = this->pole(chod, pole);
    return text.isEmpty() ? QStringList() : text.split(kCrLf);
}

void UlozisteOmezeni::nastaveniSeznamu(int chod, Omezeni pole, const QStringList& polozky)
{
    this->pole(chod, pole) = polozky.join(kCrLf);
}

RezimChodu UlozisteOmezeni::rezim(int chod) const
{
    // Both "3" and an empty text end up as none; doplneniVychozich replaces the empty one before a
    // course is shown.
    const QString& r = pole(chod, Omezeni::Rezim);
    if (r == QLatin1String("1"))
        return RezimChodu::DleOmezeni;
    if (r == QLatin1String("2"))
        return RezimChodu::Nahodne;
    return RezimChodu::Zadne;
}

void UlozisteOmezeni::nastaveniRezimu(int chod, RezimChodu rezim)
{
    pole(chod, Omezeni::Rezim) = rezim == RezimChodu::DleOmezeni ? QStringLiteral("1")
                                 : rezim == RezimChodu::Nahodne  ? QStringLiteral("2")
                                                                 : QStringLiteral("3");
}

void UlozisteOmezeni::vyprazdneniChodu(int chod)
{
    // Relies on the first nine fields lying side by side; the note and the energy lie elsewhere
    // and are cleared by name.
    for (int f = 0; f < 9; ++f)
        polozka(9 * chod + f).clear();
    pole(chod, Omezeni::Poznamka).clear();
    pole(chod, Omezeni::EnergieOd).clear();
    pole(chod, Omezeni::EnergieDo).clear();
}

void UlozisteOmezeni::nastaveniRozsahuDat(const QDate& dnes)
{
    for (int k = 0; k < kPocetChodu; ++k) {
        pole(k, Omezeni::DatumOd) = DatumOdMenu();
        pole(k, Omezeni::DatumDo) = TextDataMenu(dnes);
    }
}

void UlozisteOmezeni::doplneniVychozich(int chod)
{
    if (pole(chod, Omezeni::CasOd).isEmpty())
        pole(chod, Omezeni::CasOd) = QString::number(kCasOdMenu);
    if (pole(chod, Omezeni::CasDo).isEmpty())
        pole(chod, Omezeni::CasDo) = QString::number(kCasDoMenu);
    if (pole(chod, Omezeni::Rezim).isEmpty())
        nastaveniRezimu(chod, RezimChodu::Nahodne);
}

UlozisteOmezeni& OmezeniMenu()
{
    // Built on the first call and returned by reference, so a change made through one caller is
    // seen by the others.
    static UlozisteOmezeni store;
    return store;
}

// The result is written only on success. A sign, a decimal point or a blank between digits makes
// the text invalid.
bool CteniCasuMenu(const QString& text, qint64* minuty)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    // Leading zeros go before the length check, so "0000000015" reads as 15; the last digit stays,
    // so "000" reads as 0.
    while (t.size() > 1 && t.startsWith(QLatin1Char('0')))
        t.remove(0, 1);
    if (t.size() > 9) // far beyond any cooking time; keeps the number whole and small
        return false;
    *minuty = t.toLongLong();
    return true;
}

void UpravaCasuPriOpusteni(QString& od, QString& doo, bool opoustiOd)
{
    // Only the box being left gets its default. If the other one is still empty, it fails to read
    // below and no comparison takes place.
    if (opoustiOd && od.trimmed().isEmpty())
        od = QString::number(kCasOdMenu);
    if (!opoustiOd && doo.trimmed().isEmpty())
        doo = QString::number(kCasDoMenu);
    qint64 from = 0, to = 0;
    // With from "90" and to "30", leaving from makes both "90", while leaving to makes both "30".
    if (CteniCasuMenu(od, &from) && CteniCasuMenu(doo, &to) && to < from) {
        if (opoustiOd)
            doo = od;
        else
            od = doo;
    }
}

QString DatumOdMenu()
{
    return TextDataMenu(QDate(1900, 1, 1));
}

QString TextDataMenu(const QDate& datum)
{
    return Region::formatDate(datum);
}

bool CteniDataMenu(const QString& text, QDate* datum)
{
    QDateTime parsed;
    // The caller's date is left untouched when the text can't be read.
    if (!Region::parseDate(text, &parsed))
        return false;
    *datum = parsed.date();
    return true;
}

bool UpravaDataPriOpusteni(QString& text)
{
    QDate d;
    if (!CteniDataMenu(text, &d))
        return false;
    text = TextDataMenu(d);
    return true;
}

QString TextNeplatnehoDataMenu()
{
    return TextLokalizace(QStringLiteral("11402")) + QStringLiteral(" '") + TextLokalizace(QStringLiteral("91449"))
           + QStringLiteral("' ") + TextLokalizace(QStringLiteral("11423")).toLower() + QLatin1Char('!');
}

QString TitulekNeplatnehoDataMenu()
{
    return TextLokalizace(QStringLiteral("11410"));
}

// Numbers come in display order, with gaps between groups: desserts are 51 to 61, then 71 to 73.
// An unknown course gives an empty list.
QVector<int> KategorieChodu(int chod)
{
    QVector<int> numbers;
    auto range = [&](int first, int last) {
        for (int n = first; n <= last; ++n)
            numbers.append(n);
    };
    switch (chod) {
    case Predkrm:
        range(1, 1);
        break;
    case Polevka:
        range(2, 2);
        break;
    case HlavniJidlo:
        range(21, 44);
        break;
    case Dezert:
        range(51, 61);
        range(71, 73);
        break;
    default:
        break;
    }
    return numbers;
}

QStringList PolozkyKategoriiChodu(int chod)
{
    QStringList items;
    // Each heading goes in just before the first number of its group. Desserts thus take 16 rows:
    // a heading at 0, eleven names, a heading at 12 and three names.
    for (const int n : KategorieChodu(chod)) {
        if (chod == HlavniJidlo && n == 21)
            items << heading(TextLokalizace(QStringLiteral("ME020")));
        else if (chod == Dezert && n == 51)
            items << heading(TextLokalizace(QStringLiteral("S1007")));
        else if (chod == Dezert && n == 71)
            items << heading(TextLokalizace(QStringLiteral("S1008")));
        items << NazvyKategorii(n);
    }
    return items;
}

bool JeNadpisKategorii(const QString& polozka)
{
    return polozka.startsWith(QLatin1String("==="));
}

void RozsahNadpisu(const QStringList& polozky, int index, int* prvni, int* posledni)
{
    *prvni = index + 1;
    *posledni = index;
    // The empty range set above stands for a bad index or an ordinary item. In the dessert list,
    // heading 0 gives 1 to 11 and heading 12 gives 13 to 15.
    if (index < 0 || index >= polozky.size() || !JeNadpisKategorii(polozky.at(index)))
        return;
    int last = index + 1;
    while (last < polozky.size() && !JeNadpisKategorii(polozky.at(last)))
        ++last;
    *posledni = last - 1;
}

QStringList CislaKategorii(const QStringList& vybranePolozky)
{
    QStringList numbers;
    for (const QString& item : vybranePolozky) {
        if (item.startsWith(QLatin1String("==")))
            continue;
        // A name for which the lookup gives no number is dropped without notice.
        const QVariant n = NazevKategorie(item);
        if (n.isValid() && !n.toString().isEmpty())
            numbers << n.toString();
    }
    return numbers;
}

bool PolozkaJeKategorie(const QString& polozka, const QString& cislo)
{
    bool ok = false;
    const int n = cislo.trimmed().toInt(&ok);
    if (!ok || n < 0 || n > 82)
        return false;
    const QString name = NazvyKategorii(n);
    // The check for an empty name keeps a number without a name from matching an empty item.
    return !name.isEmpty() && polozka.compare(name, Qt::CaseInsensitive) == 0;
}

QStringList PolozkyNarocnostiMenu()
{
    const QString names[4] = {TextLokalizace(QStringLiteral("L0000")), TextLokalizace(QStringLiteral("L0001")),
                              TextLokalizace(QStringLiteral("L0002")), TextLokalizace(QStringLiteral("L0003"))};
    QStringList items;
    // The digit must stay the first character, because the panel stores and restores a difficulty
    // by it.
    for (int n = 0; n <= 3; ++n)
        items << QString::number(n) + QStringLiteral(" - ") + names[n];
    return items;
}

QStringList PolozkyHodnoceniMenu()
{
    // These texts carry no digit; the position in the list is the stored rating, so the order
    // matters.
    return {TextLokalizace(QStringLiteral("L0000")), TextLokalizace(QStringLiteral("M3310")),
            TextLokalizace(QStringLiteral("M3320")), TextLokalizace(QStringLiteral("M3330"))};
}

QString ZakazaneSurovinyNastaveni()
{
    return UlozeneZakazaneSuroviny();
}
