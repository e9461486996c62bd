#include "sync/SyncRun.h"

#include "core/BoundSql.h"
#include "core/Database.h"
#include "core/Language.h"
#include "core/Pictures.h"
#include "core/ProgramFolder.h"
#include "core/RecipeRecords.h"
#include "core/RecipeStore.h"
#include "formats/SchemaWriter.h"
#include "sync/SyncRecipeJson.h"
#include "sync/SyncState.h"
#include "sync/SyncTransfer.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QImage>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

namespace Sync {
namespace {

constexpr const char* kPicture = kPictureFile;
// Recipes written here in one transaction.
constexpr int kBatch = 500;
// Recipes prepared and sent at once.
constexpr int kSendChunk = 120;

// What was read of a folder there that changed or is new.
struct Remote {
    QString folder;
    QString tag; // the folder's
    QJsonObject json;
    QString jsonTag;
    QString pictureTag;
};

// A folder there that changed or is new, as read (in a worker thread).
struct Look {
    enum State { Skip, TagsOnly, Read };
    Remote r;
    QString knownId;
    State state = Skip;
    Outcome failure;
    QString picture; // full.jpg fetched into the work folder
};

// A recipe to write there.
struct Upload {
    QString id;
    QString folder;  // "" for a new folder
    QString ifMatch; // recipe.json's tag there, for an existing folder
};

bool validId(const QString& id)
{
    if (id.isEmpty() || id.size() > 40)
        return false;
    for (QChar c : id)
        if (!(c.isLetterOrNumber() && c.unicode() < 128))
            return false;
    return true;
}

bool loadRecord(const QString& id, RecipeRecord& r)
{
    SqlQuery q(*Spojeni(), QStringLiteral("SELECT * FROM Recepty WHERE ID=") + LiteralSQL(id));
    if (!q.next())
        return false;
    r = RecipeRecord();
    for (int i = 0; i < q.columnCount(); ++i)
        r.set(q.columnName(i), q.isNull(i) ? QVariant() : q.value(i));
    return true;
}

qint64 lastCounter()
{
    return ProvedeniSQL(QStringLiteral("SELECT MAX(Poradi) FROM ZmenyReceptu")).toLongLong();
}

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

QString randomPart()
{
    return QString::number(QRandomGenerator::global()->generate64(), 36);
}

class Run {
public:
    Run(Target& t, const Options& o) : m_t(t), m_o(o), m_device(o.device.isEmpty() ? DefaultDevice() : o.device)
    {
        m_tempPrefix = QStringLiteral(".morvelina-")
                       + QString::fromLatin1(
                           QCryptographicHash::hash(m_device.toUtf8(), QCryptographicHash::Md5).toHex().left(8))
                       + QLatin1Char('-');
    }

    Report run()
    {
        if (!Spojeni() || !EnsureStateTables() || !RecipeStore::EnsureChangeTable(*Spojeni()))
            return fail({Fault::Other, 0, QStringLiteral("database")});
        if (StateValue(QStringLiteral("Cil")) != m_t.where()) {
            ClearState();
            SetStateValue(QStringLiteral("Cil"), m_t.where());
        }
        const QString since = StateValue(QStringLiteral("Poradi"));
        const bool first = since.isEmpty();
        const qint64 start = lastCounter();
        m_known = LoadKnown();
        for (const Known& k : std::as_const(m_known))
            m_byFolder.insert(k.folder.toLower(), k.id);

        // What changed here: the change record since the last run, less what the sync wrote.
        if (first) {
            SqlQuery q(*Spojeni(), QStringLiteral("SELECT ID FROM Recepty"));
            while (q.next())
                m_changedHere.insert(q.text(0));
        } else
            for (const RecipeStore::ChangeNote& n : RecipeStore::ChangesSince(*Spojeni(), since.toLongLong()))
                if (!m_known.contains(n.id) || n.counter > m_known.value(n.id).counter)
                    m_changedHere.insert(n.id);

        // What changed there: the folders whose tags moved, and new ones.
        QList<Entry> root;
        if (Outcome o = m_t.list(QString(), root); !o.ok())
            return fail(o);
        QHash<QString, Entry> there;
        for (const Entry& e : std::as_const(root)) {
            if (!e.folder)
                continue;
            if (e.name.startsWith(m_tempPrefix))
                m_t.remove(e.name); // left by an interrupted run of ours
            else if (!e.name.startsWith(QLatin1Char('.')))
                there.insert(e.name.toLower(), e);
        }
        m_remoteCount = static_cast<int>(there.size());
        for (auto it = there.cbegin(); it != there.cend(); ++it)
            m_usedNames.insert(it.key());
        QSet<QString> gone;
        QStringList toRead;
        for (const Known& k : std::as_const(m_known)) {
            const auto e = there.constFind(k.folder.toLower());
            if (e == there.cend())
                gone.insert(k.id);
            else if (PlainTag(e->tag) != PlainTag(k.tag))
                toRead << e->name;
        }
        for (auto it = there.cbegin(); it != there.cend(); ++it)
            if (!m_byFolder.contains(it.key()))
                toRead << it->name;
        // Read on several connections at once; decided here after.
        QList<Look> looks(toRead.size());
        for (qsizetype i = 0; i < toRead.size(); ++i) {
            looks[i].r.folder = toRead.at(i);
            looks[i].r.tag = there.value(toRead.at(i).toLower()).tag;
            looks[i].knownId = m_byFolder.value(toRead.at(i).toLower());
        }
        const QString work = DataPath(QStringLiteral("TmpSync"));
        QDir(work).removeRecursively(); // what a killed run left
        QDir().mkpath(work);
        Spread(m_t, static_cast<int>(looks.size()), [&](Target& t, int i) { look(t, looks[i], work); });
        QHash<QString, Remote> changedThere; // by recipe ID; new recipes of others by "/" + folder
        for (const Look& l : std::as_const(looks)) {
            if (!l.picture.isEmpty())
                m_fetchedPictures.insert(l.r.folder, l.picture);
            if (!l.failure.ok())
                return fail(l.failure);
            if (l.state == Look::Skip)
                continue;
            if (l.state == Look::TagsOnly) {
                Known& k = m_known[l.knownId];
                k.tag = l.r.tag;
                k.jsonTag = l.r.jsonTag;
                k.pictureTag = l.r.pictureTag;
                m_tagsOnly.insert(l.knownId);
                continue;
            }
            const Remote& r = l.r;
            if (r.json.value(QStringLiteral("name")).toString().trimmed().isEmpty())
                continue; // no recipe we can read: left alone
            if (!l.knownId.isEmpty()) {
                changedThere.insert(l.knownId, r);
                continue;
            }
            const QString id = JsonId(r.json);
            if (validId(id) && gone.contains(id)) {
                gone.remove(id); // renamed there
                changedThere.insert(id, r);
            } else if (validId(id) && !m_known.contains(id) && !changedThere.contains(id))
                changedThere.insert(id, r);
            else
                changedThere.insert(QLatin1Char('/') + r.folder, r);
        }

        // Deletions beyond a fifth of either side are asked first.
        const qint64 localCount = ProvedeniSQL(QStringLiteral("SELECT COUNT(*) FROM Recepty")).toLongLong();
        int deleteHere = 0, deleteThere = 0;
        for (const QString& id : std::as_const(gone))
            if (!m_changedHere.contains(id))
                ++deleteHere;
        for (const QString& id : std::as_const(m_changedHere))
            if (m_known.contains(id) && !gone.contains(id) && !changedThere.contains(id) && !exists(id))
                ++deleteThere;
        bool keep = false;
        if ((deleteHere > 0 && deleteHere * 5 > localCount) || (deleteThere > 0 && deleteThere * 5 > m_remoteCount)) {
            keep = !(m_o.confirmDeletes && m_o.confirmDeletes(deleteHere, deleteThere));
            m_report.deletesKept = keep;
        }
        m_total = static_cast<int>(changedThere.size() + gone.size() + m_changedHere.size());

        // Writes here, in batches.
        QList<Upload> uploads;
        QList<QString> deletesThere;
        for (auto it = changedThere.begin(); it != changedThere.end(); ++it) {
            const Remote& r = it.value();
            if (it.key().startsWith(QLatin1Char('/'))) {
                if (!receive(QString(), r, false))
                    return fail(m_failure);
                continue;
            }
            const QString id = it.key();
            const bool here = exists(id);
            if (!m_changedHere.contains(id) || !here) {
                if (!receive(id, r, here))
                    return fail(m_failure);
                continue;
            }
            RecipeRecord local;
            loadRecord(id, local);
            const QJsonObject mine = RecipeJson(local, !local.obrazek.isEmpty(), m_device, 0, {});
            if (Essence(mine) == Essence(r.json)) {
                if (!link(id, r, local.obrazek))
                    return fail(m_failure);
                continue;
            }
            // Changed on both sides: theirs becomes a copy of its own, ours goes over theirs.
            const QString other = JsonDevice(r.json).isEmpty() ? m_t.where() : JsonDevice(r.json);
            QJsonObject copy = r.json;
            const QString name = TextLokalizace(QStringLiteral("SY111"))
                                     .replace(QLatin1String("%1"), copy.value(QStringLiteral("name")).toString().trimmed())
                                     .replace(QLatin1String("%2"), other);
            copy.insert(QStringLiteral("name"), name);
            Remote asCopy = r;
            asCopy.json = copy;
            const QString copyId = receiveAs(QString(), asCopy, false, true);
            if (copyId.isEmpty())
                return fail(m_failure);
            m_report.conflicts << name;
            uploads.append({copyId, QString(), QString()});
            uploads.append({id, r.folder, r.jsonTag});
            m_known[id].pictureTag = r.pictureTag;
            m_known[id].kept = KeptKeys(r.json);
            m_known[id].picture.clear(); // ours goes over theirs too
        }
        for (const QString& id : std::as_const(gone)) {
            const bool here = exists(id);
            if (here && (m_changedHere.contains(id) || keep))
                uploads.append({id, QString(), QString()}); // back there
            else if (here) {
                if (!removeHere(id))
                    return fail(m_failure);
            } else if (!drop(id))
                return fail(m_failure);
            step();
        }
        for (const QString& id : std::as_const(m_changedHere)) {
            if (changedThere.contains(id) || gone.contains(id))
                continue;
            if (exists(id)) {
                const auto k = m_known.constFind(id);
                if (k != m_known.cend() && there.contains(k->folder.toLower()))
                    uploads.append({id, k->folder, k->jsonTag});
                else
                    uploads.append({id, QString(), QString()});
            } else if (m_known.contains(id)) {
                if (keep) {
                    // Kept: it comes back from there.
                    Remote r;
                    r.folder = m_known.value(id).folder;
                    r.tag = there.value(r.folder.toLower()).tag;
                    if (!readRemote(r))
                        return fail(m_failure);
                    if (!receive(id, r, false))
                        return fail(m_failure);
                } else
                    deletesThere << id;
            }
        }
        if (!flush())
            return fail(m_failure);

        // Writes there.
        m_total += static_cast<int>(uploads.size() + deletesThere.size());
        for (qsizetype from = 0; from < uploads.size(); from += kSendChunk) {
            QList<Outgoing> chunk;
            for (qsizetype i = from; i < qMin(uploads.size(), from + kSendChunk); ++i) {
                Outgoing out;
                if (prepare(uploads.at(i), out))
                    chunk.append(out);
                else
                    step();
            }
            Spread(m_t, static_cast<int>(chunk.size()), [&](Target& t, int i) { Transmit(t, chunk[i]); });
            // The sent recipes are remembered a chunk at a time: a run killed before that finds
            // them there the next time, the same as here.
            TransakceSQL batch;
            for (const Outgoing& out : std::as_const(chunk)) {
                if (!finish(out))
                    return fail(m_failure);
                step();
            }
            if (!batch.potvrdit())
                return fail({Fault::NoSpace, 0, QStringLiteral("database")});
        }
        for (const QString& id : std::as_const(deletesThere)) {
            if (Outcome o = m_t.remove(m_known.value(id).folder); !o.ok())
                return fail(o);
            if (!DropKnown(id))
                return fail({Fault::Other, 0, QStringLiteral("database")});
            ++m_report.deletedThere;
            step();
        }

        // The folders' new tags, and where the next run starts.
        const QSet<QString>& touched = m_sent;
        if (!touched.isEmpty() || !m_tagsOnly.isEmpty()) {
            QList<Entry> after;
            if (Outcome o = m_t.list(QString(), after); !o.ok())
                return fail(o);
            QHash<QString, QString> tags;
            for (const Entry& e : std::as_const(after))
                tags.insert(e.name.toLower(), e.tag);
            TransakceSQL transaction;
            for (const QString& id : std::as_const(touched)) {
                Known k = m_known.value(id);
                if (k.id.isEmpty())
                    continue;
                k.tag = tags.value(k.folder.toLower());
                SaveKnown(k);
            }
            for (const QString& id : std::as_const(m_tagsOnly))
                if (!touched.contains(id))
                    SaveKnown(m_known.value(id));
            if (!transaction.potvrdit())
                return fail({Fault::Other, 0, QStringLiteral("database")});
        }
        SetStateValue(QStringLiteral("Poradi"), QString::number(start));
        QDir(DataPath(QStringLiteral("TmpSync"))).removeRecursively();
        return m_report;
    }

private:
    Report fail(const Outcome& o)
    {
        flush();
        QDir(DataPath(QStringLiteral("TmpSync"))).removeRecursively();
        m_report.outcome = o.ok() ? Outcome{Fault::Other, 0, QString()} : o;
        return m_report;
    }

    void step()
    {
        ++m_done;
        if (m_o.progress)
            m_o.progress(m_done, m_total);
    }

    bool exists(const QString& id)
    {
        return !ProvedeniSQL(QStringLiteral("SELECT ID FROM Recepty WHERE ID=") + LiteralSQL(id)).toString().isEmpty();
    }

    bool writer()
    {
        if (!m_writer) {
            m_batchStart = lastCounter();
            m_writer = std::make_unique<RecipeStore::Writer>();
            if (!m_writer->begun()) {
                m_failure = {Fault::Other, 0, m_writer->failure().message};
                m_writer.reset();
                return false;
            }
        }
        return true;
    }

    bool flush()
    {
        if (!m_writer)
            return true;
        bool ok = m_writer->commit();
        if (!ok)
            m_failure = {Fault::NoSpace, 0, m_writer->failure().message};
        else {
            // The store notes its changes at the commit: what the sync wrote is marked as seen.
            SqlFailure failure;
            ok = Spojeni()->exec(QStringLiteral("UPDATE SyncRecepty SET Poradi=(SELECT MAX(z.Poradi) FROM ZmenyReceptu z "
                                                "WHERE z.ID=SyncRecepty.ID) WHERE ID IN (SELECT ID FROM ZmenyReceptu "
                                                "WHERE Poradi>%1)")
                                     .arg(m_batchStart),
                                 &failure);
            if (!ok)
                m_failure = {Fault::NoSpace, 0, failure.message};
        }
        m_writer.reset();
        m_pending = 0;
        for (const QString& f : std::as_const(m_workFiles))
            QFile::remove(f);
        m_workFiles.clear();
        return ok;
    }

    bool batched()
    {
        if (++m_pending >= kBatch)
            return flush();
        return true;
    }

    bool readRemote(Remote& r)
    {
        QList<Entry> files;
        if (Outcome o = m_t.list(r.folder, files); !o.ok()) {
            m_failure = o;
            return false;
        }
        for (const Entry& f : std::as_const(files)) {
            if (f.name == QLatin1String(kRecipeFile))
                r.jsonTag = f.tag;
            else if (f.name == QLatin1String(kPicture))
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

    // Writes a recipe read there into the collection: over recipe `id` when `update`, else as a
    // new one (under `id` when given and free). The ID written, "" on a failure.
    bool receive(const QString& id, const Remote& r, bool update) { return !receiveAs(id, r, update).isEmpty(); }
    QString receiveAs(const QString& id, const Remote& r, bool update, bool copy = false)
    {
        step();
        if (!writer())
            return QString();
        RecipeRecord record;
        Known k = m_known.value(id);
        if (update)
            loadRecord(id, record);
        else
            record.id = validId(id) && !exists(id) ? id : QString();
        ApplyJson(r.json, record);
        RecipePicture picture;
        const bool newPicture = !r.pictureTag.isEmpty() && (PlainTag(r.pictureTag) != PlainTag(k.pictureTag) || !update);
        if (newPicture && m_fetchedPictures.contains(r.folder)) {
            record.obrazek = freePictureName();
            picture = RecipePicture::copied(m_fetchedPictures.value(r.folder));
        } else if (newPicture) {
            QByteArray data;
            if (Outcome o = m_t.get(r.folder + QLatin1Char('/') + QLatin1String(kPicture), data); !o.ok()) {
                if (o.fault != Fault::NotFound) {
                    m_failure = o;
                    return QString();
                }
            } else {
                const QString work = DataPath(QStringLiteral("TmpSync"));
                QDir().mkpath(work);
                const QString file = work + QLatin1Char('/') + randomPart() + QStringLiteral(".jpg");
                QFile f(file);
                if (f.open(QIODevice::WriteOnly) && f.write(data) == data.size()) {
                    f.close();
                    m_workFiles << file;
                    record.obrazek = freePictureName();
                    picture = RecipePicture::copied(file);
                }
            }
        } else if (r.pictureTag.isEmpty())
            record.obrazek.clear();
        bool missing = false;
        const RecipeStore::Result result = update ? m_writer->update(record, picture, &missing)
                                                  : m_writer->insert(record, picture, &missing);
        if (result != RecipeStore::Result::Stored) {
            m_failure = {result == RecipeStore::Result::Failed ? Fault::NoSpace : Fault::Other, 0,
                         m_writer->failure().message};
            m_writer.reset();
            return QString();
        }
        if (!copy) {
            k.id = record.id;
            k.folder = r.folder;
            k.tag = r.tag;
            k.jsonTag = r.jsonTag;
            k.pictureTag = r.pictureTag;
            k.picture = record.obrazek;
            k.kept = KeptKeys(r.json);
            k.counter = lastCounter();
            if (!SaveKnown(k)) {
                m_failure = {Fault::Other, 0, QStringLiteral("database")};
                return QString();
            }
            if (m_known.value(record.id).folder.compare(k.folder, Qt::CaseInsensitive) != 0)
                m_byFolder.insert(k.folder.toLower(), record.id);
            m_known.insert(record.id, k);
        }
        ++m_report.received;
        if (!batched())
            return QString();
        return record.id;
    }

    // A name free in Pictures and among the names this run gave.
    QString freePictureName()
    {
        // A drawn name: counting up from one name would look at every name taken before it.
        QString name;
        do
            name = UnikatniNazevObrazku(QStringLiteral("sync-%1.jpg").arg(randomPart()), true);
        while (m_batchPictures.contains(name.toLower()));
        m_batchPictures.insert(name.toLower());
        return name;
    }

    // The same recipe on both sides: only remembered.
    bool link(const QString& id, const Remote& r, const QString& picture)
    {
        step();
        Known k = m_known.value(id);
        k.id = id;
        k.folder = r.folder;
        k.tag = r.tag;
        k.jsonTag = r.jsonTag;
        k.pictureTag = r.pictureTag;
        k.picture = picture;
        k.kept = KeptKeys(r.json);
        k.counter = lastCounter();
        m_known.insert(id, k);
        if (!SaveKnown(k)) {
            m_failure = {Fault::Other, 0, QStringLiteral("database")};
            return false;
        }
        return true;
    }

    bool removeHere(const QString& id)
    {
        if (!writer())
            return false;
        if (m_writer->remove(id) != RecipeStore::Result::Stored) {
            m_failure = {Fault::Other, 0, m_writer->failure().message};
            m_writer.reset();
            return false;
        }
        ++m_report.deletedHere;
        m_known.remove(id);
        if (!DropKnown(id)) {
            m_failure = {Fault::Other, 0, QStringLiteral("database")};
            return false;
        }
        return batched();
    }

    bool drop(const QString& id)
    {
        m_known.remove(id);
        return DropKnown(id);
    }

    // A folder name for the recipe, free there.
    QString freeName(const QString& name) { return NazevSlozkyReceptu(name, m_usedNames); }

    bool sent(const Outcome& o)
    {
        if (o.ok())
            return true;
        m_failure = o;
        return false;
    }

    // Reads what changed in one folder there: a known folder's listing first, so that a picture
    // whose tag stayed is not fetched again; a new folder's files at once. Touches nothing of
    // the run but `l`.
    void look(Target& t, Look& l, const QString& work) const
    {
        Remote& r = l.r;
        const QString json = r.folder + QLatin1Char('/') + QLatin1String(kRecipeFile);
        const QString picture = r.folder + QLatin1Char('/') + QLatin1String(kPicture);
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
                else if (f.name == QLatin1String(kPicture))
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
    bool prepare(const Upload& u, Outgoing& out)
    {
        RecipeRecord record;
        if (!loadRecord(u.id, record))
            return false;
        const Known k = m_known.value(u.id);
        out.id = u.id;
        out.tempPrefix = m_tempPrefix;
        out.picture = pictureBytes(record.obrazek);
        out.json = QJsonDocument(RecipeJson(record, !out.picture.isEmpty(), m_device, lastCounter(), k.kept))
                       .toJson(QJsonDocument::Indented);
        out.ifMatch = u.ifMatch;
        m_sentPicture.insert(u.id, record.obrazek);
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
    bool finish(const Outgoing& out)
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
        k.counter = lastCounter();
        k.tag.clear();
        m_known.insert(out.id, k);
        m_sent.insert(out.id);
        m_byFolder.insert(k.folder.toLower(), out.id);
        ++m_report.sent;
        if (!SaveKnown(k)) {
            m_failure = {Fault::Other, 0, QStringLiteral("database")};
            return false;
        }
        return true;
    }

    Target& m_t;
    const Options& m_o;
    QString m_device;
    QString m_tempPrefix;
    Report m_report;
    Outcome m_failure;
    QHash<QString, Known> m_known;
    QHash<QString, QString> m_byFolder; // folder (lower case) → ID
    QSet<QString> m_changedHere;
    QSet<QString> m_tagsOnly;
    QSet<QString> m_sent;
    QHash<QString, QString> m_sentPicture;
    QHash<QString, QString> m_fetchedPictures; // folder there → the picture fetched into the work folder
    QSet<QString> m_usedNames;
    QSet<QString> m_batchPictures;
    QStringList m_workFiles;
    std::unique_ptr<RecipeStore::Writer> m_writer;
    int m_pending = 0;
    qint64 m_batchStart = 0;
    int m_remoteCount = 0;
    int m_done = 0;
    int m_total = 0;
};

}

Report Synchronize(Target& target, const Options& options)
{
    return Run(target, options).run();
}

QString DefaultDevice()
{
    const QString host = QHostInfo::localHostName();
    return host.isEmpty() ? QStringLiteral("Morvelina") : host;
}

}
