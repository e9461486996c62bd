#pragma once
#include "menuplanner/MenuGeneration.h"

#include <QColor>
#include <QElapsedTimer>
#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QProgressBar;
class QRadioButton;
class QTimer;
class QuorixButton;

// Step 4 of the meal planner: a frame per course with its candidates in a drop-down list and a
// Show button that opens the selected recipe in the recipe window; and the progress panel
// shown while the candidates are sought.
class PanelNavrhuMenu : public QWidget {
    Q_OBJECT
public:
    explicit PanelNavrhuMenu(QWidget* parent);

    // Shows a generation: a course in mode none disabled with an empty list, every other
    // course its candidates' names (one empty entry when it has none), the first selected.
    void zobrazeniNavrhu(const NavrhMenu& navrh);
    const NavrhMenu& navrh() const { return m_navrh; }
    // The selected entry of each course (-1: none).
    std::array<int, kPocetChodu> vybrane() const;
    // The menu's recipe IDs in course order, joined by ",".
    QString seznamID() const;

    // Shows the four course frames, or the progress panel in their place.
    void zobrazeniChodu(bool zobrazit);
    void zobrazeniProgresu(bool zobrazit);
    // Gives the focus to the first enabled course list; false when every one is disabled.
    bool fokusPrvnihoSeznamu();
    // One tick of the progress bar: it runs to 100 and starts again, painted at once at most
    // every few hundredths of a second.
    void Progres();

    QGroupBox* ramecChodu(int chod) const { return m_ramce[chod]; }
    QFrame* ramecProgresu() const { return m_proces; }

private:
    void zobrazeniReceptu(int chod);

    std::array<QGroupBox*, kPocetChodu> m_ramce{};
    std::array<QComboBox*, kPocetChodu> m_seznamy{};
    std::array<QuorixButton*, kPocetChodu> m_zobrazit{};
    QFrame* m_proces = nullptr;
    QuorixButton* m_naMobil = nullptr; // FBNaMobil: the menu on a phone
    QProgressBar* m_progres = nullptr;
    int m_hodnotaProgresu = 0;      // the ticks' value, which the bar shows when it is painted
    QElapsedTimer m_progresMalovan; // since the bar was last painted at once
    NavrhMenu m_navrh;
};

// Step 5: three bullets that print the menu, make a shopping list of it or export it, through
// the picked-recipe queue and the commands registered for them.
class PanelVystupuMenu : public QWidget {
    Q_OBJECT
public:
    // `seznamID` gives the menu's recipe IDs when a bullet is clicked.
    PanelVystupuMenu(std::function<QString()> seznamID, QWidget* parent);

    // Resets the step: the export options hidden and cleared, the emptying box shown while a
    // shared document holds anything, the bullets enabled as their commands are registered,
    // and the focus on the first enabled bullet.
    void reset();

    // The bullets' clicks: 0 print, 1 shopping list, 2 export.
    void klikOdrazky(int index);
    int PocetBliknuti() const { return m_pocetBliknuti; }
    QTimer* casovac() const { return m_timer; }
    QFrame* ramec() const { return m_ramec; }

    // The bullets' colours: normal, under the mouse or focused, pressed, released, flashing.
    static QColor barvaOdrazky();
    static QColor barvaZvyrazneni();
    static QColor barvaStisku();
    static QColor barvaUvolneni();
    static QColor barvaPopisku();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void zvyrazneni(int index);
    void zruseniZvyrazneni();
    void volbaExportu();
    void bliknuti();
    void nastavitBarvuPopisku(int index, const QColor& colour, bool underline);

    std::function<QString()> m_seznamID;
    QFrame* m_ramec = nullptr; // FFVystup
    std::array<QuorixButton*, 3> m_odrazky{};
    std::array<QLabel*, 3> m_popisky{};
    std::array<QRadioButton*, 5> m_exporty{};
    QCheckBox* m_odstranitStare = nullptr;
    QTimer* m_timer = nullptr;
    qint16 m_pocetBliknuti = 0;
};
