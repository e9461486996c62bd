/*
 * Turns a picture key such as "Tisk" into a QIcon, and can recolour an icon so that it stands out
 * on a given background. Ikona first brings the icon theme in line with the palette, then tries a
 * cache of drawn pictures, then draws the picture from built-in SVG if the key belongs to a drawn
 * family, and otherwise takes the first name in the key table that the theme has. The cache and
 * the remembered theme state are function statics shared without locking, and pixmaps belong to
 * the GUI thread, so call it from there. CitelnaIkona works apart from the keys: it wraps a
 * finished icon in an engine that corrects its pixmaps as they are asked for.
 */
#include "toolkit/IconMap.h"

#include "core/Colours.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>

namespace {
// One row of the key table. The names are tried from left to right, so the preferred icon stands
// first. The list does not own its strings: it refers to an array that lives as long as kEntries,
// which is static.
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
    {"Prejit", {"go-jump", "go-next"}},
    {"Zemekoule", {"globe", "applications-internet", "internet-web-browser"}},
    {"Nahled", {"document-print-preview"}},
    {"Kopirovat", {"edit-copy"}},
    {"Pridat", {"list-add"}},
    {"Odebrat", {"list-remove"}},
    {"Minutky", {"chronometer", "alarm-symbolic", "appointment-soon"}},
    {"Jednotky", {"accessories-calculator"}},
    {"NaMobil", {"smartphone", "phone", "phone-symbolic"}},
    // the settings window: a picker of a colour, a folder, and the pictures of its pages
    {"Barva", {"color-picker", "color-management", "preferences-desktop-color"}},
    {"Slozka", {"document-open-folder", "folder-open", "folder"}},
    {"StrankaJazyk", {"preferences-desktop-locale", "config-language", "preferences-desktop-locale-symbolic"}},
    {"StrankaVzhled", {"preferences-desktop-color", "preferences-desktop-theme", "preferences-desktop-appearance"}},
    {"StrankaWeb", {"internet-web-browser", "applications-internet"}},
    {"StrankaObecne", {"configure", "preferences-system", "preferences-other"}},
    {"StrankaUpravy", {"document-edit", "accessories-text-editor"}},
    {"StrankaImport", {"document-import", "document-open"}},
    {"StrankaKonverze", {"view-list-tree", "view-list-details", "format-list-unordered"}},
    {"StrankaTGX", {"document-export", "document-save-as"}},
    {"StrankaPosta", {"mail-send", "mail-message-new"}},
    {"StrankaTisk", {"document-print"}},
    // the full-screen recipe view's toolbar
    {"Oddalit", {"format-font-size-less", "zoom-out"}},
    {"Priblizit", {"format-font-size-more", "zoom-in"}},
    {"Informace", {"dialog-information"}},
    {"Varovani", {"dialog-warning"}},
    {"Chyba", {"dialog-error"}},
    {"Otazka", {"dialog-question"}},
    {"Vlozit", {"edit-paste"}},
    {"Obrazek", {"insert-image", "image-x-generic"}},
    // navigation tree, grid and status bar
    {"Recept", {"folder-open"}},
    {"Recepty", {"folder"}},
    {"i1", {"folder"}},
    {"NoveRecepty", {"document-new", "list-add"}},
    {"ReceptyNet", {"folder-download", "applications-internet"}},
    {"HledatOblibene", {"emblem-favorite", "starred"}},
    {"HledatPosledni", {"document-open-recent", "edit-find"}},
    {"Hodnoc", {"starred", "emblem-favorite"}},
    {"Narocnost", {"view-statistics", "office-chart-bar"}},
    {"Obrazek", {"image-x-generic"}},
    {"Vyzkouseno", {"emblem-ok-symbolic", "dialog-ok", "emblem-default"}},
    {"RazeniV", {"view-sort-ascending", "go-up"}},
    {"RazeniS", {"view-sort-descending", "go-down"}},
    {"Puvod0", {"user-home", "go-home"}},
    {"Puvod1", {"document-import", "document-open"}},
    {"Puvod2", {"applications-internet", "internet-web-browser"}},
    {"TiskA", {"document-print"}},
    {"KosikA", {"view-task", "view-pim-tasks", "format-list-unordered"}},
    {"Morvelina", {"emoji-food-symbolic", "applications-other"}},
    {"PDAImport", {"document-import"}},
    {"PDAExport", {"document-export"}},
    // The format toolbars of the print queue window and the layout editor, and the preview.
    {"Pismo", {"preferences-desktop-font", "format-text-bold"}},
    {"PismoD", {"preferences-desktop-font", "format-text-bold"}},
    {"Tucne", {"format-text-bold"}},
    {"Kurziva", {"format-text-italic"}},
    {"Podtrzene", {"format-text-underline"}},
    {"ZarovLevo", {"format-justify-left"}},
    {"ZarovStred", {"format-justify-center"}},
    {"ZarovPravo", {"format-justify-right"}},
    {"BarvaPisma", {"format-text-color", "color-picker"}},
    {"ZvetsitPismo", {"format-font-size-more", "zoom-in"}},
    {"ZmensitPismo", {"format-font-size-less", "zoom-out"}},
    {"Vyjmout", {"edit-cut"}},
    {"VratitUpravu", {"edit-undo"}},
    {"NovyRadek", {"text-wrap", "format-text-direction-ltr", "insert-text"}},
    {"Prvni", {"go-first", "go-top"}},
    {"Predchozi", {"go-previous"}},
    {"Posledni", {"go-last", "go-bottom"}},
    {"ZvetsitNahled", {"zoom-in"}},
    {"ZmensitNahled", {"zoom-out"}},
    {"Nahoru", {"go-up"}},
    {"Dolu", {"go-down"}},
    // The shopping list's moving buttons.
    {"Vpravo", {"go-next", "arrow-right"}},
    {"VpravoVse", {"go-last", "arrow-right-double"}},
    {"Vlevo", {"go-previous", "arrow-left"}},
    {"VlevoVse", {"go-first", "arrow-left-double"}},
};

// The rows of kEntries as a hash, built on the first call and kept until the program ends. Callers
// get a reference to the one shared copy, so a lookup costs no rebuilding.
const QHash<QString, QStringList>& table()
{
    static const QHash<QString, QStringList> t = [] {
        QHash<QString, QStringList> h;
        for (const Entry& e : kEntries) {
            QStringList names;
            for (const char* n : e.names)
                names.append(QString::fromLatin1(n));
            // insert replaces an earlier value, so when a key stands in two rows the later row's
            // names are the ones in force.
            h.insert(QString::fromLatin1(e.key), names);
        }
        return h;
    }();
    return t;
}

// Renders the SVG text into an icon holding two pixmaps, one at the given size and one at twice
// that size for high-density screens. For 48 x 48 these are 48 x 48 and 96 x 96 pixels.
QIcon fromSvg(const QString& svg, int width, int height)
{
    QSvgRenderer renderer(svg.toUtf8());
    QIcon icon;
    for (int scale : {1, 2}) {
        QPixmap pm(width * scale, height * scale);
        // A new pixmap has undefined contents, so it must be cleared before the picture is painted
        // over it.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        renderer.render(&p);
        // The painter has to let go of the pixmap before the pixmap is changed and copied into the
        // icon.
        p.end();
        // Set after painting, so that the renderer filled the whole pixel area. With ratio 2 the
        // 96 x 96 pixmap counts as 48 x 48 on screen, and QIcon can choose it for a dense display.
        pm.setDevicePixelRatio(scale);
        icon.addPixmap(pm);
    }
    return icon;
}

// Returns one path element, not a whole document; the caller puts it inside an svg element. `fill`
// is an SVG colour such as "#f6c343", while the outline is the same for filled and empty stars.
QString star(double x, const char* fill)
{
    // A five-pointed star in a 16 x 16 cell starting at x.
    static const double pts[10][2] = {{8, 1},    {9.9, 5.9},  {15, 6.2}, {11, 9.5}, {12.4, 14.6},
                                      {8, 11.8}, {3.6, 14.6}, {5, 9.5},  {1, 6.2},  {6.1, 5.9}};
    QString d;
    // The first point moves the pen (M), the other nine draw lines (L), and the Z added below
    // closes the outline. With x = 16 the top point 8,1 becomes 24,1, the middle of the second
    // cell.
    for (int i = 0; i < 10; ++i)
        d += QStringLiteral("%1%2,%3 ").arg(i == 0 ? "M" : "L").arg(pts[i][0] + x).arg(pts[i][1]);
    return QStringLiteral("<path d='%1Z' fill='%2' stroke='#b7791f' stroke-width='0.8'/>").arg(d, QLatin1String(fill));
}

// The pictures of the five E-number categories, 48 x 48: a calm blue "i" for an additive without
// a warning (and for a number that is not listed), then warnings that grow stronger: an amber
// triangle (colours that may affect children), an orange label (a warning the packaging must
// carry), a red-orange diamond (only a few foods, in small amounts) and a red no-entry sign (no
// longer allowed).
QString ePicture(int category)
{
    // The index is the category itself, 0 to 4, and is not checked here: drawn() lets no other
    // digit through. A new category needs both a body here and a wider test there.
    static const char* const kBodies[5] = {
        "<circle cx='24' cy='24' r='21' fill='#4a7fb5' stroke='#2f5a86' stroke-width='2'/>"
        "<circle cx='24' cy='13.5' r='3.2' fill='#ffffff'/>"
        "<rect x='21' y='20' width='6' height='17' rx='2.5' fill='#ffffff'/>",
        "<path d='M24,4 L45,42 L3,42 Z' fill='#f6c343' stroke='#b7791f' stroke-width='2.5' stroke-linejoin='round'/>"
        "<rect x='21.5' y='15' width='5' height='16' rx='2.5' fill='#3a2a00'/>"
        "<circle cx='24' cy='36' r='3' fill='#3a2a00'/>",
        "<path d='M8,6 H32 L43,17 V40 a3,3 0 0 1 -3,3 H8 a3,3 0 0 1 -3,-3 V9 a3,3 0 0 1 3,-3 Z' fill='#f08c2e'"
        " stroke='#a85a12' stroke-width='2' stroke-linejoin='round'/>"
        "<path d='M32,6 V17 H43' fill='#f7b46b' stroke='#a85a12' stroke-width='2' stroke-linejoin='round'/>"
        "<rect x='21.5' y='14' width='5' height='16' rx='2.5' fill='#ffffff'/>"
        "<circle cx='24' cy='36' r='3' fill='#ffffff'/>",
        "<path d='M24,2.5 L45.5,24 L24,45.5 L2.5,24 Z' fill='#e2572b' stroke='#9c3214' stroke-width='2.5'"
        " stroke-linejoin='round'/>"
        "<rect x='21.5' y='12' width='5' height='17' rx='2.5' fill='#ffffff'/>"
        "<circle cx='24' cy='35' r='3' fill='#ffffff'/>",
        "<circle cx='24' cy='24' r='21' fill='#d32f2f' stroke='#8e1b1b' stroke-width='2'/>"
        "<rect x='10' y='20' width='28' height='8' rx='2' fill='#ffffff'/>",
    };
    return QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='48' height='48' viewBox='0 0 48 48'>%1</svg>")
        .arg(QLatin1String(kBodies[category]));
}

// Drawn pictures: ratings as stars, difficulty as bars, categories as coloured plates.
QIcon drawn(const QString& key)
{
    // A null icon from this function means "not a drawn picture", and Ikona then goes on to the
    // theme names. The key families are told apart by their prefix, so a table row whose key
    // starts with "Pict" or "Cas" would never be reached.
    if (key.startsWith(QLatin1String("Hodnoceni")) || key.startsWith(QLatin1String("Hodnoc"))) {
        const int n = key.right(1).toInt();
        // The bare key "Hodnoc" ends in no digit, so toInt gives 0 and the key falls through to
        // its theme icons.
        if (n < 1 || n > 3)
            return QIcon();
        // The empty places are a quiet shade of the grid: light on a light one, dark on a dark one.
        const char* empty = TmavaPaleta(QGuiApplication::palette()) ? "#575757" : "#e8e8e8";
        QString body;
        // Three cells side by side, at x = 0, 16 and 32. For "Hodnoc2" the first two stars are
        // gold and the third has the empty shade.
        for (int i = 0; i < 3; ++i)
            body += star(i * 16, i < n ? "#f6c343" : empty);
        return fromSvg(QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='48' height='16'>%1</svg>").arg(body),
                       48, 16);
    }
    // Ten characters are "Narocnost" and one digit. The bare word has nine and is left to the
    // theme names.
    if (key.startsWith(QLatin1String("Narocnost")) && key.size() == 10) {
        const int n = key.right(1).toInt();
        if (n < 1 || n > 3)
            return QIcon();
        static const char* colours[3] = {"#4caf50", "#f0a030", "#e05040"};
        // The shade is fixed in the pixels when the picture is drawn, which is why the cache has
        // to be emptied when the palette turns from light to dark or back.
        const char* empty = TmavaPaleta(QGuiApplication::palette()) ? "#5c5c5c" : "#d8d8d8";
        QString body;
        // The bars get taller to the right but share a base line: y is 11, 7, 3 and the height 4,
        // 8, 12, which makes 15 each time. The filled bars all take the colour of the level, so
        // level 2 shows two orange bars and an empty one.
        for (int i = 0; i < 3; ++i)
            body += QStringLiteral("<rect x='%1' y='%2' width='3.5' height='%3' rx='1' fill='%4'/>")
                        .arg(2 + i * 4.5)
                        .arg(11 - i * 4)
                        .arg(4 + i * 4)
                        .arg(QLatin1String(i < n ? colours[n - 1] : empty));
        return fromSvg(QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>%1</svg>").arg(body),
                       16, 16);
    }
    if (key.startsWith(QLatin1String("Pict")) || key.startsWith(QLatin1String("Cas"))) {
        // A plate in a colour of its own for each category, a clock face for the time bands.
        const uint h = qHash(key) % 360;
        const QColor c = QColor::fromHsv(static_cast<int>(h), 120, 215);
        if (key.startsWith(QLatin1String("Cas"))) {
            // The number after "Cas" turns the red hand by 55 degrees a step, clockwise from
            // twelve, since y grows downwards in SVG. "Cas2" gives 110 degrees and a hand ending
            // near 12.2,9.5. A rest that is no number counts as 0 and points straight up.
            const int n = key.mid(3).toInt();
            const double angle = n * 55.0 * 3.14159265 / 180.0;
            return fromSvg(QStringLiteral(
                               "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
                               "<circle cx='8' cy='8' r='6.5' fill='#fdfdfd' stroke='#5b7fa6' stroke-width='1.4'/>"
                               "<path d='M8,8 L8,3.2' stroke='#34495e' stroke-width='1.4' stroke-linecap='round'/>"
                               "<path d='M8,8 L%1,%2' stroke='#c0392b' stroke-width='1.2' stroke-linecap='round'/></svg>")
                               .arg(8 + 4.5 * std::sin(angle))
                               .arg(8 - 4.5 * std::cos(angle)),
                           16, 16);
        }
        return fromSvg(
            QStringLiteral(
                "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
                "<circle cx='8' cy='8.5' r='6.5' fill='%1' stroke='%2' stroke-width='1'/>"
                "<circle cx='8' cy='8.5' r='3.6' fill='none' stroke='#ffffff' stroke-opacity='0.8' stroke-width='1'/>"
                "</svg>")
                .arg(c.name(), c.darker(140).name()),
            16, 16);
    }
    // One digit from 0 to 4 must follow "Ecko". The bare "Ecko" is too short for this test and has
    // a row of its own in the table.
    if (key.size() == 5 && key.startsWith(QLatin1String("Ecko")) && key.at(4) >= QLatin1Char('0')
        && key.at(4) <= QLatin1Char('4'))
        return fromSvg(ePicture(key.at(4).digitValue()), 48, 48);
    // The greyed counterpart of the "A" picture: "TiskN" is made from "TiskA". This calls back
    // into Ikona, which ends there because the "A" keys are not drawn themselves but come from the
    // theme.
    if (key == QLatin1String("TiskN") || key == QLatin1String("KosikN")) {
        const QIcon full = Ikona(key.left(key.size() - 1) + QLatin1Char('A'));
        QIcon faded;
        // The pixmaps are taken in the Disabled look but stored as the normal one, so the icon
        // looks grey on an enabled item too. If the full icon is null, nothing is added and the
        // result stays null.
        for (int size : {16, 22, 32})
            faded.addPixmap(full.pixmap(size, QIcon::Disabled));
        return faded;
    }
    return QIcon();
}
}

namespace {
// Pictures drawn by the program; those made from theme icons change with the theme.
QHash<QString, QIcon>& drawnCache()
{
    // Ikona fills it and zvolitVariantuMotivu empties it. Icons already handed out are copies and
    // keep their pixels after a clear, so a window must ask Ikona again to get the new shades.
    static QHash<QString, QIcon> cache;
    return cache;
}

// A theme counts as installed when one of the search folders holds its index.theme. The answer
// depends on the search paths, so PripravaMotivuIkon extends them before anything asks.
bool motivExistuje(const QString& name)
{
    for (const QString& folder : QIcon::themeSearchPaths())
        if (QFileInfo::exists(folder + QLatin1Char('/') + name + QStringLiteral("/index.theme")))
            return true;
    return false;
}

// The plain name of a theme: "breeze-dark" becomes "breeze", and a name without the ending comes
// back unchanged.
QString bezVarianty(const QString& theme)
{
    return theme.endsWith(QLatin1String("-dark")) ? theme.chopped(5) : theme;
}

// The variant of an icon theme that shows on the palette: a theme's dark variant draws light
// symbols for dark windows, its plain one dark symbols for light windows.
QString variantaMotivu(const QString& theme, bool tmava)
{
    static const QString kTmavy = QStringLiteral("-dark");
    const QString zaklad = bezVarianty(theme);
    const QString hledany = tmava ? zaklad + kTmavy : zaklad;
    // The switch happens only to a variant that is installed. With a dark palette "breeze" becomes
    // "breeze-dark" if that exists, otherwise the name passed in is returned and the caller
    // changes nothing.
    return hledany != theme && motivExistuje(hledany) ? hledany : theme;
}

// The theme behind the desktop's one, for the icons that one lacks: Breeze, which has the action
// icons (Adwaita 48 keeps only symbolic ones), or Adwaita behind Breeze. A fallback the desktop
// chose itself stays.
void zvolitZalozniMotiv(bool tmava)
{
    // The name this function set last. It tells our own fallback, which may be replaced when the
    // palette changes, from one set elsewhere, which must stay.
    static QString nastaveny;
    const QString fallback = QIcon::fallbackThemeName();
    if (!fallback.isEmpty() && fallback != QLatin1String("hicolor") && fallback != nastaveny)
        return;
    const QString current = bezVarianty(QIcon::themeName());
    for (const char* name : {"breeze", "Adwaita"}) {
        const QString theme = QString::fromLatin1(name);
        // The names are compared without the variant: behind "breeze-dark" Breeze would add
        // nothing, so the loop goes on to Adwaita. If neither candidate fits, the fallback stays
        // as it was.
        if (theme == current || !motivExistuje(theme))
            continue;
        nastaveny = variantaMotivu(theme, tmava);
        if (nastaveny != fallback)
            QIcon::setFallbackThemeName(nastaveny);
        return;
    }
}

// Follows the application's palette: a dark desktop scheme gets the dark variant of the theme.
void zvolitVariantuMotivu()
{
    // -1 matches neither 0 nor 1, so the first call does the full work whatever the palette is.
    static int posledni = -1;
    static QString posledniMotiv;
    const int tmava = TmavaPaleta(QGuiApplication::palette()) ? 1 : 0;
    // Ikona comes through here on each call, so the usual case, with nothing changed, must leave
    // early. The theme name is compared as well, because the theme can change while the palette
    // stays light or dark.
    if (tmava == posledni && QIcon::themeName() == posledniMotiv)
        return;
    const bool jinaPaleta = tmava != posledni;
    posledni = tmava;
    const QString current = QIcon::themeName();
    const QString varianta = variantaMotivu(current, tmava == 1);
    if (varianta != current)
        QIcon::setThemeName(varianta);
    // Read back after a possible setThemeName, so that our own switch is not taken for a change
    // from outside on the next call.
    posledniMotiv = QIcon::themeName();
    zvolitZalozniMotiv(tmava == 1);
    // The drawn pictures have shades for light and for dark windows.
    if (jinaPaleta)
        drawnCache().clear();
}
}

// Prepares the icon theme. The search paths and the starting theme are set up once; the match with
// the palette is checked on every call, so a new colour scheme takes effect the next time an icon
// is asked for. The order matters: choosing a variant looks for installed themes in the paths
// added here.
void PripravaMotivuIkon()
{
    static bool done = false;
    if (!done) {
        done = true;
        // Platforms without a desktop theme (offscreen) search only Qt's resources: add the
        // system's icon folders.
        QStringList paths = QIcon::themeSearchPaths();
        const QStringList data = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
        for (const QString& folder : data) {
            const QString icons = folder + QStringLiteral("/icons");
            // Folders already listed are not added twice, and new ones go to the end, so that the
            // paths Qt set up itself keep their precedence.
            if (!paths.contains(icons) && QFileInfo(icons).isDir())
                paths.append(icons);
        }
        QIcon::setThemeSearchPaths(paths);
        // Without a desktop session (a plain X server, the offscreen platform) Qt reports only the
        // bare "hicolor" theme, which holds almost nothing: fall back to a complete theme.
        const QString current = QIcon::themeName();
        if (current.isEmpty() || current == QLatin1String("hicolor"))
            QIcon::setThemeName(QStringLiteral("breeze"));
    }
    zvolitVariantuMotivu();
}

// The theme names for a key in order of preference, or an empty list for a key that is not in the
// table. Keys are case-sensitive.
QStringList NazvyIkony(const QString& key)
{
    return table().value(key);
}

// Returns a null icon when the key is unknown or the theme has none of its names, so a caller that
// needs a picture has to check isNull.
QIcon Ikona(const QString& key)
{
    // Must come before the cache is searched: it may clear the cache, which would return pictures
    // in the old shades or leave the iterator below invalid.
    PripravaMotivuIkon();
    // Ratings, difficulty, categories and time bands are drawn by the program itself.
    const auto cached = drawnCache().constFind(key);
    if (cached != drawnCache().constEnd())
        return cached.value();
    const QIcon own = drawn(key);
    if (!own.isNull()) {
        drawnCache().insert(key, own);
        return own;
    }
    // Qt's icon loader keeps what it has found, so asking again is cheap.
    for (const QString& name : NazvyIkony(key)) {
        // The first name the theme has wins. "Oznacit" tries "checkbox", then "object-select",
        // then "emblem-checked".
        if (QIcon::hasThemeIcon(name))
            return QIcon::fromTheme(name);
    }
    return QIcon();
}

namespace {
// Measures how well a picture stands out: the contrast that about the best tenth of its solid
// pixels reach. Taking the single best pixel would let one stray dot pass a picture, while an
// average would fail a clear symbol on a pale plate. The image must be premultiplied 32-bit ARGB,
// because its lines are read directly as QRgb.
double linesContrast(const QImage& image, const QColor& ground)
{
    QList<double> ratios;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) >= 200)
                ratios.append(PomerKontrastu(QColor::fromRgb(qUnpremultiply(line[x])), ground));
    }
    if (ratios.isEmpty())
        return 21.0; // nothing to read
    // Sorting from the highest down just as far as needed: with 250 solid pixels the index is 25,
    // so at least 26 pixels have the returned contrast or more. Below ten pixels the index is 0
    // and the best one decides.
    const qsizetype tenth = ratios.size() / 10;
    std::nth_element(ratios.begin(), ratios.begin() + tenth, ratios.end(), std::greater<double>());
    return ratios.at(tenth);
}

// An icon engine that hands out another icon's pixmaps corrected for one background. The
// background is fixed when the engine is made, so a changed background needs a new icon from
// CitelnaIkona. Nothing is cached here: each request for a pixmap that is not greyed measures it
// again.
class CitelnyEngine : public QIconEngine {
public:
    CitelnyEngine(const QIcon& icon, const QColor& ground) : m_icon(icon), m_ground(ground) { }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const QPixmap pm = m_icon.pixmap(size, mode, state);
        // A greyed picture need not read: it says the command is off.
        return mode == QIcon::Disabled ? pm : CitelnyObrazek(pm, m_ground);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The pixmap is asked for in device pixels and then marked with the ratio, so it stays
        // sharp on a dense screen: a 16 x 16 place at ratio 2 asks for 32 x 32. Without a device
        // the ratio is taken as 1.
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap pm = pixmap(rect.size() * dpr, mode, state);
        pm.setDevicePixelRatio(dpr);
        painter->drawPixmap(rect, pm);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_icon.actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override { return m_icon.availableSizes(mode, state); }
    // QIcon calls this when a shared icon is about to be changed and needs an engine of its own.
    // The caller owns the new engine.
    QIconEngine* clone() const override { return new CitelnyEngine(m_icon, m_ground); }
    QString key() const override { return QStringLiteral("CitelnyEngine"); }

private:
    QIcon m_icon;
    QColor m_ground;
};
}

// Returns the picture itself if it already reaches `minimum` against `ground`. Otherwise its
// colours are moved towards the colour KontrastniText gives for that ground, no further than
// needed, so that as much as possible of the original colouring remains.
QPixmap CitelnyObrazek(const QPixmap& picture, const QColor& ground, double minimum)
{
    // Without a picture or a valid ground there is nothing to measure, so the input goes back
    // untouched.
    if (picture.isNull() || !ground.isValid())
        return picture;
    const QImage source = picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (linesContrast(source, ground) >= minimum)
        return picture;
    const QColor target = KontrastniText(ground);
    // Shares its data with `source` until the first write through scanLine, which makes a separate
    // copy. `source` therefore keeps the original pixels for all the steps.
    QImage moved = source;
    // Up to five steps of 20 percent; the limit is slightly above 1 so that rounding in the sum
    // cannot drop the last one. Each step starts again from `source`, so the shares do not add up
    // on one another. At the last step the colour is wholly the target and just the transparency
    // still draws the shape; that result is returned even if it misses `minimum`.
    for (double k = 0.2; k <= 1.0001; k += 0.2) {
        for (int y = 0; y < source.height(); ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            auto* to = reinterpret_cast<QRgb*>(moved.scanLine(y));
            for (int x = 0; x < source.width(); ++x) {
                // Mixing needs the plain colour values, so the premultiplication is undone first
                // and restored afterwards. The alpha is carried over unchanged, which keeps the
                // soft edges.
                const QRgb c = qUnpremultiply(from[x]);
                // Moves one channel from a to b by the share k and rounds to the nearest whole
                // number: 100 towards 255 at 0.2 gives 131, towards 0 gives 80. The result lies
                // between a and b, so it stays within 0 to 255.
                auto step = [k](int a, int b) { return static_cast<int>(a + (b - a) * k + 0.5); };
                to[x] = qPremultiply(qRgba(step(qRed(c), target.red()), step(qGreen(c), target.green()),
                                           step(qBlue(c), target.blue()), qAlpha(c)));
            }
        }
        if (linesContrast(moved, ground) >= minimum)
            break;
    }
    QPixmap out = QPixmap::fromImage(moved);
    // The work was done on raw pixels; with the ratio of the input a double-density picture keeps
    // its size on screen.
    out.setDevicePixelRatio(picture.devicePixelRatio());
    return out;
}

// Wraps an icon so that its pixmaps are corrected for `ground` when they are drawn or fetched, at
// whatever size is wanted then.
QIcon CitelnaIkona(const QIcon& icon, const QColor& ground)
{
    // A null icon is returned as it is. Wrapped in an engine it would no longer report isNull, and
    // a caller's test for a missing picture would fail.
    if (icon.isNull())
        return icon;
    // The QIcon takes ownership of the engine and deletes it.
    return QIcon(new CitelnyEngine(icon, ground));
}
