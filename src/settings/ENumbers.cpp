#include "settings/ENumbers.h"

#include "core/Language.h"
#include "core/RecipeRecords.h"

QString TextKategorieEcka(int k)
{
    static const char* const kKeys[5] = {"EC002", "EC003", "EC004", "EC005", "EC006"};
    return k >= 0 && k < 5 ? TextLokalizace(QLatin1String(kKeys[k])) : QString();
}

VysledekEcka VyhledaniEcka(const QString& cislo)
{
    VysledekEcka r;
    const QString found = PopisEcka(cislo);
    const qsizetype bar = found.indexOf(QLatin1Char('|'));
    r.kategorie = found.left(bar);
    const QString description = bar >= 0 ? found.mid(bar + 1) : QString();
    if (r.kategorie.isEmpty()) {
        // Short numbers are still being typed: only three digits and more count as unknown. An
        // unknown number has no category, so no category picture either.
        if (cislo.size() >= 3)
            r.text = TextLokalizace(QStringLiteral("EC007")) + QLatin1Char('.');
        return r;
    }
    bool ok = false;
    const int k = r.kategorie.toInt(&ok);
    r.obrazek = QStringLiteral("o") + r.kategorie;
    if (r.kategorie != QLatin1String("0")) {
        r.tucne = true;
        r.text = TextLokalizace(QStringLiteral("EC001")) + QStringLiteral("!!\n");
    }
    r.text += (ok ? TextKategorieEcka(k) : QString()) + QLatin1Char('.');
    if (!description.isEmpty())
        r.text += QStringLiteral("\n\n") + TextLokalizace(description) + QLatin1Char('.');
    return r;
}
