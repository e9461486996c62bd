#pragma once
#include "online/SmtpMail.h"

#include "toolkit/JednoOkno.h"

#include <QPointer>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QRadioButton;
class QuorixButton;

// The error and idea report: the user picks the kind, writes a text and sends it to the maker's
// mailbox with sysinfo.txt attached. Shown modally; its close button only hides it, so type and
// text stay for the next showing. Either outcome of a send, and the title-bar close box, unload
// it: the next report starts from an empty window of type error.
class FChybyNamety : public JednoOkno<FChybyNamety> {
    Q_OBJECT
public:
    // The caption over the text box and its placeholder follow the report type.
    void NastaveniTypu();
    // True while the error type is chosen.
    bool chyba() const;

    QLabel* label2() const { return m_label2; }
    QRadioButton* FTChyba() const { return m_chyba; }
    QRadioButton* FTNamet() const { return m_namet; }
    QPlainTextEdit* FTText() const { return m_text; }
    QLabel* FInfo() const { return m_info; }
    QProgressBar* FProgres() const { return m_progres; }
    QuorixButton* FBOdeslat() const { return m_odeslat; }
    // The mail of the last send (poSendMail), nullptr before the first.
    SmtpMail* poSendMail() const { return m_mail; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class JednoOkno<FChybyNamety>;
    explicit FChybyNamety(QWidget* parent);
    void build();
    void initialise();
    void activate() override;
    void odeslat();
    void setInputsEnabled(bool enabled);
    void setTextColour(bool placeholder);
    void odeslano();
    void selhalo(const QString& explanation);

    QLabel* m_label1 = nullptr;
    QRadioButton* m_chyba = nullptr;
    QRadioButton* m_namet = nullptr;
    QLabel* m_label2 = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QLabel* m_info = nullptr;
    QProgressBar* m_progres = nullptr;
    QuorixButton* m_odeslat = nullptr;
    QPointer<SmtpMail> m_mail;
};
