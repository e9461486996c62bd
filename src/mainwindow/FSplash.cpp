#include "mainwindow/FSplash.h"

#include "core/AppConfig.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/Startup.h"
#include "toolkit/ScreenFit.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

FSplash::FSplash(QWidget* owner) : QDialog(owner, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("FSplash"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* name = new QLabel(owner ? owner->windowTitle() : QStringLiteral("Morvelina"));
    name->setObjectName(QStringLiteral("FNazev"));
    QFont nf = name->font();
    nf.setPointSizeF(26);
    nf.setBold(true);
    nf.setItalic(true);
    name->setFont(nf);
    name->setAlignment(Qt::AlignCenter);
    name->setStyleSheet(QStringLiteral("color: #7a3b12;"));

    auto* copyright = new QLabel(QString::fromUtf8(kCopyright));
    copyright->setObjectName(QStringLiteral("Label2"));
    auto* trademark = new QLabel(QString::fromUtf8(kTrademark));
    trademark->setObjectName(QStringLiteral("Label1"));
    auto* version = new QLabel(versionText());
    version->setObjectName(QStringLiteral("FVerze"));
    version->setAlignment(Qt::AlignRight);
    for (QLabel* l : {copyright, trademark})
        l->setAlignment(Qt::AlignCenter);
    for (QLabel* l : {copyright, trademark, version})
        l->setStyleSheet(QStringLiteral("color: #4a4a4a;"));

    m_link = new QLabel(AppConfig::webBaseUrl());
    m_link->setObjectName(QStringLiteral("FTOdkaz"));
    m_link->setStyleSheet(QStringLiteral("color: #1a56c4; text-decoration: underline;"));
    m_link->setCursor(Qt::PointingHandCursor);
    m_link->installEventFilter(this);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_link);
    bottom->addStretch();
    bottom->addWidget(version);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 28, 24, 16);
    layout->addWidget(name);
    layout->addSpacing(6);
    layout->addWidget(copyright);
    layout->addWidget(trademark);
    layout->addStretch();
    layout->addLayout(bottom);
    // The design size, wider where the font needs more room for the link and the version.
    setFixedSize(QSize(420, 260).expandedTo(layout->minimumSize()));

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(2500);
    connect(m_timer, &QTimer::timeout, this, &QDialog::close);
}

QString FSplash::versionText() const
{
    return TextLokalizace(QStringLiteral("SP001")) + QStringLiteral(": ") + QStringLiteral(MORVELINA_VERSION)
           + QStringLiteral(".0 (") + QString::fromUtf8(kReleaseDate) + QLatin1Char(')');
}

FSplash* FSplash::showSplash(QWidget* owner)
{
    if (UkonceniProgramu())
        return nullptr;
    auto* splash = new FSplash(owner);
    splash->setModal(false);
    // In the middle of the screen, not of the main window: that one may still be on its way to
    // its maximised size.
    UmisteniOkna(splash, true);
    splash->show();
    splash->m_timer->start();
    return splash;
}

void FSplash::showAbout(QWidget* owner)
{
    if (UkonceniProgramu())
        return;
    auto* about = new FSplash(owner);
    about->m_timer->stop();
    UmisteniOkna(about, true);
    about->exec();
}

void FSplash::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    close();
}

void FSplash::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    close();
}

bool FSplash::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_link && event->type() == QEvent::MouseButtonPress) {
        Dialogs::openUrl(m_link->text());
        return true; // the window stays open
    }
    return QDialog::eventFilter(watched, event);
}

void FSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect().adjusted(0.5, 0.5, -3.5, -3.5);
    // Shadow strips along the bottom and the right edge.
    p.fillRect(QRectF(4, height() - 3, width() - 4, 3), QColor(224, 224, 224));
    p.fillRect(QRectF(width() - 3, 4, 3, height() - 4), QColor(224, 224, 224));
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(255, 252, 244));
    g.setColorAt(1, QColor(255, 255, 255));
    p.fillRect(r, g);
    // A warm band with a plate and cutlery drawn on it.
    QPainterPath band;
    band.moveTo(r.left(), r.top() + 110);
    band.cubicTo(r.left() + 140, r.top() + 80, r.right() - 160, r.top() + 150, r.right(), r.top() + 115);
    band.lineTo(r.right(), r.top());
    band.lineTo(r.left(), r.top());
    band.closeSubpath();
    p.fillPath(band, QColor(250, 226, 190, 120));
    p.setPen(QPen(QColor(200, 140, 80, 140), 2));
    p.setBrush(Qt::NoBrush);
    const QPointF plate(r.right() - 60, r.bottom() - 80);
    p.drawEllipse(plate, 26, 26);
    p.drawEllipse(plate, 17, 17);
    p.drawLine(QPointF(plate.x() - 38, plate.y() - 22), QPointF(plate.x() - 38, plate.y() + 24));
    p.drawLine(QPointF(plate.x() + 38, plate.y() - 22), QPointF(plate.x() + 38, plate.y() + 24));
    p.setPen(QPen(QColor(160, 160, 160), 1));
    p.drawRect(r);
}
