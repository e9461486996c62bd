#pragma once
#include "core/HelpIndex.h"

#include <QUrl>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QSplitter;
class QTabWidget;
class QTextBrowser;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QuorixButton;

// The program's help window "Nápověda Morvelina": the pages of the Help folder in a text
// browser, their contents list on the left, and a search over all pages.
class HelpViewer : public QWidget {
    Q_OBJECT
public:
    // The page that lists the others.
    static constexpr const char* kContentsPage = "obsah.htm";

    // Opens `page` at `anchor` ("#" for the top) in the one viewer, creating it on first use,
    // and brings it to the front. Nothing happens without a Help folder; a page that is not
    // there shows the contents page instead.
    static void showTopic(const QString& folder, const QString& page, const QString& anchor);
    // The viewer when one is open, else nullptr.
    static HelpViewer* existing();

    explicit HelpViewer(const QString& folder, QWidget* parent = nullptr);

    // Shows a page of the folder; false when it is not there.
    bool openTopic(const QString& page, const QString& anchor);
    // Runs a search and lists the pages found; returns their file names, best first.
    QStringList search(const QString& query);
    QString currentPage() const;

    QTextBrowser* browser() const { return m_browser; }
    QTreeWidget* contentsList() const { return m_contents; }
    QListWidget* resultsList() const { return m_results; }
    QLineEdit* searchBox() const { return m_searchBox; }
    const HelpIndex& index() const { return m_index; }

protected:
    // A new colour scheme repaints the page in its colours.
    void changeEvent(QEvent* e) override;

private:
    void buildContents();
    void openUrl(const QUrl& url);
    void openResult(int row);
    void markTerms();
    void selectInContents(const QUrl& source);
    QUrl pageUrl(const QString& target) const;

    QString m_folder;
    HelpIndex m_index;
    QStringList m_terms;
    QToolBar* m_toolbar = nullptr;
    QSplitter* m_splitter = nullptr;
    QTabWidget* m_tabs = nullptr;
    QTreeWidget* m_contents = nullptr;
    QLineEdit* m_searchBox = nullptr;
    QuorixButton* m_searchButton = nullptr;
    QLabel* m_found = nullptr;
    QListWidget* m_results = nullptr;
    QTextBrowser* m_browser = nullptr;
};

// Opens a help topic: a page of the Help folder (settings slot 26) such as "\uvod.htm" and an
// anchor such as "#" or "#ZobrazeniFull". Says nothing when the folder or page is missing.
void ZobrazeniNapovedy(const QString& page, const QString& anchor);

// The help picture of a dialog: a small flat button with the help icon and the tooltip key
// "TA041" that opens `page` at `anchor`.
QuorixButton* ObrazekNapovedy(QWidget* parent, const QString& page, const QString& anchor);
