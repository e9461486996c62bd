/*
 * Builds the blood-alcohol window, hands its inputs to the free function VypocetAlkoholu and shows
 * the three texts that come back. The constructor runs build and then initialise, so the controls
 * exist before stored values reach them. The sum starts when a box ends its editing, a sex button
 * is clicked or a metabolism is chosen; typing in the amount box just filters its text. Sex and
 * metabolism are loaded in initialise and written back in ulozeniPredUvolnenim, while amount,
 * percentage and weight are not stored.
 */
#include "settings/FAlkoholTest.h"

#include "settings/BloodAlcohol.h"
#include "settings/FSetingsParts.h"
#include "settings/FToolParts.h"

#include "toolkit/IconMap.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"
#include "core/Startup.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace nastaveni_okno;

// The order matters: initialise uses m_zena, m_muz and m_metabolismus, which are null until build
// has created them.
FAlkoholTest::FAlkoholTest(QWidget* parent) : JednoOkno(parent)
{
    build();
    initialise();
}

// The connections have to be cut here by hand: QObject drops them in its own destructor, which
// runs after QWidget has deleted the child boxes. By then the members that the connected lambdas
// read are gone.
FAlkoholTest::~FAlkoholTest()
{
    // A box that loses the focus while the base classes delete it ends its editing: no sum then.
    for (QLineEdit* box : {m_mnozstvi, m_procento, m_hmotnost})
        disconnect(box, &QLineEdit::editingFinished, this, nullptr);
}

// Runs once, from the constructor. A second run would add a second set of children and
// connections, so whatever may have to be repeated sits in initialise.
void FAlkoholTest::build()
{
    setObjectName(QStringLiteral("FAlkoholTest"));
    NastavTag(this, QStringLiteral("AT000"));
    setWindowTitle(QStringLiteral("_Alkohol v krvi"));
    setWindowIcon(Ikona(QStringLiteral("AlkoholTest")));
    // With Enter left to the focused control, pressing it in a box ends the editing there and so
    // starts the sum.
    setEnterOvladacum(true);

    m_mnozstvi = policko(QStringLiteral("FTMnozstvi"), 5, this);
    m_mnozstvi->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_procento = cislice(QStringLiteral("FTProcento"), 3, this);
    m_hmotnost = cislice(QStringLiteral("FTHmotnost"), 3, this);
    // The width is measured in the box's own font, seven zeros plus 16 pixels, so it grows with a
    // larger font.
    for (QLineEdit* box : {m_mnozstvi, m_procento, m_hmotnost})
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
    m_metabolismus = new QComboBox(this);
    m_metabolismus->setObjectName(QStringLiteral("FTMetabolismus"));
    m_metabolismus->setMinimumWidth(140);
    const VolbaPohlavi sex = volbaPohlavi(this);
    m_zena = sex.zena;
    m_muz = sex.muz;

    auto* inputs = new QGridLayout;
    inputs->setHorizontalSpacing(8);
    inputs->setVerticalSpacing(8);
    inputs->addWidget(popisek(QStringLiteral("AT001"), this, QStringLiteral("Label1")), 0, 0);
    inputs->addWidget(m_mnozstvi, 0, 1);
    inputs->addWidget(new QLabel(QStringLiteral("dl"), this), 0, 2);
    inputs->addWidget(popisek(QStringLiteral("AT002"), this, QStringLiteral("Label2")), 1, 0);
    inputs->addWidget(m_procento, 1, 1);
    inputs->addWidget(new QLabel(QStringLiteral("%"), this), 1, 2);
    inputs->addWidget(popisek(QStringLiteral("BM002"), this, QStringLiteral("Label3")), 2, 0);
    inputs->addWidget(m_hmotnost, 2, 1);
    inputs->addWidget(new QLabel(QStringLiteral("kg"), this), 2, 2);
    inputs->addWidget(popisek(QStringLiteral("BM003"), this, QStringLiteral("Label4")), 3, 0);
    inputs->addLayout(sex.radek, 3, 1, 1, 3);
    inputs->addWidget(popisek(QStringLiteral("AT003"), this, QStringLiteral("Label5")), 4, 0);
    inputs->addWidget(m_metabolismus, 4, 1, 1, 3, Qt::AlignLeft);
    // Spare width goes to column 3, right of the units, so boxes and units stay together. Rows 3
    // and 4 span columns 1 to 3 and may use that room.
    inputs->setColumnStretch(3, 1);

    QFrame* results = ramecekVysledku(this);
    m_info1 = vysledek(QStringLiteral("FInfo1"), results);
    m_info2 = vysledek(QStringLiteral("FInfo2"), results);
    m_info3 = new QPlainTextEdit(results);
    m_info3->setObjectName(QStringLiteral("FInfo3"));
    m_info3->setReadOnly(true);
    m_info3->setFrameShape(QFrame::NoFrame);
    // Fixed at four text lines plus 10 pixels, so the length of the advice does not change the
    // window's height; longer text scrolls.
    m_info3->setFixedHeight(m_info3->fontMetrics().lineSpacing() * 4 + 10);
    m_info3->setMinimumWidth(360);
    // Base is the background of the text area. Giving it the frame's Window colour makes the
    // read-only box look like part of the results frame.
    QPalette quiet = m_info3->palette();
    quiet.setColor(QPalette::Base, results->palette().color(QPalette::Window));
    m_info3->setPalette(quiet);
    m_info = new QuorixButton(results);
    m_info->setObjectName(QStringLiteral("FBInfo"));
    m_info->setCaption(QString());
    m_info->setPictureSize(QuorixButton::Small);
    m_info->setPictureWidth(22);
    m_info->setPictureHeight(22);
    m_info->setPicture(Ikona(QStringLiteral("Informace")));
    m_info->setFixedSize(30, 30);
    NastavTag(m_info, QStringLiteral(";AT017"));

    auto* out = new QGridLayout(results);
    out->setContentsMargins(10, 8, 10, 8);
    out->setHorizontalSpacing(8);
    out->setVerticalSpacing(6);
    out->addWidget(popisek(QStringLiteral("AT004"), results, QStringLiteral("Label6")), 0, 0);
    out->addWidget(m_info1, 0, 1, Qt::AlignRight);
    out->addWidget(new QLabel(QStringLiteral("‰"), results), 0, 2);
    out->addWidget(m_info, 0, 4, 2, 1, Qt::AlignTop | Qt::AlignRight);
    out->addWidget(popisek(QStringLiteral("AT005"), results, QStringLiteral("Label7")), 1, 0);
    out->addWidget(m_info2, 1, 1, Qt::AlignRight);
    out->addWidget(new QLabel(QStringLiteral("hod."), results), 1, 2);
    out->addWidget(popisek(QStringLiteral("AT006"), results, QStringLiteral("Label8")), 2, 0, 1, 4);
    out->addWidget(m_info3, 3, 0, 1, 5);
    out->setColumnStretch(3, 1);
    // Room for "0000,0000" is reserved up front, so the units beside the results do not shift when
    // a number gets longer.
    for (QLabel* l : {m_info1, m_info2}) {
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("0000,0000")) + 8);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    QHBoxLayout* buttons = RadekTlacitek(NapovedaOkna(this, QStringLiteral("\\alkohol.htm")), {tlacitkoZavrit()});

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(16, 16, 16, 12);
    main->setSpacing(12);
    main->addLayout(inputs);
    main->addWidget(results);
    main->addWidget(VodorovnaCara(this));
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    // textChanged also fires for pasted text and for setText, so the filter sees those too. The
    // sum waits for editingFinished and does not run on half-typed numbers.
    connect(m_mnozstvi, &QLineEdit::textChanged, this, [this] { mnozstviChanged(); });
    for (QLineEdit* box : {m_mnozstvi, m_procento, m_hmotnost})
        connect(box, &QLineEdit::editingFinished, this, [this] { VypocetAlkoholu(); });
    // clicked and activated report user actions, so setChecked and setCurrentIndex in initialise
    // do not start a sum.
    connect(m_zena, &QRadioButton::clicked, this, [this] { VypocetAlkoholu(); });
    connect(m_muz, &QRadioButton::clicked, this, [this] { VypocetAlkoholu(); });
    connect(m_metabolismus, &QComboBox::activated, this, [this] { VypocetAlkoholu(); });
    connect(m_info, &QAbstractButton::clicked, this, [] { UpozorneniAlkoholu(); });
    PripojeniHorkychKlaves(this);
}

// Does nothing while the program is closing; activate tries again as long as the window counts as
// not set up.
void FAlkoholTest::initialise()
{
    if (UkonceniProgramu())
        return;
    LokalizaceFormulare(this);
    const VstupyAlkoholu stored = NacteniVstupuAlkoholu();
    (stored.muz ? m_muz : m_zena)->setChecked(true);
    // Clearing first keeps a repeated run from doubling the entries. The index comes last because
    // an empty combo box would stay at -1.
    m_metabolismus->clear();
    m_metabolismus->addItems(SeznamMetabolismu());
    m_metabolismus->setCurrentIndex(stored.metabolismus);
}

void FAlkoholTest::activate()
{
    if (nenastaveno())
        initialise();
    m_mnozstvi->setFocus(Qt::OtherFocusReason);
}

void FAlkoholTest::ulozeniPredUvolnenim()
{
    // A window never set up (created while the program was closing) has nothing to store.
    if (nenastaveno())
        return;
    // The metabolism is stored as its position in the list, so a stored value depends on the order
    // SeznamMetabolismu returns.
    UlozeniVstupuAlkoholu(m_muz->isChecked(), m_metabolismus->currentIndex());
}

// setText below emits textChanged and re-enters this method before it returns; m_filtering makes
// that inner call leave at once. Text the filter leaves unchanged is not set again.
void FAlkoholTest::mnozstviChanged()
{
    if (m_filtering)
        return;
    const QString clean = FiltrMnozstviAlkoholu(m_mnozstvi->text());
    if (clean != m_mnozstvi->text()) {
        m_filtering = true;
        m_mnozstvi->setText(clean);
        m_filtering = false;
    }
    m_mnozstvi->setCursorPosition(m_mnozstvi->text().size());
}

// The leading :: is needed: without it the name would find this member, which takes no arguments.
// The texts are passed as typed, so empty or odd input is left to the free function.
void FAlkoholTest::VypocetAlkoholu()
{
    const VysledekAlkoholu r = ::VypocetAlkoholu(m_mnozstvi->text(), m_procento->text(), m_hmotnost->text(),
                                                 m_metabolismus->currentIndex(), m_muz->isChecked());
    m_info1->setText(r.textPromile);
    m_info2->setText(r.textHodin);
    m_info3->setPlainText(r.textRady);
}
