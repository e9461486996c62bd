#pragma once
// What the program's wizards share: one instance built on first use, the side panel listing the
// steps with a marker at the shown one and ticks at those done, the step's title over the
// stacked pages, the hidden step box, and Back, Next and Close beside the help picture.
#include "toolkit/JedinyDialog.h"

#include <QCloseEvent>
#include <QDialog>
#include <QMargins>
#include <QVector>

#include <utility>

class QFrame;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QVBoxLayout;
class QuorixButton;

class RamPruvodce : public QDialog {
public:
    // The step shown (FPozice).
    int krok() const;
    // Next and Back, as their buttons run them.
    virtual void Dalsi() = 0;
    virtual void Zpet() = 0;

protected:
    // How the side panel lays out its steps.
    struct PanelKroku {
        QVector<std::pair<const char*, const char*>> kroky; // text key and design caption of each
        QMargins okraje;
        int mezeraRadku = 14;
        // Ticks in a column of their own after the labels, keeping their room while hidden, and
        // markers drawn as boxes in the labels' colour; otherwise a tick takes the place of the
        // black marker.
        bool fajfkyZaPopisky = false;
    };

    explicit RamPruvodce(QWidget* parent);
    // The side panel, the title and the empty page stack m_strany; returns the column of the
    // pages, which postavitTlacitka completes once the pages are in.
    QVBoxLayout* postavitPanel(const PanelKroku& panel, const QMargins& okrajeStran);
    // The rule, the help picture (F1 too), Back, Next and Close, which ends the showing.
    void postavitTlacitka(QVBoxLayout* sloupec, const QString& help, const QString& anchor);
    // The panel in the main window's workspace colour (`vychozi` without a main window), the
    // step labels (and box markers) in a text colour that shows on it; returns that colour.
    QColor obarvitPanel(const QColor& vychozi);
    // A showing after the workspace colour changed (the settings were saved) colours the panel
    // anew, then tells the window the new text colour for what it draws itself.
    void showEvent(QShowEvent* e) override;
    virtual void panelPrebarven(const QColor& text) { Q_UNUSED(text); }
    // The title and the filled marker of step `krok`.
    void oznacitKrok(int krok);
    // Ticks at steps 0 to `posledni`.
    void ZobrazeniFajfek(int posledni);
    // Centres the window over its owner (see UmisteniNadVlastnikem), first giving it `velikost`
    // (within its screen's available area, not below the minimum) when one is given.
    void doStreduObrazovky(QSize velikost = QSize());
    // While the close button still shows its design caption, the window has not been set up
    // (it was created while the program was closing).
    bool nenastaveno() const;
    // The fields' back colour: the active one for the focused line edit, grey for the others.
    void obarvitPoleSFokusem();
    static QColor barvaAktivnihoPole();
    static QColor barvaPole();
    // Sets a colour of the widget's palette unless it already has it.
    static void nastavitBarvu(QWidget* w, const QColor& colour, QPalette::ColorRole role);

    QFrame* m_panel = nullptr;  // FFFG
    QVector<QLabel*> m_kroky;   // FL0...
    QVector<QLabel*> m_fajfky;  // Fajfka0...
    QVector<QFrame*> m_znacky;  // Shape0...
    QLabel* m_nadpis = nullptr; // FNadpis
    QStackedWidget* m_strany = nullptr;
    QLineEdit* m_pozice = nullptr; // FPozice
    QuorixButton* m_zpet = nullptr;
    QuorixButton* m_dalsi = nullptr;
    QuorixButton* m_close = nullptr;

private:
    bool m_ramecekZnacek = false;
    QColor m_vychoziPanel; // the colour without a main window, once the panel was coloured
    QColor m_barvaPanelu;  // the colour the panel has
};

// The one instance of wizard T, which befriends JedinyDialog<T, RamPruvodce> for its constructor.
template <class T>
class JedenPruvodce : public JedinyDialog<T, RamPruvodce> {
protected:
    explicit JedenPruvodce(QWidget* parent) : JedinyDialog<T, RamPruvodce>(parent) { }

    void closeEvent(QCloseEvent* e) override
    {
        // Only the title bar's close box gets here: Close and Esc end the showing through
        // done(), which hides.
        this->m_uvolnit = true;
        RamPruvodce::closeEvent(e);
    }
};
