#pragma once
#include "exports/ExportTypes.h"

#include "core/ProgressSink.h"
#include "core/RecipeRecords.h"
#include "printing/PrintDocument.h"

// The outcome once the target was written (`zapsano`) or not, with the writer's `chyba`.
inline VysledekExportu VysledekZapisu(VysledekExportu vysledek, bool zapsano, const QString& cesta, const QString& chyba)
{
    if (!zapsano) {
        vysledek.stav = VysledekExportu::ChybaZapisu;
        vysledek.chyba = chyba;
        return vysledek;
    }
    vysledek.stav = VysledekExportu::Zapsano;
    vysledek.cesta = cesta;
    return vysledek;
}

// The progress window of an export over the recipes of a queue, open while this lives.
class PrubehExportu {
public:
    PrubehExportu(FormatExportu format, const QStringList& ids, ProgressSink* prubeh)
        : m_ids(ids), m_scope(prubeh, ids.size(), TitulekExportu(format), TitulekExportu(format) + QStringLiteral(" ..."),
                              QLatin1String(kObrazekExportu))
    {
    }

    void krok(int pozice) { m_scope.step(pozice); }

    // Loads every recipe of the queue in turn, the progress following, and hands it to `zapis`,
    // counted as written; an ID of no stored recipe is counted as left out.
    template <class Zapis>
    void prochazeni(VysledekExportu& vysledek, Zapis&& zapis)
    {
        ZaznamReceptu r;
        for (int i = 0; i < m_ids.size(); ++i) {
            m_scope.step(i + 1);
            if (!NacteniUlozenehoReceptu(m_ids.at(i), r)) {
                ++vysledek.vynechano;
                continue;
            }
            zapis(r);
            ++vysledek.zapsano;
        }
    }

private:
    const QStringList& m_ids;
    ProgressScope m_scope;
};
