/*
 * Shows the help pages of a folder in one window, with a contents tree and a word search beside
 * the page. showTopic finds or makes that window and hands the topic to openTopic. Clicks in the
 * tree and on links go through openUrl, while search fills the result list, whose current row
 * opens a page through openResult. A new page makes the browser emit sourceChanged, whose handler
 * marks the searched words and selects the page in the tree. m_terms holds those words, so it has
 * to be set or cleared before a page is opened.
 */
#include "toolkit/HelpViewer.h"
#include "core/Colours.h"
#include "core/Dialogs.h"
#include "toolkit/IconMap.h"
#include "core/Language.h"
#include "toolkit/Localisation.h"
#include "toolkit/QuorixButton.h"
#include "core/Settings.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The window deletes itself on closing; QPointer then turns null, so no stale pointer is left.
QPointer<HelpViewer>& viewer()
{
    static QPointer<HelpViewer> v;
    return v;
}

// Only the file-name part of a topic's page counts ("\uvod.htm" -> "uvod.htm").
QString pageFile(const QString& page)
{
    QString p = page;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Backslashes were turned first because Qt splits paths at "/" only. A page ending in a slash
    // gives an empty name, which openTopic turns down.
    return QFileInfo(p).fileName();
}

// Accepts an anchor with or without its mark: " #top" and "top" both give "top".
QString anchorName(const QString& anchor)
{
    QString a = anchor.trimmed();
    while (a.startsWith(QLatin1Char('#')))
        a.remove(0, 1);
    return a;
}

// The page style: the help's own colours where they read on the page's background, shades of
// them that do under a dark scheme, boxes that stay a little apart from the page.
QString pageStyle(const QPalette& palette)
{
    const QColor page = palette.color(QPalette::Active, QPalette::Base);
    const QColor text = CitelnyText(page, palette.color(QPalette::Active, QPalette::Text));
    auto on = [&](const QColor& ground, QRgb colour) { return CitelnyOdstin(ground, QColor(colour)).name(); };
    const QColor key = SvetlePozadi(QColor(0xef, 0xec, 0xe6), palette);
    const QColor tip = SvetlePozadi(QColor(0xfb, 0xf3, 0xdf), palette);
    // The markers are filled in order by the arguments below: %4 with %5 and %6 with %7 are the
    // ground and text of a box, and %3 is shared by h2, h3 and th. Keep the order when adding a
    // colour.
    return QStringLiteral("body { color: %1; }"
                          "h1 { color: %2; font-size: 17pt; font-weight: 600; margin-top: 4px; margin-bottom: 10px; }"
                          "h2 { color: %3; font-size: 13pt; font-weight: 600; margin-top: 18px; margin-bottom: 6px; }"
                          "h3 { color: %3; font-size: 11pt; font-weight: 600; margin-top: 12px; margin-bottom: 4px; }"
                          "p { margin-top: 4px; margin-bottom: 8px; }"
                          "li { margin-bottom: 3px; }"
                          "kbd { font-family: monospace; background-color: %4; color: %5; }"
                          "p.tip { background-color: %6; color: %7; margin-left: 0px; }"
                          "p.note { color: %8; font-style: italic; }"
                          "td, th { padding: 3px 8px 3px 0px; }"
                          "th { text-align: left; color: %3; }"
                          "a { color: %9; }")
        .arg(on(page, TmavaPaleta(palette) ? text.rgb() : 0x2b2b2b), on(page, 0x8a3b12), on(page, 0x56662a), key.name(),
             CitelnyText(key, text).name(), tip.name(), CitelnyText(tip, text).name(),
             TlumenyText(page, QColor(TmavaPaleta(palette) ? text : QColor(0x6b, 0x6b, 0x6b))).name(), on(page, 0xa8470f));
}
}

void HelpViewer::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() != QEvent::PaletteChange || !m_browser)
        return;
    const QString style = pageStyle(m_browser->palette());
    // A palette change that leaves the style as it was needs no reload.
    if (style == m_browser->document()->defaultStyleSheet())
        return;
    // A default style sheet affects only HTML loaded after it is set, hence the reload of the open
    // page.
    m_browser->document()->setDefaultStyleSheet(style);
    if (!m_browser->source().isEmpty())
        m_browser->reload();
}

// Null when no viewer is open; it does not make one.
HelpViewer* HelpViewer::existing()
{
    return viewer().data();
}

// Keeps to one viewer: it is made anew when the folder differs, given a new owner when the modal
// dialog differs, and otherwise reused. An empty or missing folder shows nothing.
void HelpViewer::showTopic(const QString& folder, const QString& page, const QString& anchor)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    // A help window opened from a modal dialog must belong to it, or the dialog would
    // block it.
    QWidget* owner = QApplication::activeModalWidget();
    QPointer<HelpViewer>& v = viewer();
    // Compared as QDir, so that a trailing slash makes no difference.
    if (v && QDir(v->m_folder) != QDir(folder)) {
        v->close();
        // Closing with WA_DeleteOnClose only schedules the deletion. Deleting here empties v at
        // once, so that the next test makes a new viewer.
        delete v.data();
    }
    if (!v) {
        v = new HelpViewer(folder, owner);
        v->setAttribute(Qt::WA_DeleteOnClose);
    } else if (v->parentWidget() != owner) {
        // setParent hides the window and may move it, so its geometry is kept and put back; show()
        // below brings it back into view.
        const QRect geometry = v->geometry();
        v->setParent(owner, v->windowFlags() | Qt::Window);
        v->setGeometry(geometry);
    }
    v->show();
    v->raise();
    v->activateWindow();
    v->m_terms.clear(); // a topic asked for by a window is no search result
    // A topic whose page file does not exist falls back to the contents page.
    if (!v->openTopic(page, anchor))
        v->openTopic(QString::fromLatin1(kContentsPage), QString());
}

// Builds the widgets, localises them, reads the index and the contents, and connects most signals
// last, so that filling the tree opens no page. The page itself is opened by showTopic afterwards.
HelpViewer::HelpViewer(const QString& folder, QWidget* parent) : QWidget(parent, Qt::Window), m_folder(folder)
{
    setObjectName(QStringLiteral("FNapoveda"));
    setWindowTitle(QString::fromUtf8(kNazevNapovedy));
    setWindowIcon(Ikona(QStringLiteral("Help")));
    resize(980, 700);

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setIconSize(QSize(22, 22));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    QAction* back = m_toolbar->addAction(Ikona(QStringLiteral("Zpet")), QString());
    QAction* forward = m_toolbar->addAction(Ikona(QStringLiteral("Dalsi")), QString());
    QAction* home = m_toolbar->addAction(Ikona(QStringLiteral("Domu")), QString());
    NastavTag(back, QStringLiteral("NH002"));
    NastavTag(forward, QStringLiteral("NH003"));
    NastavTag(home, QStringLiteral("NH004"));
    back->setShortcut(QKeySequence::Back);
    forward->setShortcut(QKeySequence::Forward);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_tabs = new QTabWidget(m_splitter);
    m_tabs->setObjectName(QStringLiteral("FZalozky"));
    m_tabs->setAccessibleName(TextLokalizace(QStringLiteral("AN051")));
    NastavTag(m_tabs, QStringLiteral("0"));
    m_tabs->setDocumentMode(true);

    m_contents = new QTreeWidget;
    m_contents->setObjectName(QStringLiteral("FObsah"));
    m_contents->setHeaderHidden(true);
    m_contents->setRootIsDecorated(true);
    m_contents->setIndentation(16);
    m_tabs->addTab(m_contents, QStringLiteral("_Obsah"));
    NastavTagZalozky(m_tabs, 0, QStringLiteral("NH005"));

    auto* searchPage = new QWidget;
    auto* grid = new QGridLayout(searchPage);
    grid->setContentsMargins(6, 8, 6, 6);
    grid->setVerticalSpacing(6);
    auto* label = new QLabel(QStringLiteral("_Hledaná slova:"), searchPage);
    label->setObjectName(QStringLiteral("FLHledat"));
    NastavTag(label, QStringLiteral("NH007"));
    m_searchBox = new QLineEdit(searchPage);
    m_searchBox->setObjectName(QStringLiteral("FTHledat"));
    m_searchBox->setClearButtonEnabled(true);
    NastavTag(m_searchBox, QStringLiteral(";NH011"));
    label->setBuddy(m_searchBox);
    m_searchButton = new QuorixButton(QStringLiteral("_&Hledat"), searchPage);
    m_searchButton->setObjectName(QStringLiteral("FBHledat"));
    m_searchButton->setBorderEdged(true);
    m_searchButton->setPictureSize(QuorixButton::Small);
    m_searchButton->setPicture(Ikona(QStringLiteral("Hledat")));
    NastavTag(m_searchButton, QStringLiteral("NH008"));
    m_found = new QLabel(searchPage);
    m_found->setObjectName(QStringLiteral("FLNalezeno"));
    m_found->setWordWrap(true);
    m_results = new QListWidget(searchPage);
    m_results->setObjectName(QStringLiteral("FVysledky"));
    m_results->setAccessibleName(TextLokalizace(QStringLiteral("NH009")));
    grid->addWidget(label, 0, 0, 1, 2);
    grid->addWidget(m_searchBox, 1, 0);
    grid->addWidget(m_searchButton, 1, 1);
    grid->addWidget(m_found, 2, 0, 1, 2);
    grid->addWidget(m_results, 3, 0, 1, 2);
    // Has to stay the second tab, as search() switches to index 1.
    m_tabs->addTab(searchPage, QStringLiteral("_Hledat"));
    NastavTagZalozky(m_tabs, 1, QStringLiteral("NH006"));

    m_browser = new QTextBrowser(m_splitter);
    m_browser->setObjectName(QStringLiteral("FStranka"));
    m_browser->setAccessibleName(TextLokalizace(QStringLiteral("AN050")));
    // The browser follows no link by itself; it only emits anchorClicked, and openUrl decides what
    // to do with the link.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    m_browser->setFrameShape(QFrame::NoFrame);
    m_browser->document()->setDefaultStyleSheet(pageStyle(m_browser->palette()));
    m_browser->document()->setDocumentMargin(18);
    // Lets pages name their pictures relative to the Help folder.
    m_browser->setSearchPaths({folder});

    m_splitter->addWidget(m_tabs);
    m_splitter->addWidget(m_browser);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({270, 710});
    m_splitter->setChildrenCollapsible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolbar);
    layout->addWidget(m_splitter, 1);

    // Both calls get the whole window, so they come after the widgets and their tags are in place.
    LokalizaceFormulare(this);
    PripojeniHorkychKlaves(this);

    m_index.load(folder);
    buildContents();

    connect(back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(home, &QAction::triggered, this, [this] {
        // Cleared first, because opening the page runs markTerms at once.
        m_terms.clear();
        openTopic(QString::fromLatin1(kContentsPage), QString());
    });
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    // The two signals above report only later changes, so the starting state, with no history yet,
    // is set by hand.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpViewer::openUrl);
    // The browser reports the new page before source() returns it: use the one it reports.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this](const QUrl& source) {
        // Back and Forward come this way too, so the marks and the tree follow the page however it
        // was reached.
        markTerms();
        selectInContents(source);
    });
    // Serves both a click and activation by keyboard. Clearing the words first keeps the marks of
    // an earlier search off the chosen page.
    auto openItem = [this](QTreeWidgetItem* item) {
        const QString target = item->data(0, Qt::UserRole).toString();
        if (target.isEmpty())
            return; // a group heading
        m_terms.clear();
        openUrl(pageUrl(target));
    };
    connect(m_contents, &QTreeWidget::itemActivated, this, openItem);
    connect(m_contents, &QTreeWidget::itemClicked, this, openItem);
    connect(m_searchButton, &QAbstractButton::clicked, this, [this] { search(m_searchBox->text()); });
    connect(m_searchBox, &QLineEdit::returnPressed, this, [this] { search(m_searchBox->text()); });
    connect(m_results, &QListWidget::currentRowChanged, this, &HelpViewer::openResult);
    // Esc and Ctrl+W close the viewer, as they close the program's other windows.
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* closing = new QShortcut(keys, this);
        closing->setContext(Qt::WindowShortcut);
        connect(closing, &QShortcut::activated, this, &QWidget::close);
    }
}

// Makes the tree from the list in the contents page, of which at most 1 MiB is read. If the file
// cannot be opened, html stays empty.
void HelpViewer::buildContents()
{
    m_contents->clear();
    QFile f(QDir(m_folder).filePath(QString::fromLatin1(kContentsPage)));
    QString html;
    if (f.open(QIODevice::ReadOnly))
        html = QString::fromUtf8(f.read(1024 * 1024));
    // The chain of open ancestors: the item at index i is the latest one of level i.
    QList<QTreeWidgetItem*> parents;
    for (const HelpIndex::ContentsEntry& e : HelpIndex::contents(html)) {
        // A level deeper than the chain is pulled up to the next one possible. Levels 0, 2, 1 give
        // a top item, then min(2, 1) = 1, a child of it; the third cuts the chain to one item and
        // becomes a second child.
        const int level = std::min<int>(e.level, static_cast<int>(parents.size()));
        parents.resize(level);
        auto* item = parents.isEmpty() ? new QTreeWidgetItem(m_contents) : new QTreeWidgetItem(parents.last());
        item->setText(0, e.title);
        item->setToolTip(0, e.title);
        item->setData(0, Qt::UserRole, e.target);
        // An entry without a target is a group heading; openItem ignores it, and the italics tell
        // it apart.
        if (e.target.isEmpty()) {
            QFont f = item->font(0);
            f.setItalic(true);
            item->setFont(0, f);
        }
        parents.append(item);
    }
    m_contents->expandAll();
}

// Turns "uvod.htm#start" into the local URL of uvod.htm in the Help folder with the fragment
// "start"; a bare "#" at the end adds no fragment. Whether the file exists is not tested here.
QUrl HelpViewer::pageUrl(const QString& target) const
{
    const int hash = target.indexOf(QLatin1Char('#'));
    const QString page = hash < 0 ? target : target.left(hash);
    QUrl url = QUrl::fromLocalFile(QDir(m_folder).filePath(pageFile(page)));
    if (hash >= 0 && hash + 1 < target.size())
        url.setFragment(target.mid(hash + 1));
    return url;
}

// Returns false, leaving the page as it is, when the name is empty or no such file lies in the
// Help folder.
bool HelpViewer::openTopic(const QString& page, const QString& anchor)
{
    const QString file = pageFile(page);
    if (file.isEmpty() || !QFileInfo(QDir(m_folder).filePath(file)).isFile())
        return false;
    QUrl url = QUrl::fromLocalFile(QDir(m_folder).filePath(file));
    const QString name = anchorName(anchor);
    if (!name.isEmpty())
        url.setFragment(name);
    // Has to be worked out before setSource, after which source() is the new page. Fragments are
    // dropped, since two anchors of one file are the same page.
    const bool samePage = m_browser->source().adjusted(QUrl::RemoveFragment) == url.adjusted(QUrl::RemoveFragment);
    m_browser->setSource(url);
    // Without an anchor the view goes to the top even if the page was already open and scrolled
    // down. On the same page the anchor is looked up again, so that asking twice scrolls back to
    // it.
    if (name.isEmpty())
        m_browser->verticalScrollBar()->setValue(0);
    else if (samePage)
        m_browser->scrollToAnchor(name);
    return true;
}

// Leaves m_terms alone, so after a search the words are also marked on pages reached by links;
// callers that do not want this clear it first.
void HelpViewer::openUrl(const QUrl& link)
{
    // A relative link counts from the open page: a bare "#x" becomes that page's file with the
    // fragment x, and so reaches openTopic below.
    QUrl url = m_browser->source().resolved(link);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        Dialogs::openUrl(url.toString(QUrl::FullyEncoded));
        return;
    }
    // Other schemes, such as mailto, do nothing.
    if (!url.isLocalFile())
        return;
    // Links stay inside the Help folder.
    const QString file = QFileInfo(url.toLocalFile()).fileName();
    if (file.isEmpty()) {
        if (!url.fragment().isEmpty())
            m_browser->scrollToAnchor(url.fragment());
        return;
    }
    // Only the bare name is passed on: "../jine/uvod.htm" opens uvod.htm of the Help folder, or
    // nothing if there is none.
    openTopic(file, url.fragment());
}

// Shows the search tab, fills the result list and opens the first hit. Returns the file names in
// the order of the hits, so a caller from code gets the same result as the user sees.
QStringList HelpViewer::search(const QString& query)
{
    m_searchBox->setText(query);
    m_tabs->setCurrentIndex(1);
    // Set before a row is chosen, since opening that page marks these words.
    m_terms = HelpIndex::terms(query);
    const QList<HelpIndex::Hit> hits = m_index.search(query);
    QStringList files;
    {
        // Keeps row changes during the refill from reaching openResult. The block ends with this
        // scope, because setCurrentRow below needs its signal to open the page.
        const QSignalBlocker block(m_results);
        m_results->clear();
        for (const HelpIndex::Hit& h : hits) {
            auto* item = new QListWidgetItem(h.title, m_results);
            item->setData(Qt::UserRole, h.file);
            item->setToolTip(h.file);
            files << h.file;
        }
    }
    // A query without usable words leaves the line blank instead of reporting that nothing was
    // found.
    if (m_terms.isEmpty())
        m_found->clear();
    else if (hits.isEmpty())
        m_found->setText(TextLokalizace(QStringLiteral("NH010")));
    else
        m_found->setText(TextLokalizace(QStringLiteral("NH009")) + QLatin1Char(' ') + QString::number(hits.size()));
    // The row goes from none to 0, and that change runs openResult.
    if (!hits.isEmpty())
        m_results->setCurrentRow(0);
    return files;
}

void HelpViewer::openResult(int row)
{
    // The list reports row -1 when it has no current item.
    if (row < 0 || row >= m_results->count())
        return;
    const QString file = m_results->item(row)->data(Qt::UserRole).toString();
    const QUrl url = pageUrl(file);
    // The page is already open, so only its marks are renewed and the history gets no new entry.
    // Otherwise setSource leads to markTerms through sourceChanged.
    if (m_browser->source().adjusted(QUrl::RemoveFragment) == url)
        markTerms();
    else
        m_browser->setSource(url);
}

// Marks every place of the searched words on the page and scrolls to the first.
void HelpViewer::markTerms()
{
    QList<QTextEdit::ExtraSelection> marks;
    if (!m_terms.isEmpty()) {
        QTextDocument* doc = m_browser->document();
        // Offsets in the folded text are used below as positions in the document, so fold must
        // return exactly one character for each it is given. The terms have to be folded the same
        // way to match.
        const QString folded = HelpIndex::fold(doc->toRawText());
        QTextCharFormat format;
        // The marker's yellow, with black text whatever the scheme.
        format.setBackground(QColor(0xff, 0xe0, 0x82));
        format.setForeground(QColor(0x1b, 0x1b, 0x1b));
        for (const QString& t : std::as_const(m_terms)) {
            // Goes on behind each match, so matches of one word do not overlap: "aa" in "aaaa" is
            // marked at 0 and 2. A term must not be empty, or the search would never move on.
            for (qsizetype at = folded.indexOf(t); at >= 0; at = folded.indexOf(t, at + t.size())) {
                QTextEdit::ExtraSelection s;
                s.cursor = QTextCursor(doc);
                s.cursor.setPosition(static_cast<int>(at));
                s.cursor.setPosition(static_cast<int>(at + t.size()), QTextCursor::KeepAnchor);
                s.format = format;
                marks.append(s);
            }
        }
        // The marks were gathered word by word. If the first word stands at 50 and the second at
        // 10, sorting brings 10 to the front, and that is where the page scrolls.
        std::sort(marks.begin(), marks.end(), [](const QTextEdit::ExtraSelection& a, const QTextEdit::ExtraSelection& b) {
            return a.cursor.selectionStart() < b.cursor.selectionStart();
        });
    }
    // Extra selections are drawn over the page without changing its text. An empty list removes
    // the marks of the search before.
    m_browser->setExtraSelections(marks);
    if (!marks.isEmpty()) {
        QTextCursor c = marks.first().cursor;
        // Dropped so that the ordinary selection colour does not cover the mark; only the cursor
        // is left there.
        c.clearSelection();
        m_browser->setTextCursor(c);
        m_browser->ensureCursorVisible();
    }
}

// Several entries may point to anchors of one page; the first in tree order is selected, whichever
// anchor is open. For a page with no entry the selection is cleared.
void HelpViewer::selectInContents(const QUrl& source)
{
    const QString file = QFileInfo(source.toLocalFile()).fileName();
    const QSignalBlocker block(m_contents);
    for (QTreeWidgetItemIterator it(m_contents); *it; ++it) {
        const QString target = (*it)->data(0, Qt::UserRole).toString();
        if (target.section(QLatin1Char('#'), 0, 0) == file) {
            m_contents->setCurrentItem(*it);
            return;
        }
    }
    m_contents->setCurrentItem(nullptr);
}

// Empty as long as no page has been opened.
QString HelpViewer::currentPage() const
{
    return QFileInfo(m_browser->source().toLocalFile()).fileName();
}

// Reads the folder setting on each call, so a changed setting counts from the next request for
// help.
void ZobrazeniNapovedy(const QString& page, const QString& anchor)
{
    HelpViewer::showTopic(Konfigurace(Setting::HelpFolder), page, anchor);
}

// Makes a help button owned by parent; the caller places it. The page and anchor are copied into
// the click handler, so the caller's strings need not outlive the call.
QuorixButton* ObrazekNapovedy(QWidget* parent, const QString& page, const QString& anchor)
{
    auto* b = new QuorixButton(parent);
    b->setObjectName(QStringLiteral("HelpImage"));
    b->setCaption(QString());
    b->setPictureSize(QuorixButton::Small);
    b->setPictureWidth(22);
    b->setPictureHeight(22);
    b->setPicture(Ikona(QStringLiteral("Help")));
    // A click leaves the focus in the field being edited, so asking for help does not set off what
    // leaving that field would do.
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(30, 30);
    NastavTag(b, QStringLiteral(";TA041"));
    QObject::connect(b, &QAbstractButton::clicked, b, [page, anchor] { ZobrazeniNapovedy(page, anchor); });
    return b;
}
