#pragma once
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <memory>

class QPaintDevice;
class QPainter;
class QPrinter;
class QTextDocument;

// A page as printing and the preview share it, in device pixels of the device that measures
// the text (the printer). Text goes inside the printable area, the margins OkrajVlevo,
// OkrajVpravo, OkrajNahore and OkrajDole (whole inches) in from its edges.
struct GeometrieStrany {
    QSizeF papir; // the whole sheet
    QRectF text;  // where the text goes, from the sheet's top-left corner
    double dpi = 72;
};

// The sheet of `papirPalce` inches, printable within `tisknutelnaPalce` (inches from the
// sheet's corner), measured at `dpi`. A sheet too small for the margins prints on its whole
// printable area.
GeometrieStrany GeometrieListu(const QSizeF& papirPalce, const QRectF& tisknutelnaPalce, double dpi);
// The sheet the printer is set to now, at its resolution.
GeometrieStrany GeometrieTiskarny(const QPrinter& printer);

// A copy of a document cut into pages of one geometry. A line never straddles two pages;
// paging ends with the last page that places a character, so an empty document (or the empty
// paragraph after a final line break) adds no page beyond the first.
class StrankovaniDokumentu {
public:
    // `zarizeni` measures the text (the printer; nullptr: the screen).
    StrankovaniDokumentu(const QTextDocument& dokument, const GeometrieStrany& geometrie, QPaintDevice* zarizeni);
    ~StrankovaniDokumentu();
    StrankovaniDokumentu(const StrankovaniDokumentu&) = delete;
    StrankovaniDokumentu& operator=(const StrankovaniDokumentu&) = delete;

    const GeometrieStrany& geometrie() const { return m_geometrie; }
    // At least 1.
    int pocetStran() const { return m_pocet; }
    // No character to print.
    bool prazdny() const { return m_prazdny; }
    // The text placed on page `strana` (from 1), line breaks as CR LF.
    QString textStrany(int strana) const;
    // Draws page `strana` (from 1; beyond the last: the last) with the painter in device pixels,
    // the sheet's top-left corner at the origin.
    void kresliStranu(QPainter& painter, int strana) const;
    // The page as a white sheet of `velikost` pixels; a null image when it cannot be made.
    QImage obrazStrany(int strana, const QSize& velikost) const;

private:
    int stranaRadku(double y) const;

    std::unique_ptr<QTextDocument> m_dokument;
    GeometrieStrany m_geometrie;
    int m_pocet = 1;
    bool m_prazdny = true;
};
