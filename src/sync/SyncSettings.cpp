/*
 * Moves the sync's settings between the program's settings store and a Settings value, and opens
 * the place that such a value names. LoadSettings and SaveSettings are the two directions, with
 * the password passing through SecretStore both ways. TryConnection goes through OpenTarget like
 * any other caller, so a trial meets the same refusals as a run.
 */
#include "sync/SyncSettings.h"

#include "core/Language.h"
#include "core/SecretStore.h"
#include "core/Settings.h"
#include "sync/SyncTransfer.h"

#include <QFileInfo>

namespace Sync {

Settings LoadSettings()
{
    Settings s;
    s.on = NacteniPriznaku(Setting::SyncZapnuto);
    s.address = NacteniNastaveni(Setting::SyncAdresa);
    s.user = NacteniNastaveni(Setting::SyncUzivatel);
    s.password = SecretStore::unprotect(NacteniNastaveni(Setting::SyncHeslo));
    s.folder = NacteniNastaveni(Setting::SyncSlozka);
    // The mode is not stored but derived, and an address wins over a folder. This is why
    // SaveSettings blanks the address in folder mode: left in, it would turn the mode back at the
    // next load.
    s.folderMode = s.address.isEmpty() && !s.folder.isEmpty();
    s.device = NacteniNastaveni(Setting::SyncZarizeni);
    // Held to 0 to 1440 minutes, one day; text that is no number counts as 0.
    s.interval = qBound(0, NacteniNastaveni(Setting::SyncInterval).toInt(), 24 * 60);
    return s;
}

bool SaveSettings(const Settings& s)
{
    const QString secret = s.password.isEmpty() ? QString() : SecretStore::protect(s.password);
    if (!s.password.isEmpty() && secret.isEmpty())
        return false;
    return UlozeniPriznaku(Setting::SyncZapnuto, s.on)
           && UlozeniNastaveni(Setting::SyncAdresa, s.folderMode ? QString() : s.address.trimmed())
           && UlozeniNastaveni(Setting::SyncUzivatel, s.user.trimmed()) && UlozeniNastaveni(Setting::SyncHeslo, secret)
           && UlozeniNastaveni(Setting::SyncSlozka, s.folder.trimmed())
           && UlozeniNastaveni(Setting::SyncZarizeni, s.device.trimmed())
           && UlozeniNastaveni(Setting::SyncInterval, QString::number(qBound(0, s.interval, 24 * 60)));
}

std::unique_ptr<Target> OpenTarget(const Settings& s, Outcome* refused)
{
    if (s.folderMode) {
        if (!QFileInfo(s.folder).isDir()) {
            if (refused)
                *refused = {Fault::NotFound, 0, s.folder};
            return nullptr;
        }
        return OpenFolder(s.folder);
    }
    return OpenWebDav(s.address, s.user, s.password, refused);
}

QString TryConnection(const Settings& s)
{
    const QString where = s.folderMode ? s.folder : s.address;
    Outcome o;
    std::unique_ptr<Target> t = OpenTarget(s, &o);
    if (!t)
        return FaultMessage(o, where);
    QList<Entry> entries;
    o = t->list(QString(), entries);
    if (o.ok()) {
        // A new name for each trial, and createOnly, so that no file already there is written
        // over.
        const QString probe = WorkName(QStringLiteral(".morvelina-zkouska-"));
        o = t->put(probe, QByteArrayLiteral("{}"), QString(), true);
        if (o.ok())
            o = t->remove(probe);
    }
    return o.ok() ? QString() : FaultMessage(o, where);
}

}
