/*
 * Moves two panels over the main window in steps of 10 twips: a notice that rises from the bottom
 * edge, waits and sinks, and an assistant that comes in from the right edge. A TickSource calls
 * the panel's step method, which changes a position kept in twips, and applyGeometry() turns that
 * into pixels. The direction flags SmerInfoAktualizace() and PomocnikSkryty() lie outside the
 * objects; each flips once its panel has come in, so the next start of the ticks takes it out
 * again.
 */
#include "mainwindow/SlidingPanels.h"

#include "core/Colours.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "toolkit/IconMap.h"
#include "toolkit/PaletteColours.h"
#include "core/Language.h"
#include "core/ProgramFolder.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "rtf/RtfReader.h"
#include "mainwindow/MainWindowCommands.h"

#include <algorithm>

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
int px(double twips)
{
    return static_cast<int>(twips / kPanelTwipsPerPixel + 0.5);
}
double twipsOf(int pixels)
{
    return pixels * kPanelTwipsPerPixel;
}

// A static inside the function is made on first use, so a factory can be set before any panel
// exists.
std::function<std::unique_ptr<TickSource>()>& assistantTicks()
{
    static std::function<std::unique_ptr<TickSource>()> factory;
    return factory;
}

std::function<std::unique_ptr<TickSource>()>& noticeTicks()
{
    static std::function<std::unique_ptr<TickSource>()> factory;
    return factory;
}

// An unset factory, or one that returns null, falls back to the timer, so the panels can use the
// result without a null check.
std::unique_ptr<TickSource> ticksFrom(const std::function<std::unique_ptr<TickSource>()>& factory)
{
    std::unique_ptr<TickSource> ticks = factory ? factory() : nullptr;
    if (!ticks)
        ticks = std::make_unique<TimerTickSource>(10);
    return ticks;
}
}

// ---- notice ----

void NoticePanel::setTickSourceFactory(std::function<std::unique_ptr<TickSource>()> factory)
{
    // Reaches only panels built afterwards, because the constructor asks for its tick source once
    // and keeps it.
    noticeTicks() = std::move(factory);
}

// Despite their names, m_up ticks for both directions, and m_down is only the pause between rising
// and sinking.
NoticePanel::NoticePanel(QWidget* mainWindow) : QFrame(mainWindow), m_up(ticksFrom(noticeTicks()))
{
    setObjectName(QStringLiteral("FFAktualizace"));
    setAutoFillBackground(true);
    NastavitPozadi(this, QPalette::Window, TmavaPaleta(palette()) ? palette().color(QPalette::Base) : QColor(Qt::white));
    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setPixmap(Ikona(QStringLiteral("Aktualizace")).pixmap(40, 40));
    m_image->setGeometry(px(45), px(45), px(780), px(795));
    m_image->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_image->installEventFilter(this);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("FAInfoText"));
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_text->installEventFilter(this);
    // The notice rests for 30,000 ms, that is 30 seconds, before it sinks by itself.
    m_down.setInterval(30000);
    m_down.setSingleShot(true);
    m_up->setHandler([this] { PosunInfoAktualizace(); });
    // The direction was already turned to down when the panel arrived, so starting the ticks is
    // enough to make it sink.
    connect(&m_down, &QTimer::timeout, this, [this] {
        m_down.stop();
        m_up->start();
    });
    hide();
}

// Can be called again for a new text: it resets height, direction and position, so the notice
// rises from the bottom edge whatever it did before.
void NoticePanel::start(const QString& text, int parts)
{
    m_text->setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The label shows the text with plain line feeds; the property keeps it unchanged, and text()
    // returns that one.
    m_text->setProperty("plainText", text);
    VyskaInfoAktualizace(parts >= 2 ? 1200 : 900);
    SmerInfoAktualizace() = true;
    // The top starts on the window's bottom edge, so nothing of the panel is visible until the
    // first tick.
    m_topTwips = twipsOf(parentWidget()->height());
    applyGeometry();
    show();
    raise();
    m_up->start();
}

QString NoticePanel::text() const
{
    return m_text->property("plainText").toString();
}

bool NoticePanel::up() const
{
    return SmerInfoAktualizace();
}

void NoticePanel::VyskaInfoAktualizace(int twips)
{
    m_heightTwips = twips;
    // The label begins 120 twips down and is 195 shorter than the panel, which leaves 75 below it:
    // at 1200 it is 1005 high and ends at 1125.
    m_text->setGeometry(px(960), px(120), px(3975), px(twips - 195));
    applyGeometry();
}

void NoticePanel::applyGeometry()
{
    // The panel is 5000 wide and starts 5805 from the right edge, so a strip of 805 twips stays
    // free beside it.
    const double left = twipsOf(parentWidget()->width()) - 5805;
    setGeometry(px(left), px(m_topTwips), px(5000), px(m_heightTwips));
}

void NoticePanel::place()
{
    applyGeometry();
}

// One tick of the slide. The window height is read anew each time, so a resize during the slide
// moves the goal too. With a window of 9000 and a panel of 1200 the goal is 9000 - 1905 = 7095:
// the top goes from 9000 to 7090 in 191 ticks, and the next one finds it reached and begins the
// pause.
void NoticePanel::PosunInfoAktualizace()
{
    const double windowHeight = twipsOf(parentWidget()->height());
    if (SmerInfoAktualizace()) {
        if (m_topTwips <= windowHeight - (m_heightTwips + 705)) {
            repaint();
            m_up->stop();
            // Turned before the pause starts, since the same ticks will then have to lead
            // downwards.
            SmerInfoAktualizace() = false;
            m_down.start();
            return;
        }
        m_topTwips -= 10;
    } else {
        // Once the top is at or below the window's bottom edge the ticks end. The panel is not
        // hidden, it just lies outside the visible area.
        if (m_topTwips >= windowHeight) {
            m_up->stop();
            return;
        }
        m_topTwips += 10;
    }
    applyGeometry();
}

// Works while the panel rises as well as at rest: the next tick moves it down from wherever it is.
// The pause is ended because there is nothing left to wait for.
void NoticePanel::slideOut()
{
    SmerInfoAktualizace() = false;
    m_down.stop();
    m_up->start();
}

void NoticePanel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    slideOut();
}

bool NoticePanel::eventFilter(QObject* watched, QEvent* event)
{
    // The image and the text cover much of the panel, so a press on them has to act like one on
    // the panel itself. Returning true ends the event here, before the label gets it.
    if ((watched == m_text || watched == m_image) && event->type() == QEvent::MouseButtonPress) {
        slideOut();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void NoticePanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::Dark), 2));
    // A pen 2 wide is centred on its line, so the frame is drawn 1 pixel inwards to keep its full
    // width within the panel.
    p.drawRect(rect().adjusted(1, 1, -1, -1));
}

// ---- assistant ----

void AssistantPanel::setTickSourceFactory(std::function<std::unique_ptr<TickSource>()> factory)
{
    assistantTicks() = std::move(factory);
}

// Builds the title strip, the heading, the two pages and the hint line, then measures them for the
// panel's size. The panel ends up hidden; init() gives it its first position and shows it if the
// setting says so.
AssistantPanel::AssistantPanel(QWidget* mainWindow) : QFrame(mainWindow)
{
    m_ticks = ticksFrom(assistantTicks());
    setObjectName(QStringLiteral("FFPomocnik"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, palette().color(QPalette::Base));
    setPalette(p);

    // The title strip and the hint line in the scheme's highlight, with its own text colour
    // where that reads, else black or white.
    const QColor accent = palette().color(QPalette::Highlight);
    const QColor onAccent = CitelnyText(accent, palette().color(QPalette::HighlightedText));
    auto* title = new QLabel(TextLokalizace(QStringLiteral("PR000")));
    title->setObjectName(QStringLiteral("lblAbout"));
    QFont tf = title->font();
    tf.setBold(true);
    tf.setItalic(true);
    tf.setPointSizeF(tf.pointSizeF() * 1.2);
    title->setFont(tf);
    title->setStyleSheet(QStringLiteral("color: %1;").arg(onAccent.name()));
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("Command1"));
    close->setText(QStringLiteral("✕"));
    close->setAutoRaise(true);
    close->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(onAccent.name()));
    // The "hint" property holds a language key, not a text. eventFilter() looks it up when the
    // mouse is over the widget, so a widget with a hint also needs the filter installed.
    close->setProperty("hint", QStringLiteral("PR012"));
    close->setAccessibleName(TextLokalizace(QStringLiteral("AN003")));
    close->setAccessibleDescription(TextLokalizace(QStringLiteral("PR012")));
    close->installEventFilter(this);
    // Only starts the ticks: with the panel fully in, PomocnikSkryty() is false and they take it
    // out.
    connect(close, &QToolButton::clicked, this, [this] { m_ticks->start(); });
    auto* titleBar = new QWidget;
    titleBar->setAutoFillBackground(true);
    QPalette tp = titleBar->palette();
    tp.setColor(QPalette::Window, accent);
    titleBar->setPalette(tp);
    auto* tl = new QHBoxLayout(titleBar);
    tl->setContentsMargins(10, 4, 4, 4);
    tl->addWidget(title, 1);
    tl->addWidget(close);

    m_heading = new QLabel(TextLokalizace(QStringLiteral("PR010")));
    m_heading->setObjectName(QStringLiteral("FFPNadpis"));
    m_heading->setWordWrap(true);
    QFont hf = m_heading->font();
    hf.setPointSizeF(hf.pointSizeF() * 1.1);
    hf.setBold(true);
    m_heading->setFont(hf);
    m_heading->setContentsMargins(10, 8, 10, 4);

    // Page 1: the tasks.
    auto* page1 = new QWidget;
    page1->setObjectName(QStringLiteral("FFP_1"));
    auto* l1 = new QVBoxLayout(page1);
    l1->setContentsMargins(6, 4, 6, 4);
    l1->setSpacing(2);
    struct Task {
        const char* name;
        QString text;
        const char* hint;
        const char* topic;
        const char* runText;
        const char* runKey;
    };
    // An empty runText means a topic without a run link, as in the first row. runKey serves twice,
    // as the link's hint and as the value by which runClicked() chooses the command, so a new key
    // needs a branch there.
    const Task tasks[] = {
        {"FFPOProhlizeniRec", TextLokalizace(QStringLiteral("PR002")), "PR018", "prohlizenirec", "", ""},
        {"FFPONovyRecept", TextLokalizace(QStringLiteral("PR003")), "PR020", "pridanirecep", "PR033", "PR019"},
        {"FFPONajit", TextLokalizace(QStringLiteral("PR004")), "PR021", "hledanirecep", "PR022", "PR023"},
        {"FFPOImport", TextLokalizace(QStringLiteral("PR005")), "PR024", "importrecep", "PR025", "PR026"},
        {"FFPOMenu", TextLokalizace(QStringLiteral("PR006")), "PR027", "jidelnimenu", "PR028", "PR029"},
        {"FFPONastaveni", TextLokalizace(QStringLiteral("PR007")), "PR030", "nastaveni", "PR031", "PR032"},
    };
    for (const Task& t : tasks) {
        QPushButton* b = link(QLatin1String(t.name), t.text, QLatin1String(t.hint));
        // The strings are copied into the handler because `t` refers to an array that ends with
        // the constructor.
        const QString topic = QLatin1String(t.topic), runText = QLatin1String(t.runText), runKey = QLatin1String(t.runKey);
        connect(b, &QPushButton::clicked, this,
                [this, b, topic, runText, runKey] { KlikPomocnik(b, topic, runText, runKey); });
        l1->addWidget(b);
    }
    QPushButton* helpLink = link(QStringLiteral("FFPONapoveda"), TextLokalizace(QStringLiteral("PR008")),
                                 QStringLiteral("PR013"));
    connect(helpLink, &QPushButton::clicked, this,
            [] { Okna::otevrit(QStringLiteral("Napoveda"), QStringLiteral("uvod.htm#")); });
    l1->addWidget(helpLink);
    l1->addStretch();
    QPushButton* closeLink = link(QStringLiteral("FFPOZavrit"), TextLokalizace(QStringLiteral("PR009")),
                                  QStringLiteral("PR012"));
    connect(closeLink, &QPushButton::clicked, this, [this] { m_ticks->start(); });
    l1->addWidget(closeLink);
    m_check = new QCheckBox(TextLokalizace(QStringLiteral("PR001")));
    m_check->setObjectName(QStringLiteral("Check1"));
    m_check->setProperty("hint", QStringLiteral("PR015"));
    m_check->installEventFilter(this);
    connect(m_check, &QCheckBox::toggled, this, &AssistantPanel::checkToggled);
    l1->addWidget(m_check);

    // Page 2: a topic's help text with its run link.
    auto* page2 = new QWidget;
    page2->setObjectName(QStringLiteral("FFP_2"));
    auto* l2 = new QVBoxLayout(page2);
    l2->setContentsMargins(6, 4, 6, 4);
    m_help = new QTextBrowser;
    m_help->setObjectName(QStringLiteral("FPHelp"));
    m_help->setAccessibleName(TextLokalizace(QStringLiteral("AN005")));
    m_help->setFrameShape(QFrame::NoFrame);
    m_help->installEventFilter(this);
    l2->addWidget(m_help, 1);
    m_run = link(QStringLiteral("FOPSpustit"), QString(), QString());
    m_run->hide();
    connect(m_run, &QPushButton::clicked, this, &AssistantPanel::runClicked);
    l2->addWidget(m_run);
    m_back = link(QStringLiteral("FOPZpet1"), QStringLiteral("<< Zpět"), QStringLiteral("PR017"));
    connect(m_back, &QPushButton::clicked, this, &AssistantPanel::back);
    l2->addWidget(m_back);

    m_pages = new QStackedWidget;
    // The order matters: KlikPomocnik(), back() and shownPage2() use index 0 for the tasks and 1
    // for the help text.
    m_pages->addWidget(page1);
    m_pages->addWidget(page2);

    m_info = new QLabel;
    m_info->setObjectName(QStringLiteral("FFPInfo"));
    m_info->setWordWrap(true);
    m_info->setMinimumHeight(42);
    m_info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_info->setContentsMargins(8, 4, 8, 4);
    m_info->setAutoFillBackground(true);
    QPalette ip = m_info->palette();
    ip.setColor(QPalette::Window, accent);
    ip.setColor(QPalette::WindowText, onAccent);
    m_info->setPalette(ip);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(titleBar);
    layout->addWidget(m_heading);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_info);
    // These carry no "hint", so moving the mouse from a link onto the background clears the hint
    // line.
    for (QWidget* bg : {static_cast<QWidget*>(page1), static_cast<QWidget*>(page2), static_cast<QWidget*>(m_heading)})
        bg->installEventFilter(this);
    // With WA_Hover Qt sends HoverMove for mouse moves without a pressed button, which
    // eventFilter() listens for.
    for (QWidget* w : {static_cast<QWidget*>(page1), static_cast<QWidget*>(page2), static_cast<QWidget*>(m_help)})
        w->setAttribute(Qt::WA_Hover);

    // The design size, larger where the links and the box need more room in the panel's font;
    // the run link shows the longest of the topics' texts.
    int sirka = minimumSizeHint().width();
    for (const Task& t : tasks) {
        if (*t.runText == '\0')
            continue;
        m_run->setText(TextLokalizace(QLatin1String(t.runText)));
        // The run link is hidden at this point and so left out of the layout's minimum width. Its
        // width is therefore added up here from its text and the margins of the page and the
        // panel.
        sirka = std::max(sirka, m_run->sizeHint().width() + l2->contentsMargins().left() + l2->contentsMargins().right()
                                    + layout->contentsMargins().left() + layout->contentsMargins().right());
    }
    m_run->setText(QString());
    m_sirkaTwips = std::max(3375.0, twipsOf(sirka));
    m_vyskaTwips = std::max(5500.0, twipsOf(minimumSizeHint().height()));

    // show() comes before the step, so a hidden panel appears as soon as the ticks start, while
    // the step that ends a slide out can still hide it. That step must also stop the ticks, or the
    // next one would show the panel again.
    m_ticks->setHandler([this] {
        show();
        raise();
        PosunPomocnika();
    });
    hide();
}

// The button has no parent yet; the layout the caller adds it to gives it one. option() later
// finds it by `name`, so names must be unique within the panel.
QPushButton* AssistantPanel::link(const QString& name, const QString& text, const QString& hintKey)
{
    auto* b = new QPushButton;
    b->setObjectName(name);
    b->setText(text);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The scheme's link colour, made lighter or darker where it would not read on the panel.
    const QColor colour = CitelnyOdstin(palette().color(QPalette::Window), palette().color(QPalette::Link));
    b->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 3px 6px; color: %1; border: none; }"
                                    "QPushButton:hover { text-decoration: underline; background: palette(alternate-base); }")
                         .arg(colour.name()));
    b->setProperty("hint", hintKey);
    b->installEventFilter(this);
    return b;
}

QPushButton* AssistantPanel::option(const QString& name) const
{
    return findChild<QPushButton*>(name);
}

// Puts the panel just outside the right edge and, if the setting is on, starts the ticks. They
// bring it in only while PomocnikSkryty() is true; this method does not set that flag.
void AssistantPanel::init()
{
    m_settingUp = true;
    m_leftTwips = twipsOf(parentWidget()->width());
    applyGeometry();
    hide();
    const bool on = SettingOn(Setting::ZobrazovatPruvodce);
    m_check->setChecked(on);
    m_settingUp = false;
    if (on) {
        show();
        m_ticks->start();
    }
}

void AssistantPanel::followSetting()
{
    const bool on = SettingOn(Setting::ZobrazovatPruvodce);
    // The box mirrors the setting: they differ only after the settings window changed it.
    if (m_check->isChecked() == on)
        return;
    m_settingUp = true;
    m_check->setChecked(on);
    m_settingUp = false;
    // The panel slides in or out, as its own links make it. Which way it slides follows what
    // the screen shows: reloading the settings gave the flag its start-up value.
    if (on != isVisible()) {
        // Setting on with the panel hidden makes the flag true and slides it in; setting off with
        // the panel shown makes it false and slides it out.
        PomocnikSkryty() = on;
        m_ticks->start();
    }
}

// Acts as a switch: a panel that is out comes in and the other way round. During a slide it
// changes nothing, as the flag flips only at the end.
void AssistantPanel::SpusteniPomocnika()
{
    m_ticks->start();
}

// One tick of the slide, moving in while PomocnikSkryty() is true and out while it is false. With
// a window of 12000 and odOkraje() at 3500 the goal is 8500: 350 ticks cover the way, and the next
// one sets the exact position, flips the flag and stops.
void AssistantPanel::PosunPomocnika()
{
    const double width = twipsOf(parentWidget()->width());
    if (PomocnikSkryty()) {
        if (m_leftTwips > width - odOkraje()) {
            m_leftTwips -= 10;
        } else {
            // Steps of 10 can overshoot: with a goal of 8495 the panel goes from 8500 to 8490 and
            // is put back to 8495 here.
            m_leftTwips = width - odOkraje();
            repaint();
            PomocnikSkryty() = false;
            m_ticks->stop();
        }
    } else {
        if (m_leftTwips < width) {
            m_leftTwips += 10;
        } else {
            m_leftTwips = width;
            hide();
            PomocnikSkryty() = true;
            m_ticks->stop();
        }
    }
    applyGeometry();
}

void AssistantPanel::applyGeometry()
{
    const double height = twipsOf(parentWidget()->height());
    // The bottom edge stays 1800 twips above the window's: a window of 9000 and a panel of 5500
    // give a top of 1700. In a low window the minimum below wins and the panel reaches further
    // down.
    double top = height - m_vyskaTwips - 1800;
    const double minTop = 60 * kPanelTwipsPerPixel; // never over the menu and toolbar
    if (top < minTop)
        top = minTop;
    setGeometry(px(m_leftTwips), px(top), px(m_sirkaTwips), px(m_vyskaTwips));
}

// Fits the panel to the window's current size. At rest it is set to its distance from the right
// edge, and hidden it waits just beyond that edge. During a slide the left position is kept,
// because the next ticks read the new width themselves.
void AssistantPanel::place()
{
    if (isVisible() && !m_ticks->isActive() && !PomocnikSkryty())
        m_leftTwips = twipsOf(parentWidget()->width()) - odOkraje();
    else if (!isVisible())
        m_leftTwips = twipsOf(parentWidget()->width());
    applyGeometry();
}

bool AssistantPanel::shownPage2() const
{
    return m_pages->currentIndex() == 1;
}

// Opens a topic on page 2, with the clicked link's text as heading; a null `option` keeps the
// heading as it is. The page is switched before the file is read, so after an error message page 2
// stays open, without its run link.
void AssistantPanel::KlikPomocnik(QPushButton* option, const QString& rtfName, const QString& runTextKey,
                                  const QString& runKey)
{
    if (option)
        m_heading->setText(option->text());
    m_pages->setCurrentIndex(1);
    // fileName() keeps only the last part of the language setting and of the topic: a setting of
    // "a/b" and the topic "nastaveni" give Wizard/b/nastaveni.rtf.
    const QString path = ResourcePath(QStringLiteral("Wizard/") + QFileInfo(Konfigurace(Setting::Langue)).fileName()
                                      + QLatin1Char('/') + QFileInfo(rtfName).fileName() + QStringLiteral(".rtf"));
    QTextDocument doc;
    QString error;
    if (!QFileInfo(path).isFile()) {
        m_run->hide();
        Dialogs::message(TextLokalizace(QStringLiteral("ER002")) + QLatin1Char(' ')
                             + TextLokalizace(QStringLiteral("ER001")).toLower() + QStringLiteral(".\r\n")
                             + TextLokalizace(QStringLiteral("ER003")) + QStringLiteral(".\r\n\r\n")
                             + QStringLiteral("Soubor „%1“ nebyl nalezen.").arg(QFileInfo(path).fileName()),
                         Msg::Critical, TextLokalizace(QStringLiteral("ER006")));
        return;
    }
    if (!RtfReader::readFile(path, &doc, &error)) {
        m_run->hide();
        Dialogs::message(TextLokalizace(QStringLiteral("ER007")) + QStringLiteral(": \r\n") + error + QStringLiteral(" (0)"),
                         Msg::Critical, TextLokalizace(QStringLiteral("ER006")));
        return;
    }
    // `doc` ends with this call, so the browser gets a copy that it owns.
    m_help->setDocument(doc.clone(m_help));
    if (!runTextKey.isEmpty()) {
        m_run->setText(TextLokalizace(runTextKey));
        // One button serves all topics, so the key of the topic now shown is stored on it for
        // runClicked() and, as "hint", for the hint line.
        m_run->setProperty("runKey", runKey);
        m_run->setProperty("hint", runKey);
        m_run->show();
    } else {
        m_run->hide();
    }
    // Puts the cursor at the start so that the help is read from its top.
    QTextCursor c = m_help->textCursor();
    c.movePosition(QTextCursor::Start);
    m_help->setTextCursor(c);
}

void AssistantPanel::runClicked()
{
    const QString key = m_run->property("runKey").toString();
    // The main window that shows this panel.
    auto* main = dynamic_cast<MainWindowCommands*>(MainWindow());
    if (!main)
        return;
    if (key == QLatin1String("PR019"))
        main->NovyRecept();
    else if (key == QLatin1String("PR023"))
        main->runMenuCommand(QStringLiteral("SmartButNajit"));
    else if (key == QLatin1String("PR026"))
        Okna::otevrit(QStringLiteral("FImportInternet"));
    else if (key == QLatin1String("PR029"))
        main->runMenuCommand(QStringLiteral("SmartButMenu"));
    else if (key == QLatin1String("PR032"))
        Okna::otevrit(QStringLiteral("FSetings"));
}

// Undoes what KlikPomocnik() changed on screen: heading, page and run link. The help text stays
// loaded until the next topic replaces it.
void AssistantPanel::back()
{
    m_heading->setText(TextLokalizace(QStringLiteral("PR010")));
    m_pages->setCurrentIndex(0);
    m_run->hide();
}

void AssistantPanel::checkToggled(bool on)
{
    // Leaves the database alone when init() or followSetting() moves the box, or when the setting
    // already has this value. Only a real change by the user gets past this.
    if (m_settingUp || SettingOn(Setting::ZobrazovatPruvodce) == on)
        return;
    ProvedeniSQL(QStringLiteral("UPDATE Nastaveni SET ValueN = ") + HodnotaSQL(on)
                 + QStringLiteral(" WHERE NameN = 'ZobrazovatPruvodce'"));
    // The table row alone would not reach the running program: SettingOn(), which init() and
    // followSetting() ask, has to be given the value as well.
    SetSettingOn(Setting::ZobrazovatPruvodce, on);
}

bool AssistantPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::HoverMove || event->type() == QEvent::MouseMove) {
        // A widget without the property and one with an empty key, such as the run link before its
        // first topic, both empty the hint line; the empty key is never looked up.
        const QVariant hint = watched->property("hint");
        if (hint.isValid())
            m_info->setText(hint.toString().isEmpty() ? QString() : TextLokalizace(hint.toString()));
        else
            m_info->clear();
    }
    // The event is passed on, so showing a hint does not keep the widget from handling it.
    return QFrame::eventFilter(watched, event);
}

void AssistantPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::Highlight), 2));
    // Lines only at the left and the top, where the layout's margins of 2 keep the child widgets
    // off them.
    p.drawLine(1, 0, 1, height());
    p.drawLine(0, 1, width(), 1);
}
