/*
 * Runs one synchronization from plan to finish. It gathers the recipes changed here and the
 * folders changed there, pairs them by recipe ID, and settles each pair as a receive, an upload, a
 * deletion or a conflict copy. Writes here come first and are flushed before anything is uploaded,
 * then come the deletions there. The new folder tags and the starting change counter are stored
 * last, so a run that fails earlier leaves the old counter and its changes are looked at again.
 */
#include "sync/SyncRun.h"

#include "core/BoundSql.h"
#include "core/Database.h"
#include "core/Language.h"
#include "core/ProgramFolder.h"
#include "sync/SyncRecipeJson.h"
#include "sync/SyncRunner.h"

#include <QCryptographicHash>
#include <QDir>
#include <QHostInfo>

namespace Sync {

// Accepts 1 to 40 ASCII letters or digits, so "a1B2" passes while "a-1" and "é" do not. An
// accepted ID can never start with "/", which keeps it apart from the folder keys used in the
// plan.
bool ValidId(const QString& id)
{
    if (id.isEmpty() || id.size() > 40)
        return false;
    for (QChar c : id)
        if (!(c.isLetterOrNumber() && c.unicode() < 128))
            return false;
    return true;
}

// The options are held by reference and must outlive the run.
Run::Run(SqlConnection& db, Target& t, const Options& o)
    : m_db(db), m_t(t), m_o(o), m_device(o.device.isEmpty() ? DefaultDevice() : o.device)
{
    // The first 8 hex digits of the hash tie temporary folders to this device, so a run clears up
    // its own leftovers and passes over those of a device with another name. The leading dot keeps
    // them from being taken for recipes.
    m_tempPrefix = QStringLiteral(".morvelina-")
                   + QString::fromLatin1(
                       QCryptographicHash::hash(m_device.toUtf8(), QCryptographicHash::Md5).toHex().left(8))
                   + QLatin1Char('-');
    if (o.stop)
        m_t.stopWhen(o.stop);
}

Report Run::run()
{
    if (!EnsureStateTables(m_db) || !RecipeStore::EnsureChangeTable(m_db))
        return fail({Fault::Other, 0, QStringLiteral("database")});
    // Remembered tags and counters describe one target only, so another location drops them before
    // they are loaded below.
    if (StateValue(m_db, QStringLiteral("Cil")) != m_t.where()) {
        ClearState(m_db);
        SetStateValue(m_db, QStringLiteral("Cil"), m_t.where());
    }
    const QString since = StateValue(m_db, QStringLiteral("Poradi"));
    const bool first = since.isEmpty();
    // Taken before either side is examined, as the upper limit for this run. With a last run at
    // 100 and a start at 120, a note at 110 counts unless the known counter is already 110 or
    // more, which marks the sync's own write; a note at 125 waits.
    m_start = lastCounter();
    m_known = LoadKnown(m_db);
    for (const Known& k : std::as_const(m_known))
        m_byFolder.insert(k.folder.toLower(), k.id);

    // What changed here: the change record since the last run, less what the sync wrote.
    if (first) {
        SqlQuery q(m_db, QStringLiteral("SELECT ID FROM Recepty"));
        while (q.next())
            m_changedHere.insert(q.text(0));
    } else
        for (const RecipeStore::ChangeNote& n : RecipeStore::ChangesSince(m_db, since.toLongLong()))
            if (n.counter <= m_start && (!m_known.contains(n.id) || n.counter > m_known.value(n.id).counter))
                m_changedHere.insert(n.id);

    // What changed there: the folders whose tags moved, and new ones.
    QList<Entry> root;
    // A failed listing must end the run here: taken as an empty one, it would make every known
    // folder look deleted.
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
    // Reserves the existing folder names, in lower case, so that freeName does not give one to a
    // new upload.
    for (auto it = there.cbegin(); it != there.cend(); ++it)
        m_usedNames.insert(it.key());
    QSet<QString> gone;
    QStringList toRead;
    // A missing folder is only a candidate for deletion at this point; it may have been renamed,
    // which shows once the new folders are read.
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
    // The list already has its final size, so each worker fills only its own element. An empty
    // `knownId` marks a new folder and makes look fetch its files without listing it first.
    for (qsizetype i = 0; i < toRead.size(); ++i) {
        looks[i].r.folder = toRead.at(i);
        looks[i].r.tag = there.value(toRead.at(i).toLower()).tag;
        looks[i].knownId = m_byFolder.value(toRead.at(i).toLower());
    }
    const QString work = DataPath(QStringLiteral("TmpSync"));
    QDir(work).removeRecursively(); // what a killed run left
    QDir().mkpath(work);
    m_total = static_cast<int>(looks.size());
    // The workers read m_known at the same time, so it must not change until they are done.
    Spread(m_t, static_cast<int>(looks.size()), [&](Target& t, int i) {
        look(t, looks[i], work);
        step();
    });
    // Checked before the results are used, because a folder not reached keeps the state Skip and
    // would pass for one without a recipe.
    if (stopping())
        return fail({Fault::Stopped, 0, QString()});
    QHash<QString, Remote> changedThere; // by recipe ID; new recipes of others by "/" + folder
    for (const Look& l : std::as_const(looks)) {
        if (!l.picture.isEmpty())
            m_fetchedPictures.insert(l.r.folder, l.picture);
        // One failed read ends the run while no recipe has yet been written on either side.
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
        // A known ID whose folder vanished has moved to this one. An ID new to us is kept, but one
        // already in use is not: if "Soup" is copied to "Soup 2" with the same ID inside, the copy
        // is filed under "/Soup 2" and becomes a new recipe.
        if (ValidId(id) && gone.contains(id)) {
            gone.remove(id); // renamed there
            changedThere.insert(id, r);
        } else if (ValidId(id) && !m_known.contains(id) && !changedThere.contains(id))
            changedThere.insert(id, r);
        else
            changedThere.insert(QLatin1Char('/') + r.folder, r);
    }

    // Deletions beyond a fifth of either side are asked first.
    QVariant count;
    RunBound(m_db, QStringLiteral("SELECT COUNT(*) FROM Recepty"), {}, &count);
    const qint64 localCount = count.toLongLong();
    int deleteHere = 0, deleteThere = 0;
    // A recipe that was also changed here is not counted, since it is uploaded again instead of
    // deleted.
    for (const QString& id : std::as_const(gone))
        if (!m_changedHere.contains(id))
            ++deleteHere;
    for (const QString& id : std::as_const(m_changedHere))
        if (m_known.contains(id) && !gone.contains(id) && !changedThere.contains(id) && !exists(id))
            ++deleteThere;
    bool keep = false;
    // With 100 recipes, 20 deletions give 100 and pass without a question, while 21 give 105 and
    // are asked about.
    if ((deleteHere > 0 && deleteHere * 5 > localCount) || (deleteThere > 0 && deleteThere * 5 > m_remoteCount)) {
        // Without a callback the answer is to keep, and one answer holds for both sides.
        keep = !(m_o.confirmDeletes && m_o.confirmDeletes(deleteHere, deleteThere));
        m_report.deletesKept = keep;
    }
    if (stopping())
        return fail({Fault::Stopped, 0, QString()});
    m_done = 0;
    m_total = static_cast<int>(changedThere.size() + gone.size() + m_changedHere.size());

    // Writes here, in batches; a stop comes between whole recipes.
    QList<Upload> uploads;
    QList<QString> deletesThere;
    for (auto it = changedThere.begin(); it != changedThere.end(); ++it) {
        if (stopping())
            return fail({Fault::Stopped, 0, QString()});
        const Remote& r = it.value();
        if (it.key().startsWith(QLatin1Char('/'))) {
            if (!receive(QString(), r, false))
                return fail(m_failure);
            continue;
        }
        const QString id = it.key();
        const bool here = exists(id);
        // Theirs is taken when nothing changed here, and also when the recipe was deleted here but
        // edited there: the edit brings it back.
        if (!m_changedHere.contains(id) || !here) {
            if (!receive(id, r, here))
                return fail(m_failure);
            continue;
        }
        RecipeRecord local;
        loadRecord(id, local);
        // Counter 0 and no foreign keys will do, because Essence drops both before the comparison.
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
        // Prepares what the upload goes by: their foreign keys are written back, and the cleared
        // picture name makes prepare send our picture. If we have none, their remaining tag makes
        // it remove theirs.
        m_known[id].pictureTag = r.pictureTag;
        m_known[id].kept = KeptKeys(r.json);
        m_known[id].picture.clear(); // ours goes over theirs too
    }
    for (const QString& id : std::as_const(gone)) {
        if (stopping())
            return fail({Fault::Stopped, 0, QString()});
        const bool here = exists(id);
        if (here && (m_changedHere.contains(id) || keep))
            uploads.append({id, QString(), QString()}); // back there
        else if (here) {
            // Unchanged here and gone there, so the deletion is carried over. A recipe missing on
            // both sides needs only its remembered state dropped.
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
            if (stopping())
                return fail({Fault::Stopped, 0, QString()});
            if (keep) {
                // Kept: it comes back from there.
                Remote r;
                // Its folder did not change, so it was not among those read earlier and has to be
                // fetched now.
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
    // The uploads read their records back from the database, conflict copies included, so pending
    // writes must be finished first.
    if (!flush())
        return fail(m_failure);

    // Writes there.
    m_total += static_cast<int>(uploads.size() + deletesThere.size());
    if (!send(uploads))
        return fail(m_failure);
    for (const QString& id : std::as_const(deletesThere)) {
        if (stopping())
            return fail({Fault::Stopped, 0, QString()});
        // The folder goes before the remembered state. A run cut off in between finds the recipe
        // missing on both sides next time and just drops the entry.
        if (Outcome o = m_t.remove(m_known.value(id).folder); !o.ok())
            return fail(o);
        if (!DropKnown(m_db, id))
            return fail({Fault::Other, 0, QStringLiteral("database")});
        ++m_report.deletedThere;
        step();
    }

    // The folders' new tags, and where the next run starts.
    const QSet<QString>& touched = m_sent;
    // Our own writes move the folders' tags, and finish leaves them blank. Without this second
    // listing the next run would read those folders again as changed.
    if (!touched.isEmpty() || !m_tagsOnly.isEmpty()) {
        QList<Entry> after;
        if (Outcome o = m_t.list(QString(), after); !o.ok())
            return fail(o);
        QHash<QString, QString> tags;
        for (const Entry& e : std::as_const(after))
            tags.insert(e.name.toLower(), e.tag);
        TransakceSQL transaction(m_db);
        bool saved = true;
        for (const QString& id : std::as_const(touched)) {
            Known k = m_known.value(id);
            if (k.id.isEmpty())
                continue;
            k.tag = tags.value(k.folder.toLower());
            // The save stands before `saved` so that it runs even after an earlier failure, which
            // stays recorded.
            saved = SaveKnown(m_db, k) && saved;
        }
        for (const QString& id : std::as_const(m_tagsOnly))
            if (!touched.contains(id))
                saved = SaveKnown(m_db, m_known.value(id)) && saved;
        if (!saved || !transaction.potvrdit())
            return fail({Fault::Other, 0, QStringLiteral("database")});
    }
    // Changes here after the run began are the next run's.
    SetStateValue(m_db, QStringLiteral("Poradi"), QString::number(m_start));
    QDir(DataPath(QStringLiteral("TmpSync"))).removeRecursively();
    return m_report;
}

Report Run::fail(const Outcome& o)
{
    // Finishes the batch begun here, so that recipes already received are not left pending.
    flush();
    QDir(DataPath(QStringLiteral("TmpSync"))).removeRecursively();
    // Reaching this point with an outcome that says ok still has to be reported as a failure.
    m_report.outcome = o.ok() ? Outcome{Fault::Other, 0, QString()} : o;
    return m_report;
}

// Called from the workers too: the count is atomic, and the lock keeps two progress calls from
// running at once.
void Run::step()
{
    const int done = ++m_done;
    if (!m_o.progress)
        return;
    std::lock_guard<std::mutex> guard(m_progressLock);
    m_o.progress(done, m_total);
}

bool Run::stopping() const
{
    // Without a stop flag the run cannot be interrupted.
    return m_o.stop && m_o.stop->load();
}

Report Synchronize(SqlConnection& connection, Target& target, const Options& options)
{
    // A fresh Run each time, since its sets and counters start empty and are not reset by run.
    return Run(connection, target, options).run();
}

Report Synchronize(Target& target, const Options& options)
{
    SqlConnection* c = Spojeni();
    if (!c) {
        Report r;
        r.outcome = {Fault::Other, 0, QStringLiteral("database")};
        return r;
    }
    return Synchronize(*c, target, options);
}

QString DefaultDevice()
{
    const QString host = QHostInfo::localHostName();
    // The name also feeds the temporary prefix and the device field in the file, so it must not be
    // empty.
    return host.isEmpty() ? QStringLiteral("Morvelina") : host;
}

}
