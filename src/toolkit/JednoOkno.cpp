/*
 * Gives the program's small dialogs their common showing, closing and keyboard behaviour. The
 * dialog's own close button just hides it, so the instance keeps its state, while the title-bar
 * box and pozadatOUvolneni() also raise m_unload. JednoOkno<T>::spustit clears that flag, runs
 * exec() and destroys the window if the flag is up on return.
 */
#include "toolkit/JednoOkno.h"

#include "toolkit/IconMap.h"
#include "toolkit/HelpViewer.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/MainWindowServices.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShortcut>
#include <QShowEvent>

namespace {
// The close button's caption before localisation.
const QString kNavrhZavrit = QStringLiteral("_Zavřít");
}

QuorixButton* NapovedaOkna(QWidget* window, const QString& page)
{
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
    // The lambda keeps its own copy of page because the shortcut outlives this call.
    QObject::connect(f1, &QShortcut::activated, window, [page] { ZobrazeniNapovedy(page, QStringLiteral("#")); });
    return ObrazekNapovedy(window, page, QStringLiteral("#"));
}

bool ZavritBezUlozeni(QWidget* window, const QString& title)
{
    const QString question = TextLokalizace(QStringLiteral("11306")) + QStringLiteral("?\n")
                             + TextLokalizace(QStringLiteral("11307")) + QLatin1Char('.');
    return Dialogs::message(question, Msg::Exclamation | Msg::YesNo | Msg::DefaultButton2, title, window) == Msg::Yes;
}

OknoNastroje::OknoNastroje(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
}

QuorixButton* OknoNastroje::tlacitkoZavrit()
{
    m_close = new QuorixButton(kNavrhZavrit, this);
    m_close->setObjectName(QStringLiteral("FBClose"));
    m_close->setBorderEdged(true);
    m_close->setPictureSize(QuorixButton::Small);
    m_close->setPicture(Ikona(QStringLiteral("Zavrit")));
    // LokalizaceFormulare replaces the design caption with this key's text, the change
    // nenastaveno() looks for; accelerators find the button by the object name set above.
    NastavTag(m_close, QStringLiteral("91412"));
    connect(m_close, &QAbstractButton::clicked, this, [this] { hide(); });
    return m_close;
}

bool OknoNastroje::nenastaveno() const
{
    return m_close && m_close->Caption() == kNavrhZavrit;
}

// Nothing is deleted here, since the caller may be running in one of the window's own slots;
// hiding ends exec(), and spustit then reads the flag.
void OknoNastroje::pozadatOUvolneni()
{
    m_unload = true;
    hide();
}

QWidget* OknoNastroje::vlastnikHlavnihoOkna()
{
    return MainWindow() ? MainWindow()->ownerWidget() : nullptr;
}

void OknoNastroje::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        activate();
}

void OknoNastroje::closeEvent(QCloseEvent* event)
{
    // The close box unloads the window; its own close button only hides it.
    m_unload = true;
    QDialog::closeEvent(event);
}

void OknoNastroje::keyPressEvent(QKeyEvent* event)
{
    // QDialog would click its default button on Enter; accepting the event stops that and keeps it
    // from the parent.
    if (m_enterOvladacum && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && !zavritEscapem()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QFrame* VodorovnaCara(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QHBoxLayout* RadekTlacitek(QWidget* help, std::initializer_list<QWidget*> buttons)
{
    // The row has no parent yet, so the caller must add it to the window's layout.
    auto* row = new QHBoxLayout;
    row->addWidget(help);
    row->addStretch(1);
    for (QWidget* b : buttons)
        row->addWidget(b);
    return row;
}
