/*
 * Keeps the eight swatches as colour numbers and fills them from the system's colours or from the
 * own colours in the settings. Loading and switching the mode both go through zmenaRezimu, which
 * replaces all eight; single picks and the defaults are accepted only in own-colour mode. Changes
 * stay in the object, and the caller reads them out through text.
 */
#include "settings/NastaveniBarev.h"

#include "core/Colours.h"
#include "core/Settings.h"

const std::array<qint32, 8> kBarvySystemu = {SystemovaBarva(16), SystemovaBarva(13), SystemovaBarva(16), SystemovaBarva(24),
                                             SystemovaBarva(12), SystemovaBarva(24), SystemovaBarva(14), SystemovaBarva(9)};
const std::array<qint32, 8> kVychoziVlastniBarvy = {SystemovaBarva(12), SystemovaBarva(13), SystemovaBarva(10), 15724527,
                                                    SystemovaBarva(12), SystemovaBarva(24), 0xFFFFFF,           0xFFFFFF};

const std::array<PrenosBarvy, 9>& PoradiPrenosuBarev()
{
    // Nine pushes for eight swatches: swatch 2 feeds both the grid's marked row and its holder.
    static const std::array<PrenosBarvy, 9> order = {{
        {CilBarvy::OddelovacRadku, 3},
        {CilBarvy::OznacenyRadek, 2},
        {CilBarvy::AktivniRadek, 1},
        {CilBarvy::DrzakOznacenehoRadku, 2},
        {CilBarvy::DrzakGrafikyOken, 4},
        {CilBarvy::DrzakAktivniPolozky, 5},
        {CilBarvy::Nadpis, 0},
        {CilBarvy::AktualText, 6},
        {CilBarvy::DrzakOznacenehoTextu, 7},
    }};
    return order;
}

qint32 NastaveniBarev::cislo(int vzorek) const
{
    // A number outside 0-7 gives the default colour instead of reading past the array.
    return vzorek >= 0 && vzorek < 8 ? m_vzorky[static_cast<size_t>(vzorek)] : kVychoziBarva;
}

QColor NastaveniBarev::barva(int vzorek) const
{
    return BarvaZCisla(cislo(vzorek));
}

void NastaveniBarev::zmenaRezimu(bool zeSystemu)
{
    m_zeSystemu = zeSystemu;
    // Picks made before a switch are lost: going to the system's colours and back shows what
    // VlastniBarvy gives.
    for (size_t i = 0; i < 8; ++i)
        m_vzorky[i] = zeSystemu ? kBarvySystemu[i] : CisloBarvy(VlastniBarvy().hodnoty[i], kVychoziBarva);
}

void NastaveniBarev::nacteni()
{
    zmenaRezimu(BarvyZeSystemu());
}

void NastaveniBarev::nastavit(int vzorek, const QColor& barva)
{
    if (m_zeSystemu || vzorek < 0 || vzorek >= 8 || !barva.isValid())
        return;
    // Stored in the same number form as the refill uses, so cislo, barva and text need not know
    // where a colour came from.
    m_vzorky[static_cast<size_t>(vzorek)] = CisloBarvy(BGRZBarvy(barva), kVychoziBarva);
}

void NastaveniBarev::vychozi()
{
    if (m_zeSystemu)
        return;
    m_vzorky = kVychoziVlastniBarvy;
}

QStringList NastaveniBarev::tvaryNahledu(int vzorek)
{
    switch (vzorek) {
    case 0:
        return {QStringLiteral("FBGZahlavi")};
    case 1:
        return {QStringLiteral("Shape2")};
    case 2:
        return {QStringLiteral("Shape5")};
    case 3:
        return {QStringLiteral("Shape4"), QStringLiteral("Shape3")};
    case 4:
        return {QStringLiteral("Shape6")};
    case 5:
        return {QStringLiteral("Shape8")};
    default:
        return {};
    }
}
