#pragma once
#include "online/SmtpMail.h"
#include "toolkit/JedinyDialog.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QuorixButton;

// Sends the picked recipes (the queue VybraneID at the moment of sending) to any addresses, as an
// exchange package or an RTF document. Shown without being modal; its close button only hides it,
// so addresses, subject, text and format stay. Either outcome of a send unloads it; unloading
// stores the chosen format.
class FSendRecept : public JedinyDialog<FSendRecept> {
    Q_OBJECT
public:
    // Built even while the program closes: its callers use it unchecked.
    static constexpr bool kBuiltWhileClosing = true;
    // Stores the format and deletes the window; the next use builds it anew.
    static void unload();
    // Shows the window (or brings it forward again, counting the queue anew).
    static void zobrazit();

    // Fills the format list and chooses the remembered format.
    void NacteniFormatu();

    QLineEdit* FTKomu() const { return m_komu; }
    QLineEdit* FTKopie() const { return m_kopie; }
    QLineEdit* FTSkryty() const { return m_skryty; }
    QLineEdit* FTPredmet() const { return m_predmet; }
    QPlainTextEdit* FTText() const { return m_text; }
    QComboBox* FTFormat() const { return m_format; }
    QLabel* FTPocet() const { return m_pocet; }
    QLabel* FInfo() const { return m_info; }
    QProgressBar* FProgres() const { return m_progres; }
    QuorixButton* FBOdeslat() const { return m_odeslat; }
    QuorixButton* FBClose() const { return m_close; }
    SmtpMail* poSendMail() const { return m_mail; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class JedinyDialog<FSendRecept>;
    FSendRecept();
    void build();
    void initialise();
    void activate();
    bool KontrolaAdresy();
    void odeslat();
    void setInputsEnabled(bool enabled);
    void odeslano();
    void selhalo(const QString& explanation);
    void requestUnload();

    QLineEdit* m_komu = nullptr;
    QLineEdit* m_kopie = nullptr;
    QLineEdit* m_skryty = nullptr;
    QLineEdit* m_predmet = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QComboBox* m_format = nullptr;
    QLabel* m_pocet = nullptr;
    QLabel* m_info = nullptr;
    QProgressBar* m_progres = nullptr;
    QuorixButton* m_odeslat = nullptr;
    QuorixButton* m_close = nullptr;
    QPointer<SmtpMail> m_mail;
    bool m_unloading = false;
};
