#pragma once
// Readability of a window's texts under a colour scheme: the palettes of a dark and a light
// desktop, and a check of every shown label and input field of a window against the background
// it is painted on, by the colours the widgets actually paint with (their palettes, which also
// carry the colours of style sheets).
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QStringList>

class QWidget;

// A dark desktop scheme as qt6ct's "darker" scheme sets it (light text on near-black windows).
QPalette DarkDesktopPalette();
// The light scheme of Qt's own style.
QPalette LightDesktopPalette();
// Sets `palette` on the application and lets every widget take it.
void UseDesktopPalette(const QPalette& palette);

// What a desktop gives a Qt program: its widget style and its palette.
struct DesktopSetup {
    QString name;  // for test names and screenshots
    QString style; // a QStyleFactory key
    QPalette palette;
};
// The dark desktops of Debian: qt6ct with Fusion and its "darker" scheme; adwaita-qt6's
// Adwaita-Dark style with its own palette; the GTK platform theme under Adwaita:dark, whose
// palette (Fusion with GTK's dark colours) is given here, as GTK needs a display to start.
QList<DesktopSetup> DarkDesktopSetups();
// Fusion with its light palette.
DesktopSetup LightDesktopSetup();
// Sets the setup's style and palette on the application (fails the test when the style is missing).
void UseDesktopSetup(const DesktopSetup& setup);
// Back to the style and palette the tests started with.
void UseStartingDesktop();

// The WCAG contrast of two colours, 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);
// How well what is drawn in `area` of `image` (all of it when empty) stands out from the colour
// that fills most of it: the contrast at least `pixels` pixels reach, a text's or symbol's
// strokes rather than their anti-aliased edges.
// `ground`, when given, is the colour to stand out from.
double DrawnContrast(const QImage& image, const QRect& area = QRect(), int pixels = 12, const QColor& ground = QColor());
// The colour that fills most of `area` of `image`.
QColor GroundColour(const QImage& image, const QRect& area = QRect());
// One line for every run of text in the text box `edit` (a help page, a document) whose colour
// reads below `minimum` on its background (the run's, its paragraph's or the box's):
// "FStranka 'Tip: ...' 1.3:1 #2b2b2b on #3d3d3d".
QStringList UnreadableDocumentTexts(class QTextEdit* edit, double minimum = 4.5);
// The lowest contrast of any run of text in `edit` (21 when it holds none).
double LowestDocumentContrast(class QTextEdit* edit);
// A ground lighter than a dark window allows (relative luminance above 0.4): a light patch.
bool LightPatch(const QColor& ground);
// How well a mark drawn over `before` (a focus mark: `after` is the same widget focused) stands
// out from what it covers: the contrast between the two pictures that at least `pixels` changed
// pixels reach.
double MarkContrast(const QImage& before, const QImage& after, int pixels = 12);

// One line for every shown QLabel with text, flat button (a link), input field (line edit, spin
// box, combo box, text box) and item view of `window` whose text colour reaches less than `minimum` contrast against
// its background: "FTKategorie (QComboBox) 1.2:1 #ffffff on #f3f3f3". Views are checked for
// their plain, alternate and selected rows.
// `disabledToo` false leaves out locked controls (greyed text need not read, as the guidelines
// say of inactive controls).
QStringList UnreadableTexts(QWidget* window, double minimum = 4.5, bool disabledToo = true);
// How many labels and fields UnreadableTexts looked at in `window` (a check that found nothing
// to check proves nothing).
int CheckedTexts(QWidget* window);
