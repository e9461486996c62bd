#include "core/BoundSql.h"
#include "core/Pictures.h"
#include "core/RecipeRecords.h"
#include "formats/SchemaWriter.h"
#include "sync/SyncRecipeJson.h"
#include "sync/SyncRunner.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QRegularExpression>

// The run's reading and writing there: what changed in a folder there, and the recipes written
// there from here.
namespace Sync {
namespace {

// Recipes prepared and sent at once.
constexpr int kSendChunk = 120;

QByteArray pictureBytes(const QString& name)
{
    QFile f(CestaObrazku(name));
    if (name.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    QByteArray data = f.readAll();
    if (data.startsWith("\xFF\xD8"))
        return data;
    // Other formats travel as JPEG, the name the other cookbooks look for.
    QImage image;
    if (!image.loadFromData(data))
        return {};
    QByteArray jpg;
    QBuffer buffer(&jpg);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPG", 90);
    return jpg;
}

}

bool Run::readRemote(Remote& r)
{
    QList<Entry> files;
    if (Outcome o = m_t.list(r.folder, files); !o.ok()) {
        m_failure = o;
        return false;
    }
    for (const Entry& f : std::as_const(files)) {
        if (f.name == QLatin1String(kRecipeFile))
            r.jsonTag = f.tag;
        else if (f.name == QLatin1String(kPictureFile))
            r.pictureTag = f.tag;
    }
    QByteArray data;
    if (Outcome o = m_t.get(r.folder + QLatin1Char('/') + QLatin1String(kRecipeFile), data); !o.ok()) {
        m_failure = o;
        return false;
    }
    r.json = QJsonDocument::fromJson(data).object();
    return true;
}

// Reads what changed in one folder there: a known folder's listing first, so that a picture
// whose tag stayed is not fetched again; a new folder's files at once. Touches nothing of
// the run but `l`.
void Run::look(Target& t, Look& l, const QString& work) const
{
    Remote& r = l.r;
    const QString json = r.folder + QLatin1Char('/') + QLatin1String(kRecipeFile);
    const QString picture = r.folder + QLatin1Char('/') + QLatin1String(kPictureFile);
    auto keep = [&](const QByteArray& data) {
        l.picture = WorkName(work + QStringLiteral("/p-"));
        QFile f(l.picture);
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
            l.failure = {Fault::NoSpace, 0, l.picture};
    };
    QByteArray data, pictureData;
    bool read = false, pictureRead = false;
    if (l.knownId.isEmpty()) {
        if (Outcome o = t.get(json, data, &r.jsonTag); !o.ok()) {
            if (o.fault != Fault::NotFound)
                l.failure = o;
            return;
        }
        if (r.jsonTag.isEmpty())
            r.jsonTag = Sum(data);
        read = true;
        if (Outcome o = t.get(picture, pictureData, &r.pictureTag); o.ok()) {
            if (r.pictureTag.isEmpty())
                r.pictureTag = Sum(pictureData);
            pictureRead = true;
        } else if (o.fault != Fault::NotFound) {
            l.failure = o;
            return;
        }
    } else {
        QList<Entry> files;
        if (Outcome o = t.list(r.folder, files); !o.ok()) {
            if (o.fault != Fault::NotFound)
                l.failure = o;
            return;
        }
        for (const Entry& f : std::as_const(files)) {
            if (f.name == QLatin1String(kRecipeFile))
                r.jsonTag = f.tag;
            else if (f.name == QLatin1String(kPictureFile))
                r.pictureTag = f.tag;
        }
        if (r.jsonTag.isEmpty())
            return; // no recipe (yet)
        const Known k = m_known.value(l.knownId);
        bool same = PlainTag(r.jsonTag) == PlainTag(k.jsonTag);
        if (!same && k.jsonTag.startsWith(QLatin1String(kSum))) {
            if (Outcome o = t.get(json, data); !o.ok()) {
                l.failure = o;
                return;
            }
            read = true;
            same = Sum(data) == k.jsonTag;
        }
        bool samePicture = PlainTag(r.pictureTag) == PlainTag(k.pictureTag);
        if (!samePicture && !r.pictureTag.isEmpty()) {
            if (Outcome o = t.get(picture, pictureData); !o.ok()) {
                l.failure = o;
                return;
            }
            pictureRead = true;
            samePicture = Sum(pictureData) == k.pictureTag;
        }
        if (same && samePicture) {
            // Only the tags moved (a server that gave none for what we wrote).
            l.state = Look::TagsOnly;
            return;
        }
        if (!read) {
            if (Outcome o = t.get(json, data); !o.ok()) {
                if (o.fault != Fault::NotFound)
                    l.failure = o;
                return;
            }
        }
    }
    if (pictureRead)
        keep(pictureData);
    r.json = QJsonDocument::fromJson(data).object();
    l.state = Look::Read;
}

// What goes there for an upload, decided here: the folder (a free name for a new one, a new
// name for a renamed recipe), the files and whether the picture changed. False when the
// recipe is gone meanwhile (the next run sees that).
bool Run::prepare(const Upload& u, Outgoing& out, qint64 counter)
{
    RecipeRecord record;
    if (!loadRecord(u.id, record))
        return false;
    const Known k = m_known.value(u.id);
    out.id = u.id;
    out.tempPrefix = m_tempPrefix;
    out.picture = pictureBytes(record.obrazek);
    out.json = QJsonDocument(RecipeJson(record, !out.picture.isEmpty(), m_device, counter, k.kept))
                   .toJson(QJsonDocument::Indented);
    out.ifMatch = u.ifMatch;
    m_sentPicture.insert(u.id, record.obrazek);
    m_sentCounter.insert(u.id, counter);
    if (u.folder.isEmpty()) {
        out.newFolder = true;
        out.folder = freeName(record.nazev);
        return true;
    }
    out.folder = u.folder;
    // A renamed recipe takes its folder along.
    QSet<QString> none;
    const QString wanted = NazevSlozkyReceptu(record.nazev, none);
    const QRegularExpression numbered(QRegularExpression::anchoredPattern(QRegularExpression::escape(wanted)
                                                                          + QStringLiteral("( \\(\\d+\\))?")),
                                      QRegularExpression::CaseInsensitiveOption);
    if (!numbered.match(out.folder).hasMatch()) {
        m_usedNames.remove(out.folder.toLower());
        out.renameFrom = out.folder;
        out.folder = freeName(record.nazev);
    }
    if (record.obrazek != k.picture || k.pictureTag.isEmpty() != out.picture.isEmpty()) {
        out.sendPicture = !out.picture.isEmpty();
        out.dropPicture = out.picture.isEmpty();
    } else
        out.pictureTag = k.pictureTag;
    return true;
}

// Remembers what was written there.
bool Run::finish(const Outgoing& out)
{
    if (!out.outcome.ok()) {
        m_failure = out.outcome;
        return false;
    }
    if (out.skipped)
        return true;
    Known k = m_known.value(out.id);
    k.id = out.id;
    if (!out.renameFrom.isEmpty())
        m_byFolder.remove(out.renameFrom.toLower());
    k.folder = out.folder;
    k.jsonTag = out.jsonTag;
    k.pictureTag = out.picture.isEmpty() ? QString() : out.pictureTag;
    k.picture = m_sentPicture.value(out.id);
    k.counter = m_sentCounter.value(out.id);
    k.tag.clear();
    m_known.insert(out.id, k);
    m_sent.insert(out.id);
    m_byFolder.insert(k.folder.toLower(), out.id);
    ++m_report.sent;
    if (!SaveKnown(m_db, k))
        return databaseFailed();
    return true;
}

// Writes the uploads there a chunk at a time, each chunk on several connections at once.
bool Run::send(const QList<Upload>& uploads)
{
    for (qsizetype from = 0; from < uploads.size(); from += kSendChunk) {
        if (stopping()) {
            m_failure = {Fault::Stopped, 0, QString()};
            return false;
        }
        // A change here after this is the next run's.
        const qint64 counter = lastCounter();
        QList<Outgoing> chunk;
        for (qsizetype i = from; i < qMin(uploads.size(), from + kSendChunk); ++i) {
            Outgoing out;
            if (prepare(uploads.at(i), out, counter))
                chunk.append(out);
            else
                step();
        }
        // What a stop leaves unsent stays so.
        for (Outgoing& out : chunk)
            out.outcome = {Fault::Stopped, 0, QString()};
        Spread(m_t, static_cast<int>(chunk.size()), [&](Target& t, int i) { Transmit(t, chunk[i]); });
        // The sent recipes are remembered a chunk at a time: a run killed before that finds
        // them there the next time, the same as here.
        Outcome failure;
        TransakceSQL batch(m_db);
        for (const Outgoing& out : std::as_const(chunk)) {
            if (!out.outcome.ok()) {
                if (failure.ok())
                    failure = out.outcome;
                continue;
            }
            if (!finish(out))
                return false;
            step();
        }
        if (!batch.potvrdit()) {
            m_failure = {Fault::NoSpace, 0, QStringLiteral("database")};
            return false;
        }
        if (!failure.ok()) {
            m_failure = failure;
            return false;
        }
    }
    return true;
}

// A folder name for the recipe, free there.
QString Run::freeName(const QString& name)
{
    return NazevSlozkyReceptu(name, m_usedNames);
}

}
