#include "core/ProgressWindow.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// Fixed outer size of the window, as its callers' texts are laid out for it.
constexpr int kWidth = 340;
constexpr int kIconSize = 24;
}

ProgressWindow::ProgressWindow(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("_"));
    setModal(false);

    m_pict = new QLabel(this);
    m_pict->setObjectName(QStringLiteral("FPict"));
    m_pict->setFixedSize(kIconSize, kIconSize);
    m_pict->setAlignment(Qt::AlignCenter);

    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("FInfo"));
    m_info->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_info->setTextFormat(Qt::PlainText);

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    m_frame->setFrameShape(QFrame::StyledPanel);
    m_frame->setFrameShadow(QFrame::Sunken);

    m_bar = new QProgressBar(m_frame);
    m_bar->setObjectName(QStringLiteral("FProgres"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(16);

    auto* frameLayout = new QVBoxLayout(m_frame);
    frameLayout->setContentsMargins(4, 4, 4, 4);
    frameLayout->addWidget(m_bar);

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(m_pict);
    top->addWidget(m_info, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addLayout(top);
    layout->addWidget(m_frame);

    setFixedSize(kWidth, sizeHint().height());
}

bool ProgressWindow::canShow()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

void ProgressWindow::setCaption(const QString& caption)
{
    setWindowTitle(caption);
}

void ProgressWindow::setInfo(const QString& text)
{
    m_info->setText(text);
    m_info->setToolTip(text);
}

QString ProgressWindow::info() const
{
    return m_info->text();
}

void ProgressWindow::setPicture(const QIcon& icon)
{
    m_pict->setPixmap(icon.pixmap(kIconSize, kIconSize));
}

void ProgressWindow::setMaximum(int maximum)
{
    m_bar->setMaximum(maximum);
}

int ProgressWindow::maximum() const
{
    return m_bar->maximum();
}

void ProgressWindow::setMinimumValue(int minimum)
{
    m_bar->setMinimum(minimum);
    m_bar->setValue(minimum);
}

void ProgressWindow::setValue(int value)
{
    if (value == m_bar->value())
        return;
    m_bar->setValue(value);
    // Repainting every single step of a long loop costs more than it shows.
    if (isVisible() && (!m_lastPaint.isValid() || m_lastPaint.elapsed() >= 30 || value >= m_bar->maximum()))
        refresh();
}

int ProgressWindow::value() const
{
    return m_bar->value();
}

void ProgressWindow::showModeless(QWidget* owner)
{
    if (owner != parentWidget())
        setParent(owner, windowFlags());
    if (const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    refresh();
}

void ProgressWindow::hideProgress()
{
    hide();
}

void ProgressWindow::refresh()
{
    if (!isVisible())
        return;
    // Paint and expose events only: the operation showing the window runs in one go and must not
    // meet input or timers of other windows half-way.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers
                                    | QEventLoop::X11ExcludeTimers);
    repaint();
    m_lastPaint.restart();
}
