#include "core/AppConfig.h"
#include "core/ProgramFolder.h"

#include <QSettings>

namespace AppConfig {

QString configPath()
{
    return ConfigFolder() + QStringLiteral("/morvelina.conf");
}

static QString value(const char* key, const char* fallback)
{
    QSettings s(configPath(), QSettings::IniFormat);
    const QString v = s.value(QLatin1String(key)).toString();
    return v.isEmpty() ? QString::fromUtf8(fallback) : v;
}

QString databasePassword()
{
    return value("Database/Password", kDefaultPassword);
}

void setDatabasePassword(const QString& password)
{
    QSettings s(configPath(), QSettings::IniFormat);
    s.setValue(QStringLiteral("Database/Password"), password);
    s.sync();
}

QString webBaseUrl()
{
    QString base = value("Web/BaseUrl", kDefaultWebBase);
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QString makerMailbox()
{
    return value("Mail/MakerMailbox", kDefaultMakerMailbox);
}

}
