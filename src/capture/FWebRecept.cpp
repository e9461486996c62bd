// The capture window filled from the schema.org recipe of the page that has loaded.
#include "capture/CaptureWebRecipe.h"
#include "capture/FWeb.h"
#include "capture/FWebProhlizec.h"
#include "formats/WebRecipe.h"

#include "core/Language.h"

#include <QComboBox>
#include <QFutureWatcher>
#include <QLabel>
#include <QPointer>
#include <QtConcurrent>

bool FWeb::nactenaStranka(const QUrl& url, const QString& html)
{
    if (RezimZachyceniZTextu(rezim()) != RezimZachyceni::HTML)
        return false;
    if (url.isEmpty() || url.scheme() == QLatin1String("about"))
        return false;
    // The document comes as text already: its own charset declaration no longer counts. Only
    // a page whose structured data declares a recipe fills the values, read as the import
    // wizard reads it; the user captures any other page by hand.
    const ReceptZeSchematu recept = ReceptStranky(html.toUtf8(), url, "text/html; charset=utf-8");
    m_stav->setVisible(true);
    if (!recept.nalezen()) {
        m_stav->setText(TextLokalizace(QStringLiteral("HT050")));
        return false;
    }
    const QString adresa = url.toString();
    VymazaniPoli();
    NaplneniZeStranky(m_pole, recept, adresa);
    for (int i = 0; i < Zachyceni::kPocetHodnot; ++i)
        oznacitHodnotu(i);
    vybratZalozku(1);
    m_stav->setText(TextLokalizace(QStringLiteral("HT051")));

    // The picture comes on its own, without holding the window up.
    if (!recept.obrazek.isEmpty()) {
        auto* hlidac = new QFutureWatcher<QImage>(this);
        QPointer<FWeb> okno(this);
        connect(hlidac, &QFutureWatcher<QImage>::finished, this, [okno, hlidac, adresa] {
            if (okno)
                okno->obrazekStranky(adresa, hlidac->result());
            hlidac->deleteLater();
        });
        hlidac->setFuture(QtConcurrent::run(StazeniObrazkuReceptu, recept.obrazek));
    }
    return true;
}

void FWeb::obrazekStranky(const QString& adresaStranky, const QImage& obrazek)
{
    // A picture late for a page the user has left, or one the user pasted meanwhile, stays out.
    if (obrazek.isNull() || !m_obrazek.isNull() || m_pole[Zachyceni::Poznamka] != adresaStranky)
        return;
    m_obrazek = obrazek;
    PridaniObrazku(m_pole, m_obrazek);
    zobrazitObrazek();
    oznacitHodnotu(Zachyceni::Obrazek);
}
