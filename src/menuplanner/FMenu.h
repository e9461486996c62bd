#pragma once
#include "toolkit/RamPruvodce.h"

class PanelNavrhuMenu;
class PanelOmezeniMenu;
class PanelVystupuMenu;

// The meal-menu planner: a wizard of six steps. Steps 0-3 take how the starter, the soup, the
// main course and the dessert are found (by restrictions, at random or not at all), step 4
// proposes a recipe per course, step 5 prints the menu, makes a shopping list of it or exports
// it. What the user entered lives in OmezeniMenu() and comes back at every showing.
class FMenu : public JedenPruvodce<FMenu> {
    Q_OBJECT
public:
    // Shows the window modally, as the main window's menu item and toolbar button do.
    static void zobrazit();

    // Recolours the fields: the focused one takes the active colour.
    void ZmenaFokusu();
    // One tick of the generation's progress bar.
    void Progres();
    // Shows step 0-5.
    void ZobrazeniKrokuMenu(int krok);
    // Next and Back, as their buttons run them.
    void Dalsi() override;
    void Zpet() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    friend class JedinyDialog<FMenu, RamPruvodce>;
    FMenu();
    void build();
    void nastaveni();
    void aktivace();
    void GenerovaniMenu();

    PanelOmezeniMenu* m_omezeni = nullptr;
    PanelNavrhuMenu* m_navrh = nullptr;
    PanelVystupuMenu* m_vystup = nullptr;
};
