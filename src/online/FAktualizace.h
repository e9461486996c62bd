#pragma once
#include "toolkit/JednoOkno.h"

#include <functional>

class QLabel;
class QProgressBar;
class QuorixButton;

// The program update window: asks the web site for the published version, compares it with the
// running program's and, when it is newer, offers to open the site. It installs nothing. Shown
// modally; its close button only hides it, every answer of a check unloads it.
class FAktualizace : public JednoOkno<FAktualizace> {
    Q_OBJECT
public:
    // Tests replace the online test (nullptr: the system's).
    static void setOnlineTest(std::function<bool()> online);

    // The check (run by the check button).
    void Aktualizace();

    QLabel* lblTask() const { return m_task; }
    QLabel* lblState() const { return m_state; }
    QProgressBar* ProgressBar1() const { return m_progress; }
    QuorixButton* FBOK() const { return m_ok; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class JednoOkno<FAktualizace>;
    explicit FAktualizace(QWidget* parent);
    void build();
    void initialise();
    void activate() override;
    void zkontrolovat();
    void setTask(const QString& text);
    void neuspech();

    QLabel* m_task = nullptr;
    QLabel* m_state = nullptr;
    QProgressBar* m_progress = nullptr;
    QuorixButton* m_ok = nullptr;
};
