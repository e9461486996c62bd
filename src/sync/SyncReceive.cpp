#include "core/BoundSql.h"
#include "core/Database.h"
#include "core/Pictures.h"
#include "core/ProgramFolder.h"
#include "sync/SyncRecipeJson.h"
#include "sync/SyncRunner.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

// The run's writes here: recipes read there go into the collection through the recipe store, in
// short transactions, so that the user's saves meanwhile wait only a moment.
namespace Sync {
namespace {

// Recipes written here in one transaction, and the longest a transaction is kept open.
constexpr int kBatch = 500;
constexpr qint64 kBatchMs = 300;

QString randomPart()
{
    return QString::number(QRandomGenerator::global()->generate64(), 36);
}

}

bool Run::loadRecord(const QString& id, RecipeRecord& r)
{
    SqlQuery q(m_db, QStringLiteral("SELECT * FROM Recepty WHERE ID=") + LiteralSQL(id));
    if (!q.next())
        return false;
    r = RecipeRecord();
    for (int i = 0; i < q.columnCount(); ++i)
        r.set(q.columnName(i), q.isNull(i) ? QVariant() : q.value(i));
    return true;
}

bool Run::exists(const QString& id)
{
    QVariant found;
    return RunBound(m_db, QStringLiteral("SELECT 1 FROM Recepty WHERE ID=?"), {id}, &found) && found.isValid();
}

qint64 Run::lastCounter()
{
    QVariant counter;
    RunBound(m_db, QStringLiteral("SELECT MAX(Poradi) FROM ZmenyReceptu"), {}, &counter);
    return counter.toLongLong();
}

bool Run::databaseFailed()
{
    m_failure = {Fault::Other, 0, QStringLiteral("database")};
    return false;
}

bool Run::writer()
{
    if (!m_writer) {
        m_writer = std::make_unique<RecipeStore::Writer>(m_db);
        if (!m_writer->begun()) {
            m_failure = {Fault::Other, 0, m_writer->failure().message};
            m_writer.reset();
            return false;
        }
        // Nobody else writes while it is open: the changes above this are its own.
        m_batchStart = lastCounter();
        m_batchTime.start();
    }
    return true;
}

bool Run::flush()
{
    if (!m_writer)
        return true;
    bool ok = m_writer->commit();
    if (!ok)
        m_failure = {Fault::NoSpace, 0, m_writer->failure().message};
    else if (const qint64 last = m_writer->lastChange(); last > m_batchStart) {
        // The store notes its changes at the commit: what the sync wrote is marked as seen, and
        // only that (the user's changes that came after it stay changes).
        SqlFailure failure;
        ok = RunBound(m_db,
                      QStringLiteral("UPDATE SyncRecepty SET Poradi=(SELECT MAX(z.Poradi) FROM ZmenyReceptu z "
                                     "WHERE z.ID=SyncRecepty.ID AND z.Poradi>?1 AND z.Poradi<=?2) WHERE ID IN "
                                     "(SELECT ID FROM ZmenyReceptu WHERE Poradi>?1 AND Poradi<=?2)"),
                      {m_batchStart, last}, nullptr, &failure);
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

bool Run::batched()
{
    if (++m_pending >= kBatch || m_batchTime.elapsed() >= kBatchMs)
        return flush();
    return true;
}

// Whether the user changed recipe `id` here since the run began (asked inside the writer's
// transaction, so that nothing comes between the answer and the write).
bool Run::changedMeanwhile(const QString& id)
{
    if (m_written.contains(id))
        return false;
    QVariant found;
    RunBound(m_db, QStringLiteral("SELECT 1 FROM ZmenyReceptu WHERE ID=? AND Poradi>?"), {id, m_start}, &found);
    return found.isValid();
}

QString Run::receiveAs(const QString& id, const Remote& r, bool update, bool copy)
{
    step();
    if (!writer())
        return QString();
    if (update && changedMeanwhile(id)) {
        // Changed here while the run went on: left as it is, and the next run finds it changed on
        // both sides.
        return id;
    }
    RecipeRecord record;
    Known k = m_known.value(id);
    if (update)
        loadRecord(id, record);
    else
        record.id = ValidId(id) && !exists(id) ? id : QString();
    ApplyJson(r.json, record);
    RecipePicture picture;
    const bool newPicture = !r.pictureTag.isEmpty() && (PlainTag(r.pictureTag) != PlainTag(k.pictureTag) || !update);
    if (newPicture && m_fetchedPictures.contains(r.folder)) {
        record.obrazek = freePictureName();
        picture = RecipePicture::copied(m_fetchedPictures.value(r.folder));
    } else if (newPicture) {
        QByteArray data;
        if (Outcome o = m_t.get(r.folder + QLatin1Char('/') + QLatin1String(kPictureFile), data); !o.ok()) {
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
        m_failure = {result == RecipeStore::Result::Failed ? Fault::NoSpace : Fault::Other, 0, m_writer->failure().message};
        m_writer.reset();
        return QString();
    }
    m_written.insert(record.id);
    if (!copy) {
        k.id = record.id;
        k.folder = r.folder;
        k.tag = r.tag;
        k.jsonTag = r.jsonTag;
        k.pictureTag = r.pictureTag;
        k.picture = record.obrazek;
        k.kept = KeptKeys(r.json);
        k.counter = m_batchStart; // the commit sets its own change's
        if (!SaveKnown(m_db, k)) {
            databaseFailed();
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
QString Run::freePictureName()
{
    // A drawn name: counting up from one name would look at every name taken before it.
    QString name;
    do
        name = UnikatniNazevObrazku(QStringLiteral("sync-%1.jpg").arg(randomPart()), true);
    while (m_batchPictures.contains(name.toLower()));
    m_batchPictures.insert(name.toLower());
    return name;
}

// The same recipe on both sides: only remembered. Changes here after the run began are the next
// run's.
bool Run::link(const QString& id, const Remote& r, const QString& picture)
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
    k.counter = m_start;
    m_known.insert(id, k);
    return SaveKnown(m_db, k) || databaseFailed();
}

bool Run::removeHere(const QString& id)
{
    if (!writer())
        return false;
    if (changedMeanwhile(id))
        return true; // changed here meanwhile: it goes back there on the next run
    if (m_writer->remove(id) != RecipeStore::Result::Stored) {
        m_failure = {Fault::Other, 0, m_writer->failure().message};
        m_writer.reset();
        return false;
    }
    ++m_report.deletedHere;
    m_known.remove(id);
    if (!DropKnown(m_db, id))
        return databaseFailed();
    return batched();
}

bool Run::drop(const QString& id)
{
    m_known.remove(id);
    return DropKnown(m_db, id) || databaseFailed();
}

}
