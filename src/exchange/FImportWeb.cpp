// The import wizard's source "Webové stránky (adresy)": the address box of step 1 and the
// load page by page, each fetched apart from the window so that it stays responsive.
#include "exchange/FImport.h"

#include "core/Language.h"
#include "imports/ImportLoading.h"
#include "imports/ImportOptions.h"
#include "imports/WebImport.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"

#include <QApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtConcurrent>

void FImport::pridatAdresy(QWidget* f, QVBoxLayout* l)
{
    m_popisekAdres = new QLabel(TextLokalizace(QStringLiteral("WB002")), f);
    m_popisekAdres->setObjectName(QStringLiteral("LAdresy"));
    m_adresy = new QPlainTextEdit(f);
    m_adresy->setObjectName(QStringLiteral("FTAdresy"));
    m_adresy->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_adresy->setTabChangesFocus(true);
    m_popisekAdres->setBuddy(m_adresy);
    l->addSpacing(8);
    l->addWidget(m_popisekAdres);
    l->addWidget(m_adresy, 1);
    m_popisekAdres->hide();
    m_adresy->hide();
    connect(m_adresy, &QPlainTextEdit::textChanged, this, [this] {
        if (m_strany->currentWidget() == m_ramce[1])
            povolitDalsiNaKroku1();
    });
}

void FImport::zobrazitAdresy(bool web)
{
    m_popisekAdres->setVisible(web);
    m_adresy->setVisible(web);
    m_tlacitkoCesty->setToolTip(web ? TextLokalizace(QStringLiteral("WB003")) : QString());
    // The step asks for addresses; its file is an optional list of them, not of recipes.
    auto nazvat = [](QLabel* l, const char* klic) {
        NastavTag(l, QString::fromLatin1(klic));
        l->setText(TextLokalizace(QString::fromLatin1(klic)));
    };
    for (QLabel* l : m_ramce[1]->findChildren<QLabel*>())
        if (Tag(l) == QLatin1String("IM005") || Tag(l) == QLatin1String("WB023"))
            nazvat(l, web ? "WB023" : "IM005");
    if (m_kroky.size() > 1) {
        nazvat(m_kroky[1], web ? "WB022" : "IM002");
        oznacitKrok(1); // the heading takes the step's new name
    }
}

void FImport::povolitDalsiNaKroku1()
{
    const bool web = NastaveniImportu().typ() == QLatin1String("WEB");
    m_dalsi->setEnabled(web ? !AdresyZTextu(m_adresy->toPlainText()).isEmpty() : !m_cesta->text().isEmpty());
}

void FImport::adresyZeSouboru(const QString& cesta)
{
    QString text;
    if (NacteniSouboru(cesta, text) != StavSouboru::Nacten)
        return;
    // Addresses already in the box stay; the file's are added once each.
    QStringList adresy = AdresyZTextu(m_adresy->toPlainText());
    for (const QString& a : AdresyZTextu(text))
        if (!adresy.contains(a))
            adresy << a;
    m_adresy->setPlainText(adresy.join(QLatin1Char('\n')));
    povolitDalsiNaKroku1();
}

bool FImport::eventFilter(QObject* watched, QEvent* e)
{
    // While pages load, Esc stops after the current page instead of closing the wizard.
    if (m_nacitaWeb && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        m_zastavit = true;
        return true;
    }
    return JedenPruvodce::eventFilter(watched, e);
}

void FImport::nacteniWebu()
{
    VolbyImportu& volby = NastaveniImportu();
    const QStringList adresy = AdresyZTextu(m_adresy->toPlainText());
    ZobrazeniKrokuImportu(4);
    m_dalsi->setEnabled(false);
    m_zpet->setEnabled(false);
    m_close->setEnabled(false);
    m_prubehWebu->show();
    m_nacitaWeb = true;
    m_zastavit = false;
    qApp->installEventFilter(this);

    auto prubeh = [this](int i, int pocet, const QString& adresa) {
        m_prubehWebu->setText(TextLokalizace(QStringLiteral("WB004")).arg(i + 1).arg(pocet).arg(adresa)
                              + QStringLiteral("\n\n") + TextLokalizace(QStringLiteral("WB005")));
        QApplication::processEvents();
        return !m_zastavit;
    };
    // Each page downloads beside the window's event loop: the window paints and takes Esc.
    auto stahovani = [](const QString& adresa, qint64 limit) {
        QFutureWatcher<StazenaData> hlidac;
        QEventLoop smycka;
        QObject::connect(&hlidac, &QFutureWatcher<StazenaData>::finished, &smycka, &QEventLoop::quit);
        hlidac.setFuture(QtConcurrent::run(StazeniDat, adresa, kCasStranky, limit));
        if (!hlidac.isFinished())
            smycka.exec();
        return hlidac.result();
    };
    m_web = NacteniWebu(adresy, volby, ZaznamyImportu(), prubeh, stahovani);

    qApp->removeEventFilter(this);
    m_nacitaWeb = false;
    m_prubehWebu->hide();
    m_prubehWebu->clear();
    m_zpet->setEnabled(true);
    m_close->setEnabled(true);
    // Without a single recipe the category step has nothing to show: the result says why.
    ZobrazeniKrokuImportu(ZaznamyImportu().zaznamy.pocetZaznamu() > 0 ? 5 : 6);
}
