#pragma once
#include <QString>

// What the internet exchange reports while it downloads, unpacks and imports, for the wizard's
// labels and its two progress bars. Every member does nothing unless the window overrides it;
// the work blocks the window's thread, so an override repaints what it changed.
class PrubehNet {
public:
    virtual ~PrubehNet() = default;
    // The title of the running step (FF3Infos).
    virtual void titulek(const QString& text) { (void)text; }
    // The package being downloaded (FF3Info2); "" when the downloads are over.
    virtual void stahovani(const QString& soubor) { (void)soubor; }
    // The file being unpacked or imported (FF3Info); "" when done.
    virtual void soubor(const QString& nazev) { (void)nazev; }
    // The overall bar (FF3Progres2): `hodnota` of `maximum`; 0 of 0 resets it.
    virtual void celkem(int hodnota, int maximum) { (void)hodnota, (void)maximum; }
    // The bar of the current item (FF3Progres): record `hodnota` of `maximum`.
    virtual void polozka(int hodnota, int maximum) { (void)hodnota, (void)maximum; }
};
