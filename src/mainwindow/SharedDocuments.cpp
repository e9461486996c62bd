/*
 * Creates the print and basket documents and ties each to its builder. Opening a registered name
 * runs the builder on the matching document, with a short-lived PanelText passing its progress to
 * the status panel. Edits come back through textChanged as changed(), false for print and true for
 * basket.
 */
#include "mainwindow/SharedDocuments.h"

#include "core/WindowRegistry.h"
#include "mainwindow/StatusPanels.h"
#include "printing/PrintDocument.h"
#include "printing/RichDocument.h"
#include "printing/ShoppingBasket.h"
#include "printing/StatusText.h"

#include <QTextDocument>

namespace {
// Status panel 4 as the builders see it. They do not return to the event loop between
// recipes, so each text is painted at once.
class PanelText : public StatusText {
public:
    explicit PanelText(StatusPanels* panels) : m_panels(panels) { }
    QString statusText() const override { return m_panels->text(4); }
    void setStatusText(const QString& text) override
    {
        m_panels->setText(4, text);
        m_panels->repaintNow();
    }

private:
    StatusPanels* m_panels;
};

RichDocument* hiddenDocument(QObject* parent, const char* name)
{
    auto* d = new RichDocument(parent);
    d->setObjectName(QLatin1String(name));
    d->document()->setUndoRedoEnabled(false);
    return d;
}
}

SharedDocuments::SharedDocuments(StatusPanels* status, QObject* parent)
    : QObject(parent), m_print(hiddenDocument(this, "FReceptPrint")), m_basket(hiddenDocument(this, "FNakupniListekPrint"))
{
    connect(m_print, &RichDocument::textChanged, this, [this] { emit changed(false); });
    connect(m_basket, &RichDocument::textChanged, this, [this] { emit changed(true); });
    // The handlers keep `this` and the bare `status` pointer, so the status panels must live as
    // long as the names are registered.
    Okna::registrovat(QStringLiteral("TiskReceptu"), [this, status](const QString&) {
        PanelText panel(status);
        TiskReceptu(*m_print, &panel);
    });
    Okna::registrovat(QStringLiteral("NakupniKosik"), [this, status](const QString&) {
        PanelText panel(status);
        NakupniKosik(*m_basket, &panel);
    });
}

SharedDocuments::~SharedDocuments()
{
    // The handlers use this object's documents, so both names must go before it does.
    Okna::odregistrovat(QStringLiteral("TiskReceptu"));
    Okna::odregistrovat(QStringLiteral("NakupniKosik"));
}
