#pragma once
#include <QDialog>
#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QuorixButton;
class PanelNavrhuMenu;
class PanelOmezeniMenu;
class PanelVystupuMenu;

// The meal-menu planner: a wizard of six steps. Steps 0-3 take how the starter, the soup, the
// main course and the dessert are found (by restrictions, at random or not at all), step 4
// proposes a recipe per course, step 5 prints the menu, makes a shopping list of it or exports
// it. What the user entered lives in OmezeniMenu() and comes back at every showing.
class FMenu : public QDialog {
    Q_OBJECT
public:
    // The one window, created on first use (nullptr while the program closes).
    static FMenu* instance();
    static bool exists();
    // Unloads the window: the next use builds it afresh.
    static void unload();
    // Shows the window modally, as the main window's menu item and toolbar button do.
    static void zobrazit();

    // Recolours the fields: the focused one takes the active colour.
    void ZmenaFokusu();
    // One tick of the generation's progress bar.
    void Progres();
    // Shows step 0-5.
    void ZobrazeniKrokuMenu(int krok);
    // The step shown (FPozice).
    int krok() const;

    // Next and Back, as their buttons run them.
    void Dalsi();
    void Zpet();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    FMenu();
    void build();
    QFrame* buildSidePanel();
    void nastaveni();
    void aktivace();
    void ZobrazeniFajfekMenu(int n);
    void GenerovaniMenu();

    QFrame* m_panel = nullptr;         // FFFG
    std::array<QLabel*, 6> m_kroky{};  // FL0-FL5
    std::array<QLabel*, 6> m_fajfky{}; // Fajfka0-Fajfka5
    std::array<QFrame*, 6> m_znacky{}; // Shape0-Shape5
    QLabel* m_nadpis = nullptr;        // FNadpis
    QStackedWidget* m_strany = nullptr;
    PanelOmezeniMenu* m_omezeni = nullptr;
    PanelNavrhuMenu* m_navrh = nullptr;
    PanelVystupuMenu* m_vystup = nullptr;
    QLineEdit* m_pozice = nullptr; // FPozice
    QuorixButton* m_close = nullptr;
    QuorixButton* m_zpet = nullptr;
    QuorixButton* m_dalsi = nullptr;
};
