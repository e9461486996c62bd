/*
 * Shows the recipe's picture scaled into a fixed frame with its name below, while m_obrazek keeps
 * the picture unscaled for the save. showPicture and clear change the picture, and setEditable
 * then looks at m_obrazek, so it belongs after them. A paste key on the picture only sends
 * pasteRequested; fetching the picture is left to the receiver.
 */
#include "recipes/RecipePicturePanel.h"

#include "core/Colours.h"
#include "core/Language.h"
#include "recipes/ReadWidgets.h"
#include "recipes/RecipeSave.h"
#include "toolkit/QuorixButton.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// The picture frame keeps the proportions of the stored layout (3165 x 2295).
const QSize kPictureFrame(320, 232);
}

RecipePicturePanel::RecipePicturePanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FPicturePanel"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(4);

    m_ramObrazku = new QFrame(this);
    m_ramObrazku->setObjectName(QStringLiteral("FRamObrazku"));
    // The two extra pixels are the border on each side, matched by the margins of 1 inside, so the
    // picture itself has the full 320 x 232.
    m_ramObrazku->setFixedSize(kPictureFrame + QSize(2, 2));
    // A light frame under a light scheme, the scheme's own field colour under a dark one; the
    // "no picture" hint in a quiet shade that still reads on it.
    const QPalette desktop = QApplication::palette(this);
    const QColor frame = SvetlePozadi(QColor(0xF7, 0xF7, 0xF7), desktop);
    const QColor edge = TmavaPaleta(desktop) ? desktop.color(QPalette::Mid) : QColor(0xD6, 0xD6, 0xD6);
    const QColor hint = TlumenyText(frame, desktop.color(QPalette::Text));
    // The rule names the frame's object because QLabel is itself a QFrame: a rule for QFrame alone
    // would draw a border round the picture label too.
    m_ramObrazku->setStyleSheet(QStringLiteral("QFrame#FRamObrazku { background: %1; border: 1px solid %2;"
                                               " border-radius: 4px; }")
                                    .arg(frame.name(), edge.name()));
    auto* inside = new QVBoxLayout(m_ramObrazku);
    inside->setContentsMargins(1, 1, 1, 1);
    m_obrazekView = new QLabel(m_ramObrazku);
    m_obrazekView->setObjectName(QStringLiteral("FObrazek"));
    m_obrazekView->setAlignment(Qt::AlignCenter);
    m_obrazekView->setStyleSheet(
        QStringLiteral("QLabel#FObrazek { background: transparent; border: none; color: %1; }").arg(hint.name()));
    // A label takes no focus by default; without this the paste key would never reach the event
    // filter.
    m_obrazekView->setFocusPolicy(Qt::ClickFocus);
    m_obrazekView->installEventFilter(this);
    inside->addWidget(m_obrazekView);

    m_nazevObrazku = new QLineEdit(this);
    m_nazevObrazku->setObjectName(QStringLiteral("FTObrazek"));
    m_nazevObrazku->setReadOnly(true);
    m_nazevObrazku->setFrame(false);
    m_nazevObrazku->setAlignment(Qt::AlignCenter);
    m_nazevObrazku->setFocusPolicy(Qt::NoFocus);
    m_nazevObrazku->setFixedWidth(kPictureFrame.width() + 2);
    QPalette pal = m_nazevObrazku->palette();
    // The box takes the window's back in all three states, so the name reads like a caption.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Base, pal.color(group, QPalette::Window));
    m_nazevObrazku->setPalette(pal);
    kody(m_nazevObrazku, "91439", "0", "");

    m_vymazat = tlacitko(this, "FBVymazat", ";TA039", QString(), "Vymazat");
    m_vymazat->setFixedSize(32, 30);
    m_pastePicture = tlacitko(this, "FBPastePicture", ";RW007", QString(), "Vlozit");
    m_pastePicture->setFixedSize(32, 30);
    m_insertPicture = tlacitko(this, "FBInsertPicture", "91416", QStringLiteral("_Obrázek..."), "Obrazek");

    box->addWidget(m_ramObrazku);
    box->addWidget(m_nazevObrazku);
    box->addStretch(1);
}

// The name box is not touched here; the caller sets the name.
void RecipePicturePanel::showPicture(const QImage& picture)
{
    m_obrazek = picture;
    // A picture of 640 x 480 is shown at about 309 x 232. On a screen with ratio 2 it is scaled to
    // 619 x 464 real pixels, which stay sharp. The size already has the right proportions, so the
    // scaling may ignore them.
    const QSizeF shown = VelikostZobrazeni(QSizeF(picture.size()), QSizeF(kPictureFrame));
    const qreal dpr = devicePixelRatioF();
    QPixmap pm = QPixmap::fromImage(picture.scaled((shown * dpr).toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // Tells the label that the pixmap is in real pixels; without it the picture would be drawn
    // twice as large at ratio 2.
    pm.setDevicePixelRatio(dpr);
    m_obrazekView->setPixmap(pm);
}

void RecipePicturePanel::clear()
{
    m_obrazek = QImage();
    m_obrazekView->setPixmap(QPixmap());
    // The text must follow the pixmap, since a QLabel holds one or the other and setting either
    // drops what was there.
    m_obrazekView->setText(TextLokalizace(QStringLiteral("RW005")));
    m_nazevObrazku->clear();
}

void RecipePicturePanel::setEditable(bool edits)
{
    for (QWidget* w : {static_cast<QWidget*>(m_insertPicture), static_cast<QWidget*>(m_vymazat),
                       static_cast<QWidget*>(m_pastePicture), static_cast<QWidget*>(m_nazevObrazku)})
        w->setVisible(edits);
    // Without a picture there is nothing to name. The box is only disabled here, never enabled
    // again.
    if (edits && m_obrazek.isNull())
        m_nazevObrazku->setEnabled(false);
}

bool RecipePicturePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_obrazekView && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
        // The key is used up here, so it goes no further to the label or the window.
        emit pasteRequested();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
