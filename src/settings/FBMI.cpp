/*
 * Builds the body-mass window and shows the index, category and weight range that the free
 * function VypocetBMI returns for the two box texts and the sex. The constructor runs build and
 * then initialise, which restores sex and height but starts no sum. The sum runs when a box ends
 * its editing or a sex button is clicked. Unloading hands the current inputs over for storing.
 */
#include "settings/FBMI.h"

#include "settings/BodyMassIndex.h"
#include "settings/FSetingsParts.h"
#include "settings/FToolParts.h"

#include "toolkit/IconMap.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"
#include "core/Startup.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace nastaveni_okno;

// build comes first because initialise writes to m_zena, m_muz and m_vyska, which are null before
// it.
FBMI::FBMI(QWidget* parent) : JednoOkno(parent)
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
    setEnterOvladacum(true);

    m_vyska = cislice(QStringLiteral("FTVyska"), 3, this);
    m_hmotnost = cislice(QStringLiteral("FTHmotnost"), 3, this);
    // Five zeros plus 16 pixels, measured in the box's own font, so the width follows the font
    // size.
    for (QLineEdit* box : {m_vyska, m_hmotnost})
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    const VolbaPohlavi sex = volbaPohlavi(this);
    m_zena = sex.zena;
    m_muz = sex.muz;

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
    inputs->addLayout(sex.radek, 2, 1, 1, 3);
    // Column 3 takes the spare width, which keeps the units next to their boxes; the row of sex
    // buttons spans columns 1 to 3.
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

    QHBoxLayout* buttons = RadekTlacitek(NapovedaOkna(this, QStringLiteral("\\bmi.htm")), {tlacitkoZavrit()});

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(16, 16, 16, 12);
    main->setSpacing(12);
    main->addLayout(inputs);
    main->addWidget(results);
    main->addWidget(VodorovnaCara(this));
    main->addLayout(buttons);
    // The window takes the size its layout asks for and cannot be resized by the user.
    main->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_vyska, &QLineEdit::editingFinished, this, [this] { VypocetBMI(); });
    connect(m_hmotnost, &QLineEdit::editingFinished, this, [this] { VypocetBMI(); });
    // clicked is used rather than toggled: choosing one sex toggles both buttons and would run the
    // sum twice, and setChecked in initialise would start it as well.
    connect(m_zena, &QRadioButton::clicked, this, [this] { VypocetBMI(); });
    connect(m_muz, &QRadioButton::clicked, this, [this] { VypocetBMI(); });
    PripojeniHorkychKlaves(this);
}

// Leaves the window not set up while the program is closing; activate then calls this again.
void FBMI::initialise()
{
    if (UkonceniProgramu())
        return;
    LokalizaceFormulare(this);
    const VstupyBMI stored = NacteniVstupuBMI();
    (stored.muz ? m_muz : m_zena)->setChecked(true);
    // setText does not emit editingFinished, so restoring the height does not start a sum.
    m_vyska->setText(stored.vyska);
}

// The focus goes where input is still needed: with "180" already in the height box it lands on the
// weight, with an empty height box on the height.
void FBMI::activate()
{
    if (nenastaveno())
        initialise();
    (m_vyska->text().isEmpty() ? m_vyska : m_hmotnost)->setFocus(Qt::OtherFocusReason);
}

void FBMI::ulozeniPredUvolnenim()
{
    // A window never set up (created while the program was closing) has nothing to store.
    if (nenastaveno())
        return;
    UlozeniVstupuBMI(m_vyska->text(), m_hmotnost->text(), m_muz->isChecked());
}

// The :: selects the free function instead of this member of the same name. Both texts go over
// unparsed, so empty input is its business, and each call replaces all three results.
void FBMI::VypocetBMI()
{
    const VysledekBMI r = ::VypocetBMI(m_vyska->text(), m_hmotnost->text(), m_muz->isChecked());
    m_info1->setText(r.textIndexu);
    m_info2->setText(r.textKategorie);
    m_info3->setText(r.textRozsahu);
}
