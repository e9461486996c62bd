/*
 * Fills a drop-down list and turns the items beginning with "==" into bold headings that cannot be
 * chosen.
 */
#include "toolkit/CategoryList.h"

#include <QComboBox>
#include <QStandardItemModel>

bool JeNadpisKategorie(const QString& polozka)
{
    return polozka.startsWith(QLatin1String("=="));
}

void NaplnitSeznamKategorii(QComboBox* seznam, const QStringList& polozky)
{
    // Earlier rows stay: with 3 present, polozky.at(0) becomes row 3.
    const int prvni = seznam->count();
    seznam->addItems(polozky);
    auto* model = qobject_cast<QStandardItemModel*>(seznam->model());
    QFont tucne = seznam->font();
    tucne.setBold(true);
    for (int i = 0; i < polozky.size(); ++i) {
        if (!JeNadpisKategorie(polozky.at(i)))
            continue;
        seznam->setItemData(prvni + i, tucne, Qt::FontRole);
        // With another kind of model the heading is only bold.
        if (QStandardItem* item = model ? model->item(prvni + i) : nullptr)
            item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    }
}
