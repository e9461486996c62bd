// A dialog with QuorixButtons in every state and look, checked by rendering. When the
// environment names MORVELINA_SCREENSHOT, the dialog's picture is saved there
// (scripts/screenshot runs this under a virtual X screen).
#include "toolkit/IconMap.h"
#include "toolkit/HelpViewer.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
enum class State { Normal, Hover, Pressed, Focused, Disabled };
constexpr int kStateCount = 5;

const struct {
    State state;
    const char* title;
} kStates[kStateCount] = {
    {State::Normal, "běžné"},      {State::Hover, "pod myší"},      {State::Pressed, "stisknuté"},
    {State::Focused, "s fokusem"}, {State::Disabled, "nedostupné"},
};

void sendMove(QuorixButton* b)
{
    const QPointF p = b->rect().center();
    QMouseEvent move(QEvent::MouseMove, p, b->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(b, &move);
}

void sendPress(QuorixButton* b)
{
    const QPointF p = b->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, p, b->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(b, &press);
}

void sendFocus(QuorixButton* b)
{
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(b, &in);
}

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QLabel* small(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, p.color(QPalette::PlaceholderText));
    l->setPalette(p);
    return l;
}

struct Gallery {
    QDialog dialog;
    QuorixButton* flat[kStateCount] = {};
    QuorixButton* edged[kStateCount] = {};
    QuorixButton* raised = nullptr;
    QuorixButton* raisedFocused = nullptr;
    QuorixButton* defaultButton = nullptr;
    QuorixButton* defaultFlat = nullptr;
    QList<QuorixButton*> positions;

    Gallery()
    {
        dialog.setWindowTitle(QStringLiteral("Tlačítka Morvelina"));
        auto* outer = new QVBoxLayout(&dialog);
        outer->setContentsMargins(18, 14, 18, 16);
        outer->setSpacing(10);
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(12);
        grid->setVerticalSpacing(6);
        outer->addLayout(grid);

        for (int i = 0; i < kStateCount; ++i)
            grid->addWidget(small(QString::fromUtf8(kStates[i].title), &dialog), 0, i + 1);
        grid->addWidget(heading(QStringLiteral("Plochá"), &dialog), 1, 0);
        grid->addWidget(heading(QStringLiteral("S okrajem"), &dialog), 2, 0);
        for (int i = 0; i < kStateCount; ++i) {
            flat[i] = make(QStringLiteral("&Uložit"), QStringLiteral("Ulozit"));
            edged[i] = make(QStringLiteral("&Tisk"), QStringLiteral("Tisk"));
            edged[i]->setBorderEdged(true);
            flat[i]->setFixedSize(flat[i]->sizeHint());
            edged[i]->setFixedSize(edged[i]->sizeHint());
            grid->addWidget(flat[i], 1, i + 1);
            grid->addWidget(edged[i], 2, i + 1);
        }
        grid->addWidget(heading(QStringLiteral("Vystouplá"), &dialog), 3, 0);
        raised = make(QStringLiteral("&Zavřít"), QStringLiteral("Zavrit"));
        raised->setRaised(true);
        raisedFocused = make(QStringLiteral("&Zavřít"), QStringLiteral("Zavrit"));
        raisedFocused->setRaised(true);
        grid->addWidget(raised, 3, 1);
        grid->addWidget(raisedFocused, 3, 4);
        grid->addWidget(small(QStringLiteral("výchozí:"), &dialog), 4, 0, Qt::AlignRight);
        defaultButton = make(QStringLiteral("&OK"), QStringLiteral("Fajfka"));
        defaultButton->setBorderEdged(true);
        defaultButton->setFixedSize(edged[0]->sizeHint());
        grid->addWidget(defaultButton, 4, 1);
        defaultFlat = make(QStringLiteral("&Najít"), QStringLiteral("Hledat"));
        defaultFlat->setRaised(true);
        grid->addWidget(defaultFlat, 4, 2);

        auto* line = new QFrame(&dialog);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        outer->addWidget(line);

        auto* pics = new QGridLayout;
        pics->setHorizontalSpacing(12);
        pics->setVerticalSpacing(4);
        outer->addLayout(pics);
        pics->addWidget(heading(QStringLiteral("Obrázek"), &dialog), 1, 0);
        const struct {
            const char* title;
            int position;
            const char* caption;
            const char* picture;
        } kinds[] = {
            {"nahoře", QuorixButton::Above, "&Nový recept", "Novy"}, {"vlevo", QuorixButton::Left, "&Hledat", "Hledat"},
            {"vpravo", QuorixButton::Right, "&Další", "Dalsi"},      {"dole", QuorixButton::Below, "&Menu", "Menu"},
            {"bez popisku", QuorixButton::Left, "", "Vymazani"},     {"bez obrázku", QuorixButton::Left, "&Storno", nullptr},
        };
        int column = 1;
        for (const auto& k : kinds) {
            auto* b = make(QString::fromUtf8(k.caption), k.picture ? QString::fromLatin1(k.picture) : QString());
            b->setPicturePosition(k.position);
            b->setBorderEdged(true);
            if (k.position == QuorixButton::Above || k.position == QuorixButton::Below) {
                b->setPictureSize(QuorixButton::Large);
                b->setMinimumHeight(b->sizeHint().height());
            }
            if (!k.caption[0]) {
                b->setPictureWidth(22);
                b->setPictureHeight(22);
                b->setFixedSize(34, 34);
            }
            pics->addWidget(small(QString::fromUtf8(k.title), &dialog), 0, column);
            pics->addWidget(b, 1, column, Qt::AlignCenter);
            positions << b;
            ++column;
        }
        auto* help = ObrazekNapovedy(&dialog, QStringLiteral("\\uvod.htm"), QStringLiteral("#"));
        pics->addWidget(small(QStringLiteral("nápověda"), &dialog), 0, column);
        pics->addWidget(help, 1, column, Qt::AlignCenter);
    }

    QuorixButton* make(const QString& caption, const QString& picture)
    {
        auto* b = new QuorixButton(caption, &dialog);
        b->setFocusPolicy(Qt::NoFocus); // states are set below, not by the window's own focus
        if (!picture.isEmpty()) {
            b->setPictureSize(QuorixButton::Small);
            b->setPicture(Ikona(picture));
        }
        return b;
    }

    void setStates()
    {
        for (QuorixButton* const* row : {flat, edged}) {
            for (int i = 0; i < kStateCount; ++i) {
                QuorixButton* b = row[i];
                switch (kStates[i].state) {
                case State::Normal:
                    break;
                case State::Hover:
                    sendMove(b);
                    break;
                case State::Pressed:
                    sendMove(b);
                    sendPress(b);
                    break;
                case State::Focused:
                    sendFocus(b);
                    break;
                case State::Disabled:
                    b->setEnabled(false);
                    break;
                }
            }
        }
        sendFocus(raisedFocused);
        defaultButton->setDefault(true);
    }
};

QImage picture(QWidget* w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}
}

TEST(IconMap, EveryPictureKeyHasAThemeIcon)
{
    for (const char* key : {"Zavrit", "Tisk", "Novy", "Hledat", "Vymazani", "Ulozit", "Help", "Zpet", "Dalsi", "Domu",
                            "Menu", "Nastaveni", "Export", "Import", "Zaloha", "Fajfka", "Krizek"}) {
        SCOPED_TRACE(key);
        const QIcon icon = Ikona(QString::fromLatin1(key));
        ASSERT_FALSE(icon.isNull());
        const QImage image = icon.pixmap(QSize(16, 16)).toImage();
        ASSERT_FALSE(image.isNull());
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                drawn += qAlpha(image.pixel(x, y)) > 0;
        }
        EXPECT_GT(drawn, 10) << "the icon has visible pixels";
    }
    EXPECT_TRUE(Ikona(QStringLiteral("NeznamyKlic")).isNull());
}

// A desktop theme that keeps only symbolic action icons, as Adwaita 48 does, still gives the
// toolbar its pictures: a complete theme behind it fills in.
TEST(IconMap, ADesktopThemeWithOnlySymbolicIconsIsFilledIn)
{
    QTemporaryDir dir;
    const QString theme = dir.path() + QStringLiteral("/JenSymbolicke");
    ASSERT_TRUE(QDir().mkpath(theme + QStringLiteral("/symbolic/actions")));
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    ASSERT_TRUE(write(theme + QStringLiteral("/index.theme"),
                      "[Icon Theme]\nName=JenSymbolicke\nInherits=hicolor\nDirectories=symbolic/actions\n\n"
                      "[symbolic/actions]\nSize=16\nMinSize=8\nMaxSize=512\nType=Scalable\n"));
    ASSERT_TRUE(write(theme + QStringLiteral("/symbolic/actions/document-new-symbolic.svg"),
                      "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
                      "<rect x='3' y='1' width='10' height='14' fill='#2e3436'/></svg>"));
    Ikona(QStringLiteral("Novy"));
    const QString desktopTheme = QIcon::themeName();
    const QStringList paths = QIcon::themeSearchPaths();
    QIcon::setThemeSearchPaths(paths + QStringList{dir.path()});
    QIcon::setThemeName(QStringLiteral("JenSymbolicke"));
    for (const char* key : {"Novy", "Tisk", "Hledat", "Zavrit", "Ulozit", "Zpet", "Nastaveni"}) {
        SCOPED_TRACE(key);
        const QImage image = Ikona(QString::fromLatin1(key)).pixmap(QSize(16, 16)).toImage();
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                drawn += qAlpha(image.pixel(x, y)) > 0;
        }
        EXPECT_GT(drawn, 10);
    }
    QIcon::setThemeName(desktopTheme);
    QIcon::setThemeSearchPaths(paths);
}

TEST(QuorixGallery, EveryStateLooksDifferent)
{
    Gallery g;
    g.dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g.dialog));
    g.setStates();
    QCoreApplication::processEvents();

    for (QuorixButton* const* row : {g.flat, g.edged}) {
        SCOPED_TRACE(row == g.flat ? "flat" : "edged");
        EXPECT_TRUE(row[1]->Hovering());
        EXPECT_TRUE(row[2]->PressedLook());
        EXPECT_TRUE(row[3]->Focused());
        QImage images[kStateCount];
        for (int i = 0; i < kStateCount; ++i) {
            ASSERT_EQ(row[i]->size(), row[0]->size());
            images[i] = picture(row[i]);
        }
        for (int a = 0; a < kStateCount; ++a) {
            for (int b = a + 1; b < kStateCount; ++b)
                EXPECT_NE(images[a], images[b]) << kStates[a].title << " / " << kStates[b].title;
        }
    }
    // The default button is marked; a second default in the window takes the mark over.
    ASSERT_EQ(g.defaultButton->size(), g.edged[0]->size());
    const QImage withDefault = picture(g.defaultButton);
    g.defaultButton->setDefault(false);
    const QImage withoutDefault = picture(g.defaultButton);
    EXPECT_NE(withDefault, withoutDefault);
    const QImage flatPlain = picture(g.defaultFlat);
    g.defaultFlat->setDefault(true);
    EXPECT_NE(picture(g.defaultFlat), flatPlain);
    EXPECT_FALSE(g.defaultButton->isDefault());
    g.defaultButton->setDefault(true);
    EXPECT_FALSE(g.defaultFlat->isDefault());
    EXPECT_NE(picture(g.raisedFocused), picture(g.raised));
    // Idle, the flat button has no frame: its edge is the window's background. The edged and
    // the raised ones draw one.
    const QColor background = g.dialog.palette().color(QPalette::Window);
    const QImage flatIdle = picture(g.flat[0]);
    const QImage edgedIdle = picture(g.edged[0]);
    const QImage raisedIdle = picture(g.raised);
    const int midY = flatIdle.height() / 2;
    EXPECT_EQ(QColor(flatIdle.pixel(0, midY)), background);
    EXPECT_NE(QColor(edgedIdle.pixel(0, midY)), background);
    EXPECT_NE(QColor(raisedIdle.pixel(0, midY)), background);

    const QByteArray target = qgetenv("MORVELINA_SCREENSHOT");
    if (!target.isEmpty()) {
        EXPECT_TRUE(g.dialog.grab().save(QString::fromLocal8Bit(target)));
    }
}

TEST(QuorixGallery, PressedContentMovesOnePixel)
{
    QWidget w;
    auto* b = new QuorixButton(QString(), &w);
    b->setPicture(Ikona(QStringLiteral("Tisk")));
    b->setPictureSize(QuorixButton::Small);
    b->resize(40, 40);
    b->setBorderEdged(false);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QuorixRect place = b->CurrentLayout().picture;
    EXPECT_EQ(place, (QuorixRect{12, 12, 28, 28}));
    const QImage idle = picture(b);
    sendPress(b);
    const QImage pressed = picture(b);
    // Where the icon is opaque, the pressed picture shows the same pixel one down and right.
    const QImage icon = b->Picture().pixmap(QSize(16, 16)).toImage();
    int same = 0;
    int opaque = 0;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            if (qAlpha(icon.pixel(x, y)) < 255)
                continue;
            ++opaque;
            same += idle.pixel(place.left + x, place.top + y) == pressed.pixel(place.left + x + 1, place.top + y + 1);
        }
    }
    ASSERT_GT(opaque, 10);
    EXPECT_EQ(same, opaque);
}
