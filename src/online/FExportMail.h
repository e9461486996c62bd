#pragma once
#include "online/SmtpMail.h"
#include "toolkit/JedinyDialog.h"

#include <QPointer>

class QLabel;
class QProgressBar;

// Sends the user's own recipes that have not gone yet to the maker, as an exchange package. The
// window has no buttons: each showing runs the whole job and the window hides itself at the end.
// With its messages on (the main window's menu) outcomes come in message boxes; silent (the
// internet exchange) they go only to VysledekExportMail().
class FExportMail : public JedinyDialog<FExportMail> {
    Q_OBJECT
public:
    // Built even while the program closes: its callers use it unchecked.
    static constexpr bool kBuiltWhileClosing = true;
    static void destroy() { unload(); }
    // Shows the window modally; the argument "tise" runs it silently. The messages are on again
    // afterwards.
    static void otevrit(const QString& argument = QString());
    // The registry argument of a silent run.
    static constexpr const char* kTise = "tise";

    // The hidden option of the window: messages on (true) or silent.
    bool ZobrHlasky() const { return m_zobrHlasky; }
    void setZobrHlasky(bool on) { m_zobrHlasky = on; }

    // The whole job: the data file, the package, the mail, the marking; then the window hides.
    void ExportReceptMail();

    QLabel* FInfo() const { return m_info; }
    QProgressBar* FProgres() const { return m_progres; }
    SmtpMail* poSendMail() const { return m_mail; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    friend class JedinyDialog<FExportMail>;
    explicit FExportMail(QWidget* parent = nullptr);
    void build();
    void initialise();
    void setInfo(const QString& text);
    void setProgress(int value);
    void odeslano();
    void selhalo(const QString& explanation);

    QLabel* m_info = nullptr;
    QProgressBar* m_progres = nullptr;
    QPointer<SmtpMail> m_mail;
    bool m_zobrHlasky = true;
    bool m_localised = false;
};
