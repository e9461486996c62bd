// Every window under Debian's dark desktops (qt6ct with Fusion and its "darker" scheme,
// Adwaita-Dark, the GTK theme under Adwaita:dark) and a light one, measured on what the windows
// draw: texts 4.5:1 against their ground; pictures, check box outlines and focus marks 3:1; no
// light patch in a dark window. With MORVELINA_SCREENSHOTS set, each window is saved.
#include "MainWindowFixture.h"
#include "support/Contrast.h"
#include "support/ModalSteps.h"
#include "support/Screenshots.h"

#include "app/AllWindows.h"
#include "core/FileUtils.h"
#include "core/Language.h"
#include "core/PickedRecipes.h"
#include "core/ProgramFolder.h"
#include "core/Settings.h"
#include "exchange/PanelKonverzeImportu.h"
#include "menuplanner/MenuOutputPanels.h"
#include "settings/FSetings.h"
#include "toolkit/HelpViewer.h"
#include "toolkit/QuorixButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QDir>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include <iostream>
#include <map>

namespace {
// The lowest contrast measured at each place, printed after each scheme.
std::map<std::string, double>& lowest()
{
    // Built on first use and shared by note(), SetUp() and TearDown(). Being static it outlives
    // each test, so SetUp() has to empty it, or one desktop's values would be printed under the
    // next one's name.
    static std::map<std::string, double> m;
    return m;
}

// Keeps the smallest value per place: 5.2, then 4.7, then 6.0 noted for one place leave 4.7. It
// only records; the callers do the checking against a limit.
void note(const std::string& place, double value)
{
    // emplace() leaves an existing entry alone and reports it with `fresh` false, so one lookup
    // serves both the first value and the later ones.
    auto [it, fresh] = lowest().emplace(place, value);
    if (!fresh)
        it->second = std::min(it->second, value);
}

// Every measurement of drawn pixels on a widget goes through here. Pending events are handled
// first, so that a focus change, resize or new current item made just before is already in the
// picture.
QImage shot(QWidget* w)
{
    QApplication::processEvents();
    return w->grab().toImage();
}

// Each test runs once per desktop, the parameter being an index into setups(). The helpers check
// with EXPECT, so one run reports every failing place of a window; ASSERT is kept for what the
// following steps cannot do without.
class DesktopSchemeWindows : public MainWindowFixture, public ::testing::WithParamInterface<int> {
protected:
    static QList<DesktopSetup> setups()
    {
        // The order matters: dark() takes indexes 0 to 2 as dark and 3 as light, and desktopName()
        // and the instantiation at the end use the same indexes. A further desktop has to be
        // entered in all of these places.
        QList<DesktopSetup> all = DarkDesktopSetups();
        all.append(LightDesktopSetup());
        return all;
    }
    DesktopSetup setup() const { return setups().at(GetParam()); }
    bool dark() const { return GetParam() < 3; }

    void SetUp() override
    {
        // The desktop comes before the base SetUp(), because MainWindowGrid expects the
        // configuration to follow the scheme from the start, before the test has stored any
        // setting.
        lowest().clear();
        UseDesktopSetup(setup());
        MainWindowFixture::SetUp();
        RegisterAllWindows();
        // Replaced for the length of one test; TearDown() passes an empty function again.
        NastaveniTestuTiskarny([] { return false; });
    }
    void TearDown() override
    {
        // TearDown() also runs after an ASSERT has ended the test early, so the values measured up
        // to then are still printed, in the order of their names.
        for (const auto& [place, value] : lowest())
            std::cout << "contrast " << setup().name.toStdString() << " " << place << " " << value << "\n";
        FSetings::destroy();
        // Finds a viewer only when a test stopped before its own delete; otherwise existing()
        // gives null here.
        if (HelpViewer* help = HelpViewer::existing())
            delete help;
        NastaveniTestuTiskarny({});
        // The desktop is put back last, the reverse of SetUp(), when the windows opened under it
        // have been taken down.
        MainWindowFixture::TearDown();
        UseStartingDesktop();
    }

    void screenshot(QWidget* window, const QString& name)
    {
        // File names carry no desktop, so the four runs would overwrite each other's pictures;
        // only the first dark desktop saves them.
        if (dark() && GetParam() == 0 && ScreenshotFolderReady())
            SaveScreenshot(window, name + QStringLiteral(".png"));
    }

    // The texts by their colours, and no light patch in a dark window.
    void texts(QWidget* window, const std::string& place)
    {
        SCOPED_TRACE(place);
        // Compared as joined text rather than by count, so a failure prints the offending texts
        // one per line. The last argument leaves out locked controls, whose greyed text need not
        // read.
        EXPECT_EQ(UnreadableTexts(window, 4.5, false).join('\n').toStdString(), "");
        for (QTextEdit* edit : window->findChildren<QTextEdit*>()) {
            // Editors on hidden pages are passed over, and an empty document has no text to
            // measure.
            if (!edit->isVisibleTo(window) || edit->document()->isEmpty())
                continue;
            EXPECT_EQ(UnreadableDocumentTexts(edit).join('\n').toStdString(), "") << edit->objectName().toStdString();
            // The help's pages count as one place.
            note((place.rfind("help ", 0) == 0 ? std::string("help") : place) + " document text",
                 LowestDocumentContrast(edit));
        }
    }

    // Picture buttons: caption and picture on the face, plain, focused and under the mouse, and
    // the focus mark.
    void pictureButtons(QWidget* window, const std::string& place, int atLeast)
    {
        // Counted so that the check cannot pass on a window where no button was found, for
        // instance after a change of visibility.
        int seen = 0;
        for (QuorixButton* b : window->findChildren<QuorixButton*>()) {
            if (!b->isVisibleTo(window) || !b->isEnabled() || b->text().isEmpty())
                continue;
            ++seen;
            const std::string name = place + "/" + b->objectName().toStdString();
            // The rectangles are read once and used for the plain, focused and hovered pictures
            // alike, so caption and picture must keep their places when the state changes.
            const QuorixLayout layout = b->CurrentLayout();
            auto check = [&](const QImage& image, const char* state) {
                // Taken anew from each picture, since the focus or the mouse may change the colour
                // of the face itself.
                const QColor face = GroundColour(image);
                const double caption = DrawnContrast(image, layout.caption.toQRect(), 12, face);
                note(place + " button caption" + state, caption);
                EXPECT_GE(caption, 4.5) << name << state;
                // A button without a picture, or whose layout gives the picture no room, is judged
                // by its caption alone.
                if (!b->Picture().isNull() && !layout.picture.toQRect().isEmpty()) {
                    const double picture = DrawnContrast(image, layout.picture.toQRect(), 12, face);
                    note(place + " button picture" + state, picture);
                    EXPECT_GE(picture, 3.0) << name << state << " picture";
                }
            };
            // The plain picture is the baseline for the focus mark. Were the button still focused
            // from before, both pictures would show the mark and the difference would vanish.
            b->clearFocus();
            const QImage plain = shot(b);
            check(plain, "");
            b->setFocus(Qt::TabFocusReason);
            const QImage focused = shot(b);
            check(focused, " focused");
            const double mark = MarkContrast(plain, focused, 40);
            note(place + " button focus mark", mark);
            EXPECT_GE(mark, 3.0) << name << " focus mark";
            // Focus goes before the mouse comes, so the hovered picture is not measured with the
            // focus mark on it.
            b->clearFocus();
            // The event is sent straight to the button, as no real pointer moves in the test. The
            // point (2, 2) lies just inside the top left corner.
            QEnterEvent enter(QPointF(2, 2), b->mapToGlobal(QPointF(2, 2)), b->mapToGlobal(QPointF(2, 2)));
            QApplication::sendEvent(b, &enter);
            check(shot(b), " hovered");
            // Ends the hover, so that the button does not keep that look for later pictures of the
            // window.
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(b, &leave);
        }
        EXPECT_GE(seen, atLeast) << place;
    }

    // Check boxes: the outline of an empty box against the window, and the focus ring.
    void checkBoxes(QWidget* window, const std::string& place, int atLeast)
    {
        int seen = 0;
        for (QCheckBox* c : window->findChildren<QCheckBox*>()) {
            // A ticked box is skipped because its tick could be measured in place of the outline.
            if (!c->isVisibleTo(window) || !c->isEnabled() || c->isChecked())
                continue;
            ++seen;
            QStyleOptionButton o;
            // Gives the style the state, rectangle and palette of this very box, so it answers
            // where it draws the indicator. The result is widened by a pixel on each side to take
            // in the whole outline: 16 by 16 at (2, 4) becomes 18 by 18 at (1, 3).
            o.initFrom(c);
            const QRect box = c->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &o, c).adjusted(-1, -1, 1, 1);
            c->clearFocus();
            const QImage plain = shot(c);
            const double outline = DrawnContrast(plain, box, 12, c->palette().color(QPalette::Window));
            note(place + " check box outline", outline);
            EXPECT_GE(outline, 3.0) << place << "/" << c->objectName().toStdString();
            // As after the Tab key: styles mark the focus of a keyboard user.
            c->window()->setAttribute(Qt::WA_KeyboardFocusChange);
            // The window keeps the keyboard attribute for the boxes that follow. Their plain
            // pictures stay without a ring only because the focus is cleared before each of them
            // is taken.
            c->setFocus(Qt::TabFocusReason);
            const double ring = MarkContrast(plain, shot(c), 20);
            note(place + " check box focus", ring);
            EXPECT_GE(ring, 3.0) << place << "/" << c->objectName().toStdString() << " focus";
            c->clearFocus();
        }
        EXPECT_GE(seen, atLeast) << place;
    }

    // The focus mark of a view's current item: the item as current against the same item when
    // another one is current (the selection moves with it).
    void currentItem(QAbstractItemView* view, const QModelIndex& item, const QModelIndex& other, const std::string& place)
    {
        // The view needs the focus for both pictures; then the mark is not mixed up with the
        // change from an unfocused view to a focused one.
        view->setFocus(Qt::TabFocusReason);
        view->setCurrentIndex(other);
        // Measured once and cut out of both pictures, in the viewport's coordinates. Both items
        // must therefore be in sight already: if making one current scrolled the view, the two
        // cuts would show different cells.
        const QRect cell = view->visualRect(item);
        const QImage without = shot(view->viewport()).copy(cell);
        view->setCurrentIndex(item);
        const QImage with = shot(view->viewport()).copy(cell);
        const double mark = MarkContrast(without, with, 12);
        note(place + " current item", mark);
        EXPECT_GE(mark, 3.0) << place;
    }

    void settle(QWidget* window)
    {
        // Styles commonly draw the focus only in the active window, so the marks could not be
        // measured before this.
        window->activateWindow();
        QApplication::processEvents();
    }
};
}

TEST_P(DesktopSchemeWindows, MainWindowGrid)
{
    SCOPED_TRACE(setup().name.toStdString());
    w->resize(1200, 760);
    QApplication::processEvents();
    // A dark desktop's own colours unless the user chose the program's.
    EXPECT_EQ(Konfigurace(33).toStdString(), dark() ? "True" : "False");
    QTableView* grid = w->gridView();
    // The loop below reads rows 0 to 5, and the current-cell checks use rows 2 and 3, so fewer
    // rows would give invalid indexes.
    ASSERT_GE(grid->model()->rowCount(), 6);
    for (const char* stored : {"", "0"}) {
        // "0": the user's own colours, light ones, chosen under the dark desktop.
        UlozeniNastaveni(QStringLiteral("BarvaZeSystemu"), QLatin1String(stored));
        // Reads the value just stored, before the check and before the window is opened with it.
        // With "0" stored the expected answer is "False" on all four desktops.
        NacteniKonfigurace();
        // A stored choice stays; none yet: the desktop's colours under a dark scheme.
        EXPECT_EQ(Konfigurace(33).toStdString(), *stored || !dark() ? "False" : "True");
        openWindow();
        w->resize(1200, 760);
        settle(w);
        // Asked for again after openWindow(); the pointer from before must not be used for the new
        // round.
        grid = w->gridView();
        // Tests the first character, not a number: the character '0' is not zero, so "0" counts as
        // a choice and its measurements get places of their own.
        const std::string mode = *stored ? " own colours" : "";
        texts(w, "main window" + mode);
        // Selection, current cell and focus are all removed, so that one picture shows the six
        // rows in their plain colours.
        grid->clearSelection();
        grid->setCurrentIndex(QModelIndex());
        grid->clearFocus();
        const QImage rows = shot(grid->viewport());
        for (int row = 0; row < 6; ++row) {
            const double text = DrawnContrast(rows, grid->visualRect(grid->model()->index(row, 3)));
            note("grid row text" + mode, text);
            EXPECT_GE(text, 4.5) << "row " << row << mode;
            const QModelIndex origin = grid->model()->index(row, 7);
            // Not every recipe has a picture in this column; a cell without one has nothing to
            // measure.
            if (origin.data(Qt::DecorationRole).isNull())
                continue;
            const double icon = DrawnContrast(rows, grid->visualRect(origin));
            note("grid origin icon" + mode, icon);
            EXPECT_GE(icon, 3.0) << "origin icon, row " << row << mode;
        }
        // The current cell of a selected row, and of a plain one.
        grid->selectRow(2);
        currentItem(grid, grid->model()->index(2, 3), grid->model()->index(2, 4), "grid selected row" + mode);
        grid->clearSelection();
        // Without selection, moving the current cell changes nothing but its mark, so this round
        // measures the mark on an unselected row. The usual mode is set again right after.
        grid->setSelectionMode(QAbstractItemView::NoSelection);
        currentItem(grid, grid->model()->index(3, 3), grid->model()->index(3, 4), "grid" + mode);
        grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
        if (!*stored)
            screenshot(w, QStringLiteral("hlavni-okno"));
    }
    // The toolbar's pictures on the window.
    const QColor ground = w->palette().color(QPalette::Window);
    for (QAction* a : w->toolbar()->actions()) {
        if (a->icon().isNull() || !a->isVisible())
            continue;
        // The icon is painted on an opaque ground of the window's colour, so its soft edges blend
        // as they would on the toolbar.
        QImage picture(24, 24, QImage::Format_RGB32);
        picture.fill(ground);
        {
            // The block ends the painter before the picture is read. A disabled action is painted
            // in its greyed form, which has to reach 3:1 as well.
            QPainter p(&picture);
            a->icon().paint(&p, picture.rect(), Qt::AlignCenter, a->isEnabled() ? QIcon::Normal : QIcon::Disabled);
        }
        const double c = DrawnContrast(picture, QRect(), 12, ground);
        note("toolbar " + a->objectName().toStdString(), c);
        EXPECT_GE(c, 3.0) << a->objectName().toStdString();
    }
}

TEST_P(DesktopSchemeWindows, DialogsAndTheirPictureButtons)
{
    SCOPED_TRACE(setup().name.toStdString());
    // Settings: its picture buttons, the page list's current item, every page's check boxes.
    FSetings* settings = FSetings::instance();
    settings->show();
    settle(settings);
    auto* pages = settings->findChild<QListWidget*>(QStringLiteral("FSeznam"));
    ASSERT_TRUE(pages);
    texts(settings, "settings");
    pictureButtons(settings, "settings", 2);
    // Rows 1 and 3 are compared, so the list needs at least four pages.
    currentItem(pages, pages->model()->index(1, 0), pages->model()->index(3, 0), "settings page list");
    screenshot(settings, QStringLiteral("nastaveni"));
    FSetings::destroy();

    // The search window's criteria.
    const auto search = WhenModalShown(QStringLiteral("FSearch"), [&](QWidget* window) {
        texts(window, "search");
        checkBoxes(window, "search", 4);
        pictureButtons(window, "search", 1);
        screenshot(window, QStringLiteral("hledani"));
    });
    // The steps above run from inside this call, while the window is open, so they must be set up
    // first. `ran` shows that they took place; without it a window that never appeared would go
    // unnoticed.
    ASSERT_TRUE(Okna::otevrit(QStringLiteral("FSearch")));
    EXPECT_TRUE(search->ran);

    // The recipe window's empty rating stars.
    VybraneID() = QStringLiteral("R05"); // not rated: empty stars
    const auto recipe = WhenModalShown(QStringLiteral("FRead"), [&](QWidget* window) {
        window->resize(1000, 700);
        int stars = 0;
        for (QLabel* star : window->findChildren<QLabel*>()) {
            if (!star->objectName().startsWith(QLatin1String("FHvezda")) || !star->isVisibleTo(window))
                continue;
            ++stars;
            const QImage image = shot(star);
            const double c = DrawnContrast(image, QRect(), 12, star->palette().color(QPalette::Window));
            note("recipe empty star", c);
            EXPECT_GE(c, 3.0) << star->objectName().toStdString();
            // The star's middle: its fill.
            if (dark()) {
                // The outline has to stand out, yet the fill must not glare: the middle pixel
                // tells the two apart, as an empty star's outline does not pass through it.
                EXPECT_FALSE(LightPatch(QColor(image.pixel(image.rect().center())))) << star->objectName().toStdString();
            }
        }
        EXPECT_GE(stars, 3);
        pictureButtons(window, "recipe", 1);
        screenshot(window, QStringLiteral("recept-hodnoceni"));
        // Closes the window from within, so that the opening call below can return.
        if (auto* close = window->findChild<QAbstractButton*>(QStringLiteral("FBClose")))
            close->click();
    });
    ASSERT_TRUE(Okna::otevrit(QStringLiteral("FRead.edit")));
    EXPECT_TRUE(recipe->ran);
}

TEST_P(DesktopSchemeWindows, HelpPrintingAndThePlanner)
{
    SCOPED_TRACE(setup().name.toStdString());
    // The help viewer: its page style, the tip boxes.
    HelpViewer::showTopic(ResourcePath(QStringLiteral("Help")), QStringLiteral("obsah.htm"), QStringLiteral("#"));
    HelpViewer* help = HelpViewer::existing();
    ASSERT_TRUE(help);
    help->resize(1000, 700);
    int tips = 0;
    for (const QString& page : QDir(ResourcePath(QStringLiteral("Help"))).entryList({QStringLiteral("*.htm")})) {
        // Stops the test on a page that does not open, as the old page would otherwise be measured
        // under the new name. TearDown() then deletes the viewer.
        ASSERT_TRUE(help->openTopic(page, QString()));
        QApplication::processEvents();
        texts(help, "help " + page.toStdString());
        if (help->browser()->toHtml().contains(QLatin1String("background-color")))
            ++tips;
        // Walks the page paragraph by paragraph. NoBrush means a block has no background of its
        // own and shows the page's, so only coloured blocks are tested.
        for (QTextBlock b = help->browser()->document()->begin(); b.isValid(); b = b.next())
            if (dark() && b.blockFormat().background().style() != Qt::NoBrush) {
                EXPECT_FALSE(LightPatch(b.blockFormat().background().color())) << page.toStdString();
            }
    }
    // At least one page has to carry a background colour, or the test for light patches above
    // would have had nothing to look at.
    EXPECT_GE(tips, 1);
    help->openTopic(QStringLiteral("obsah.htm"), QString());
    screenshot(help, QStringLiteral("napoveda"));
    help->openTopic(QStringLiteral("hledani.htm"), QString()); // with a tip box
    screenshot(help, QStringLiteral("napoveda-tip"));
    delete help;

    // The print queue editor with a recipe, and the layout editor's sample.
    VybraneID() = QStringLiteral("R01");
    // Comes before the queue window is opened, so that its texts are measured with an entry in the
    // list.
    ASSERT_TRUE(Okna::otevrit(QStringLiteral("TiskReceptu")));
    const auto print = WhenModalShown(QStringLiteral("FPrint"), [&](QWidget* window) {
        texts(window, "print queue");
        pictureButtons(window, "print queue", 2);
        screenshot(window, QStringLiteral("recepty-k-tisku"));
    });
    ASSERT_TRUE(Okna::otevrit(QStringLiteral("FPrint")));
    EXPECT_TRUE(print->ran);
    const auto layouts = WhenModalShown(QStringLiteral("FEditorSestav"), [&](QWidget* window) {
        texts(window, "layout editor");
        pictureButtons(window, "layout editor", 1);
        screenshot(window, QStringLiteral("editor-sestav"));
    });
    ASSERT_TRUE(Okna::otevrit(QStringLiteral("FEditorSestav")));
    EXPECT_TRUE(layouts->ran);

    // The planner: the first step's check boxes; the last step's labels and bullets.
    const auto planner = WhenModalShown(QStringLiteral("FMenu"), [&](QWidget* window) {
        // The restrictions with their check boxes.
        auto* restrictions = window->findChild<QAbstractButton*>(QStringLiteral("FDleOmezeni"));
        // Inside the lambda this leaves only the lambda, not the test; the failure is recorded and
        // the code after the opening call still runs.
        ASSERT_TRUE(restrictions);
        restrictions->click();
        // Lets the restrictions be laid out first; checkBoxes() passes over boxes that are still
        // hidden and would then miss its minimum of one.
        QApplication::processEvents();
        texts(window, "planner");
        checkBoxes(window, "planner", 1);
        pictureButtons(window, "planner", 1);
    });
    ASSERT_TRUE(Okna::otevrit(QStringLiteral("FMenu")));
    EXPECT_TRUE(planner->ran);
    // The panel is shown in a bare window instead of going through the planner's steps. It is a
    // child of `host` and is deleted with it at the end of the test.
    QWidget host;
    host.resize(640, 420);
    auto* output = new PanelVystupuMenu([] { return QStringLiteral("R01"); }, &host);
    (new QVBoxLayout(&host))->addWidget(output);
    host.show();
    output->reset();
    settle(&host);
    texts(&host, "planner output");
    for (QLabel* label : host.findChildren<QLabel*>(QRegularExpression(QStringLiteral("^lblLabel")))) {
        const double c = DrawnContrast(shot(label));
        note("planner output label", c);
        EXPECT_GE(c, 4.5) << label->objectName().toStdString();
    }
    if (dark()) {
        EXPECT_FALSE(LightPatch(PanelVystupuMenu::barvaStisku()));
    }
    screenshot(&host, QStringLiteral("planovac-tisk-a-export"));
}

TEST_P(DesktopSchemeWindows, CaptureImportAndFullScreen)
{
    SCOPED_TRACE(setup().name.toStdString());
    // The capture window's add buttons with their function keys.
    const auto capture = WhenModalShown(QStringLiteral("FWeb"), [&](QWidget* window) {
        int keys = 0;
        for (QPushButton* b : window->findChildren<QPushButton*>()) {
            // The add buttons are told from the others by their refusing the focus, so giving them
            // a focus policy would empty this selection and fail the count below.
            if (!b->isVisibleTo(window) || b->text().isEmpty() || b->focusPolicy() != Qt::NoFocus || !b->isEnabled())
                continue;
            const QImage image = shot(b);
            // The key stands at the right end.
            const QRect key(image.width() - 34, 0, 26, image.height());
            // In a button 200 pixels wide the strip covers columns 166 to 191 and leaves out the
            // last 8. The ground is taken from the whole button, since the narrow strip is largely
            // filled by the key's text.
            const double c = DrawnContrast(image, key, 12, GroundColour(image));
            note("capture key hint", c);
            EXPECT_GE(c, 4.5) << b->objectName().toStdString();
            ++keys;
        }
        EXPECT_GE(keys, 4);
        texts(window, "capture");
        screenshot(window, QStringLiteral("zachyceni"));
    });
    ASSERT_TRUE(Okna::otevrit(QStringLiteral("FWeb")));
    EXPECT_TRUE(capture->ran);

    // The import wizard's category table, open for choosing.
    QWidget host;
    host.resize(700, 480);
    auto* categories = new PanelKonverzeImportu(&host);
    (new QVBoxLayout(&host))->addWidget(categories);
    VolbyImportu volby;
    volby[SlotImportu::Typ] = QStringLiteral("CSV");
    volby[SlotImportu::PoradiPoli] = QStringLiteral("Nazev;Kategorie");
    // The first index is the field, in the order of "Nazev;Kategorie", and the second the record:
    // "Recept" has the category "cizí", "Jiný" has "jiná".
    PoleImportu records(2, 2);
    records(0, 0) = QStringLiteral("Recept");
    records(1, 0) = QStringLiteral("cizí");
    records(0, 1) = QStringLiteral("Jiný");
    records(1, 1) = QStringLiteral("jiná");
    categories->zobrazeni(volby, records);
    host.show();
    settle(&host);
    texts(&host, "import categories");
    // Read from the palette by the role the viewport fills itself with, so the rows' own colours
    // do not enter into it.
    const QColor table = categories->grid()->palette().color(categories->grid()->viewport()->backgroundRole());
    if (dark()) {
        EXPECT_FALSE(LightPatch(table)) << table.name().toStdString();
    }
    screenshot(&host, QStringLiteral("import-kategorie"));

    // The full-screen view's kitchen timer.
    VybraneID() = QStringLiteral("R01");
    const auto full = WhenModalShown(QStringLiteral("FShowRecept"), [&](QWidget* window) {
        texts(window, "full screen");
        for (const char* name : {"FTSHodiny", "FTSMinuty", "FTSSekundy"}) {
            auto* box = window->findChild<QLineEdit*>(QLatin1String(name));
            ASSERT_TRUE(box) << name;
            const QImage image = shot(box);
            const double c = DrawnContrast(image);
            note("full screen timer", c);
            EXPECT_GE(c, 4.5) << name;
            if (dark()) {
                // Light digits on a dark field and dark digits on a light one both pass the
                // contrast check, so the field's ground is tested separately.
                EXPECT_FALSE(LightPatch(GroundColour(image))) << name;
            }
        }
        screenshot(window, QStringLiteral("cela-obrazovka"));
        window->close();
    });
    ASSERT_TRUE(Okna::otevrit(QStringLiteral("FShowRecept")));
    EXPECT_TRUE(full->ran);
}

namespace {
// Indexed like setups(). The test framework accepts only letters, digits and underscores here and
// wants each name once, which is why the setups' own names are not used.
std::string desktopName(const ::testing::TestParamInfo<int>& info)
{
    static const char* const names[] = {"Qt6ctDarker", "AdwaitaDark", "GtkAdwaitaDark", "Light"};
    return names[info.param];
}
}

// One value for each entry of setups(); an index beyond 3 would reach past the end of both that
// list and the names.
INSTANTIATE_TEST_SUITE_P(Desktops, DesktopSchemeWindows, ::testing::Values(0, 1, 2, 3), desktopName);
