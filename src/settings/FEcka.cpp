#include "settings/FEcka.h"

#include "settings/ENumbers.h"
#include "settings/FSetingsParts.h"
#include "settings/FToolParts.h"

#include "toolkit/IconMap.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"
#include "core/MainWindowServices.h"
#include "core/Startup.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace nastaveni_okno;

namespace {
QPointer<FEcka>& theWindow()
{
    static QPointer<FEcka> w;
    return w;
}

constexpr int kPicture = 48;
}

FEcka* FEcka::instance()
{
    if (!theWindow())
        theWindow() = new FEcka(HlavniOkno() ? HlavniOkno()->ownerWidget() : nullptr);
    return theWindow();
}

bool FEcka::exists()
{
    return !theWindow().isNull();
}

void FEcka::destroy()
{
    delete theWindow().data();
    theWindow() = nullptr;
}

void FEcka::otevrit()
{
    FEcka* w = instance();
    w->m_unload = false;
    w->exec();
    if (exists() && theWindow()->m_unload)
        destroy();
}

FEcka::FEcka(QWidget* parent) : QDialog(parent)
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
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);

    QFont big = font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.8);
    auto* e = new QLabel(QStringLiteral("E"), this);
    e->setObjectName(QStringLiteral("Label1"));
    e->setFont(big);
    m_ecko = cislice(QStringLiteral("FTEcko"), 4, this);
    m_ecko->setFont(big);
    m_ecko->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_ecko->setFixedWidth(QFontMetrics(big).horizontalAdvance(QStringLiteral("00000")) + 16);

    for (int k = 0; k < 5; ++k)
        m_obrazky.insert(QStringLiteral("o%1").arg(k),
                         Ikona(QStringLiteral("Ecko%1").arg(k)).pixmap(kPicture, kPicture, QIcon::Normal));
    m_obr = new QLabel(this);
    m_obr->setObjectName(QStringLiteral("Obr"));
    m_obr->setFixedSize(kPicture, kPicture);

    m_info = new QPlainTextEdit(this);
    m_info->setObjectName(QStringLiteral("FInfo"));
    m_info->setReadOnly(true);
    m_info->setFixedSize(420, m_info->fontMetrics().lineSpacing() * 7 + 12);

    m_close = tlacitko(QStringLiteral("FBClose"), QStringLiteral("91412"), kNavrhZavrit, QStringLiteral("Zavrit"), this);
    m_help = ObrazekNapovedy(this, QStringLiteral("\\ecka.htm"), QStringLiteral("#"));

    auto* number = new QHBoxLayout;
    number->setSpacing(6);
    number->addWidget(e);
    number->addWidget(m_ecko);
    number->addStretch(1);
    number->addWidget(m_obr);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_help);
    buttons->addStretch(1);
    buttons->addWidget(m_close);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(16, 16, 16, 12);
    main->setSpacing(8);
    main->addLayout(number);
    main->addSpacing(4);
    main->addWidget(popisek(QStringLiteral("AT006"), this, QStringLiteral("Label2")));
    main->addWidget(m_info);
    main->addWidget(cara(this));
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_ecko, &QLineEdit::textChanged, this, [this] { eckoChanged(); });
    connect(m_close, &QAbstractButton::clicked, this, [this] { hide(); });
    PripojeniHorkychKlaves(this);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [] { ZobrazeniNapovedy(QStringLiteral("\\ecka.htm"), QStringLiteral("#")); });
}

void FEcka::initialise()
{
    if (UkonceniProgramu())
        return;
    LokalizaceFormulare(this);
}

void FEcka::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        activate();
}

void FEcka::activate()
{
    if (m_close->Caption() == kNavrhZavrit)
        initialise();
    m_ecko->setFocus(Qt::OtherFocusReason);
    m_ecko->selectAll();
}

void FEcka::closeEvent(QCloseEvent* event)
{
    m_unload = true;
    QDialog::closeEvent(event);
}

void FEcka::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FEcka::eckoChanged()
{
    const VysledekEcka r = VyhledaniEcka(m_ecko->text());
    m_obrazek = m_obrazky.contains(r.obrazek) ? r.obrazek : QString();
    if (m_obrazek.isEmpty())
        m_obr->clear();
    else
        m_obr->setPixmap(m_obrazky.value(m_obrazek));
    QFont f = m_info->font();
    f.setBold(r.tucne);
    m_info->setFont(f);
    m_info->setPlainText(r.text);
}
