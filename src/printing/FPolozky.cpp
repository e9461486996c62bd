/*
 * A modal picker for layout items that are hidden at the moment. The caller hands over the hidden
 * entries and its own list; each entry gets a check box, and confirming marks the ticked ones as
 * shown in PoleSestavy and inserts them into the caller's list. One window exists at a time, held
 * by a QPointer that turns null when the dialog is deleted. Changes stay in memory; no table is
 * written here.
 */
#include "printing/FPolozky.h"

#include "core/Startup.h"
#include "printing/PrintLayout.h"
#include "printing/PrintingWidgets.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
const char* kDesignOk = "_OK";

QPointer<FPolozky>& holder()
{
    static QPointer<FPolozky> window;
    return window;
}
}

FPolozky* FPolozky::instance()
{
    return holder().data();
}

void FPolozky::unload()
{
    delete holder().data();
}

void FPolozky::zobrazit(const QStringList& entries, QListWidget* cil, QWidget* owner)
{
    if (UkonceniProgramu())
        return;
    QPointer<FPolozky>& w = holder();
    if (!w)
        w = new FPolozky(owner);
    w->m_cil = cil;
    w->m_seznam->clear();
    for (const QString& entry : entries) {
        QListWidgetItem* item = RadekPolozky(entry, w->m_seznam);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    if (w->m_seznam->count() > 0)
        w->m_seznam->setCurrentRow(0);
    // QDialog::exec deletes a WA_DeleteOnClose dialog before it returns, however it was ended, so
    // w is null from here on and must not be used.
    w->exec();
}

FPolozky::FPolozky(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FPolozky"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("_Nezobrazované položky"));
    NastavTag(this, QStringLiteral("11314"));
    setAttribute(Qt::WA_DeleteOnClose); // the title bar's close box unloads it
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    m_seznam = new QListWidget(this);
    m_seznam->setObjectName(QStringLiteral("FSeznam"));
    m_seznam->setFrameShape(QFrame::StyledPanel);
    m_seznam->setMinimumSize(300, 240);
    layout->addWidget(m_seznam, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_close = TlacitkoTisku(this, "FBClose", "91412", QStringLiteral("_Zavřít"), "Zavrit");
    m_ok = TlacitkoTisku(this, "FBOK", "91418", QString::fromUtf8(kDesignOk), "Fajfka");
    buttons->addWidget(m_close);
    buttons->addWidget(m_ok);
    layout->addLayout(buttons);
    connect(m_close, &QAbstractButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(m_ok, &QAbstractButton::clicked, this, &FPolozky::OK);
    // Space ticks the current entry; a double click does too.
    connect(m_seznam, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem* item) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    PripojeniHorkychKlaves(this);
    inicializace();
}

void FPolozky::inicializace()
{
    if (UkonceniProgramu())
        return;
    LokalizaceFormulare(this);
}

void FPolozky::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A button still bearing its design caption is taken as a sign that inicializace returned
    // early and the texts are not localised yet.
    if (m_ok->Caption() == QString::fromUtf8(kDesignOk))
        inicializace();
    m_seznam->setFocus(Qt::OtherFocusReason);
}

void FPolozky::OK()
{
    // With nothing to take, the picker stays open.
    if (m_seznam->count() == 0)
        return;
    for (int i = 0; i < m_seznam->count(); ++i) {
        QListWidgetItem* item = m_seznam->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        const int row = RadekPolozkySeznamu(PolozkaRadku(item));
        // A negative row means the layout has no such item; as an index it would fall outside
        // PoleSestavy.
        if (row < 0)
            continue;
        PoleSestavy()[row][Sestava::Zobrazovat] = QStringLiteral("True");
        if (!m_cil)
            continue;
        // At the editor's current entry, which stays current one place lower; or at the end.
        // The editor's sample does not follow.
        const QSignalBlocker quiet(m_cil);
        // The current row is read again for each item because an insertion pushes it down. With
        // row 2 current, the first ticked item goes to 2, the second to 3 and the old entry ends
        // at 4, so the picker's order is kept. With no current row (-1) they are appended in that
        // order.
        const int at = m_cil->currentRow();
        QListWidgetItem* added = RadekPolozky(PolozkaRadku(item));
        if (at >= 0)
            m_cil->insertItem(at, added);
        else
            m_cil->addItem(added);
    }
    done(QDialog::Accepted);
}
