/*
 * Splits a document into printed pages and draws them on a printer or into an image. A geometry in
 * device pixels comes first, from a given sheet or from the printer; StrankovaniDokumentu then
 * lays out its own copy of the document in the text area and counts the pages. Drawing and text
 * extraction both ask stranaRadku where a line belongs, so they agree on the page breaks. The
 * geometry and the paint device must use the same resolution, or the lines will not fit the area.
 */
#include "printing/PrintPages.h"

#include "core/Startup.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {
// Whole device pixels, halves to the even neighbour.
double whole(double v)
{
    return std::nearbyint(v);
}
}

GeometrieStrany GeometrieListu(const QSizeF& papirPalce, const QRectF& tisknutelnaPalce, double dpi)
{
    GeometrieStrany g;
    // A resolution of zero or less is replaced by 72, so the sizes below do not collapse to
    // nothing.
    g.dpi = dpi > 0 ? dpi : 72;
    g.papir = QSizeF(whole(papirPalce.width() * g.dpi), whole(papirPalce.height() * g.dpi));
    const QRectF area = tisknutelnaPalce.isValid() ? tisknutelnaPalce : QRectF(QPointF(0, 0), papirPalce);
    const double left = area.left() + OkrajVlevo();
    const double top = area.top() + OkrajNahore();
    const double right = area.right() - OkrajVpravo();
    const double bottom = area.bottom() - OkrajDole();
    // Margins that leave less than an inch in either direction are dropped on all sides: 4 inches
    // less margins of 2 and 1.5 leave 0.5, so the whole area is used.
    QRectF text = (right - left >= 1 && bottom - top >= 1) ? QRectF(QPointF(left, top), QPointF(right, bottom)) : area;
    // The edges are rounded, not the width and height, so the text area starts and ends on whole
    // pixels.
    g.text = QRectF(QPointF(whole(text.left() * g.dpi), whole(text.top() * g.dpi)),
                    QPointF(whole(text.right() * g.dpi), whole(text.bottom() * g.dpi)));
    return g;
}

GeometrieStrany GeometrieTiskarny(const QPrinter& printer)
{
    QPageLayout layout = printer.pageLayout();
    // Without this the minimum margins would come in the layout's own unit and be subtracted from
    // a sheet in inches.
    layout.setUnits(QPageLayout::Inch);
    const QRectF sheet = layout.fullRect(QPageLayout::Inch);
    const QMarginsF least = layout.minimumMargins();
    return GeometrieListu(sheet.size(), QRectF(QPointF(0, 0), sheet.size()).marginsRemoved(least), printer.resolution());
}

StrankovaniDokumentu::StrankovaniDokumentu(const QTextDocument& dokument, const GeometrieStrany& geometrie,
                                           QPaintDevice* zarizeni)
    : m_dokument(dokument.clone()), m_geometrie(geometrie)
{
    m_dokument->setUndoRedoEnabled(false);
    // Set before the layout is made, so that fonts are measured at the resolution of the target
    // device.
    m_dokument->documentLayout()->setPaintDevice(zarizeni);
    m_dokument->setDocumentMargin(0);
    // A page here is the text area alone; kresliStranu adds the sheet's margins when it draws.
    m_dokument->setPageSize(m_geometrie.text.size());
    m_prazdny = m_dokument->isEmpty();
    m_dokument->pageCount(); // lays the whole document out now

    // The last page holding a line that places a character: a line with text, or the last
    // line of a paragraph that another follows (its break is two characters of the text).
    int last = 1;
    for (QTextBlock block = m_dokument->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const double top = layout->position().y();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            // An empty last paragraph places nothing, so blank space at the end does not add a
            // page.
            const bool places = line.textLength() > 0 || (i == layout->lineCount() - 1 && block.next().isValid());
            if (places)
                last = std::max(last, stranaRadku(top + line.y()));
        }
    }
    m_pocet = last;
}

StrankovaniDokumentu::~StrankovaniDokumentu() = default;

int StrankovaniDokumentu::stranaRadku(double y) const
{
    const double height = m_geometrie.text.height();
    if (height <= 0)
        return 1;
    // A line starts on the page it stands on; the small allowance keeps rounding off the edge.
    return static_cast<int>(std::floor((y + 0.01) / height)) + 1;
}

QString StrankovaniDokumentu::textStrany(int strana) const
{
    QString text;
    for (QTextBlock block = m_dokument->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const double top = layout->position().y();
        const QString raw = block.text();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            // A page number outside the document matches no line and gives an empty text.
            if (stranaRadku(top + line.y()) != strana)
                continue;
            QString part = raw.mid(line.textStart(), line.textLength());
            part.replace(QChar::LineSeparator, QLatin1String("\r\n"));
            text += part;
            // The paragraph's break goes with its last line, so it appears once even when the
            // paragraph runs over two pages.
            if (i == layout->lineCount() - 1 && block.next().isValid())
                text += QLatin1String("\r\n");
        }
    }
    return text;
}

void StrankovaniDokumentu::kresliStranu(QPainter& painter, int strana) const
{
    // With three pages, 0 draws page 1 and 99 draws page 3.
    const int page = std::clamp(strana, 1, m_pocet);
    const QRectF& t = m_geometrie.text;
    painter.save();
    // Shifts the long column of pages so that the wanted one falls on the text area: for page 2,
    // height 1000 and top 100 the shift is -900, and a line at 1000 lands at 100.
    painter.translate(t.left(), t.top() - (page - 1) * t.height());
    // Set after the shift, so the rectangle is in the document's coordinates. Intersecting keeps a
    // clip the caller has already set.
    painter.setClipRect(QRectF(0, (page - 1) * t.height(), t.width(), t.height()), Qt::IntersectClip);
    painter.setPen(Qt::black);
    // Line by line: a line of the next page is not drawn at all (clipped text would still be
    // in a PDF's text).
    for (QTextBlock block = m_dokument->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const QPointF at = layout->position();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (stranaRadku(at.y() + line.y()) == page)
                line.draw(&painter, at);
        }
    }
    painter.restore();
}

QImage StrankovaniDokumentu::obrazStrany(int strana, const QSize& velikost) const
{
    if (velikost.isEmpty() || m_geometrie.papir.isEmpty())
        return QImage();
    QImage image(velikost, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    // A new image holds undefined pixels, and kresliStranu paints no background.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // Maps the whole sheet to the image, so kresliStranu can work in device pixels at every size:
    // a sheet 2550 wide in an image of 816 is scaled by 0.32.
    painter.scale(velikost.width() / m_geometrie.papir.width(), velikost.height() / m_geometrie.papir.height());
    kresliStranu(painter, strana);
    return image;
}
