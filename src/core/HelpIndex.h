#pragma once
#include <QList>
#include <QString>
#include <QVector>

// The pages of the Help folder as the help viewer searches them: each page's title and text,
// with letter case and diacritics folded away so that "knedliky" finds "knedlíky".
class HelpIndex {
public:
    struct Page {
        QString file;   // file name inside the folder, e.g. "uvod.htm"
        QString title;  // from <title>, or the file name
        QString text;   // the page as plain text
        QString folded; // `text` folded (same length, position for position)
    };
    struct Hit {
        QString file;
        QString title;
        int count = 0;
    };
    struct ContentsEntry {
        QString title;
        QString target; // "page.htm" or "page.htm#anchor"; empty for a group heading
        int level = 0;  // 0 for the outermost list
    };

    // Reads every *.htm and *.html page of `folder`.
    void load(const QString& folder);
    const QVector<Page>& pages() const { return m_pages; }
    QString folder() const { return m_folder; }

    // Pages holding every word of `query`, the most hits first (then by title).
    QList<Hit> search(const QString& query) const;
    // The words of a query, folded.
    static QStringList terms(const QString& query);
    // Lower case without diacritics; keeps the length of the text.
    static QString fold(const QString& text);
    // The link list of a contents page: its links in order, nested as its lists nest.
    static QList<ContentsEntry> contents(const QString& html);
    // The <title> of a page.
    static QString title(const QString& html);

private:
    QString m_folder;
    QVector<Page> m_pages;
};
