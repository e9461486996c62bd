#include "exchange/FZnakovaSada.h"

#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/PickedRecipes.h"
#include "formats/MealMasterReader.h"
#include "exports/RecipeExports.h"
#include "imports/RecipeFileImport.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

void NaplnitZnakoveSady(QComboBox* seznam)
{
    for (const QString& sada : ZnakoveSadySouboru())
        seznam->addItem(NazevZnakoveSady(sada), sada);
}

QString NazevZnakoveSady(const QString& sada)
{
    QString nazev = ZnakovaSadaMM(sada);
    if (nazev.startsWith(QLatin1String("WINDOWS-")))
        nazev.replace(0, 8, QStringLiteral("Windows-"));
    return nazev.isEmpty() ? sada : nazev;
}

QString ZvolenaZnakovaSada(const QComboBox* seznam)
{
    return seznam->currentData().toString();
}

void VybratZnakovouSadu(QComboBox* seznam, const QString& sada)
{
    seznam->setCurrentIndex(qMax(0, seznam->findData(ZnakovaSadaMM(sada))));
}

namespace {
// True when the recipes to be written keep every letter in `sada`, or the user lets them lose
// some: asked before anything is written, never after.
bool ztrataPovolena(const QString& sada, QWidget* parent)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int pocet = ReceptySeZtratouMM(VybraneID(), sada);
    QApplication::restoreOverrideCursor();
    if (pocet == 0)
        return true;
    const QString text
        = TextLokalizace(QStringLiteral("RF043")).arg(NazevZnakoveSady(sada)).arg(pocet).arg(SeznamID(VybraneID()).size())
          + QStringLiteral("\n\n") + TextLokalizace(QStringLiteral("RF044"));
    return Dialogs::message(text, Msg::YesNo | Msg::Exclamation | Msg::DefaultButton2,
                            TextLokalizace(QStringLiteral("RF041")), parent)
           == Msg::Yes;
}
}

bool VolbaZnakoveSadyExportu(QWidget* parent)
{
    // Nothing to choose from where nothing is shown: the set stays, and a loss is still asked about.
    if (Dialogs::testMode())
        return ztrataPovolena(ZnakovaSadaExportuMM(), parent);
    QDialog d(parent);
    d.setObjectName(QStringLiteral("FZnakovaSada"));
    d.setWindowTitle(TextLokalizace(QStringLiteral("RF041")));
    // Wide enough for the whole title beside the title bar's buttons.
    d.setMinimumWidth(qMax(420, d.fontMetrics().horizontalAdvance(d.windowTitle()) + 160));
    auto* l = new QVBoxLayout(&d);
    auto* text = new QLabel(TextLokalizace(QStringLiteral("RF042")), &d);
    text->setWordWrap(true);
    l->addWidget(text);
    auto* sada = new QComboBox(&d);
    sada->setObjectName(QStringLiteral("FCSada"));
    NaplnitZnakoveSady(sada);
    VybratZnakovouSadu(sada, ZnakovaSadaExportuMM());
    l->addWidget(sada);
    auto* tlacitka = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    // "No" to the loss keeps the dialog open for another set.
    QObject::connect(tlacitka, &QDialogButtonBox::accepted, &d, [&d, sada] {
        if (ztrataPovolena(ZvolenaZnakovaSada(sada), &d))
            d.accept();
    });
    QObject::connect(tlacitka, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    l->addWidget(tlacitka);
    if (d.exec() != QDialog::Accepted)
        return false;
    ZnakovaSadaExportuMM() = ZvolenaZnakovaSada(sada);
    return true;
}
