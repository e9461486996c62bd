/*
 * Builds the shared widgets of the online windows and connects a mail object to them. A window
 * lays out its label, bar and buttons with spodniRadek, gets a fresh SmtpMail from novaPosta for a
 * send and shows the bar with zacatekOdesilani. The widgets belong to the Qt parent they are given
 * or to the layout's window.
 */
#include "online/OnlineWindowParts.h"

#include "toolkit/IconMap.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace online_okno {

void vyraznyVzhled(QuorixButton* button)
{
    button->setRaised(true);
    button->setMinimumSize(112, 30);
}

QuorixButton* tlacitko(const QString& design, const QString& name, const QString& tag, const QString& picture,
                       QWidget* parent)
{
    auto* b = new QuorixButton(design, parent);
    b->setObjectName(name);
    NastavTag(b, tag);
    b->setBorderEdged(true);
    b->setPictureSize(QuorixButton::Small);
    b->setPicture(Ikona(picture));
    vyraznyVzhled(b);
    return b;
}

QProgressBar* ukazatelPrubehu(const QString& name, int height, QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setRange(0, 100);
    bar->setTextVisible(false);
    bar->setFixedHeight(height);
    return bar;
}

QProgressBar* prubehOdesilani(QWidget* parent)
{
    QProgressBar* bar = ukazatelPrubehu(QStringLiteral("FProgres"), 10, parent);
    QSizePolicy keep = bar->sizePolicy();
    // Without this the layout would close the gap while the bar is hidden and shift its
    // neighbours.
    keep.setRetainSizeWhenHidden(true);
    bar->setSizePolicy(keep);
    bar->setVisible(false);
    return bar;
}

QHBoxLayout* spodniRadek(QLabel* info, QProgressBar* progres, std::initializer_list<QWidget*> buttons)
{
    auto* status = new QVBoxLayout;
    status->setSpacing(3);
    status->addWidget(info);
    status->addWidget(progres);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    // The stretch of 1 gives spare width to the status column, so the buttons stay at the right
    // edge.
    bottom->addLayout(status, 1);
    for (QWidget* b : buttons)
        bottom->addWidget(b);
    return bottom;
}

SmtpMail* novaPosta(QPointer<SmtpMail>& mail, QWidget* window, QLabel* info, QProgressBar* progres,
                    std::function<void()> sent, std::function<void(const QString&)> failed)
{
    // Deletion waits for the event loop, so this may be called from a slot of the old mail itself.
    if (mail)
        mail->deleteLater();
    mail = new SmtpMail(window);
    // With `window` as context the connection ends when the window goes; `info` must live as long.
    // repaint() draws at once instead of waiting for the event loop.
    QObject::connect(mail, &SmtpMail::Status, window, [info](const QString& text) {
        info->setText(text);
        info->repaint();
    });
    QObject::connect(mail, &SmtpMail::Progress, window, [progres](int percent) {
        progres->setValue(percent);
        progres->repaint();
    });
    QObject::connect(mail, &SmtpMail::SendSuccesful, window, std::move(sent));
    QObject::connect(mail, &SmtpMail::SendFailed, window, std::move(failed));
    return mail;
}

void zacatekOdesilani(QProgressBar* progres)
{
    // Reset while still hidden, so the end value of the last send does not flash up.
    progres->setValue(0);
    progres->setVisible(true);
    progres->repaint();
}

QString textZpravy(const QPlainTextEdit* box)
{
    QString text = box->toPlainText();
    // toPlainText() separates lines with a bare line feed, so no carriage return is doubled:
    // "a\nb" becomes "a\r\nb".
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

}
