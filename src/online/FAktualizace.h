#pragma once
#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QuorixButton;

// The program update window: asks the web site for the published version, compares it with the
// running program's and, when it is newer, offers to open the site. It installs nothing. Shown
// modally; its close button only hides it, every answer of a check unloads it.
class FAktualizace : public QDialog {
    Q_OBJECT
public:
    static FAktualizace* instance();
    static bool exists();
    static void destroy();
    // Shows the window modally and unloads it afterwards when it asked to be.
    static void otevrit();
    // Tests replace the online test (nullptr: the system's).
    static void setOnlineTest(std::function<bool()> online);

    // The check (run by the check button).
    void Aktualizace();

    QLabel* lblTask() const { return m_task; }
    QLabel* lblState() const { return m_state; }
    QProgressBar* ProgressBar1() const { return m_progress; }
    QuorixButton* FBOK() const { return m_ok; }
    QuorixButton* FBClose() const { return m_close; }
    bool unloadRequested() const { return m_unload; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit FAktualizace(QWidget* parent = nullptr);
    void build();
    void initialise();
    void activate();
    void zkontrolovat();
    void setTask(const QString& text);
    void neuspech();
    void unload();

    QLabel* m_task = nullptr;
    QLabel* m_state = nullptr;
    QProgressBar* m_progress = nullptr;
    QuorixButton* m_ok = nullptr;
    QuorixButton* m_close = nullptr;
    bool m_unload = false;
};
