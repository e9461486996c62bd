#include "core/IconMap.h"

#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

namespace {
struct Entry {
    const char* key;
    std::initializer_list<const char*> names;
};

// Picture key -> theme icon names (freedesktop names first, then names of the Breeze and
// Adwaita themes). Keep the keys in the spelling the windows use.
const Entry kEntries[] = {
    // menu and context-menu pictures
    {"Zavrit", {"window-close", "application-exit", "dialog-close"}},
    {"Tisk", {"document-print"}},
    {"Novy", {"document-new"}},
    {"OznacVse", {"edit-select-all"}},
    {"Oznacit", {"checkbox", "object-select", "emblem-checked"}},
    {"OdznacVse", {"edit-select-none", "edit-clear-all"}},
    {"Inverze", {"edit-select-invert", "view-refresh"}},
    {"Odznacit", {"edit-select-none", "list-remove"}},
    {"Zobrazit", {"document-preview", "view-list-text", "document-open"}},
    {"ZobrazitFull", {"view-fullscreen"}},
    {"Hledat", {"edit-find", "system-search"}},
    {"Najit", {"edit-find", "system-search"}},
    {"Oprava", {"document-edit", "accessories-text-editor"}},
    {"Opravit", {"document-edit", "accessories-text-editor"}},
    {"Vymazani", {"edit-delete", "user-trash"}},
    {"Vymazat", {"edit-delete", "user-trash"}},
    {"TiskFronta", {"document-print-preview", "document-print"}},
    {"KosikFronta", {"view-task", "view-pim-tasks", "format-list-unordered"}},
    {"TiskKosik", {"view-task", "view-pim-tasks", "format-list-unordered"}},
    {"ImportRecepty", {"folder-download", "document-import", "go-down"}},
    {"BMI", {"accessories-calculator"}},
    {"AlkoholTest", {"accessories-calculator"}},
    {"Pomocnik", {"help-hint", "help-contextual", "help-contents"}},
    {"Nastaveni", {"configure", "preferences-system", "preferences-other"}},
    {"ChybyNamety", {"tools-report-bug", "mail-message-new"}},
    {"SendEmail", {"mail-send", "mail-message-new"}},
    {"Import", {"document-import", "document-open"}},
    {"Export", {"document-export", "document-save-as"}},
    {"MorvelinaFile", {"package-x-generic", "application-x-archive"}},
    {"Zaloha", {"backup", "document-save", "drive-harddisk"}},
    {"Aktualizace", {"system-software-update", "view-refresh"}},
    {"OAplikaci", {"help-about", "dialog-information"}},
    {"Help", {"help-browser", "system-help", "help-contents"}},
    {"Uzivatele", {"system-users", "user-identity"}},
    {"WebMorvelina", {"internet-web-browser", "applications-internet"}},
    {"Web", {"internet-web-browser", "applications-internet"}},
    {"Menu", {"view-calendar", "x-office-calendar"}},
    {"Ecko", {"dialog-information", "help-about"}},
    {"Word", {"x-office-document", "text-richtext"}},
    {"Txt", {"text-plain", "text-x-generic"}},
    // window pictures shared by dialogs
    {"Fajfka", {"dialog-ok-apply", "emblem-ok", "emblem-default", "dialog-ok"}},
    {"Krizek", {"dialog-cancel", "process-stop", "dialog-error"}},
    {"Ulozit", {"document-save"}},
    {"Otevreni", {"document-open"}},
    {"Zpet", {"go-previous"}},
    {"Dalsi", {"go-next"}},
    {"Domu", {"go-home"}},
    {"Obnovit", {"view-refresh"}},
    {"Stop", {"process-stop"}},
    {"Nahled", {"document-print-preview"}},
    {"Kopirovat", {"edit-copy"}},
    {"Pridat", {"list-add"}},
    {"Odebrat", {"list-remove"}},
    {"Minutky", {"chronometer", "alarm-symbolic", "appointment-soon"}},
    {"Jednotky", {"accessories-calculator"}},
    {"Informace", {"dialog-information"}},
    {"Varovani", {"dialog-warning"}},
    {"Chyba", {"dialog-error"}},
    {"Otazka", {"dialog-question"}},
};

const QHash<QString, QStringList>& table()
{
    static const QHash<QString, QStringList> t = [] {
        QHash<QString, QStringList> h;
        for (const Entry& e : kEntries) {
            QStringList names;
            for (const char* n : e.names)
                names.append(QString::fromLatin1(n));
            h.insert(QString::fromLatin1(e.key), names);
        }
        return h;
    }();
    return t;
}
}

void PripravaMotivuIkon()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Platforms without a desktop theme (offscreen) search only Qt's resources: add the
    // system's icon folders.
    QStringList paths = QIcon::themeSearchPaths();
    const QStringList data = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString& folder : data) {
        const QString icons = folder + QStringLiteral("/icons");
        if (!paths.contains(icons) && QFileInfo(icons).isDir())
            paths.append(icons);
    }
    QIcon::setThemeSearchPaths(paths);
    // Without a desktop session (a plain X server, the offscreen platform) Qt reports only the
    // bare "hicolor" theme, which holds almost nothing: fall back to a complete theme.
    const QString current = QIcon::themeName();
    if (current.isEmpty() || current == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("breeze"));
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QLatin1String("hicolor"))
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
}

QStringList NazvyIkony(const QString& key)
{
    return table().value(key);
}

QIcon Ikona(const QString& key)
{
    PripravaMotivuIkon();
    // Qt's icon loader keeps what it has found, so asking again is cheap.
    for (const QString& name : NazvyIkony(key)) {
        if (QIcon::hasThemeIcon(name))
            return QIcon::fromTheme(name);
    }
    return QIcon();
}
