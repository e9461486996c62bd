/*
 * Looks up an E-number on each change of the box and shows the category picture and text that
 * VyhledaniEcka returns. build loads the five pictures into m_obrazky once, and eckoChanged then
 * picks from them by the returned key. Nothing is stored, so initialise just localises the window.
 */
#include "settings/FEcka.h"
#include "core/Language.h"

#include "settings/ENumbers.h"
#include "settings/FSetingsParts.h"
#include "settings/FToolParts.h"

#include "toolkit/IconMap.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"
#include "core/Startup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace nastaveni_okno;

namespace {
// Side in pixels of both the pictures and the label that shows them; sharing it keeps a picture
// from being cut off.
constexpr int kPicture = 48;
}

FEcka::FEcka(QWidget* parent) : JednoOkno(parent)
{
    build();
    initialise();
}

void FEcka::build()
{
    setObjectName(QStringLiteral("FEcka"));
    NastavTag(this, QStringLiteral("EC000"));
    setWindowTitle(QStringLiteral("_Éčka"));
    setWindowIcon(Ikona(QStringLiteral("Ecko")));
    setEnterOvladacum(true);

    QFont big = font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.8);
    auto* e = new QLabel(QStringLiteral("E"), this);
    e->setObjectName(QStringLiteral("Label1"));
    e->setFont(big);
    m_ecko = cislice(QStringLiteral("FTEcko"), 4, this);
    m_ecko->setAccessibleName(TextLokalizace(QStringLiteral("AN061")));
    m_ecko->setFont(big);
    m_ecko->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_ecko->setFixedWidth(QFontMetrics(big).horizontalAdvance(QStringLiteral("00000")) + 16);

    // For k = 2 the icon "Ecko2" is stored under "o2", the form of key that VysledekEcka::obrazek
    // carries.
    for (int k = 0; k < 5; ++k)
        m_obrazky.insert(QStringLiteral("o%1").arg(k),
                         Ikona(QStringLiteral("Ecko%1").arg(k)).pixmap(kPicture, kPicture, QIcon::Normal));
    m_obr = new QLabel(this);
    m_obr->setObjectName(QStringLiteral("Obr"));
    m_obr->setFixedSize(kPicture, kPicture);

    m_info = new QPlainTextEdit(this);
    m_info->setObjectName(QStringLiteral("FInfo"));
    m_info->setReadOnly(true);
    // Fixed at seven text lines, so results of different length do not resize the window while the
    // user types.
    m_info->setFixedSize(420, m_info->fontMetrics().lineSpacing() * 7 + 12);

    auto* number = new QHBoxLayout;
    number->setSpacing(6);
    number->addWidget(e);
    number->addWidget(m_ecko);
    number->addStretch(1);
    number->addWidget(m_obr);

    QHBoxLayout* buttons = RadekTlacitek(NapovedaOkna(this, QStringLiteral("\\ecka.htm")), {tlacitkoZavrit()});

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(16, 16, 16, 12);
    main->setSpacing(8);
    main->addLayout(number);
    main->addSpacing(4);
    main->addWidget(popisek(QStringLiteral("AT006"), this, QStringLiteral("Label2")));
    main->addWidget(m_info);
    main->addWidget(VodorovnaCara(this));
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    // The lookup follows each change of the text, so no Enter is needed.
    connect(m_ecko, &QLineEdit::textChanged, this, [this] { eckoChanged(); });
    PripojeniHorkychKlaves(this);
}

void FEcka::initialise()
{
    if (UkonceniProgramu())
        return;
    LokalizaceFormulare(this);
}

// The last number stays in the box, and selecting it lets the next typed digit replace it.
void FEcka::activate()
{
    if (nenastaveno())
        initialise();
    m_ecko->setFocus(Qt::OtherFocusReason);
    m_ecko->selectAll();
}

void FEcka::eckoChanged()
{
    const VysledekEcka r = VyhledaniEcka(m_ecko->text());
    // A key without a loaded picture becomes "", so m_obrazek names just what is really shown; an
    // unknown number clears the label this way.
    m_obrazek = m_obrazky.contains(r.obrazek) ? r.obrazek : QString();
    if (m_obrazek.isEmpty())
        m_obr->clear();
    else
        m_obr->setPixmap(m_obrazky.value(m_obrazek));
    // The weight is set on a copy of the font and on each lookup, so a harmless result after a
    // warning turns bold off again.
    QFont f = m_info->font();
    f.setBold(r.tucne);
    m_info->setFont(f);
    m_info->setPlainText(r.text);
}
