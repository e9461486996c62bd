// The capture window's browser module as the program meets it: this test program does not link
// the module, so the window loads it from a folder when it first shows a page, and a folder
// without it leaves the window usable with the reason told.
#include "support/ModalSteps.h"
#include "support/ScopedEnvironment.h"
#include "support/ProgramFolderFixture.h"

#include "browser/ProhlizecRozhrani.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/WindowRegistry.h"
#include "capture/CaptureWindowSetup.h"
#include "capture/FWeb.h"
#include "capture/FWebProhlizec.h"
#include "mainwindow/FMain.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QTextEdit>

#include <dlfcn.h>
#include <memory>

namespace {
QStringList& zpravy()
{
    static QStringList list;
    return list;
}

QtMessageHandler predchozi = nullptr;

// Keeps every message of the test and passes it on.
void zachytit(QtMsgType typ, const QMessageLogContext& kontext, const QString& text)
{
    zpravy() << text;
    if (predchozi)
        predchozi(typ, kontext, text);
}

bool waitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 20000);
}

// True when the module from `folder` is in the process.
bool modulNacten(const QString& folder)
{
    const QByteArray soubor = (folder + QLatin1Char('/') + QLatin1String(Prohlizec::kSouborModulu)).toLocal8Bit();
    void* h = dlopen(soubor.constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (h)
        dlclose(h);
    return h != nullptr;
}

class BrowserModuleTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        startCore();
        Okna::zapomenout();
        RegistraceOknaZachyceni();
        m = FMain::instance();
        m->show();
        QApplication::processEvents();
        zpravy().clear();
        predchozi = qInstallMessageHandler(zachytit);
    }
    void TearDown() override
    {
        qInstallMessageHandler(predchozi);
        FWeb::unload();
        FMain::destroy();
        Okna::zapomenout();
        FWebProhlizec::nastavitSlozkuModulu(QString());
        FWebProhlizec::nastavitKontroluSpravce(nullptr);
        ProgramFolderFixture::TearDown();
    }

    // Opens the capture window as the main window does and runs `steps` while it is shown.
    bool open(const QString& argument, const std::function<void(FWeb*)>& steps)
    {
        const auto outcome = WhenModalShown(QStringLiteral("FWeb"), [&steps](QWidget* w) { steps(static_cast<FWeb*>(w)); });
        Okna::otevrit(QStringLiteral("FWeb"), argument);
        return outcome->ran;
    }

    FMain* m = nullptr;
};
}

// Before any test that loads the module: this one shows that it is not loaded.
TEST_F(BrowserModuleTest, RunAsRootTheWindowSaysWhyItShowsNoPageAndTheProgramGoesOn)
{
    const QString stage = QStringLiteral(MORVELINA_STAGE_DIR);
    FWebProhlizec::nastavitSlozkuModulu(stage);
    const bool loadedBefore = modulNacten(stage);
    // Run as root by a user who did not turn the sandbox off: WebEngine would end the program.
    FWebProhlizec::nastavitKontroluSpravce([] { return true; });
    const Environment flags("QTWEBENGINE_CHROMIUM_FLAGS", QByteArray());
    const Environment disable("QTWEBENGINE_DISABLE_SANDBOX", QByteArray());
    ASSERT_FALSE(SandboxVypnutyUzivatelem());

    ASSERT_TRUE(open(QStringLiteral("HTML|") + path(QStringLiteral("stranka.html")), [&](FWeb* w) {
        EXPECT_EQ(w->prohlizec()->rozhrani(), nullptr);
        if (!loadedBefore) {
            EXPECT_FALSE(modulNacten(stage));
        }
        ASSERT_EQ(Dialogs::messages().size(), 1);
        const Dialogs::Shown shown = Dialogs::messages().first();
        EXPECT_EQ(shown.text, TextLokalizace(QStringLiteral("HT052")));
        EXPECT_TRUE(shown.text.contains(QStringLiteral("root"))) << shown.text.toStdString();
        EXPECT_EQ(shown.style, Msg::Exclamation);
        // Told once; going elsewhere does nothing more.
        w->FBPrejit_Click();
        EXPECT_EQ(Dialogs::messages().size(), 1);
    }));
    // The program goes on: its main window is there, and the capture window reads files.
    EXPECT_TRUE(m->isVisible());
    const QString text = path(QStringLiteral("recept.txt"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("Bramboračka\r\n").toUtf8());
    }
    ASSERT_TRUE(open(QStringLiteral("TXT|"), [&](FWeb* w) {
        Dialogs::setNextFileName(text);
        w->otevritSoubor();
        EXPECT_TRUE(w->richText()->toPlainText().contains(QStringLiteral("Bramboračka")));
    }));
    EXPECT_EQ(Dialogs::messages().size(), 1);
}

TEST(BrowserSandbox, OnlyTheUsersOwnEnvironmentTurnsItOff)
{
    const struct {
        const char* flags;
        const char* disable;
        bool off;
    } cases[] = {
        {nullptr, nullptr, false},
        {"", nullptr, false},
        {"--no-sandbox", nullptr, true},
        {"--disable-gpu  --no-sandbox --single-process", nullptr, true},
        {"--no-sandboxing", nullptr, false},
        {"--disable-gpu", nullptr, false},
        {nullptr, "1", true},
    };
    for (const auto& c : cases) {
        const Environment flags("QTWEBENGINE_CHROMIUM_FLAGS", c.flags ? QByteArray(c.flags) : QByteArray());
        const Environment disable("QTWEBENGINE_DISABLE_SANDBOX", c.disable ? QByteArray(c.disable) : QByteArray());
        EXPECT_EQ(SandboxVypnutyUzivatelem(), c.off) << (c.flags ? c.flags : "-") << " " << (c.disable ? c.disable : "-");
    }
}

TEST_F(BrowserModuleTest, TheWindowLoadsTheModuleWhenItFirstShowsAPage)
{
    const QString stage = QStringLiteral(MORVELINA_STAGE_DIR);
    FWebProhlizec::nastavitSlozkuModulu(stage);
    ASSERT_EQ(dlsym(RTLD_DEFAULT, Prohlizec::kJmenoTovarny), nullptr) << "this program must not link the module";
    const QString page = path(QStringLiteral("stranka.html"));
    {
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("<html><head><meta charset=\"utf-8\"><title>Místní stránka</title></head>"
                               "<body style=\"background:#1e9646\"><p>Knedlíky</p></body></html>")
                    .toUtf8());
    }

    // A window that shows text files starts no browser.
    ASSERT_TRUE(open(QStringLiteral("TXT|"), [&](FWeb* w) {
        EXPECT_EQ(w->prohlizec()->rozhrani(), nullptr);
        EXPECT_FALSE(modulNacten(stage));
    }));
    FWeb::unload();

    ASSERT_TRUE(open(QStringLiteral("HTML|") + page, [&](FWeb* w) {
        ASSERT_NE(w->prohlizec()->rozhrani(), nullptr);
        EXPECT_TRUE(modulNacten(stage));
        EXPECT_EQ(w->findChild<QWidget*>(QStringLiteral("FWProhlizec")), w->prohlizec());
        EXPECT_TRUE(w->prohlizec()->isVisible());
        EXPECT_TRUE(waitFor([w] {
            return w->prohlizec()->title() == QStringLiteral("Místní stránka") && !w->prohlizec()->zaneprazdnen();
        })) << w->prohlizec()->title().toStdString();
        EXPECT_EQ(w->prohlizec()->url(), QUrl::fromLocalFile(page));
        // The page is drawn: its background fills the view.
        EXPECT_TRUE(waitFor([w] {
            const QImage obraz = w->prohlizec()->grab().toImage();
            return !obraz.isNull() && obraz.pixelColor(obraz.width() / 2, obraz.height() - 5) == QColor(0x1e, 0x96, 0x46);
        }));
        EXPECT_EQ(w->prohlizec()->focusProxy(), w->prohlizec()->rozhrani()->widget());
    }));
    EXPECT_TRUE(Dialogs::messages().isEmpty());
    // Loaded after the application was made, WebEngine found the shared graphics context it
    // would have made itself.
    for (const QString& zprava : zpravy()) {
        EXPECT_FALSE(zprava.contains(QLatin1String("initialized from a plugin"))) << zprava.toStdString();
        EXPECT_FALSE(zprava.contains(QLatin1String("AA_ShareOpenGLContexts"))) << zprava.toStdString();
    }
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
}

TEST_F(BrowserModuleTest, WithoutTheModuleTheWindowTellsWhyAndStillReadsFiles)
{
    // The temporary program folder holds the staged files but no library.
    FWebProhlizec::nastavitSlozkuModulu(m_dir.path());
    ASSERT_TRUE(open(QStringLiteral("HTML|https://127.0.0.1:1/recept.html"), [&](FWeb* w) {
        EXPECT_EQ(w->prohlizec()->rozhrani(), nullptr);
        EXPECT_EQ(w->prohlizec()->view(), nullptr);
        ASSERT_EQ(Dialogs::messages().size(), 1);
        const Dialogs::Shown shown = Dialogs::messages().first();
        EXPECT_EQ(shown.title, QStringLiteral("Chyba programu"));
        EXPECT_TRUE(shown.text.contains(m_dir.path() + QLatin1Char('/') + QLatin1String(Prohlizec::kSouborModulu)))
            << shown.text.toStdString();
        // Going elsewhere, the toolbar and the page's menu do nothing more than that.
        w->FBPrejit_Click();
        EXPECT_EQ(w->prohlizec()->nabidkaStranky(), nullptr);
        EXPECT_FALSE(w->prohlizec()->pageAction(Prohlizec::Akce::Zpet)->isEnabled());
        EXPECT_EQ(w->prohlizec()->title(), QString());
        EXPECT_EQ(Dialogs::messages().size(), 1);
    }));

    const QString text = path(QStringLiteral("recept.txt"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("Bramboračka\r\nBrambory, cibule\r\n").toUtf8());
    }
    Dialogs::clear();
    ASSERT_TRUE(open(QStringLiteral("TXT|"), [&](FWeb* w) {
        Dialogs::setNextFileName(text);
        w->otevritSoubor();
        EXPECT_TRUE(w->richText()->toPlainText().contains(QStringLiteral("Bramboračka")));
    }));
    EXPECT_TRUE(Dialogs::messages().isEmpty());
}
