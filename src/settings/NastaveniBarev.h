#pragma once
#include <QColor>
#include <QString>
#include <QStringList>
#include <array>

// The colour page of the settings dialog without its widgets: the choice between the system's
// colours and eight own colours, the eight swatches, the defaults, the preview and the order in
// which the colours go into the main window. Swatch numbers 0-7 follow the keys kColourKeys.

// The system colours the swatches show while the system's colours are chosen (the main window's
// holders of the system colours): button shadow, highlight, button shadow, info background,
// application workspace, info background, highlight text, title-bar text.
extern const std::array<qint32, 8> kBarvySystemu;
// The own colours the default button sets: application workspace, highlight, active border,
// light grey 15724527, application workspace, info background, white, white.
extern const std::array<qint32, 8> kVychoziVlastniBarvy;

// Where each colour goes in the main window, in the order they are pushed.
enum class CilBarvy {
    OddelovacRadku,       // the grid's row separator
    OznacenyRadek,        // the grid's marked-row back colour
    AktivniRadek,         // the grid's current-row back colour
    DrzakOznacenehoRadku, // holder FCButtonShadow (marked rows)
    DrzakGrafikyOken,     // holder FCAplicationWorkspace (strips of the other windows)
    DrzakAktivniPolozky,  // holder FCFToolTip (the focused field)
    Nadpis,               // the title box FNadpis above the grid
    AktualText,           // the grid's current-row text colour
    DrzakOznacenehoTextu, // holder FCOznacText (marked-row text)
};
struct PrenosBarvy {
    CilBarvy cil;
    int vzorek;
};
// The nine pushes in their order.
const std::array<PrenosBarvy, 9>& PoradiPrenosuBarev();

class NastaveniBarev {
public:
    bool zeSystemu() const { return m_zeSystemu; }
    qint32 cislo(int vzorek) const;
    // The swatch as drawn, through the one colour converter.
    QColor barva(int vzorek) const;
    // The decimal text saving writes for the swatch.
    QString text(int vzorek) const { return QString::number(cislo(vzorek)); }

    // Chooses the mode and refills all eight swatches: from the system colours, or from the own
    // colours the settings hold (VlastniBarvy).
    void zmenaRezimu(bool zeSystemu);
    // Reads the mode (BarvyZeSystemu: the stored choice, else the desktop scheme decides) and refills.
    void nacteni();
    // A picked colour; does nothing while the system's colours are chosen.
    void nastavit(int vzorek, const QColor& barva);
    // The default own colours into all eight swatches; the mode stays. Like a pick, only while
    // own colours are chosen.
    void vychozi();
    // Own colours can be picked only while they are chosen.
    bool lzeMenit() const { return !m_zeSystemu; }

    // The preview shapes coloured by a swatch; swatches 7 and 8 have none.
    static QStringList tvaryNahledu(int vzorek);
    static bool maNahled(int vzorek) { return !tvaryNahledu(vzorek).isEmpty(); }

private:
    bool m_zeSystemu = false;
    std::array<qint32, 8> m_vzorky = kVychoziVlastniBarvy;
};
