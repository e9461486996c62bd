#include "exchange/FZnakovaSada.h"

#include "core/Dialogs.h"
#include "core/Language.h"
#include "exchange/RecipeExports.h"
#include "exchange/RecipeFileImport.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

bool VolbaZnakoveSadyExportu(QWidget* parent)
{
    if (Dialogs::testMode())
        return true;
    QDialog d(parent);
    d.setObjectName(QStringLiteral("FZnakovaSada"));
    d.setWindowTitle(TextLokalizace(QStringLiteral("RF041")));
    auto* l = new QVBoxLayout(&d);
    auto* text = new QLabel(TextLokalizace(QStringLiteral("RF042")), &d);
    text->setWordWrap(true);
    l->addWidget(text);
    auto* sada = new QComboBox(&d);
    sada->setObjectName(QStringLiteral("FCSada"));
    sada->addItems(ZnakoveSadySouboru());
    sada->setCurrentIndex(qMax(0, sada->findText(ZnakovaSadaExportuMM())));
    l->addWidget(sada);
    auto* tlacitka = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    QObject::connect(tlacitka, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(tlacitka, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    l->addWidget(tlacitka);
    if (d.exec() != QDialog::Accepted)
        return false;
    ZnakovaSadaExportuMM() = sada->currentText();
    return true;
}
