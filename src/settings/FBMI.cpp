#include "settings/FBMI.h"

#include "settings/BodyMassIndex.h"
#include "settings/FSetingsParts.h"
#include "settings/FToolParts.h"

#include "toolkit/IconMap.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"
#include "core/MainWindowServices.h"
#include "core/Startup.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace nastaveni_okno;

namespace {
QPointer<FBMI>& theWindow()
{
    static QPointer<FBMI> w;
    return w;
}
}

FBMI* FBMI::instance()
{
    if (!theWindow())
        theWindow() = new FBMI(HlavniOkno() ? HlavniOkno()->ownerWidget() : nullptr);
    return theWindow();
}

bool FBMI::exists()
{
    return !theWindow().isNull();
}

void FBMI::destroy()
{
    if (FBMI* w = theWindow())
        w->unload();
    delete theWindow().data();
    theWindow() = nullptr;
}

void FBMI::otevrit()
{
    FBMI* w = instance();
    w->m_unload = false;
    w->exec();
    if (exists() && theWindow()->m_unload)
        destroy();
}

FBMI::FBMI(QWidget* parent) : QDialog(parent)
{
    build();
    initialise();
}

void FBMI::build()
{
    setObjectName(QStringLiteral("FBMI"));
    NastavTag(this, QStringLiteral("BM000"));
    setWindowTitle(QStringLiteral("_BMI"));
    setWindowIcon(Ikona(QStringLiteral("BMI")));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);

    m_vyska = cislice(QStringLiteral("FTVyska"), 3, this);
    m_hmotnost = cislice(QStringLiteral("FTHmotnost"), 3, this);
    for (QLineEdit* box : {m_vyska, m_hmotnost})
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    m_zena = new QRadioButton(QStringLiteral("BM004"), this);
    m_zena->setObjectName(QStringLiteral("FTZena"));
    NastavTag(m_zena, QStringLiteral("BM004"));
    m_zena->setChecked(true);
    m_muz = new QRadioButton(QStringLiteral("BM005"), this);
    m_muz->setObjectName(QStringLiteral("FTMuz"));
    NastavTag(m_muz, QStringLiteral("BM005"));
    auto* sexes = new QButtonGroup(this);
    sexes->addButton(m_zena);
    sexes->addButton(m_muz);

    auto* inputs = new QGridLayout;
    inputs->setHorizontalSpacing(8);
    inputs->setVerticalSpacing(8);
    inputs->addWidget(popisek(QStringLiteral("BM001"), this, QStringLiteral("Label1")), 0, 0);
    inputs->addWidget(m_vyska, 0, 1);
    inputs->addWidget(new QLabel(QStringLiteral("cm"), this), 0, 2);
    inputs->addWidget(popisek(QStringLiteral("BM002"), this, QStringLiteral("Label2")), 1, 0);
    inputs->addWidget(m_hmotnost, 1, 1);
    inputs->addWidget(new QLabel(QStringLiteral("kg"), this), 1, 2);
    inputs->addWidget(popisek(QStringLiteral("BM003"), this, QStringLiteral("Label3")), 2, 0);
    auto* sexRow = new QHBoxLayout;
    sexRow->setSpacing(16);
    sexRow->addWidget(m_zena);
    sexRow->addWidget(m_muz);
    sexRow->addStretch(1);
    inputs->addLayout(sexRow, 2, 1, 1, 3);
    inputs->setColumnStretch(3, 1);

    QFrame* results = ramecekVysledku(this);
    m_info1 = vysledek(QStringLiteral("FInfo1"), results);
    m_info2 = vysledek(QStringLiteral("FInfo2"), results);
    m_info3 = vysledek(QStringLiteral("FInfo3"), results);
    auto* out = new QGridLayout(results);
    out->setContentsMargins(10, 8, 10, 8);
    out->setHorizontalSpacing(12);
    out->setVerticalSpacing(6);
    out->addWidget(popisek(QStringLiteral("BM006"), results, QStringLiteral("Label6")), 0, 0);
    out->addWidget(m_info1, 0, 1);
    out->addWidget(popisek(QStringLiteral("BM007"), results, QStringLiteral("Label7")), 1, 0);
    out->addWidget(m_info2, 1, 1);
    out->addWidget(popisek(QStringLiteral("BM008"), results, QStringLiteral("Label8")), 2, 0);
    out->addWidget(m_info3, 2, 1);
    out->setColumnStretch(1, 1);

    m_close = tlacitko(QStringLiteral("FBClose"), QStringLiteral("91412"), kNavrhZavrit, QStringLiteral("Zavrit"), this);
    m_help = ObrazekNapovedy(this, QStringLiteral("\\bmi.htm"), QStringLiteral("#"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_help);
    buttons->addStretch(1);
    buttons->addWidget(m_close);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(16, 16, 16, 12);
    main->setSpacing(12);
    main->addLayout(inputs);
    main->addWidget(results);
    main->addWidget(cara(this));
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_vyska, &QLineEdit::editingFinished, this, [this] { VypocetBMI(); });
    connect(m_hmotnost, &QLineEdit::editingFinished, this, [this] { VypocetBMI(); });
    connect(m_zena, &QRadioButton::clicked, this, [this] { VypocetBMI(); });
    connect(m_muz, &QRadioButton::clicked, this, [this] { VypocetBMI(); });
    connect(m_close, &QAbstractButton::clicked, this, [this] { hide(); });
    PripojeniHorkychKlaves(this);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [] { ZobrazeniNapovedy(QStringLiteral("\\bmi.htm"), QStringLiteral("#")); });
}

void FBMI::initialise()
{
    if (UkonceniProgramu())
        return;
    LokalizaceFormulare(this);
    const VstupyBMI stored = NacteniVstupuBMI();
    (stored.muz ? m_muz : m_zena)->setChecked(true);
    m_vyska->setText(stored.vyska);
}

void FBMI::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        activate();
}

void FBMI::activate()
{
    if (m_close->Caption() == kNavrhZavrit)
        initialise();
    (m_vyska->text().isEmpty() ? m_vyska : m_hmotnost)->setFocus(Qt::OtherFocusReason);
}

void FBMI::closeEvent(QCloseEvent* event)
{
    // The close box unloads the window; its own button only hides it.
    m_unload = true;
    QDialog::closeEvent(event);
}

void FBMI::keyPressEvent(QKeyEvent* event)
{
    // Enter computes (the box is left as the focus would leave it), it does not close the window.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FBMI::unload()
{
    // A window never set up (created while the program was closing) has nothing to store.
    if (m_close->Caption() == kNavrhZavrit)
        return;
    UlozeniVstupuBMI(m_vyska->text(), m_hmotnost->text(), m_muz->isChecked());
}

void FBMI::VypocetBMI()
{
    const VysledekBMI r = ::VypocetBMI(m_vyska->text(), m_hmotnost->text(), m_muz->isChecked());
    m_info1->setText(r.textIndexu);
    m_info2->setText(r.textKategorie);
    m_info3->setText(r.textRozsahu);
}
