/*
 * Builds the print document from the selected recipes. TiskReceptu walks the selected IDs, has
 * NacteniReceptuKTisku load and recalculate each new one, and passes the record with the layout to
 * ZapisReceptu, which appends the items through TextPolozky and formatItem. The queue list, the
 * flag for a document being written and the query result are shared with the rest of the program,
 * so the order of steps around them matters.
 */
#include "printing/PrintDocument.h"

#include "core/Database.h"
#include "core/Language.h"
#include "core/NutritionStore.h"
#include "core/NutritionUpkeep.h"
#include "core/PickedRecipes.h"
#include "core/RecipeRecords.h"
#include "core/Servings.h"
#include "core/Settings.h"
#include "core/SqlConnection.h"
#include "core/TextUtils.h"
#include "printing/PrintItemFormat.h"
#include "printing/RichDocument.h"
#include "printing/StatusText.h"

namespace {

bool scalingOn()
{
    return SettingOn(Setting::PouzivatPrepocitaniReceptu);
}

// The item's look, applied one value after another to its text.
void formatItem(RichDocument& d, int start, int length, const VzhledPolozky& v)
{
    // Selecting anew before each setter means that none relies on the selection the previous one
    // left.
    auto select = [&] { d.select(start, length); };
    if (v.zarovnani) {
        select();
        d.setSelAlignment(*v.zarovnani);
    }
    if (!v.pismo.isEmpty()) {
        select();
        d.setSelFontName(v.pismo);
    }
    if (v.velikost) {
        select();
        d.setSelFontSize(*v.velikost);
    }
    select();
    d.setSelBold(v.tucne);
    if (v.barva) {
        select();
        d.setSelColor(*v.barva);
    }
    select();
    d.setSelItalic(v.kurziva);
    select();
    d.setSelUnderline(v.podtrzeni);
}

}

QString TextPrubehu(int pozice)
{
    return TextLokalizace(QStringLiteral("11207")) + QStringLiteral(" (") + QString::number(pozice)
           + QStringLiteral(") ...");
}

bool NacteniUlozenehoReceptu(const QString& id, ZaznamReceptu& zaznam)
{
    // TiskReceptu reuses one record for the whole queue, so without this reset a missing recipe
    // would still carry the previous one's values.
    zaznam = ZaznamReceptu{};
    NacteniReceptu(id, zaznam, Zobrazeni);
    // The loader leaves the record alone for an ID that is not stored.
    return VysledekDotazu().rowCount() > 0;
}

bool ZustavaNeprepocitany(const QString& id)
{
    return VariantText(ProvedeniSQL(QStringLiteral("SELECT Neprepocitavat FROM Recepty WHERE ID=") + LiteralSQL(id)))
           == QLatin1String("True");
}

double PocetOsobKPrepoctu(QString& pocetOsob)
{
    // The text is replaced for "" and "0" alone: "-2" also counts as 4 in the calculation but
    // stays "-2" in the record.
    if (pocetOsob.isEmpty() || pocetOsob == QLatin1String("0"))
        pocetOsob = QStringLiteral("4");
    const double servings = CisloNeboVychozi(pocetOsob, 4);
    return servings > 0 ? servings : 4;
}

bool NacteniReceptuKTisku(const QString& id, ZaznamReceptu& zaznam)
{
    if (!NacteniUlozenehoReceptu(id, zaznam))
        return false;
    const bool unscaled = ZustavaNeprepocitany(id);
    // Runs for recipes that are not recalculated too, so that a blank or "0" prints as "4" there
    // as well.
    double servings = PocetOsobKPrepoctu(zaznam.PocetOsob);
    if (!unscaled) {
        // The stored servings must be used here, before PocetOsob is overwritten below. Both steps
        // work on a local text, which then replaces the record's ingredients.
        QString ingredients = PrepocetNaOsobu(UpravaTextu(zaznam.Suroviny), servings, false);
        PrepocetPorci(ingredients);
        zaznam.Suroviny = ingredients;
        // With the setting off, the recipe keeps its stored number of servings, though the
        // ingredients still went through both steps above.
        if (scalingOn())
            zaznam.PocetOsob = QString::number(PocetPorci());
    }
    return true;
}

QString TextPolozky(const QString& polozka, const ZaznamReceptu& zaznam)
{
    // Labels are told by their prefix, case included; the field "Nazev" does not match it.
    if (polozka.startsWith(QLatin1String("Name"))) {
        const QString key = KlicPopisku(polozka);
        return key.isEmpty() ? QString() : TextLokalizace(key) + QLatin1Char(':');
    }
    if (polozka == QLatin1String(kPolozkaNutricnichHodnot)) {
        // Per serving: the same whether or not the ingredients were recalculated.
        QString servings = zaznam.PocetOsob;
        // Works on a copy, since PocetOsobKPrepoctu may rewrite its argument and the record must
        // stay as it is.
        const double porce = PocetOsobKPrepoctu(servings);
        return Vyziva::TextNaPorci(
            Vyziva::Spocitat(Vyziva::TabulkaHlavnihoSpojeni(), zaznam.Suroviny, static_cast<int>(porce)));
    }
    // The position in PolePolozek is also the field number in the record, so the two orders must
    // agree.
    const int field = PolePolozek().indexOf(polozka);
    return field < 0 ? QString() : UpravaTextu(zaznam.pole(field));
}

void ZapisReceptu(RichDocument& d, const ZaznamReceptu& zaznam, const QVector<PolozkaSestavy>& sestava)
{
    d.beginEditBlock();
    for (int h = 0; h < sestava.size(); ++h) {
        const PolozkaSestavy& item = sestava.at(h);
        const VzhledPolozky vzhled = VzhledPolozkySestavy(item);
        // The gap belongs to the recipe, not to an item, so it is written before the first item
        // and left out in an empty document.
        if (h == 0 && !d.isEmpty()) {
            const int end = d.length();
            d.setSelStart(end);
            d.setSelText(QStringLiteral("\r\n\r\n\r\n"));
            // Three line breaks of two characters each make the six selected here; `end` was taken
            // before they were inserted.
            d.select(end, 6);
            d.setSelFontSize(10);
        }
        // A blank written and taken away again leaves the caret with a plain size-10 format,
        // which the separator takes.
        int start = d.length();
        d.setSelStart(start);
        d.setSelText(QStringLiteral(" "));
        d.select(start, 1);
        d.setSelUnderline(false);
        d.select(start, 1);
        d.setSelFontSize(10);
        d.select(start, 1);
        d.setSelText(QString());
        if (h > 0) {
            d.setSelText(vzhled.novyRadek ? QStringLiteral("\r\n") : QStringLiteral(" "));
            // Moves past the separator, so that the item's underline, colour or size does not
            // spread to it.
            start = d.selStart();
        }
        d.setSelText(TextPolozky(item.Polozka, zaznam));
        // Measured in the document, so that a lone CR or LF in a stored text counts as the
        // line break it became.
        formatItem(d, start, d.selStart() - start, vzhled);
    }
    d.endEditBlock();
}

void TiskReceptu(RichDocument& dokument, StatusText* stav)
{
    const QString saved = stav ? stav->statusText() : QString();
    // An empty selection splits into one empty ID, which the loop skips.
    const QStringList ids = VybraneID().split(QLatin1Char(','));
    QVector<PolozkaSestavy> sestava;
    bool layoutRead = false;
    ZaznamReceptu zaznam;
    for (int i = 0; i < ids.size(); ++i) {
        const QString& id = ids.at(i);
        if (id.isEmpty() || JeVSeznamu(id, false))
            continue;
        // Counts places in the selection, skipped ones included: if the second ID is already
        // queued, the third still shows "(3)".
        if (stav)
            stav->setStatusText(TextPrubehu(i + 1));
        if (!NacteniReceptuKTisku(id, zaznam))
            continue;
        // The layout is read once, when the first printable recipe turns up. If that fails, the
        // loop ends before the ID is queued, and the steps after it still clear the flag and
        // restore the status text.
        if (!layoutRead) {
            layoutRead = true;
            if (!NacteniTiskoveSestavy(sestava))
                break;
        }
        TiskFrontaID() = TiskFrontaID().isEmpty() ? id : TiskFrontaID() + QLatin1Char(',') + id;
        // Must be set before the first edit, so that the document's owner can tell these changes
        // from the final one.
        VytvareniDokumentu() = true;
        ZapisReceptu(dokument, zaznam, sestava);
    }
    VytvareniDokumentu() = false;
    // One change with the flag clear lets the owner see the finished document.
    dokument.select(0, 0);
    // The blank is put in at the very start and removed again, so the text ends up unchanged.
    dokument.setSelText(QStringLiteral(" "));
    dokument.select(0, 1);
    dokument.setSelText(QString());
    if (stav)
        stav->setStatusText(saved);
}
