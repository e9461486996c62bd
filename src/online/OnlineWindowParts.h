#pragma once
// What the online windows share: the look of their buttons, the status line with its progress
// bar, and the mail of one send reporting into them.
#include "online/SmtpMail.h"

#include <QPointer>

#include <functional>
#include <initializer_list>

class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QuorixButton;
class QWidget;

namespace online_okno {

// Raised, with room for its caption: the look the online windows give their edged buttons.
void vyraznyVzhled(QuorixButton* button);
// A raised, edged button with a small picture.
QuorixButton* tlacitko(const QString& design, const QString& name, const QString& tag, const QString& picture,
                       QWidget* parent);

// A bar from 0 to 100 without a text.
QProgressBar* ukazatelPrubehu(const QString& name, int height, QWidget* parent);
// The bar of a send: hidden until a send starts, keeping its room so that the buttons do not
// move when it shows.
QProgressBar* prubehOdesilani(QWidget* parent);
// The bottom row of a sending window: the status text over its bar, then the buttons.
QHBoxLayout* spodniRadek(QLabel* info, QProgressBar* progres, std::initializer_list<QWidget*> buttons);

// A new mail for one send, replacing the last one; its status and progress show in `info` and
// `progres`, its outcome goes to `sent` or `failed`.
SmtpMail* novaPosta(QPointer<SmtpMail>& mail, QWidget* window, QLabel* info, QProgressBar* progres,
                    std::function<void()> sent, std::function<void(const QString&)> failed);
// Shows the bar from nought as a send starts.
void zacatekOdesilani(QProgressBar* progres);
// The text of a text box with its lines ended as a Windows text box would hand them over.
QString textZpravy(const QPlainTextEdit* box);

}
