/*
 * Works through the picked IDs in list order, loading each recipe into one reused record and
 * adding its converted ingredients at the basket's end.
 */
#include "printing/ShoppingBasket.h"

#include "core/PickedRecipes.h"
#include "core/RecipeRecords.h"
#include "core/Servings.h"
#include "core/TextUtils.h"
#include "printing/PrintDocument.h"
#include "printing/RichDocument.h"
#include "printing/StatusText.h"

#include <QStringList>

void NakupniKosik(RichDocument& kosik, StatusText* stav)
{
    const QString saved = stav ? stav->statusText() : QString();
    const QStringList ids = VybraneID().split(QLatin1Char(','));
    ZaznamReceptu zaznam;
    for (int i = 0; i < ids.size(); ++i) {
        const QString& id = ids.at(i);
        if (id.isEmpty() || JeVSeznamu(id, true))
            continue;
        // The number is the place in the ID list, skipped entries included: for "5,,7" the recipe
        // 7 reports 3.
        if (stav)
            stav->setStatusText(TextPrubehu(i + 1));
        if (!NacteniUlozenehoReceptu(id, zaznam))
            continue;
        // Listed before the text goes in, so the change notifications of the insertions below
        // already find this ID.
        KosikFrontaID() = KosikFrontaID().isEmpty() ? id : KosikFrontaID() + QLatin1Char(',') + id;
        const bool unscaled = ZustavaNeprepocitany(id);
        kosik.setSelStart(kosik.length());
        // An empty basket gets no break, so it never starts with a blank line.
        if (!kosik.isEmpty())
            kosik.setSelText(QStringLiteral("\r\n"));
        double servings = PocetOsobKPrepoctu(zaznam.PocetOsob);
        const QString ingredients = UpravaTextu(zaznam.Suroviny);
        kosik.setSelText(unscaled ? OznaceniNeprepocitat(ingredients) : PrepocetNaOsobu(ingredients, servings, true));
    }
    if (stav)
        stav->setStatusText(saved);
}
