#include "core/HelpIndex.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <algorithm>

namespace {
QString readPage(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // Our pages are UTF-8; a page of bounded size keeps a broken file from filling memory.
    return QString::fromUtf8(f.read(4 * 1024 * 1024));
}

QString plain(const QString& html)
{
    return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}
}

QString HelpIndex::fold(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        QChar base = c;
        if (c.decompositionTag() != QChar::NoDecomposition) {
            const QString d = c.decomposition();
            if (!d.isEmpty())
                base = d.at(0);
        }
        out.append(base.toLower());
    }
    return out;
}

QStringList HelpIndex::terms(const QString& query)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QStringList words = fold(query).split(space, Qt::SkipEmptyParts);
    words.removeDuplicates();
    return words;
}

QString HelpIndex::title(const QString& html)
{
    static const QRegularExpression re(QStringLiteral("<title[^>]*>(.*?)</title>"),
                                       QRegularExpression::CaseInsensitiveOption
                                           | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(html);
    return m.hasMatch() ? plain(m.captured(1)) : QString();
}

void HelpIndex::load(const QString& folder)
{
    m_folder = folder;
    m_pages.clear();
    const QDir dir(folder);
    const QStringList files = dir.entryList({QStringLiteral("*.htm"), QStringLiteral("*.html")},
                                            QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& file : files) {
        const QString html = readPage(dir.filePath(file));
        QTextDocument doc;
        doc.setHtml(html);
        Page p;
        p.file = file;
        p.title = title(html);
        if (p.title.isEmpty())
            p.title = file;
        p.text = doc.toRawText();
        p.folded = fold(p.text);
        m_pages.append(p);
    }
}

QList<HelpIndex::Hit> HelpIndex::search(const QString& query) const
{
    const QStringList words = terms(query);
    QList<Hit> hits;
    if (words.isEmpty())
        return hits;
    for (const Page& p : m_pages) {
        int total = 0;
        bool all = true;
        for (const QString& w : words) {
            const int n = static_cast<int>(p.folded.count(w));
            if (n == 0) {
                all = false;
                break;
            }
            total += n;
        }
        if (all)
            hits.append(Hit{p.file, p.title, total});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.count != b.count)
            return a.count > b.count;
        return a.title.localeAwareCompare(b.title) < 0;
    });
    return hits;
}

QList<HelpIndex::ContentsEntry> HelpIndex::contents(const QString& html)
{
    // Nesting comes from the <ul>/<ol> tags around each link; a list item that holds only a
    // heading and a nested list becomes a group without a page.
    static const QRegularExpression token(QStringLiteral("<(/?)(ul|ol)\\b[^>]*>"
                                                         "|<a\\b[^>]*\\bhref\\s*=\\s*\"([^\"]*)\"[^>]*>(.*?)</a>"
                                                         "|<li\\b[^>]*>\\s*([^<\\s][^<]*?)\\s*(?=<(?:ul|ol)\\b)"),
                                          QRegularExpression::CaseInsensitiveOption
                                              | QRegularExpression::DotMatchesEverythingOption);
    QList<ContentsEntry> out;
    int depth = 0;
    auto it = token.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        if (!m.captured(2).isEmpty()) {
            depth += m.captured(1).isEmpty() ? 1 : -1;
            depth = std::max(depth, 0);
            continue;
        }
        if (!m.captured(5).isEmpty()) {
            out.append(ContentsEntry{plain(m.captured(5)), QString(), std::max(depth - 1, 0)});
            continue;
        }
        const QString target = m.captured(3).trimmed();
        if (target.isEmpty() || target.contains(QLatin1String("://")) || target.startsWith(QLatin1String("mailto:")))
            continue;
        out.append(ContentsEntry{plain(m.captured(4)), target, std::max(depth - 1, 0)});
    }
    return out;
}
