// The program under Debian's dark desktops and a light one: every label and input field of the
// main, recipe, search, print-preview and settings windows reads against its background (the
// 4.5:1 contrast of the accessibility guidelines), and the toolbar's and status bar's pictures
// show on the window. With MORVELINA_SCREENSHOTS set, the main and recipe windows are saved.
#include "MainWindowFixture.h"
#include "support/Contrast.h"
#include "support/ModalSteps.h"
#include "support/Screenshots.h"

#include "app/AllWindows.h"
#include "core/FileUtils.h"
#include "core/PickedRecipes.h"
#include "printing/FPreview.h"
#include "recipes/FRead.h"
#include "recipes/FSearch.h"
#include "settings/FSetings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <cmath>

namespace {
std::string lines(const QStringList& list)
{
    return list.join(QLatin1Char('\n')).toStdString();
}

double luminance(QRgb c)
{
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(qRed(c) / 255.0) + 0.7152 * channel(qGreen(c) / 255.0) + 0.0722 * channel(qBlue(c) / 255.0);
}

// How well a picture stands out from the ground it is drawn on: the contrast of its strongest
// opaque tenth of pixels (a symbol's lines, not its anti-aliased edges).
double pictureContrast(const QImage& picture, const QColor& ground)
{
    const double g = luminance(ground.rgb());
    QList<double> ratios;
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qAlpha(c) < 200)
                continue;
            const double l = luminance(c);
            ratios.append((std::max(l, g) + 0.05) / (std::min(l, g) + 0.05));
        }
    if (ratios.isEmpty())
        return 1.0;
    std::sort(ratios.begin(), ratios.end(), std::greater<double>());
    return ratios.at(ratios.size() / 10);
}

class DesktopScheme : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        RegisterAllWindows();
        NastaveniTestuTiskarny([] { return false; });
    }
    void TearDown() override
    {
        FRead::destroy();
        FSearch::unload();
        FPreview::unload();
        FSetings::destroy();
        NastaveniTestuTiskarny({});
        MainWindowFixture::TearDown();
        UseStartingDesktop();
    }

    // Checks `window` and names the unreadable texts.
    void expectReadable(QWidget* window, const char* name, int atLeast)
    {
        SCOPED_TRACE(name);
        QApplication::processEvents();
        EXPECT_GE(CheckedTexts(window), atLeast);
        // Locked controls show the desktop's greyed text, which need not read (as the guidelines
        // say of inactive controls): the colour pages of the settings under the desktop's colours.
        EXPECT_EQ(lines(UnreadableTexts(window, 4.5, false)), "");
    }

    void checkAllWindows(const QString& scheme)
    {
        SCOPED_TRACE(scheme.toStdString());
        openWindow();
        w->resize(1200, 760);
        w->OznacitRadek(2);
        QApplication::processEvents();
        expectReadable(w, "main window", 8);
        if (ScreenshotFolderReady())
            SaveScreenshot(w, QStringLiteral("hlavni-okno-%1.png").arg(scheme));

        // The toolbar's and status bar's pictures stand out from the window (3:1, the rule for
        // pictures that carry meaning).
        const QColor ground = w->palette().color(QPalette::Window);
        int pictures = 0;
        for (QAction* a : w->toolbar()->actions()) {
            auto* button = qobject_cast<QToolButton*>(w->toolbar()->widgetForAction(a));
            if (!button || a->icon().isNull() || !a->isVisible())
                continue;
            ++pictures;
            EXPECT_GE(pictureContrast(a->icon().pixmap(24, a->isEnabled() ? QIcon::Normal : QIcon::Disabled).toImage(),
                                      ground),
                      3.0)
                << a->objectName().toStdString();
        }
        EXPECT_GE(pictures, 8);
        for (QLabel* panel : w->statusBar()->findChildren<QLabel*>()) {
            if (!panel->pixmap().isNull()) {
                EXPECT_GE(pictureContrast(panel->pixmap().toImage(), ground), 3.0) << panel->objectName().toStdString();
            }
        }

        // The recipe window, viewed and edited (with the focused field's own colour).
        VybraneID() = QStringLiteral("R01");
        for (const char* entry : {"FRead.view", "FRead.edit"}) {
            const auto outcome = WhenModalShown(QStringLiteral("FRead"), [&](QWidget* window) {
                window->resize(1000, 700);
                expectReadable(window, entry, 10);
                if (QString::fromLatin1(entry).endsWith(QLatin1String("edit"))) {
                    if (auto* name = window->findChild<QWidget*>(QStringLiteral("FTNazev"))) {
                        name->setFocus();
                        QApplication::processEvents();
                        expectReadable(window, "focused name", 10);
                    }
                } else if (ScreenshotFolderReady()) {
                    SaveScreenshot(window, QStringLiteral("okno-receptu-%1.png").arg(scheme));
                }
                if (auto* close = window->findChild<QAbstractButton*>(QStringLiteral("FBClose")))
                    close->click();
            });
            ASSERT_TRUE(Okna::otevrit(QString::fromLatin1(entry)));
            EXPECT_TRUE(outcome->ran) << entry;
            FRead::destroy();
        }

        const auto search = WhenModalShown(QStringLiteral("FSearch"), [&](QWidget* window) {
            expectReadable(window, "search", 10);
            if (auto* name = window->findChild<QWidget*>(QStringLiteral("FTNazev"))) {
                name->setFocus();
                QApplication::processEvents();
                expectReadable(window, "search with focus", 10);
            }
        });
        ASSERT_TRUE(Okna::otevrit(QStringLiteral("FSearch")));
        EXPECT_TRUE(search->ran);
        FSearch::unload();

        const auto preview = WhenModalShown(QStringLiteral("FPreview"),
                                            [&](QWidget* window) { expectReadable(window, "preview", 2); });
        FPreview::zobrazit();
        EXPECT_TRUE(preview->ran);
        FPreview::unload();

        // Every page of the settings.
        FSetings* settings = FSetings::instance();
        settings->show();
        QApplication::processEvents();
        auto* pages = settings->findChild<QListWidget*>(QStringLiteral("FSeznam"));
        ASSERT_TRUE(pages);
        ASSERT_GE(pages->count(), 10);
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentRow(i);
            QApplication::processEvents();
            expectReadable(settings, pages->item(i)->text().toUtf8().constData(), 2);
        }
        FSetings::destroy();
    }
};
}

// Under each dark desktop of Debian, as its style and palette come.
class DarkDesktop : public DesktopScheme, public ::testing::WithParamInterface<int> { };

TEST_P(DarkDesktop, EveryTextReads)
{
    const DesktopSetup setup = DarkDesktopSetups().at(GetParam());
    UseDesktopSetup(setup);
    checkAllWindows(QStringLiteral("tmave-") + setup.name);
    // The icon theme's dark variant draws light symbols for the dark window.
    EXPECT_EQ(QIcon::themeName().toStdString(), "breeze-dark");
}

namespace {
std::string darkName(const ::testing::TestParamInfo<int>& info)
{
    static const char* const names[] = {"Qt6ctDarker", "AdwaitaDark", "GtkAdwaitaDark"};
    return names[info.param];
}
}

INSTANTIATE_TEST_SUITE_P(Desktops, DarkDesktop, ::testing::Values(0, 1, 2), darkName);

TEST_F(DesktopScheme, EveryTextReadsUnderALightScheme)
{
    UseDesktopSetup(LightDesktopSetup());
    checkAllWindows(QStringLiteral("svetle"));
    EXPECT_EQ(QIcon::themeName().toStdString(), "breeze");
}
