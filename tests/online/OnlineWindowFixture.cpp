#include "OnlineWindowFixture.h"

#include "core/AppConfig.h"
#include "core/Dialogs.h"
#include "core/PickedRecipes.h"
#include "core/WindowRegistry.h"
#include "mainwindow/FMain.h"
#include "online/FAktualizace.h"
#include "online/FChybyNamety.h"
#include "online/MailSending.h"
#include "online/OnlineWindowSetup.h"
#include "support/Seed.h"

#include <QAction>
#include <QApplication>
#include <QSettings>

const QDate OnlineWindowFixture::kToday(2004, 3, 5);

void OnlineWindowFixture::SetUp()
{
    OnlineFixture::SetUp();
    QSettings conf(AppConfig::configPath(), QSettings::IniFormat);
    conf.setValue(QStringLiteral("Mail/MakerMailbox"), QStringLiteral("redakce@morvelina.example"));
    conf.setValue(QStringLiteral("Web/BaseUrl"), QStringLiteral("https://recepty.morvelina.example"));
    conf.sync();
    NastaveniHodinPosty([] { return kToday; });
    Okna::zapomenout();
    RegistraceOkenOnline();
    VybraneID().clear();
    Dialogs::clear();
    w = FMain::instance();
    w->show();
    QApplication::processEvents();
}

void OnlineWindowFixture::TearDown()
{
    FChybyNamety::destroy();
    FAktualizace::destroy();
    FAktualizace::setOnlineTest(nullptr);
    FMain::destroy();
    w = nullptr;
    Okna::zapomenout();
    NastaveniHodinPosty(nullptr);
    Dialogs::clear();
    OnlineFixture::TearDown();
}

bool OnlineWindowFixture::runMenu(const QString& key, const QString& objectName, std::function<void(QWidget*)> steps)
{
    QAction* action = w->menuAction(key);
    if (!action || !action->isEnabled()) {
        ADD_FAILURE() << key.toStdString() << " is missing or disabled";
        return false;
    }
    const auto outcome = WhenModalShown(objectName, std::move(steps));
    action->trigger();
    QApplication::processEvents();
    return outcome->ran;
}

void OnlineWindowFixture::pointWebAt(const QString& base)
{
    QSettings conf(AppConfig::configPath(), QSettings::IniFormat);
    conf.setValue(QStringLiteral("Web/BaseUrl"), base);
    conf.sync();
}

QStringList OnlineWindowFixture::shown() const
{
    QStringList l;
    for (const Dialogs::Shown& s : Dialogs::messages())
        l << s.title + QLatin1Char('|') + QString::number(s.style) + QLatin1Char('|') + s.text;
    return l;
}
