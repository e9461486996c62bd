#pragma once
#include "core/Servings.h"
#include "recipes/KitchenTimer.h"
#include "toolkit/JedinyDialog.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSoundEffect;
class QTabBar;
class QToolBar;
class QuorixButton;

// The recipe texts the full-screen view shows: 0 the ingredient lines as displayed (cleaned and,
// when recalculation applies, scaled), 1 the procedure as stored.
std::array<QString, 2>& TextyReceptu();

// Loads recipe `ID` into the full-screen view: its name, the servings lines and TextyReceptu.
// A recipe that is not there leaves everything as it was.
void ZobrazeniReceptuFull(const QString& ID);

// The full-screen recipe view with its font zoom, its hand-off to the unit converter and the
// kitchen timer.
class FShowRecept : public JedinyDialog<FShowRecept>, public ServingsTextTarget, public KitchenTimerBoxes {
    Q_OBJECT
public:
    // The design size of the text, in points.
    static constexpr double kVychoziPismo = 8.25;
    // The text's size when none is stored: a zoom step above the program's font, so that the
    // view reads larger than the recipe window, and the design size at least.
    static double vychoziVelikost();

    // Unloads the window: the font size is stored, the countdown ends.
    static void unload();
    // Shows the window maximised and modal for the recipe in VybraneID().
    static void zobrazit();
    // Where a new window takes its timer ticks from (tests drive their own).
    static void setTickSourceFactory(std::function<std::unique_ptr<TickSource>()> factory);

    // Set just before the unit converter opens; the activation that follows only clears it.
    bool InFormular = false;
    void ButJednotky(bool Zobrazeni);

    // What an activation does: reloads the recipe in VybraneID() and ends on the procedure tab.
    void Aktivace();
    // Selects a tab (0 ingredients, 1 procedure) and shows its text.
    void zmenaZalozky(int index);
    void Oddalit();
    void Priblizit();
    double velikostPisma() const;
    // The unit button: the selected text goes to the converter.
    void jednotky();

    KitchenTimer& minutky() { return *m_minutky; }
    QSoundEffect* zvuk() const { return m_zvuk; }

    // Filled by ZobrazeniReceptuFull.
    QLabel* Label1() const { return m_label1; }
    QLabel* Label2() const { return m_label2; }
    QLabel* Label3() const { return m_label3; }

    // ServingsTextTarget: the ingredient text of the view.
    QString servingsText() const override;
    void setServingsText(const QString& text) override;
    // KitchenTimerBoxes: the three boxes of the toolbar.
    QString timerText(int box) const override;
    void setTimerText(int box, const QString& text) override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend class JedinyDialog<FShowRecept>;
    FShowRecept();
    ~FShowRecept() override;
    void build();
    void inicializace();
    void alarm();
    void syncTimerButton();
    void placeUnitButton();
    void setFontSize(double points);

    QToolBar* m_toolbar = nullptr;
    QAction* m_oddalit = nullptr;
    QAction* m_priblizit = nullptr;
    QAction* m_stopky = nullptr;
    std::array<QLineEdit*, 3> m_boxes{};
    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    QLabel* m_label3 = nullptr;
    QTabBar* m_tab = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QuorixButton* m_jednotky = nullptr;
    QuorixButton* m_close = nullptr;
    QSoundEffect* m_zvuk = nullptr;
    std::unique_ptr<KitchenTimer> m_minutky;
};
