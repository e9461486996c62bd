/*
 * Defines the main window's commands in one table and builds the menu bar, the context menu and
 * the toolbar from it. The constructor passes each command to add(), which makes its QAction and
 * files both under the same key; the fill methods then only look actions up by key, so a key must
 * be spelled alike in both places. A triggered action goes through run(), which calls the handler
 * and may hand the focus back to the grid. updateStates() enables or disables the actions by the
 * windows that exist and by whether there is a recipe.
 */
#include "mainwindow/MainCommands.h"

#include "core/AppConfig.h"
#include "core/Categories.h"
#include "core/Dialogs.h"
#include "core/FileUtils.h"
#include "core/Language.h"
#include "core/PickedRecipes.h"
#include "core/SearchIndex.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "mainwindow/MainWindowCommands.h"
#include "mainwindow/RecipeFlags.h"
#include "mainwindow/SyncCommand.h"
#include "printing/PrintRun.h"
#include "toolkit/IconMap.h"
#include "toolkit/MenuAccelerators.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QToolBar>

namespace {
// A command that opens a window says so with "..." after its text.
const QString kOpens = QStringLiteral("...");
}

// Builds the whole command table, in the order menu bar, context menu, toolbar. The handlers keep
// a reference to the window and run long after this constructor, so the window must outlive them.
MainCommands::MainCommands(MainWindowCommands* window, const QVector<NavigationNode>& nodes)
    : QObject(window->ownerWidget()), m_window(window), m_nodes(nodes)
{
    // Lambdas that capture &w refer to the window object itself, not to this local name, so they
    // stay valid after the constructor returns.
    MainWindowCommands& w = *window;
    // Handlers shared by several rows.
    auto open = [](const QString& name, const QString& argument = QString()) {
        // Name and argument are captured by value, since the handler runs when the constructor's
        // locals are gone.
        return [name, argument] {
            Okna::otevrit(name, argument);
            return true;
        };
    };
    // Commands on the picked recipes fill the queue VybraneID first.
    auto openPicked = [&w](const QString& name) {
        // The queue is filled each time the command runs, so it follows the marks and the
        // selection of that moment.
        return [&w, name] {
            w.OznaceneRecepty();
            Okna::otevrit(name);
            return true;
        };
    };
    // Wraps a member function without parameters. The result is true whatever the member did, so
    // for these commands run() reports that the handler ran, not that it succeeded.
    auto call = [&w](void (MainWindowCommands::*member)()) {
        return [&w, member] {
            (w.*member)();
            return true;
        };
    };
    // The selected row is read when the command runs, not when the table is built.
    auto onSelected = [&w](void (MainWindowCommands::*member)(int)) {
        return [&w, member] {
            (w.*member)(w.selectedRow());
            return true;
        };
    };
    // These handlers serve the menu bar, the context menu and the toolbar alike, so a change here
    // reaches all three.
    const auto view = call(&MainWindowCommands::OtevreniReceptu);
    const auto viewFull = call(&MainWindowCommands::ZobrazeniShowRecept);
    const auto edit = call(&MainWindowCommands::OpravaReceptu);
    const auto create = call(&MainWindowCommands::NovyRecept);
    // The queue is filled before the deletion, as for the other commands on picked recipes.
    const auto remove = [&w] {
        w.OznaceneRecepty();
        w.VymazatRecept();
        return true;
    };
    const auto find = call(&MainWindowCommands::NajitRecept);
    // The print commands: without a printer the window still opens and prints to a PDF file,
    // which the first print of a run says. An empty print document takes the picked recipes
    // first, as the add-to-print button does, so that the window never opens empty on a
    // selected recipe; that fill is for this print only.
    const auto print = [&w] {
        // This comes before any window opens, and the command goes on whatever it says.
        ZpravaBezTiskarny(w.ownerWidget());
        if (TiskFrontaID().isEmpty() && Okna::existuje(QStringLiteral("TiskReceptu"))) {
            w.OznaceneRecepty();
            if (!VybraneID().isEmpty()) {
                Okna::otevrit(QStringLiteral("TiskReceptu"));
                // The flag goes up only if opening TiskReceptu really put something in the print
                // queue. If the queue was filled beforehand, this branch is not reached and the
                // flag stays down.
                DocasnyTisk() = !TiskFrontaID().isEmpty();
            }
        }
        Okna::otevrit(QStringLiteral("FPrint"));
        // The flag covers just the FPrint call above; left up, it would make a later print
        // document count as temporary too.
        DocasnyTisk() = false;
        return true;
    };
    // The index is the 1-based node number, so node i is m_nodes[i - 1].
    const auto node = [&w](int index) {
        return [&w, index] {
            w.KlikUzlu(index);
            return true;
        };
    };
    // The context menu's marks of the selected recipe; they refresh its row.
    const auto mark = [&w](std::function<void(const QString& id)> write, bool refresh = true) {
        // Wraps a write to the selected recipe: it takes the id at the time of the click, writes,
        // and then refreshes the row unless told otherwise. The result is false when no recipe is
        // selected, and nothing is written then.
        return [&w, write, refresh] {
            const QString id = w.selectedId();
            if (id.isEmpty())
                return false;
            // The write comes before the refresh, otherwise the row would be read again with its
            // old value.
            write(id);
            if (refresh)
                w.RefresRadku(w.selectedRow());
            return true;
        };
    };
    // An empty key sequence; add() then sets no shortcut.
    const QKeySequence none;
    // Names the bare true in the onRecipe column of the rows below.
    const bool needsRecipe = true;

    // The table. Columns: key, text, picture, shortcut, the window or command it needs,
    // whether it acts on the selected recipe, whether it is ticked on and off, handler.

    // ---- the menu bar ----
    struct Entry {
        // One row of the import and export lists, whose keys are numbered by position instead of
        // written out.
        QString text;
        const char* icon;
        // The window that must exist for the command to be enabled. It need not be named in the
        // handler: the text import asks for FWeb but calls ImportTXT.
        const char* window;
        std::function<bool()> run;
    };
    // The position gives the key: the first row becomes MImport10, the last MImport21. A row put
    // in the middle would shift the keys after it, and fillMenuBar hides MImport15, the XLS row,
    // by its number.
    const Entry imports[12] = {
        {TextLokalizace(QStringLiteral("M2110")), "", "FImport", open(QStringLiteral("FImport"))},
        {TextLokalizace(QStringLiteral("M2111")), "Uzivatele", "FImportInternet", open(QStringLiteral("FImportInternet"))},
        {TextLokalizace(QStringLiteral("M2112")), "Txt", "FWeb", call(&MainWindowCommands::ImportTXT)},
        {TextLokalizace(QStringLiteral("M2113")), "Word", "FWeb", call(&MainWindowCommands::ImportRTF)},
        {TextLokalizace(QStringLiteral("M2114")), "Txt", "FImport", open(QStringLiteral("FImport"), QStringLiteral("TXT"))},
        {TextLokalizace(QStringLiteral("M2115")), "Txt", "FImport", open(QStringLiteral("FImport"), QStringLiteral("XLS"))},
        {TextLokalizace(QStringLiteral("M2116")), "Txt", "FImport", open(QStringLiteral("FImport"), QStringLiteral("CSV"))},
        {TextLokalizace(QStringLiteral("M2117")), "Txt", "FImport", open(QStringLiteral("FImport"), QStringLiteral("CS2"))},
        {TextLokalizace(QStringLiteral("M2118")), "Web", "FWeb", call(&MainWindowCommands::ImportHTML)},
        {TextLokalizace(QStringLiteral("M2119")), "MorvelinaFile", "FImport",
         open(QStringLiteral("FImport"), QStringLiteral("MVF"))},
        {TextLokalizace(QStringLiteral("M2120")), "PDAImport", "FImport",
         open(QStringLiteral("FImport"), QStringLiteral("TGX"))},
        {TextLokalizace(QStringLiteral("M2121")), "ImportRecepty", "FImport",
         open(QStringLiteral("FImport"), QStringLiteral("RCP"))},
    };
    // The bound 12 matches the array's size and the range 10 to 21 in fillMenuBar; the three have
    // to change together.
    for (int i = 0; i < 12; ++i)
        add({QStringLiteral("MImport%1").arg(10 + i), imports[i].text, QLatin1String(imports[i].icon), none,
             QLatin1String(imports[i].window), false, false, imports[i].run});
    // The first row opens its window without touching the queue; the others fill it with the
    // picked recipes first.
    const Entry exports[] = {
        {TextLokalizace(QStringLiteral("M2210")), "Uzivatele", "FExportMail", open(QStringLiteral("FExportMail"))},
        {TextLokalizace(QStringLiteral("M2211")), "SendEmail", "FSendRecept", openPicked(QStringLiteral("FSendRecept"))},
        {TextLokalizace(QStringLiteral("M2212")), "Txt", "ExportTXT", openPicked(QStringLiteral("ExportTXT"))},
        {TextLokalizace(QStringLiteral("M2213")), "Word", "ExportRTF", openPicked(QStringLiteral("ExportRTF"))},
        {TextLokalizace(QStringLiteral("M2214")), "Txt", "ExportCSV", openPicked(QStringLiteral("ExportCSV"))},
        {TextLokalizace(QStringLiteral("M2215")), "MorvelinaFile", "ExportMVF", openPicked(QStringLiteral("ExportMVF"))},
        {TextLokalizace(QStringLiteral("M2216")), "PDAExport", "ExportTGX", openPicked(QStringLiteral("ExportTGX"))},
        {TextLokalizace(QStringLiteral("RF040")), "Txt", "ExportMMF", openPicked(QStringLiteral("ExportMMF"))},
    };
    // The bound comes from the array, so a new row needs no other change: eight rows give
    // MExport10 to MExport17, and fillMenuBar walks the numbers until one is missing.
    for (int i = 0; i < int(std::size(exports)); ++i)
        add({QStringLiteral("MExport%1").arg(10 + i), exports[i].text, QLatin1String(exports[i].icon), none,
             QLatin1String(exports[i].window), false, false, exports[i].run});
    // schema.org recipes in the zip layout other cookbooks import.
    add({"MExportJSON", TextLokalizace(QStringLiteral("SJ001")), "Export", none, "ExportJSON", false, false,
         openPicked(QStringLiteral("ExportJSON"))});
    add({"MTisk", TextLokalizace(QStringLiteral("M2300")) + kOpens, "Tisk", Qt::CTRL | Qt::Key_P, "FPrint", false, false,
         print});
    // Closing the widget, rather than quitting the application, sends the window its close event,
    // which can still refuse.
    add({"MKonec", TextLokalizace(QStringLiteral("M2400")), "Zavrit", Qt::CTRL | Qt::Key_Q, "", false, false, [&w] {
             w.ownerWidget()->close();
             return true;
         }});

    // Needs a recipe, so updateStates() turns it off without one, and its shortcut with it.
    add({"MZobrazit", TextLokalizace(QStringLiteral("M1100")), "Zobrazit", Qt::CTRL | Qt::Key_O, "FRead.view", needsRecipe,
         false, view});
    add({"MZobrazitFull", TextLokalizace(QStringLiteral("P1005")), "ZobrazitFull", none, "FShowRecept", needsRecipe, false,
         viewFull});
    add({"MOpravit", TextLokalizace(QStringLiteral("M1200")), "Oprava", Qt::CTRL | Qt::Key_E, "FRead.edit", needsRecipe,
         false, edit});
    add({"MNovy", TextLokalizace(QStringLiteral("M1300")), "Novy", Qt::CTRL | Qt::Key_N, "FRead.new", false, false, create});
    add({"MVymazat", TextLokalizace(QStringLiteral("M1400")), "Vymazani", Qt::CTRL | Qt::Key_D, "", needsRecipe, false,
         remove});
    // Acts on the selected row but is not tied to a recipe in the table, so it stays enabled
    // without one.
    add({"MOznacit", TextLokalizace(QStringLiteral("OZ004")), "Oznacit", Qt::CTRL | Qt::Key_Insert, "", false, false,
         onSelected(&MainWindowCommands::OznacitRadek)});
    add({"MOdznacit", TextLokalizace(QStringLiteral("OZ005")), "Odznacit", none, "", false, false,
         onSelected(&MainWindowCommands::OdznacitRadek)});
    add({"MOznacitVse", TextLokalizace(QStringLiteral("OZ001")), "OznacVse", none, "", false, false,
         call(&MainWindowCommands::OznacitVse)});
    add({"MOdznacitVse", TextLokalizace(QStringLiteral("OZ002")), "OdznacVse", none, "", false, false,
         call(&MainWindowCommands::OdznacitVse)});
    add({"MInverzeOzaceni", TextLokalizace(QStringLiteral("OZ003")), "Inverze", none, "", false, false,
         call(&MainWindowCommands::InvertovatOznaceni)});

    add({"MNajit", TextLokalizace(QStringLiteral("M3100")) + kOpens, "Hledat", Qt::CTRL | Qt::Key_F, "FSearch", false, false,
         find});
    // The category menu lists the tree's category nodes 10-67 (the groups become submenus).
    for (int i = 10; i <= 67 && i <= m_nodes.size(); ++i)
        if (!(i <= 27 && JeSkupina(i - 9)))
            add({QStringLiteral("MKategorie") + QString::number(i), m_nodes[i - 1].caption, m_nodes[i - 1].icon, none, "",
                 false, false, node(i)});
    // The rating and difficulty texts are used twice, here in the menu bar and further down in the
    // context menu.
    const QString hodnoceni[3] = {TextLokalizace(QStringLiteral("M3310")), TextLokalizace(QStringLiteral("M3320")),
                                  TextLokalizace(QStringLiteral("M3330"))};
    const QString casy[6] = {TextLokalizace(QStringLiteral("M3410")), TextLokalizace(QStringLiteral("M3420")),
                             TextLokalizace(QStringLiteral("M3430")), TextLokalizace(QStringLiteral("M3440")),
                             TextLokalizace(QStringLiteral("M3450")), TextLokalizace(QStringLiteral("M3460"))};
    const QString narocnosti[3] = {TextLokalizace(QStringLiteral("M3510")), TextLokalizace(QStringLiteral("M3520")),
                                   TextLokalizace(QStringLiteral("M3530"))};
    // The nodes after the categories follow on without a gap: the ratings are nodes 68 to 70.
    for (int n = 1; n <= 3; ++n)
        add({QStringLiteral("MHodnoceni%1").arg(n), hodnoceni[n - 1], QStringLiteral("Hodnoc%1").arg(n), none, "", false,
             false, node(67 + n)});
    // The six times are nodes 71 to 76.
    for (int n = 1; n <= 6; ++n)
        add({QStringLiteral("MCasNarocnost%1").arg(n), casy[n - 1], QStringLiteral("Cas%1").arg(n), none, "", false, false,
             node(70 + n)});
    // The three difficulties are nodes 77 to 79.
    for (int n = 1; n <= 3; ++n)
        add({QStringLiteral("MNarocnost%1").arg(n), narocnosti[n - 1], QStringLiteral("Narocnost%1").arg(n), none, "", false,
             false, node(76 + n)});

    add({"MMenu", TextLokalizace(QStringLiteral("M4100")) + kOpens, "Menu", Qt::CTRL | Qt::Key_M, "FMenu", false, false,
         open(QStringLiteral("FMenu"))});
    // Unlike FMenu above, the shopping window works on the picked recipes, so the queue is filled
    // before it opens.
    add({"MNakListek", TextLokalizace(QStringLiteral("M4200")) + kOpens, "KosikA", Qt::CTRL | Qt::Key_S, "FShopping", false,
         false, openPicked(QStringLiteral("FShopping"))});
    add({"MEcka", TextLokalizace(QStringLiteral("M4310")), "Ecko", Qt::CTRL | Qt::Key_K, "FEcka", false, false,
         open(QStringLiteral("FEcka"))});
    add({"MBMI", TextLokalizace(QStringLiteral("M4300")), "BMI", Qt::CTRL | Qt::Key_I, "FBMI", false, false,
         open(QStringLiteral("FBMI"))});
    add({"MAlkohol", TextLokalizace(QStringLiteral("M4500")), "AlkoholTest", none, "FAlkoholTest", false, false,
         open(QStringLiteral("FAlkoholTest"))});
    // The backup folder is read from the settings on each run, so a changed folder applies without
    // building the table again.
    add({"MZalohovani", TextLokalizace(QStringLiteral("M4410")), "Zaloha", none, "ZalohaDat", false, false, [] {
             Okna::otevrit(QStringLiteral("ZalohaDat"), Konfigurace(Setting::AdresarZalohyDat));
             return true;
         }});
    // The restore lists the restored recipes itself; a cancelled one leaves the list as it was.
    add({"MObnova", TextLokalizace(QStringLiteral("M4420")), "Zaloha", none, "ObnovaDat", false, false, [] {
             Okna::otevrit(QStringLiteral("ObnovaDat"), Konfigurace(Setting::AdresarZalohyDat));
             return true;
         }});
    // The search index made afresh, filling between events with its progress in the status line.
    add({"MRejstrik", TextLokalizace(QStringLiteral("HI002")), "Hledat", none, "", false, false,
         [] { return SearchIndex::RebuildForMainConnection(); }});
    add({"MNastaveni", TextLokalizace(QStringLiteral("M4400")) + kOpens, "Nastaveni", none, "FSetings", false, false,
         open(QStringLiteral("FSetings"))});
    // Says what came of it, a sync that is off included.
    const auto synchronise = [&w] {
        SynchronizaceReceptu(w.ownerWidget(), false);
        return true;
    };
    // The toolbar button at the end of the table shares this handler.
    add({"MSynchronizovat", TextLokalizace(QStringLiteral("SY015")), "Obnovit", none, "", false, false, synchronise});

    add({"MObsah", TextLokalizace(QStringLiteral("M5100")), "Help", Qt::Key_F1, "Napoveda", false, false,
         open(QStringLiteral("Napoveda"), QStringLiteral("uvod.htm#"))});
    add({"MPomocnik", TextLokalizace(QStringLiteral("M5200")), "Pomocnik", Qt::Key_F10, "Pomocnik", false, false,
         open(QStringLiteral("Pomocnik"))});
    add({"MChybyNamety", TextLokalizace(QStringLiteral("M5310")), "ChybyNamety", none, "FChybyNamety", false, false,
         open(QStringLiteral("FChybyNamety"))});
    add({"MAktualizace", TextLokalizace(QStringLiteral("M5320")), "Aktualizace", none, "FAktualizace", false, false,
         open(QStringLiteral("FAktualizace"))});
    add({"MWebMorvelina", TextLokalizace(QStringLiteral("M5330")), "WebMorvelina", none, "", false, false, [] {
             Dialogs::openUrl(AppConfig::webBaseUrl());
             return true;
         }});
    // The window column is empty although the handler opens one, so updateStates() does not turn
    // this command off for a missing window.
    add({"MOAplikaci", TextLokalizace(QStringLiteral("M5300")), "OAplikaci", none, "", false, false,
         open(QStringLiteral("FSplash.about"))});

    // ---- the context menu ----
    m_adding = Place::ContextMenu;
    // The entries of the context menu carry no shortcuts of their own: Qt treats one sequence on
    // two enabled actions of a window as ambiguous and triggers neither.
    add({"MPopZobrazit", TextLokalizace(QStringLiteral("P1001")), "Zobrazit", none, "FRead.view", needsRecipe, false, view});
    add({"MPopZobrazitShow", TextLokalizace(QStringLiteral("P1005")), "ZobrazitFull", none, "FShowRecept", needsRecipe,
         false, viewFull});
    add({"MPopOpravit", TextLokalizace(QStringLiteral("P1002")), "Oprava", none, "FRead.edit", needsRecipe, false, edit});
    add({"MPopTisk", TextLokalizace(QStringLiteral("T0007")), "TiskFronta", none, "TiskReceptu", needsRecipe, false,
         openPicked(QStringLiteral("TiskReceptu"))});
    add({"MPopKosik", TextLokalizace(QStringLiteral("T0008")), "KosikFronta", none, "NakupniKosik", needsRecipe, false,
         openPicked(QStringLiteral("NakupniKosik"))});
    add({"MPopEmail", TextLokalizace(QStringLiteral("M2211")), "SendEmail", none, "FSendRecept", needsRecipe, false,
         openPicked(QStringLiteral("FSendRecept"))});
    add({"MPopVymazat", TextLokalizace(QStringLiteral("P1004")), "Vymazani", none, "", needsRecipe, false, remove});
    // A checkable action flips its tick before its handler runs.
    auto ticked = [this](const char* key) { return m_actions.value(QLatin1String(key))->isChecked(); };
    // The value written is the tick as it stands after the click, so a click on an unticked entry
    // writes true.
    const auto vyzkouseno = mark([ticked](const QString& id) { ZapisVyzkouseni(id, ticked("MPopVyzkouseno")); });
    // The wrapper drops the false that mark() returns without a selected recipe, so this command
    // reports true in either case.
    add({"MPopVyzkouseno", TextLokalizace(QStringLiteral("91435")), "", none, "", needsRecipe, true, [vyzkouseno] {
             vyzkouseno();
             return true;
         }});
    for (int n = 1; n <= 3; ++n)
        add({QStringLiteral("MPopHodnoceni%1").arg(n), hodnoceni[n - 1], "", none, "", needsRecipe, true,
             mark([n, ticked](const QString& id) {
                 // The last argument is true only if the setting AutomatVyzkouseno is "1" and the
                 // MPopVyzkouseno tick is off at the time of the click.
                 ZapisHodnoceni(id, n,
                                Konfigurace(Setting::AutomatVyzkouseno) == QLatin1String("1") && !ticked("MPopVyzkouseno"));
             })});
    // Here n alone is written; neither a setting nor another tick plays a part, unlike in the
    // ratings above.
    for (int n = 1; n <= 3; ++n)
        add({QStringLiteral("MPopNarocnost%1").arg(n), narocnosti[n - 1], "", none, "", needsRecipe, true,
             mark([n](const QString& id) { ZapisNarocnosti(id, n); })});
    // The false leaves out the row refresh that the other marks do after writing.
    const auto oblibeny = mark([ticked](const QString& id) { ZapisOblibenosti(id, ticked("MPopOblibeny")); }, false);
    add({"MPopOblibeny", TextLokalizace(QStringLiteral("91448")), "", none, "", needsRecipe, true, [oblibeny] {
             oblibeny();
             return true;
         }});

    // ---- the toolbar (the texts are tooltips) ----
    // Its buttons stay enabled whatever the grid shows; without a recipe they do nothing.
    m_adding = Place::Toolbar;
    // The same handlers as in the menus, but with false in the recipe column, which keeps the
    // buttons enabled.
    add({"SmartButNovy", TextLokalizace(QStringLiteral("T0001")), "Novy", none, "FRead.new", false, false, create});
    add({"SmartButZobrazit", TextLokalizace(QStringLiteral("T0002")), "Zobrazit", none, "FRead.view", false, false, view});
    add({"SmartButZobrazitFull", TextLokalizace(QStringLiteral("P1005")), "ZobrazitFull", none, "FShowRecept", false, false,
         viewFull});
    add({"SmartButOpravit", TextLokalizace(QStringLiteral("T0003")), "Opravit", none, "FRead.edit", false, false, edit});
    add({"SmartButVymazat", TextLokalizace(QStringLiteral("T0004")), "Vymazat", none, "", false, false, remove});
    // The same print handler as MTisk, so the button also fills an empty print document for this
    // one print.
    add({"SmartButTisk", TextLokalizace(QStringLiteral("SE109")), "Tisk", none, "FPrint", false, false, print});
    add({"SmartButTiskFronta", TextLokalizace(QStringLiteral("T0007")), "TiskFronta", none, "TiskReceptu", false, false,
         openPicked(QStringLiteral("TiskReceptu"))});
    add({"SmartButKosikFronta", TextLokalizace(QStringLiteral("T0008")), "TiskKosik", none, "NakupniKosik", false, false,
         openPicked(QStringLiteral("NakupniKosik"))});
    add({"SmartButNajit", TextLokalizace(QStringLiteral("T0005")), "Najit", none, "FSearch", false, false, find});
    add({"SmartButMenu", TextLokalizace(QStringLiteral("T0006")), "Menu", none, "FMenu", false, false,
         open(QStringLiteral("FMenu"))});
    add({"SmartButSynchronizovat", TextLokalizace(QStringLiteral("SY016")), "Obnovit", none, "", false, false, synchronise});
}

// Makes the QAction for one table row and files the row and the action under its key. Keys must be
// unique, since a second insert would replace the first entry. The place comes from m_adding, so
// the constructor has to set that before each group of rows.
void MainCommands::add(Command command)
{
    // The owner widget is the action's parent and deletes it.
    auto* a = new QAction(command.text, m_window->ownerWidget());
    a->setObjectName(command.key);
    if (!command.icon.isEmpty()) {
        // Readable on the window that the toolbar and the menus stand on.
        a->setIcon(CitelnaIkona(Ikona(command.icon), QApplication::palette().color(QPalette::Window)));
    }
    if (!command.shortcut.isEmpty()) {
        // An empty sequence is left out; a set one works while the window is active, wherever the
        // focus lies in it.
        a->setShortcut(command.shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    a->setCheckable(command.checkable);
    // The place is noted now, because run() later decides by it about the focus.
    command.place = m_adding;
    // A tooltip has no use for an accelerator mark, so the text goes through BezAkceleratoru
    // first.
    if (command.place == Place::Toolbar)
        a->setToolTip(BezAkceleratoru(command.text));
    // A copy of its own for the lambda and the two inserts, because command is moved from in the
    // last line.
    const QString key = command.key;
    // triggered comes from a click, a shortcut or trigger(), not from setChecked(), so ticks set
    // by the program do not run the handler and write nothing.
    connect(a, &QAction::triggered, this, [this, key] { run(key); });
    m_actions.insert(key, a);
    m_commands.insert(key, std::move(command));
}

bool MainCommands::run(const QString& key)
{
    // An unknown key is no error; the caller just gets false.
    const auto it = m_commands.constFind(key);
    if (it == m_commands.constEnd())
        return false;
    // Copied along with the handler, so that the iterator is not needed once the handler has run.
    const Place place = it->place;
    const std::function<bool()> handler = it->run; // the handler may change the window's state
    const bool done = handler();
    // After a toolbar button or a context menu entry the keyboard goes back to the grid, so the
    // arrows and marking keys work at once. Commands of the menu bar leave the focus where it is.
    if (place != Place::MenuBar)
        m_window->gridView()->setFocus();
    return done;
}

// To be called again whenever the selected recipe or the set of existing windows changes, since
// the states are computed only here.
void MainCommands::updateStates(bool hasRecipe)
{
    for (auto it = m_commands.constBegin(); it != m_commands.constEnd(); ++it) {
        // Both conditions must hold: the named window exists, or none is named, and there is a
        // recipe, or none is needed. Without a recipe MZobrazit is off while MKonec stays on.
        const bool enabled = (it->window.isEmpty() || Okna::existuje(it->window)) && (hasRecipe || !it->onRecipe);
        m_actions.value(it.key())->setEnabled(enabled);
    }
}

// Adds a submenu with an icon; the parent menu owns it, and the result serves for filling it.
QMenu* MainCommands::addMenu(QMenu* parent, const char* name, const QString& text, const char* icon)
{
    QMenu* menu = parent->addMenu(Ikona(QLatin1String(icon)), text);
    menu->setObjectName(QLatin1String(name));
    return menu;
}

// Adds actions in the order of the keys, with "-" for a separator. Each key must be one that add()
// has filed, as value() gives a null action for an unknown one.
void MainCommands::place(QMenu* menu, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        if (qstrcmp(key, "-") == 0)
            menu->addSeparator();
        else
            menu->addAction(m_actions.value(QLatin1String(key)));
    }
}

// Arranges the actions in menus; the constructor has made them all by then. The order here is the
// order on screen and does not depend on the order of the table.
void MainCommands::fillMenuBar(QMenuBar* bar)
{
    bar->setObjectName(QStringLiteral("SmartMenuXP"));
    auto top = [bar](const char* name, const QString& text) {
        QMenu* menu = bar->addMenu(text);
        menu->setObjectName(QLatin1String(name));
        return menu;
    };

    QMenu* recepty = top("MRecepty", TextLokalizace(QStringLiteral("M2000")));
    QMenu* import = addMenu(recepty, "MImport", TextLokalizace(QStringLiteral("M2100")), "Import");
    // The numbers 10 to 21 are the twelve import rows in their table order.
    for (int i = 10; i <= 21; ++i)
        import->addAction(m_actions.value(QStringLiteral("MImport%1").arg(i)));
    // The action keeps its place and number but is not shown, so the numbering of the others
    // holds.
    m_actions.value(QStringLiteral("MImport15"))->setVisible(false);
    QMenu* exportMenu = addMenu(recepty, "MExport", TextLokalizace(QStringLiteral("M2200")), "Export");
    // Stops at the first missing number: with eight rows it adds 10 to 17 and ends at 18. A gap in
    // the numbering would cut off the rest.
    for (int i = 10; m_actions.contains(QStringLiteral("MExport%1").arg(i)); ++i)
        exportMenu->addAction(m_actions.value(QStringLiteral("MExport%1").arg(i)));
    // This key has no number, so the loop above passes it by.
    exportMenu->addAction(m_actions.value(QStringLiteral("MExportJSON")));
    place(recepty, {"MTisk", "-", "MKonec"});

    place(top("MEdit", TextLokalizace(QStringLiteral("M1000"))),
          {"MZobrazit", "MZobrazitFull", "MOpravit", "MNovy", "MVymazat", "-", "MOznacit", "MOdznacit", "MOznacitVse",
           "MOdznacitVse", "MInverzeOzaceni"});

    QMenu* hledat = top("MHledat", TextLokalizace(QStringLiteral("M3000")));
    place(hledat, {"MNajit", "-"});
    QMenu* kategorie = addMenu(hledat, "MKategorie", TextLokalizace(QStringLiteral("M3200")), "Recepty");
    // Submenus by the node number of their group, so that the sub-categories below can find them.
    QHash<int, QMenu*> groupMenus;
    // The bounds and the group test repeat those of the constructor: a node is either a submenu
    // here or an action there. If the two differed, actions would be missing from the menu or
    // looked up in vain.
    for (int i = 10; i <= 67 && i <= m_nodes.size(); ++i) {
        const NavigationNode& n = m_nodes[i - 1];
        // JeSkupina takes the category number, which is the node number less 9: node 10 asks for
        // 1, node 27 for 18.
        if (i <= 27 && JeSkupina(i - 9)) {
            QMenu* sub = kategorie->addMenu(Ikona(QStringLiteral("i1")), n.caption);
            sub->setObjectName(QStringLiteral("M") + n.key);
            groupMenus.insert(i, sub);
            continue;
        }
        // Sub-categories 28-67 belong to the groups of nodes 12, 16, 17 and 18.
        QMenu* parent = kategorie;
        // Nodes 28 to 51 go to group 12, 52 to 62 to 16, 63 to 65 to 17 and 66 to 67 to 18. The
        // groups have lower numbers, so their submenus exist by now; JeSkupina has to name these
        // four nodes as groups, or there is no menu to add to.
        if (i >= 28)
            parent = groupMenus.value(i <= 51 ? 12 : i <= 62 ? 16 : i <= 65 ? 17 : 18);
        parent->addAction(m_actions.value(QStringLiteral("MKategorie") + QString::number(i)));
    }
    place(addMenu(hledat, "MHodnoceni", TextLokalizace(QStringLiteral("M3300")), "Hodnoc"),
          {"MHodnoceni1", "MHodnoceni2", "MHodnoceni3"});
    place(addMenu(hledat, "MCasNarocnost", TextLokalizace(QStringLiteral("M3400")), "Cas"),
          {"MCasNarocnost1", "MCasNarocnost2", "MCasNarocnost3", "MCasNarocnost4", "MCasNarocnost5", "MCasNarocnost6"});
    place(addMenu(hledat, "MNarocnost", TextLokalizace(QStringLiteral("M3500")), "Narocnost"),
          {"MNarocnost1", "MNarocnost2", "MNarocnost3"});

    place(top("MNastroje", TextLokalizace(QStringLiteral("M4000"))),
          {"MMenu", "MNakListek", "MEcka", "MBMI", "MAlkohol", "-", "MZalohovani", "MObnova", "MRejstrik", "-",
           "MSynchronizovat", "MNastaveni"});
    place(top("MNapoveda", TextLokalizace(QStringLiteral("M5000"))),
          {"MObsah", "MPomocnik", "-", "MChybyNamety", "MAktualizace", "MWebMorvelina", "-", "MOAplikaci"});
    // Comes last, when all the menus and their entries are in place.
    DoplneniAkceleratoru(bar);
}

// Makes a new context menu on each call, from the same actions; the parent widget owns it.
QMenu* MainCommands::makePopMenu(QWidget* parent)
{
    auto* pop = new QMenu(parent);
    pop->setObjectName(QStringLiteral("MPop"));
    // The five marking entries are the very actions of the MEdit menu, so their enabled state is
    // shared, and run() treats them by the place they were added with.
    place(pop, {"MPopZobrazit", "MPopZobrazitShow", "MPopOpravit", "MPopTisk", "MPopKosik", "MPopEmail", "-", "MPopVymazat",
                "-", "MOznacit", "MOdznacit", "MOznacitVse", "MOdznacitVse", "MInverzeOzaceni", "-", "MPopVyzkouseno"});
    // The submenu is appended where the entries have got to, which is why the fill is split into
    // several calls.
    place(addMenu(pop, "MPopHodnoceni", TextLokalizace(QStringLiteral("M3300")), "Hodnoc"),
          {"MPopHodnoceni1", "MPopHodnoceni2", "MPopHodnoceni3"});
    place(addMenu(pop, "MPopNarocnost", TextLokalizace(QStringLiteral("M3500")), "Narocnost"),
          {"MPopNarocnost1", "MPopNarocnost2", "MPopNarocnost3"});
    place(pop, {"MPopOblibeny"});
    // Runs on the finished menu, submenus included, as in fillMenuBar.
    DoplneniAkceleratoru(pop);
    return pop;
}

// Puts the toolbar's buttons in screen order, "-" being a separator. The loop repeats that of
// place(), which takes only a QMenu.
void MainCommands::fillToolbar(QToolBar* toolbar)
{
    for (const char* key : {"SmartButNovy", "SmartButZobrazit", "SmartButZobrazitFull", "SmartButOpravit", "SmartButVymazat",
                            "-", "SmartButTisk", "SmartButTiskFronta", "SmartButKosikFronta", "-", "SmartButNajit",
                            "SmartButMenu", "SmartButSynchronizovat"}) {
        if (qstrcmp(key, "-") == 0)
            toolbar->addSeparator();
        else
            toolbar->addAction(m_actions.value(QLatin1String(key)));
    }
}
