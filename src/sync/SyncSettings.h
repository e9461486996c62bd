#pragma once
#include "sync/SyncTarget.h"

#include <QString>
#include <memory>

// The sync's settings as the settings page shows them and the program's runs read them. The app
// password is stored only in the secret store's protected form.
namespace Sync {

struct Settings {
    bool on = false;
    bool folderMode = false; // a local folder instead of a WebDAV address
    QString address;
    QString user;
    QString password; // in clear, only while held here
    QString folder;
    QString device;   // "" for the host name
    int interval = 0; // minutes; 0 for start-up and by hand only
};

Settings LoadSettings();
// False when the password could not be protected (nothing stored then).
bool SaveSettings(const Settings& settings);
// The place the settings name; null with `refused` set for an address that is refused.
std::unique_ptr<Target> OpenTarget(const Settings& settings, Outcome* refused);
// Lists the folder and writes and removes a small work file there: "" when all of that works,
// else the Czech message that says what is wrong.
QString TryConnection(const Settings& settings);

}
