/*
 * Builds the buttons and list rows of the printing windows. A row shows only a caption but carries
 * its whole entry as item data, which is how PolozkaRadku gets back what RadekPolozky was given.
 */
#include "printing/PrintingWidgets.h"

#include "core/Dialogs.h"
#include "core/Language.h"
#include "printing/PrintLayout.h"
#include "toolkit/IconMap.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"

#include <QListWidget>

QuorixButton* TlacitkoTisku(QWidget* parent, const char* name, const char* tag, const QString& design, const char* picture)
{
    auto* b = new QuorixButton(design, parent);
    b->setObjectName(QLatin1String(name));
    b->setBorderEdged(true);
    b->setRaised(true);
    b->setPictureSize(QuorixButton::Small);
    if (picture)
        b->setPicture(Ikona(QLatin1String(picture)));
    b->setMinimumSize(112, 30);
    NastavTag(b, QLatin1String(tag));
    return b;
}

QListWidgetItem* RadekPolozky(const QString& polozka, QListWidget* seznam)
{
    // Given a list, the constructor appends the row and the list owns it; with nullptr the caller
    // does.
    auto* radek = new QListWidgetItem(NazevPolozkySeznamu(polozka), seznam);
    radek->setData(Qt::UserRole, polozka);
    return radek;
}

QString PolozkaRadku(const QListWidgetItem* radek)
{
    // No row, such as a list without a current one, gives an empty string.
    return radek ? radek->data(Qt::UserRole).toString() : QString();
}
