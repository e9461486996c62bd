/*
 * Stores recipes, their pictures and the change rows in ZmenyReceptu as one unit. A Writer opens a
 * transaction; insert() and update() place the picture file first, then run the statement and
 * queue the change row, while remove() and set() leave picture files alone. Files are not part of
 * a database transaction, so a note on disk records a picture before it is touched: commit()
 * completes the files after the database commit, a rollback takes them back, and RecoverPictures()
 * does either for a process that was killed. Insert(), Update(), Set() and Delete() wrap one
 * Writer each.
 */
#include "core/RecipeStore.h"
#include "core/Database.h"
#include "core/Pictures.h"
#include "core/ProgramFolder.h"
#include "core/RecipeChanges.h"
#include "core/RecipeStatement.h"
#include "core/RecipeIds.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cstdio>
#include <sqlite3.h>

namespace RecipeStore {

namespace {

// The note of a transaction's pictures: "<counter>\n" (the highest change counter before it),
// then "<ID>\t<picture name>\t<1 when an earlier picture of that name was kept aside>\n" per
// picture, written before the picture.
const QLatin1String kNoteSuffix(".zapis~");
// An earlier picture of the same name waits under this suffix until the commit.
const QLatin1String kPreviousSuffix(".predchozi~");

// Parameters 1 to 16 mean the same field here and in the update, since bindRecord() fills both; 17
// to 19 exist only here and are bound by State::write().
const char kInsertSql[] = "INSERT INTO Recepty (ID,Nazev,Autor,Suroviny,Postup,Poznamka,Kategorie,CasovaNarocnost,"
                          "Narocnost,PocetOsob,Puvod,Hodnoceni,Datum,Vyzkouseno,Neprepocitavat,Obrazek,Oblibeny,"
                          "Odeslano,AktualNet) VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,?16,?17,?18,?19)";
// The columns the recipe window edits; the marks are set one at a time.
const char kUpdateSql[] = "UPDATE Recepty SET Nazev=?2,Autor=?3,Suroviny=?4,Postup=?5,Poznamka=?6,Kategorie=?7,"
                          "CasovaNarocnost=?8,Narocnost=?9,PocetOsob=?10,Puvod=?11,Hodnoceni=?12,Datum=?13,"
                          "Vyzkouseno=?14,Neprepocitavat=?15,Obrazek=?16 WHERE ID=?1";

// The notes lie in the data folder, beside data.dnk: a start looks for them there among a few
// files, not among every picture.
QString notesFolder()
{
    return QFileInfo(ProgramPath(QStringLiteral("data.dnk"))).absolutePath();
}

QString picturesFolder()
{
    return ProgramPath(QStringLiteral("Pictures"));
}

void bindRecord(Statement& s, const RecipeRecord& r)
{
    s.text(1, r.id);
    s.text(2, r.nazev);
    s.text(3, r.autor);
    s.text(4, r.suroviny);
    s.text(5, r.postup);
    s.text(6, r.poznamka);
    s.number(7, r.kategorie);
    s.number(8, r.casovaNarocnost);
    s.number(9, r.narocnost);
    s.number(10, r.pocetOsob);
    s.number(11, r.puvod);
    s.number(12, r.hodnoceni);
    s.number(13, r.datum);
    s.number(14, r.vyzkouseno ? 1 : 0);
    s.number(15, r.neprepocitavat ? 1 : 0);
    s.text(16, r.obrazek);
}

const char* column(Flag flag)
{
    switch (flag) {
    case Flag::Oblibeny:
        return "Oblibeny";
    case Flag::Vyzkouseno:
        return "Vyzkouseno";
    case Flag::Hodnoceni:
        return "Hodnoceni";
    case Flag::Narocnost:
        return "Narocnost";
    case Flag::Obrazek:
        return "Obrazek";
    case Flag::Odeslano:
        return "Odeslano";
    case Flag::AktualNet:
        return "AktualNet";
    }
    return "";
}

// Marks of this machine alone: no other machine takes them over.
bool isLocalMark(Flag flag)
{
    return flag == Flag::Odeslano || flag == Flag::AktualNet;
}

qint64 highestCounter(SqlConnection& db)
{
    SqlQuery q(db, QStringLiteral("SELECT ifnull(max(Poradi),0) FROM ZmenyReceptu"));
    return q.next() ? q.integer(0) : 0;
}

// The path of a picture in the folder that differs from `name` only in letter case, or "".
QString anyCaseMatch(const QDir& folder, const QString& name)
{
    if (QFileInfo(folder.filePath(name)).isFile())
        return folder.filePath(name);
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    return QString();
}

// std::rename replaces an existing target on POSIX systems, which QFile::rename refuses to do; the
// copies and the return of earlier pictures depend on it.
bool renameOver(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Copies `source` to `target` through a plain named copy beside it, renamed over the target once
// complete (no sync: the pictures of an import still lie in the work folder).
bool copyPicture(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // The target name only appears with a complete file behind it; a stop halfway leaves just the
    // working copy.
    const QString work = target + QLatin1String(kPriponaKopieObrazku);
    QFile out(work);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Kept per thread, so a long run of copies allocates the 256 KB once.
    static thread_local QByteArray block(256 * 1024, Qt::Uninitialized);
    bool ok = true;
    for (;;) {
        const qint64 n = in.read(block.data(), block.size());
        if (n < 0 || (n > 0 && out.write(block.constData(), n) != n)) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
    }
    // Closing flushes what is still buffered, so the error is checked only afterwards.
    out.close();
    ok = ok && out.error() == QFileDevice::NoError && renameOver(work, target);
    if (!ok)
        QFile::remove(work);
    return ok;
}

// A JPEG through a copy beside the target, as above.
bool writePicture(const QImage& image, const QString& target)
{
    const QString work = target + QLatin1String(kPriponaKopieObrazku);
    const bool ok = ZapisJPG(image, work) && renameOver(work, target);
    if (!ok)
        QFile::remove(work);
    return ok;
}

// A picture put in place by the open transaction.
struct PlacedPicture {
    QString id;
    QString path;
    bool hadPrevious = false;
    // Drawn from image data, not copied from a file; afterCommit() then clears names that differ
    // in letter case.
    bool fromImage = false;
};

// Takes a picture back: the earlier one returns, a new one goes.
void undo(const PlacedPicture& p)
{
    // The rename also replaces the new picture, so that one needs no removal of its own.
    if (p.hadPrevious) {
        renameOver(p.path + kPreviousSuffix, p.path);
    } else {
        QFile::remove(p.path);
    }
}

std::function<void()>& afterCommitHook()
{
    static std::function<void()> hook;
    return hook;
}

bool named(SqlConnection& db, const QString& name)
{
    // A short scan of the list's index, only after a killed program.
    SqlQuery q(db, QStringLiteral("SELECT 1 FROM Recepty WHERE Obrazek=") + LiteralSQL(name) + QStringLiteral(" LIMIT 1"));
    return q.next();
}

bool committed(SqlConnection& db, const QString& id, qint64 counter)
{
    // The change row is part of the transaction, so its presence shows that the commit happened:
    // with 41 in the note, a row numbered 42 or higher for this ID counts.
    SqlQuery q(db, QStringLiteral("SELECT 1 FROM ZmenyReceptu WHERE Poradi>") + QString::number(counter)
                       + QStringLiteral(" AND ID=") + LiteralSQL(id) + QStringLiteral(" LIMIT 1"));
    return q.next();
}
}

// ---- pictures a killed program left ----

void RecoverPictures(SqlConnection& connection)
{
    // Call it while no Writer has pictures in progress: a matching note is taken up whichever
    // process wrote it, and its files are completed or taken back.
    const QDir folder(picturesFolder());
    const QDir notesDir(notesFolder());
    const QStringList notes = notesDir.entryList({QStringLiteral(".obrazky-*") + kNoteSuffix}, QDir::Files | QDir::Hidden);
    for (const QString& name : notes) {
        QFile note(notesDir.filePath(name));
        if (!note.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = note.readAll().split('\n');
        note.close();
        bool ok = false;
        const qint64 counter = lines.value(0).toLongLong(&ok);
        if (!ok) {
            QFile::remove(notesDir.filePath(name)); // killed before its first picture
            continue;
        }
        // Backwards, because one picture may have two lines. The first write over an earlier
        // picture noted 1, a second in the same transaction 0: going back, 0 may remove the new
        // file and 1 then returns the earlier one. Forwards, 0 could remove the picture just
        // returned.
        for (qsizetype i = lines.size() - 1; i >= 1; --i) {
            const QList<QByteArray> parts = lines.at(i).split('\t');
            if (parts.size() != 3)
                continue; // the line being written when the program stopped: its picture was not begun
            const QString id = QString::fromUtf8(parts.at(0));
            const QString picture = NazevSouboruObrazku(QString::fromUtf8(parts.at(1)));
            if (picture.isEmpty() || picture == QLatin1String(".") || picture == QLatin1String(".."))
                continue;
            const QString path = folder.filePath(picture);
            const bool stored = committed(connection, id, counter);
            // 1 means an earlier picture was to be set aside. After a commit the kept file is
            // surplus; otherwise it returns, unless the program stopped before the rename, when
            // the earlier picture still has its own name.
            if (parts.at(2) == "1") {
                if (stored)
                    QFile::remove(path + kPreviousSuffix);
                else if (QFileInfo::exists(path + kPreviousSuffix))
                    undo({id, path, true, false});
            } else if (!stored && !named(connection, picture)) {
                // A new file goes only when its recipe was not committed and no recipe names the
                // picture.
                QFile::remove(path);
            }
        }
        QFile::remove(notesDir.filePath(name));
    }
}

// ---- the writer ----

struct Writer::State {
    State() : db(Spojeni()) { }
    explicit State(SqlConnection& connection) : transaction(connection), db(&connection) { }

    // Members are destroyed in reverse order, so the statements below are finalised before the
    // transaction's own destructor runs.
    TransakceSQL transaction;
    SqlConnection* db;
    qint64 lastNote = 0; // the change counter of the last note written
    Statement insert, update, change;
    QList<PlacedPicture> placed;
    // Paths written in this transaction; a file found there is its own and not an earlier picture
    // to keep.
    QSet<QString> placedPaths;
    std::unique_ptr<QFile> note;
    bool folderMade = false;
    bool finished = false;

    bool ok() const { return db && transaction.vPoradku() && !finished; }

    void fail(const SqlFailure& failure) { transaction.selhani(failure); }
    // A statement that failed: a constraint refuses the one recipe, anything else ends the writer.
    Result failed(const SqlFailure& failure)
    {
        if (failure.refused())
            return Result::Refused;
        fail(failure);
        return Result::Failed;
    }

    // The notes wait and go a few hundred to a statement: the change counter is read and written
    // once per statement, not once per recipe.
    struct PendingNote {
        QString id;
        Change kind;
        qint64 time;
    };
    // Three parameters per row make 900, under the 999 that many SQLite builds allow in one
    // statement; 334 rows would need 1002.
    static constexpr int kNotesPerStatement = 300;
    QList<PendingNote> pending;

    bool noteChange(const QString& id, Change kind)
    {
        // The time is taken now, not when the row is written. Up to 299 notes wait; the 300th
        // sends them all, and commit() sends the rest.
        pending.append({id, kind, QDateTime::currentSecsSinceEpoch()});
        return pending.size() < kNotesPerStatement || flushNotes();
    }

    bool flushNotes()
    {
        SqlFailure failure;
        qsizetype from = 0;
        while (from < pending.size()) {
            const int rows = int(qMin<qsizetype>(kNotesPerStatement, pending.size() - from));
            Statement single;
            // A full batch has the same SQL text each time and reuses the prepared `change`. A
            // smaller one needs its own Statement, because prepare() keeps the first text it was
            // given: 120 notes build 120 value groups in `single`.
            Statement& s = rows == kNotesPerStatement ? change : single;
            QByteArray sql = "INSERT INTO ZmenyReceptu (ID,Druh,Cas) VALUES (?,?,?)";
            for (int i = 1; i < rows; ++i)
                sql += ",(?,?,?)";
            if (!s.prepare(db->handle(), sql.constData(), &failure)) {
                fail(failure);
                return false;
            }
            for (int i = 0; i < rows; ++i) {
                const PendingNote& n = pending.at(from + i);
                // Row i takes parameters 3i+1 to 3i+3, so the third row (i = 2) has 7, 8 and 9.
                s.text(3 * i + 1, n.id);
                s.number(3 * i + 2, static_cast<qint64>(n.kind));
                s.number(3 * i + 3, n.time);
            }
            if (!s.run(&failure)) {
                fail(failure);
                return false;
            }
            // The rowid of the last row inserted, read before another insert on this connection
            // changes it.
            lastNote = sqlite3_last_insert_rowid(db->handle());
            from += rows;
        }
        pending.clear();
        return true;
    }

    // Writes the note's line for a picture about to be placed; false when the note cannot be
    // written (then the picture is not placed either).
    bool notePicture(const QString& id, const QString& name, bool hadPrevious)
    {
        // Made with the first picture, so a transaction without pictures leaves no file. The
        // process number and this State's address keep the names of writers open at the same time
        // apart.
        if (!note) {
            const QString path = QDir(notesFolder())
                                     .filePath(QStringLiteral(".obrazky-%1-%2%3")
                                                   .arg(QCoreApplication::applicationPid())
                                                   .arg(reinterpret_cast<quintptr>(this), 0, 16)
                                                   .arg(kNoteSuffix));
            note = std::make_unique<QFile>(path);
            if (!note->open(QIODevice::WriteOnly | QIODevice::Truncate)
                || note->write(QByteArray::number(highestCounter(*db)) + '\n') < 0 || !note->flush()) {
                note->close();
                QFile::remove(path);
                note.reset();
                return false;
            }
        }
        const QByteArray line = id.toUtf8() + '\t' + name.toUtf8() + '\t' + (hadPrevious ? "1" : "0") + '\n';
        // flush() hands the line to the system, so it is there even if the process is killed while
        // the picture is written.
        return note->write(line) == line.size() && note->flush();
    }

    void dropNote()
    {
        if (!note)
            return;
        // Call this only when the files are completed or taken back: from here on
        // RecoverPictures() cannot find them.
        note->close();
        QFile::remove(note->fileName());
        note.reset();
    }

    // Puts the picture of `record` in place; a picture that cannot be placed leaves the record
    // without its name.
    void place(RecipeRecord& record, const RecipePicture& picture, bool* missing)
    {
        if (picture.isNull())
            return; // the name stays as given
        record.obrazek = NazevSouboruObrazku(record.obrazek).trimmed();
        const QString& name = record.obrazek;
        // `name` refers to the field cleared here, so the code returns right after. The recipe
        // itself is still stored, without a picture name.
        auto lost = [&] {
            record.obrazek.clear();
            if (missing)
                *missing = true;
        };
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
            lost();
            return;
        }
        const QDir folder(picturesFolder());
        if (!folderMade)
            folderMade = folder.mkpath(QStringLiteral("."));
        const QString path = folder.filePath(name);
        // A picture given as a file does not replace one already in the folder; with anyCase a
        // name differing only in letter case counts as present.
        if (picture.image.isNull()) {
            if (picture.anyCase ? !anyCaseMatch(folder, name).isEmpty() : QFileInfo::exists(path))
                return; // a picture already there stays
            if (!notePicture(record.id, name, false) || !copyPicture(picture.file, path)) {
                lost();
                return;
            }
            placed.append({record.id, path, false, false});
            placedPaths.insert(path);
            return;
        }
        // Written over a picture of this transaction, or the earlier one kept aside until the commit.
        const bool previous = !placedPaths.contains(path) && QFileInfo::exists(path);
        if (!notePicture(record.id, name, previous)) {
            lost();
            return;
        }
        // The earlier picture may move only after its line is in the note, or nothing would tell
        // where it went.
        if (previous) {
            if (!renameOver(path, path + kPreviousSuffix)) {
                lost();
                return;
            }
        }
        if (!writePicture(picture.image, path)) {
            if (previous)
                renameOver(path + kPreviousSuffix, path);
            lost();
            return;
        }
        // A second image for the same path adds no entry: the first one already holds whether an
        // earlier picture must return.
        if (!placedPaths.contains(path)) {
            placed.append({record.id, path, previous, true});
            placedPaths.insert(path);
        }
    }

    // Takes back the pictures placed since `from`.
    void undoFrom(qsizetype from)
    {
        // From the end, so that removeAt() leaves the indexes still to come unchanged; write()
        // passes the size from before its own picture.
        for (qsizetype i = placed.size() - 1; i >= from; --i) {
            undo(placed.at(i));
            placedPaths.remove(placed.at(i).path);
            placed.removeAt(i);
        }
    }

    void rollBack()
    {
        // The files go back while the note still exists, so a stop in between can be recovered.
        undoFrom(0);
        dropNote();
        finished = true;
    }

    void afterCommit()
    {
        for (const PlacedPicture& p : std::as_const(placed)) {
            if (p.hadPrevious)
                QFile::remove(p.path + kPreviousSuffix);
            if (!p.fromImage)
                continue;
            // Other pictures whose names differ only in letter case go, so that the lookup that
            // ignores case finds this one.
            const QFileInfo info(p.path);
            const QStringList entries = info.dir().entryList(QDir::Files | QDir::Hidden);
            for (const QString& entry : entries)
                if (entry != info.fileName() && entry.compare(info.fileName(), Qt::CaseInsensitive) == 0)
                    QFile::remove(info.dir().filePath(entry));
        }
        placed.clear();
        placedPaths.clear();
        dropNote();
        finished = true;
    }

    Result write(RecipeRecord& record, const RecipePicture& picture, bool* missing, bool isNew)
    {
        if (!ok())
            return Result::Failed;
        // The ID must exist before place(), which writes it into the note; the caller finds it in
        // record.id.
        if (isNew && record.id.isEmpty())
            record.id = NoveID(db);
        if (record.id.isEmpty())
            return Result::Refused; // a recipe needs its key
        const qsizetype from = placed.size();
        // Before binding, since place() may change or clear the picture name that the statement
        // stores.
        place(record, picture, missing);
        SqlFailure failure;
        Statement& s = isNew ? insert : update;
        if (!s.prepare(db->handle(), isNew ? kInsertSql : kUpdateSql, &failure)) {
            undoFrom(from);
            return failed(failure);
        }
        bindRecord(s, record);
        // An update leaves these three marks as stored; set() and setAll() change them.
        if (isNew) {
            s.number(17, record.oblibeny ? 1 : 0);
            s.number(18, record.odeslano ? 1 : 0);
            s.number(19, record.aktualNet ? 1 : 0);
        }
        if (!s.run(&failure)) {
            undoFrom(from);
            return failed(failure);
        }
        // An UPDATE that matches no row succeeds in SQL, so only the row count shows the missing
        // recipe; its picture is taken back.
        if (!isNew && db->changes() == 0) {
            undoFrom(from);
            return Result::Refused; // no such recipe
        }
        return noteChange(record.id, isNew ? Change::Insert : Change::Update) ? Result::Stored : Result::Failed;
    }
};

Writer::Writer() : m(std::make_unique<State>())
{
    begin();
}

Writer::Writer(SqlConnection& connection) : m(std::make_unique<State>(connection))
{
    begin();
}

void Writer::begin()
{
    // The change table is ensured inside the transaction. A transaction that did not start and
    // holds no error of its own gets one here, so that failure() has something to tell.
    if (m->db && m->transaction.zahajena()) {
        QString why;
        if (!EnsureChangeTable(*m->db, &why))
            m->fail({SQLITE_ERROR, why});
    } else if (m->transaction.vPoradku()) {
        m->fail({SQLITE_MISUSE, QStringLiteral("transakce je již otevřena")});
    }
}

Writer::~Writer()
{
    if (!m->finished)
        m->rollBack(); // the transaction rolls back as it goes
}

bool Writer::begun() const
{
    return m->transaction.zahajena();
}

bool Writer::ok() const
{
    return m->ok();
}

Result Writer::insert(RecipeRecord& record, const RecipePicture& picture, bool* pictureMissing)
{
    return m->write(record, picture, pictureMissing, true);
}

Result Writer::update(RecipeRecord& record, const RecipePicture& picture, bool* pictureMissing)
{
    return m->write(record, picture, pictureMissing, false);
}

Result Writer::remove(const QString& id)
{
    if (!m->ok())
        return Result::Failed;
    SqlFailure failure;
    Statement s;
    if (!s.prepare(m->db->handle(), "DELETE FROM Recepty WHERE ID=?1", &failure)) {
        m->fail(failure);
        return Result::Failed;
    }
    s.text(1, id);
    if (!s.run(&failure))
        return m->failed(failure);
    // An ID that is not stored is refused without ending the writer, so a batch can go on.
    if (m->db->changes() == 0)
        return Result::Refused;
    return m->noteChange(id, Change::Delete) ? Result::Stored : Result::Failed;
}

Result Writer::set(const QString& id, Flag flag, qint64 value)
{
    if (!m->ok())
        return Result::Failed;
    SqlFailure failure;
    Statement s;
    // For Obrazek 0 clears the name, while another value sets the column to itself: the row counts
    // as changed and gets its change note, with the name untouched.
    const QByteArray sql = flag == Flag::Obrazek ? QByteArray(value ? "UPDATE Recepty SET Obrazek=Obrazek WHERE ID=?1"
                                                                    : "UPDATE Recepty SET Obrazek=NULL WHERE ID=?1")
                                                 : QByteArray("UPDATE Recepty SET ") + column(flag) + "=?2 WHERE ID=?1";
    if (!s.prepare(m->db->handle(), sql.constData(), &failure)) {
        m->fail(failure);
        return Result::Failed;
    }
    s.text(1, id);
    if (flag != Flag::Obrazek)
        s.number(2, value);
    if (!s.run(&failure))
        return m->failed(failure);
    if (m->db->changes() == 0)
        return Result::Refused;
    if (isLocalMark(flag))
        return Result::Stored;
    return m->noteChange(id, Change::Update) ? Result::Stored : Result::Failed;
}

qint64 Writer::setAll(Flag flag, bool value, const QString& condition)
{
    if (!m->ok() || flag == Flag::Obrazek)
        return -1;
    const QString col = QLatin1String(column(flag));
    // Only rows holding the opposite value match, so setting Oblibeny to true looks for
    // Oblibeny=0, and neither the notes nor the result count rows already set.
    QString where = col + QStringLiteral("=") + QString::number(value ? 0 : 1);
    // The brackets keep an OR in the condition from reaching past the AND.
    if (!condition.isEmpty())
        where += QStringLiteral(" AND (") + condition + QLatin1Char(')');
    // Waiting notes go first, so the change counter follows the order of the changes.
    if (!m->flushNotes())
        return -1;
    // Written before the UPDATE, after which the rows no longer match `where`.
    if (!isLocalMark(flag)) {
        const QString note = QStringLiteral("INSERT INTO ZmenyReceptu (ID,Druh,Cas) SELECT ID,%1,%2 FROM Recepty WHERE ")
                                 .arg(int(Change::Update))
                                 .arg(QDateTime::currentSecsSinceEpoch())
                             + where;
        SqlQuery q(*m->db, note);
        if (!q.run()) {
            m->fail(q.failure());
            return -1;
        }
        m->lastNote = sqlite3_last_insert_rowid(m->db->handle());
    }
    SqlQuery q(*m->db, QStringLiteral("UPDATE Recepty SET ") + col + QStringLiteral("=") + QString::number(value ? 1 : 0)
                           + QStringLiteral(" WHERE ") + where);
    if (!q.run()) {
        m->fail(q.failure());
        return -1;
    }
    return m->db->changes();
}

bool Writer::commit()
{
    if (m->finished)
        return false;
    // Queued notes must be in the database before it commits. If a step fails, the pictures go
    // back too.
    if (!m->ok() || !m->flushNotes() || !m->transaction.potvrdit()) {
        m->rollBack();
        return false;
    }
    // At this point the database is committed while the note and the kept pictures still lie on
    // disk, the state RecoverPictures() sorts out after a kill.
    if (afterCommitHook())
        afterCommitHook()();
    m->afterCommit();
    return true;
}

qint64 Writer::lastChange() const
{
    // 0 until a batch of notes has been written; queued ones count only after a flush.
    return m->lastNote;
}

const SqlFailure& Writer::failure() const
{
    return m->transaction.chyba();
}

const TransakceSQL& Writer::transaction() const
{
    return m->transaction;
}

// ---- one write ----

namespace {
Result single(const std::function<Result(Writer&)>& write, SqlFailure* failure)
{
    Writer w;
    Result r = write(w);
    // A refused write is not committed: the Writer rolls back as it goes, and `failure` stays as
    // it was, being filled for Failed alone.
    if (r == Result::Stored && !w.commit())
        r = Result::Failed;
    if (r == Result::Failed && failure)
        *failure = w.failure();
    return r;
}
}

Result Insert(RecipeRecord& record, const RecipePicture& picture, SqlFailure* failure)
{
    return single([&](Writer& w) { return w.insert(record, picture); }, failure);
}

Result Update(RecipeRecord& record, const RecipePicture& picture, SqlFailure* failure)
{
    return single([&](Writer& w) { return w.update(record, picture); }, failure);
}

Result Set(const QString& id, Flag flag, qint64 value, SqlFailure* failure)
{
    return single([&](Writer& w) { return w.set(id, flag, value); }, failure);
}

qint64 Delete(const QStringList& ids, SqlFailure* failure)
{
    Writer w;
    qint64 deleted = 0;
    for (const QString& id : ids) {
        const Result r = w.remove(id);
        // A refused ID is passed over and the rest go on; a failure ends the loop, and then
        // nothing is deleted and the result is -1.
        if (r == Result::Failed)
            break;
        deleted += r == Result::Stored ? 1 : 0;
    }
    if (w.ok() && w.commit())
        return deleted;
    if (failure)
        *failure = w.failure();
    return -1;
}

namespace Testing {
void SetAfterCommit(std::function<void()> hook)
{
    // An empty function turns the hook off again, since commit() tests it before the call.
    afterCommitHook() = std::move(hook);
}
}

}
