/*
 * Exercises the help from the staged pages up to the viewer window. The plain tests read the
 * staged files, or feed small documents to HelpIndex, and need no window. The Help fixture starts
 * the core, opens topics through ZobrazeniNapovedy and inspects the one viewer that
 * HelpViewer::existing() returns. That viewer is shared by the whole process, so it is deleted
 * before and after each fixture test. Closing it goes through a deferred deletion, which a test
 * has to flush by hand before it asks whether the viewer is gone.
 */
#include "support/ProgramFolderFixture.h"

#include "core/Dialogs.h"
#include "core/HelpIndex.h"
#include "toolkit/HelpViewer.h"
#include "core/Language.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"
#include "core/Settings.h"

#include <QAbstractTextDocumentLayout>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>

namespace {
// Every help topic a window of the program opens: page and anchor.
const char* kTopics[][2] = {
    {"\\uvod.htm", "#"},
    {"\\editace.htm", "#"},
    {"\\editace.htm", "#ZobrazeniFull"},
    {"\\hledani.htm", "#"},
    {"\\editsestava.htm", "#"},
    {"\\naklistek.htm", "#"},
    {"\\menu.htm", "#"},
    {"\\import.htm", "#"},
    {"\\importinternet.htm", "#ImportInternet"},
    {"\\import.htm", "#ImportHtml"},
    {"\\nastaveni.htm", "#"},
    {"\\bmi.htm", "#"},
    {"\\alkohol.htm", "#"},
    {"\\chyby.htm", "#"},
    {"\\aktualizace.htm", "#"},
    {"\\ecka.htm", "#"},
    {"\\prevodjednotek.htm", "#"},
    {"\\emailrec.htm", "#"},
    {"\\tisk.htm", "#"},
    {"\\nahled.htm", "#"},
};

// A file that cannot be opened gives an empty string, just like an empty file. Tests that depend
// on the page being there therefore check the result for emptiness.
QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString stagedHelp()
{
    return QStringLiteral(MORVELINA_STAGE_DIR) + QStringLiteral("/Help");
}

// Deletes the viewer at once instead of closing it, so no deferred deletion is left pending when
// the next step or test opens a topic.
void closeViewer()
{
    if (HelpViewer* v = HelpViewer::existing())
        delete v;
}

// The top of the block that holds a named anchor, in document coordinates; -1 when absent.
qreal anchorTop(QTextBrowser* browser, const QString& name)
{
    QTextDocument* doc = browser->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        // Qt keeps anchor names in the character format of text fragments, not in the block, so
        // each block has to be searched fragment by fragment.
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorNames().contains(name))
                return doc->documentLayout()->blockBoundingRect(b).top();
        }
    }
    return -1;
}

class Help : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        // Done before the test opens a topic, so that existing() can return only a viewer which
        // this test created.
        closeViewer();
        startCore();
        // Konfigurace(26) holds the help folder. Comparing QDir objects accepts different
        // spellings of one existing folder, and a failure here keeps the test body from running
        // against the wrong pages.
        ASSERT_EQ(QDir(Konfigurace(26)), QDir(path(QStringLiteral("Help"))));
    }
    void TearDown() override
    {
        closeViewer();
        ProgramFolderFixture::TearDown();
    }
    // Showing a window is asynchronous, so this waits until it is exposed. With no viewer it
    // returns null without reporting a failure; the callers assert the pointer themselves.
    HelpViewer* shown()
    {
        HelpViewer* v = HelpViewer::existing();
        if (v) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(v));
        }
        return v;
    }
};
}

TEST(HelpPages, StagedBesideTheProgramWithEveryTopicAndAnchor)
{
    const QDir source(QStringLiteral(MORVELINA_SOURCE_DIR) + QStringLiteral("/data/help"));
    const QStringList pages = source.entryList({QStringLiteral("*.htm")}, QDir::Files);
    ASSERT_FALSE(pages.isEmpty());
    for (const QString& page : pages) {
        SCOPED_TRACE(page.toStdString());
        // The page names come from the source folder, so a page that was not staged reads as an
        // empty string here and fails the comparison instead of being skipped.
        const QString staged = readAll(stagedHelp() + QLatin1Char('/') + page);
        EXPECT_EQ(staged, readAll(source.filePath(page)));
        EXPECT_FALSE(HelpIndex::title(staged).isEmpty());
    }
    for (const auto& topic : kTopics) {
        SCOPED_TRACE(topic[0]);
        const QString file = QString::fromLatin1(topic[0]).mid(1);
        const QString html = readAll(stagedHelp() + QLatin1Char('/') + file);
        ASSERT_FALSE(html.isEmpty());
        const QString anchor = QString::fromLatin1(topic[1]).mid(1);
        if (!anchor.isEmpty()) {
            EXPECT_TRUE(html.contains(QStringLiteral("name=\"%1\"").arg(anchor)));
        }
    }
}

TEST(HelpPages, EveryLinkLeadsToAPageAndAnchorThatExist)
{
    const QDir dir(stagedHelp());
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    int links = 0;
    for (const QString& page : dir.entryList({QStringLiteral("*.htm")}, QDir::Files)) {
        const QString html = readAll(dir.filePath(page));
        for (auto it = href.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(1);
            SCOPED_TRACE((page + QStringLiteral(" -> ") + target).toStdString());
            ASSERT_FALSE(target.contains(QLatin1String("://"))) << "help pages stay offline";
            // Splits the target at the first '#'. "editace.htm#ZobrazeniFull" gives the file
            // "editace.htm" and the anchor "ZobrazeniFull"; a target that starts with '#' gives an
            // empty file name, which stands for the page holding the link.
            const QString file = target.section(QLatin1Char('#'), 0, 0);
            const QString anchor = target.section(QLatin1Char('#'), 1);
            const QString linked = readAll(dir.filePath(file.isEmpty() ? page : file));
            ASSERT_FALSE(linked.isEmpty());
            if (!anchor.isEmpty()) {
                EXPECT_TRUE(linked.contains(QStringLiteral("name=\"%1\"").arg(anchor)));
            }
            ++links;
        }
    }
    // Guards against a run that checks nothing: with a wrong folder or a pattern that matches no
    // link, the loops would pass without a single check.
    EXPECT_GT(links, 30);
}

TEST_F(Help, OpensATopicAtItsAnchor)
{
    ZobrazeniNapovedy(QStringLiteral("\\uvod.htm"), QStringLiteral("#"));
    HelpViewer* v = shown();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Nápověda Morvelina"));
    // The window is made low so that the page does not fit. Otherwise the scroll bar would have no
    // range and the position check below could not tell one anchor from another.
    v->resize(640, 300);
    QCoreApplication::processEvents();

    ZobrazeniNapovedy(QStringLiteral("\\editace.htm"), QStringLiteral("#ZobrazeniFull"));
    ASSERT_EQ(HelpViewer::existing(), v) << "one viewer";
    QCoreApplication::processEvents();
    EXPECT_EQ(v->currentPage(), QStringLiteral("editace.htm"));
    EXPECT_EQ(v->browser()->source().fragment(), QStringLiteral("ZobrazeniFull"));
    const qreal top = anchorTop(v->browser(), QStringLiteral("ZobrazeniFull"));
    ASSERT_GT(top, 0);
    QScrollBar* bar = v->browser()->verticalScrollBar();
    EXPECT_GT(bar->value(), 0);
    // An anchor reaches the top of the view only if enough text follows it. With an anchor at 900
    // and a maximum of 700 the bar stops at 700, hence the smaller of the two values.
    EXPECT_NEAR(bar->value(), std::min<qreal>(top, bar->maximum()), 2.0);

    // The same page from its top.
    ZobrazeniNapovedy(QStringLiteral("\\editace.htm"), QStringLiteral("#"));
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(Dialogs::messages().isEmpty());
}

// The topics open one after another in the same viewer, so each step also covers moving on from
// the page before it.
TEST_F(Help, EveryTopicOpens)
{
    for (const auto& topic : kTopics) {
        SCOPED_TRACE(topic[0]);
        ZobrazeniNapovedy(QString::fromLatin1(topic[0]), QString::fromLatin1(topic[1]));
        HelpViewer* v = HelpViewer::existing();
        ASSERT_TRUE(v);
        EXPECT_EQ(v->currentPage(), QString::fromLatin1(topic[0]).mid(1));
        const QString anchor = QString::fromLatin1(topic[1]).mid(1);
        if (!anchor.isEmpty()) {
            // anchorTop gives -1 for an absent anchor, so 0 or more means that the loaded document
            // holds it.
            EXPECT_GE(anchorTop(v->browser(), anchor), 0);
        }
    }
}

// Two different fallbacks: an unknown page in an existing folder leads to the contents page, while
// a folder that does not exist opens no viewer and shows no message.
TEST_F(Help, MissingPageShowsTheContentsAndMissingFolderNothing)
{
    ZobrazeniNapovedy(QStringLiteral("\\neexistuje.htm"), QStringLiteral("#"));
    HelpViewer* v = shown();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->currentPage(), QStringLiteral("obsah.htm"));
    // Without this the last check would find the viewer opened above and not the outcome of the
    // second call.
    closeViewer();

    // Konfigurace returns a reference, so the assignment changes the setting itself before the
    // next topic is opened.
    Konfigurace(26) = path(QStringLiteral("ChybiNapoveda"));
    ZobrazeniNapovedy(QStringLiteral("\\uvod.htm"), QStringLiteral("#"));
    EXPECT_EQ(HelpViewer::existing(), nullptr);
    EXPECT_TRUE(Dialogs::messages().isEmpty());
}

TEST_F(Help, PathsInTopicsKeepOnlyTheirFileName)
{
    // The file lies one level above the help folder, exactly where "..\tajne.htm" would lead if
    // the path were followed. Help has no page of that name, so the contents page appears instead.
    QFile outside(path(QStringLiteral("tajne.htm")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("<html><title>x</title><body>tajne</body></html>");
    outside.close();
    ZobrazeniNapovedy(QStringLiteral("..\\tajne.htm"), QStringLiteral("#"));
    HelpViewer* v = shown();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->currentPage(), QStringLiteral("obsah.htm"));
    // Emitting the signal takes the place of a mouse click and needs no link on the page. Here the
    // path uses a forward slash and arrives as a link, not as a topic.
    emit v->browser()->anchorClicked(QUrl(QStringLiteral("../tajne.htm")));
    EXPECT_EQ(v->currentPage(), QStringLiteral("obsah.htm"));
}

TEST_F(Help, LinksOpenPagesAndWebAddressesGoToTheBrowser)
{
    ZobrazeniNapovedy(QStringLiteral("\\uvod.htm"), QStringLiteral("#"));
    HelpViewer* v = shown();
    ASSERT_TRUE(v);
    emit v->browser()->anchorClicked(QUrl(QStringLiteral("hledani.htm#Zapis")));
    EXPECT_EQ(v->currentPage(), QStringLiteral("hledani.htm"));
    EXPECT_EQ(v->browser()->source().fragment(), QStringLiteral("Zapis"));
    // Dialogs records the web address in a list that the test can read.
    emit v->browser()->anchorClicked(QUrl(QStringLiteral("https://morvelina.example/recepty")));
    EXPECT_EQ(Dialogs::openedUrls(), QStringList{QStringLiteral("https://morvelina.example/recepty")});
    // A file address is neither shown nor passed on: the page stays at hledani.htm and the list
    // still has the one entry from the web link.
    emit v->browser()->anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
    EXPECT_EQ(v->currentPage(), QStringLiteral("hledani.htm"));
    EXPECT_EQ(Dialogs::openedUrls().size(), 1);
}

TEST_F(Help, ContentsListFollowsTheContentsPage)
{
    ZobrazeniNapovedy(QStringLiteral("\\uvod.htm"), QStringLiteral("#"));
    HelpViewer* v = shown();
    ASSERT_TRUE(v);
    QTreeWidget* tree = v->contentsList();
    ASSERT_GT(tree->topLevelItemCount(), 5);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Začínáme s programem Morvelina"));
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));
    QTreeWidgetItem* full = nullptr;
    // The iterator also visits nested items, which topLevelItem does not reach. Each entry is
    // recognised by the link target kept in its UserRole data, not by its caption.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toString() == QLatin1String("editace.htm#ZobrazeniFull"))
            full = *it;
    }
    ASSERT_TRUE(full);
    // An entry that points to an anchor hangs below the entry of the page containing it.
    EXPECT_EQ(full->parent()->data(0, Qt::UserRole).toString(), QStringLiteral("editace.htm"));
    emit tree->itemClicked(full, 0);
    EXPECT_EQ(v->currentPage(), QStringLiteral("editace.htm"));
    EXPECT_EQ(v->browser()->source().fragment(), QStringLiteral("ZobrazeniFull"));
}

TEST_F(Help, SearchFindsAWordAcrossThePages)
{
    ZobrazeniNapovedy(QStringLiteral("\\uvod.htm"), QStringLiteral("#"));
    HelpViewer* v = shown();
    ASSERT_TRUE(v);
    // "minutky" appears on the recipe page and in the contents; typed without its accent,
    // "nakupni" still finds the shopping-list pages.
    const QStringList timer = v->search(QStringLiteral("minutky"));
    EXPECT_TRUE(timer.contains(QStringLiteral("editace.htm")));
    EXPECT_TRUE(timer.contains(QStringLiteral("obsah.htm")));
    EXPECT_FALSE(timer.contains(QStringLiteral("bmi.htm")));
    const QStringList shopping = v->search(QStringLiteral("NAKUPNI seznam"));
    EXPECT_TRUE(shopping.contains(QStringLiteral("naklistek.htm")));
    EXPECT_TRUE(shopping.contains(QStringLiteral("uvod.htm")));
    EXPECT_EQ(v->resultsList()->count(), shopping.size());
    EXPECT_EQ(v->currentPage(), shopping.first()) << "the best page opens";
    EXPECT_FALSE(v->browser()->extraSelections().isEmpty()) << "the words are marked";

    // A search without a hit also clears the results of the search before it, and the label then
    // shows the text NH010.
    EXPECT_TRUE(v->search(QStringLiteral("xyzzy")).isEmpty());
    EXPECT_EQ(v->resultsList()->count(), 0);
    EXPECT_EQ(v->findChild<QLabel*>(QStringLiteral("FLNalezeno"))->text(), TextLokalizace(QStringLiteral("NH010")));
}

TEST(HelpIndex, SearchNeedsEveryWordAndIgnoresCaseAndAccents)
{
    QTemporaryDir dir;
    const struct {
        const char* file;
        const char* html;
    } pages[] = {
        {"a.htm", "<html><head><title>Knedlíky</title></head><body><p>Houskové knedlíky a bramborové knedlíky s "
                  "omáčkou.</p></body></html>"},
        {"b.htm", "<html><head><title>Omáčky</title></head><body><p>KNEDLIKY podáváme k omáčce.</p></body></html>"},
        {"c.htm", "<html><head><title>Polévky</title></head><body><p>Vývar bez <b>knedlíčků</b>.</p></body></html>"},
        {"d.txt", "<html><body>knedlíky</body></html>"},
    };
    // The QFile is destroyed at the end of each pass, which closes it, so the pages are written
    // out before the index loads them.
    for (const auto& p : pages) {
        QFile f(dir.filePath(QString::fromLatin1(p.file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(p.html);
    }
    HelpIndex index;
    index.load(dir.path());
    // d.txt contains the word as well, but only the three .htm files become pages.
    ASSERT_EQ(index.pages().size(), 3);

    // Reduces the hits to file names and keeps their order, so the comparisons below check the
    // ranking too.
    auto files = [&](const QString& q) {
        QStringList out;
        for (const HelpIndex::Hit& h : index.search(q))
            out << h.file;
        return out;
    };
    EXPECT_EQ(files(QStringLiteral("knedliky")), (QStringList{QStringLiteral("a.htm"), QStringLiteral("b.htm")}));
    // The paragraph of a.htm has the word twice and its title once more; the count of 2 shows that
    // the title is not added.
    EXPECT_EQ(index.search(QStringLiteral("knedliky")).first().count, 2);
    // Words match by their beginning: "omáč" is found in "omáčkou" and in "omáčce". The doubled
    // space must not produce an empty word.
    EXPECT_EQ(files(QStringLiteral("Knedlíky  omáč")), (QStringList{QStringLiteral("a.htm"), QStringLiteral("b.htm")}));
    EXPECT_EQ(files(QStringLiteral("knedlíky houskové")), QStringList{QStringLiteral("a.htm")});
    EXPECT_EQ(files(QStringLiteral("knedlíčků")), QStringList{QStringLiteral("c.htm")}) << "text inside markup";
    // A query of spaces contains no word at all and must find nothing, not each page.
    EXPECT_TRUE(files(QStringLiteral("   ")).isEmpty());
    EXPECT_TRUE(files(QStringLiteral("title")).isEmpty()) << "tags are not text";
    EXPECT_EQ(index.pages().at(0).title, QStringLiteral("Knedlíky"));
}

TEST(HelpIndex, ContentsNestAsTheListsNest)
{
    const QString html = QStringLiteral(
        "<ul><li><a href=\"a.htm\">A &amp; B</a><ul><li><a href=\"a.htm#x\">X</a></li></ul></li>"
        "<li>Skupina<ul><li><a href=\"b.htm\">B</a></li><li><a href=\"https://web.example\">web</a></li></ul></li></ul>");
    const QList<HelpIndex::ContentsEntry> c = HelpIndex::contents(html);
    // The markup has five items but only four entries come back, because the link to a web address
    // is left out.
    ASSERT_EQ(c.size(), 4);
    EXPECT_EQ(c[0].title, QStringLiteral("A & B"));
    EXPECT_EQ(c[0].level, 0);
    EXPECT_EQ(c[1].target, QStringLiteral("a.htm#x"));
    // The level counts the enclosing lists, starting from 0. X sits in a list inside a list and
    // gets 1; Skupina follows after that inner list has ended and is back at 0.
    EXPECT_EQ(c[1].level, 1);
    EXPECT_EQ(c[2].title, QStringLiteral("Skupina"));
    // An item without a link of its own is kept as a heading with an empty target.
    EXPECT_TRUE(c[2].target.isEmpty());
    EXPECT_EQ(c[2].level, 0);
    EXPECT_EQ(c[3].target, QStringLiteral("b.htm"));
    EXPECT_EQ(c[3].level, 1);
}

TEST_F(Help, ClosingByCaption)
{
    ZobrazeniNapovedy(QStringLiteral("\\uvod.htm"), QStringLiteral("#"));
    ASSERT_TRUE(shown());
    // The caption has to match as a whole. "Nápověda" is only the start of the title "Nápověda
    // Morvelina", so the viewer stays.
    ZavreniOkna(QStringLiteral("Nápověda"));
    // Sends a pending deletion now. Without this a viewer already marked for deletion would still
    // exist, and the next check would pass for the wrong reason.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(HelpViewer::existing());
    ZavreniOkna(QString::fromUtf8(kNazevNapovedy));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(HelpViewer::existing(), nullptr);
}

TEST_F(Help, HelpFromAModalDialogIsUsableAndOutlivesIt)
{
    QDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    auto* image = ObrazekNapovedy(&dialog, QStringLiteral("\\hledani.htm"), QStringLiteral("#"));
    LokalizaceFormulare(&dialog);
    EXPECT_EQ(image->toolTip(), TextLokalizace(QStringLiteral("TA041")));
    image->show();
    image->click();
    HelpViewer* v = shown();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->currentPage(), QStringLiteral("hledani.htm"));
    // Qt blocks input to other windows while an application-modal dialog is open, but not to
    // windows that are children of it. That is why the parent matters here.
    EXPECT_EQ(v->parentWidget(), &dialog) << "a window of the modal dialog is not blocked by it";
    EXPECT_TRUE(v->isWindow());
    dialog.hide();
    EXPECT_TRUE(v->isVisible());
    // Opened again without a modal dialog, it stands on its own.
    ZobrazeniNapovedy(QStringLiteral("\\uvod.htm"), QStringLiteral("#"));
    EXPECT_EQ(HelpViewer::existing(), v);
    // The same viewer is detached, not replaced. A QWidget deletes its children, so without this
    // the dialog would take the viewer along when it is destroyed at the end of the test.
    EXPECT_EQ(v->parentWidget(), nullptr);
    EXPECT_TRUE(v->isVisible());
}

TEST_F(Help, TheToolkitTextsAreInTheLanguageFile)
{
    for (const char* key :
         {"TA041", "NH002", "NH003", "NH004", "NH005", "NH006", "NH007", "NH008", "NH009", "NH010", "NH011"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(TextLokalizace(QString::fromLatin1(key)).isEmpty());
    }
}

// The viewer as the user sees it: contents, a search with its results, a marked page.
// scripts/screenshot saves it when MORVELINA_SCREENSHOT is set.
TEST_F(Help, ViewerPicture)
{
    ZobrazeniNapovedy(QStringLiteral("\\uvod.htm"), QStringLiteral("#"));
    HelpViewer* v = shown();
    ASSERT_TRUE(v);
    v->resize(1000, 680);
    const QStringList found = v->search(QStringLiteral("porcí"));
    ASSERT_FALSE(found.isEmpty());
    QCoreApplication::processEvents();
    const QImage image = v->grab().toImage();
    // grab() delivers device pixels: a window of 1000 x 680 at a ratio of 2 gives an image of 2000
    // x 1360.
    EXPECT_EQ(image.size(), v->size() * v->devicePixelRatio());
    const QByteArray target = qgetenv("MORVELINA_SCREENSHOT");
    if (!target.isEmpty()) {
        EXPECT_TRUE(image.save(QString::fromLocal8Bit(target)));
    }
}

TEST_F(Help, EscAndCtrlWCloseTheViewer)
{
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        ZobrazeniNapovedy(QStringLiteral("\\uvod.htm"), QStringLiteral("#"));
        HelpViewer* v = shown();
        ASSERT_TRUE(v);
        // Key presses are meant for the active window, and activation is asynchronous too, so
        // being exposed is not enough here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(v));
        // From the page and from the contents list alike.
        QWidget* focus = keys[0].key() == Qt::Key_Escape ? static_cast<QWidget*>(v->browser()) : v->contentsList();
        focus->setFocus();
        QTest::keyClick(focus, keys[0].key(), keys[0].keyboardModifiers());
        // Completes the closing, so that the second round starts with a new viewer and not with
        // one awaiting deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(HelpViewer::existing(), nullptr) << keys.toString().toStdString();
    }
}
