/*
 * Keeps a table of nutrition values per recipe in step with the recipes, the foods and the user's
 * choices. The single row of NutricniStav steers it: Poradi is the change counter reached, Kurzor
 * the rowid reached by a pass over all recipes, NULL once that pass has ended. Dohnat reads that
 * row, works out one slice and moves the row on in the same transaction. ObnovitPotraviny and
 * UlozitVolbu delete the row, which makes the next Dohnat start from the first recipe again.
 * ZajistitTabulky has to run before these three, as they need its tables.
 */
#include "core/NutritionStore.h"
#include "core/AppConfig.h"
#include "core/Database.h"
#include "core/DatabaseSchema.h"
#include "core/RecipeChanges.h"
#include "core/ProgramFolder.h"
#include "core/SqlConnection.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <optional>
#include <sqlite3.h>

namespace Vyziva {
namespace {

// The tables of the values and the choices, for a file of an earlier build (data/schema.sql
// holds the same for new files).
QString tablesSql()
{
    const auto whole = [](const char* column) {
        return QString::fromLatin1(column) + QStringLiteral(" INTEGER ")
               + DatabaseSchema::WholeNumberCheck(QString::fromLatin1(column));
    };
    // One arg call with five texts fills %1 to %5 in a single pass, so a percent sign inside a
    // check is not taken for a placeholder.
    return QStringLiteral(
               "CREATE TABLE IF NOT EXISTS VolbyPotravin (Zneni TEXT PRIMARY KEY, %1, Gramy REAL);"
               "CREATE TABLE IF NOT EXISTS NutricniHodnoty (ID TEXT PRIMARY KEY, %2, Hmotnost REAL, Energie REAL, "
               "Bilkoviny REAL, Tuky REAL, NasyceneTuky REAL, Sacharidy REAL, Cukry REAL, Vlaknina REAL, "
               "Sul REAL, %3);"
               "CREATE INDEX IF NOT EXISTS NutricniHodnotyEnergie ON NutricniHodnoty(Energie);"
               "CREATE TABLE IF NOT EXISTS NutricniStav (%4, %5);")
        .arg(whole("NDB"), QStringLiteral("Porce INTEGER"), QStringLiteral("Nezapocteno INTEGER"),
             QStringLiteral("Poradi INTEGER"), QStringLiteral("Kurzor INTEGER"));
}

// One prepared statement of ours with bound values.
class Statement {
public:
    // When the SQL does not compile, for instance because its table is not there, m_stmt is null,
    // ok() is false and step() answers SQLITE_ERROR. foodStamp and keptFileStamp use this to
    // recognise a file without the table.
    Statement(SqlConnection& connection, const char* sql) : m_db(connection.handle())
    {
        if (sqlite3_prepare_v2(m_db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return m_stmt != nullptr; }
    void text(int i, const QString& v)
    {
        // Parameters count from 1, columns from 0. SQLite is told to copy the bytes, as u is gone
        // when this method returns.
        const QByteArray u = v.toUtf8();
        sqlite3_bind_text(m_stmt, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    void integer(int i, qint64 v) { sqlite3_bind_int64(m_stmt, i, v); }
    void real(int i, double v) { sqlite3_bind_double(m_stmt, i, v); }
    void null(int i) { sqlite3_bind_null(m_stmt, i); }
    // Steps once: SQLITE_ROW, SQLITE_DONE or an error.
    int step() { return m_stmt ? sqlite3_step(m_stmt) : SQLITE_ERROR; }
    // For statements run for their effect. The result is taken before the reset. The bindings are
    // cleared, so every parameter has to be bound again before the next run.
    bool run()
    {
        const int rc = step();
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }
    // Needed after a step that gave a row: SQLite refuses new bindings while a statement is under
    // way.
    void reset()
    {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    qint64 columnInteger(int i) const { return sqlite3_column_int64(m_stmt, i); }
    double columnReal(int i) const { return sqlite3_column_double(m_stmt, i); }
    bool columnNull(int i) const { return sqlite3_column_type(m_stmt, i) == SQLITE_NULL; }
    QString columnText(int i) const
    {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i)),
                                 sqlite3_column_bytes(m_stmt, i));
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// Returns false each time, so `fail(...) ? 0 : -1` in Dohnat comes to -1. The message is fetched
// before ROLLBACK, which would replace it. The rollback is conditional because some callers fail
// before their BEGIN.
bool fail(SqlConnection& connection, QString* error)
{
    if (error)
        *error = QString::fromUtf8(sqlite3_errmsg(connection.handle()));
    if (connection.inTransaction())
        connection.exec(QStringLiteral("ROLLBACK;"));
    return false;
}

// Works out and keeps one recipe.
bool keep(Statement& insert, const Tabulka& tabulka, const QString& id, const QString& suroviny, int porce)
{
    const Vysledek v = Spocitat(tabulka, suroviny, porce);
    insert.text(1, id);
    // The servings from the result and not the argument: the values per serving were divided by
    // these.
    insert.integer(2, v.porce);
    insert.real(3, v.hmotnostPorce());
    // A recipe without ingredients has no values: lists show none and no energy range finds it.
    for (int i = 0; i < PocetSlozek; ++i) {
        if (v.surovin == 0)
            insert.null(4 + i);
        else
            insert.real(4 + i, v.naPorci(static_cast<Slozka>(i)));
    }
    insert.integer(4 + PocetSlozek, v.nezapocteno);
    return insert.run();
}

// keep() binds by number: 1 to 3 are ID, Porce and Hmotnost, 4 to 11 the eight values in the order
// of Slozka, 12 Nezapocteno. A change of columns has to be made in both places. REPLACE overwrites
// the row of the same ID, so a recipe worked out twice still has one row.
const char kInsert[] = "INSERT OR REPLACE INTO NutricniHodnoty (ID,Porce,Hmotnost,Energie,Bilkoviny,Tuky,NasyceneTuky,"
                       "Sacharidy,Cukry,Vlaknina,Sul,Nezapocteno) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)";
}

// May be called again on the same file: IF NOT EXISTS leaves a table that is there as it is, rows
// and columns included.
bool ZajistitTabulky(SqlConnection& connection, QString* error)
{
    SqlFailure failure;
    if (connection.exec(tablesSql(), &failure))
        return true;
    if (error)
        *error = failure.message;
    return false;
}

// Each INSERT first looks for its own Polozka, so a second call adds nothing and a layout the user
// has changed since keeps its rows.
bool DoplnitSestavu(SqlConnection& connection, QString* error)
{
    {
        SqlQuery q(connection, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name='Sestava'"));
        if (!q.next())
            return true;
    }
    // The rows data/rows/Sestava.tsv ships for new files.
    const QString add = QStringLiteral(
        "INSERT INTO Sestava (Polozka,Lng,Zobrazovat,Poradi,FBold,FItalic,FUnderline,FAlignment,FColor,FSize,FFont,"
        "NovyRadek) SELECT '%1','%2',0,(SELECT ifnull(max(Poradi),0)+1 FROM Sestava),%3,0,0,'0',%4,%5,'%6',1 "
        "WHERE NOT EXISTS (SELECT 1 FROM Sestava WHERE Polozka='%1');");
    SqlFailure failure;
    // The second INSERT sees the first: with a highest Poradi of 40 the heading gets 41 and the
    // values 42; in an empty table they get 1 and 2.
    if (connection.exec(add.arg(QStringLiteral("NameNutricniHodnoty"), QStringLiteral("SS212"), QStringLiteral("1"),
                                QStringLiteral("8320"), QStringLiteral("13"), QStringLiteral("Noto Serif"))
                            + add.arg(QStringLiteral("NutricniHodnoty"), QStringLiteral("SS112"), QStringLiteral("0"),
                                      QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("Noto Sans")),
                        &failure))
        return true;
    if (error)
        *error = failure.message;
    return false;
}

// Picks one of three ways by the row in NutricniStav: no row clears the kept values and begins a
// full pass, a Kurzor goes on with that pass, and a NULL Kurzor follows the change notes after
// Poradi. Values and the new position are committed together, so after a failure the slice is done
// again from the same place.
qint64 Dohnat(SqlConnection& connection, const Tabulka& tabulka, qint64 nejvic, QString* error)
{
    // BEGIN cannot nest, so inside a caller's transaction nothing is done; 0 means here only that
    // this call did no work.
    if (connection.inTransaction())
        return 0;
    std::optional<qint64> counter, cursor;
    {
        Statement state(connection, "SELECT Poradi,Kurzor FROM NutricniStav");
        if (!state.ok())
            return fail(connection, error) ? 0 : -1;
        if (state.step() == SQLITE_ROW) {
            counter = state.columnInteger(0);
            if (!state.columnNull(1))
                cursor = state.columnInteger(1);
        }
    }
    // With the full pass over, a note is looked for before the write lock is taken, so a call with
    // nothing changed ends here without writing.
    if (counter && !cursor) {
        Statement waiting(connection, "SELECT 1 FROM ZmenyReceptu WHERE Poradi>? LIMIT 1");
        waiting.integer(1, *counter);
        if (waiting.step() != SQLITE_ROW)
            return 0;
    }
    // IMMEDIATE takes the write lock now, before the work, and not at the first write.
    if (!connection.exec(QStringLiteral("BEGIN IMMEDIATE;")))
        return fail(connection, error) ? 0 : -1;
    if (!counter) {
        // Everything afresh: changes noted from now on follow after the whole pass.
        const bool ok = connection.exec(QStringLiteral("DELETE FROM NutricniHodnoty; DELETE FROM NutricniStav; "
                                                       "INSERT INTO NutricniStav (Poradi,Kurzor) SELECT "
                                                       "ifnull(max(Poradi),0),0 FROM ZmenyReceptu;"));
        if (!ok)
            return fail(connection, error) ? 0 : -1;
        // Poradi was worked out inside the SQL, so it is read back. If the highest note is 57,
        // Poradi starts at 57 and Kurzor at 0; a recipe saved as note 58 during the pass is then
        // picked up by its note, even when the pass has already gone by it.
        Statement again(connection, "SELECT Poradi FROM NutricniStav");
        again.step();
        counter = again.columnInteger(0);
        cursor = 0;
    }
    Statement insert(connection, kInsert);
    if (!insert.ok())
        return fail(connection, error) ? 0 : -1;
    qint64 done = 0;
    // The pass resumes after a rowid and not after a number of rows, so recipes deleted between
    // two slices do not make it skip others. With 4500 recipes and nejvic 2000 the calls do 2000,
    // 2000 and 500.
    if (cursor) {
        Statement recipes(connection,
                          "SELECT rowid,ID,Suroviny,PocetOsob FROM Recepty WHERE rowid>? ORDER BY rowid LIMIT ?");
        recipes.integer(1, *cursor);
        recipes.integer(2, nejvic);
        qint64 last = *cursor;
        int rc;
        while ((rc = recipes.step()) == SQLITE_ROW) {
            last = recipes.columnInteger(0);
            if (!keep(insert, tabulka, recipes.columnText(1), recipes.columnText(2),
                      static_cast<int>(recipes.columnInteger(3))))
                return fail(connection, error) ? 0 : -1;
            ++done;
        }
        // An error ends the loop too; taken for the end of the rows, it would make the slice look
        // short and close the pass too early.
        if (rc != SQLITE_DONE)
            return fail(connection, error) ? 0 : -1;
        Statement update(connection, "UPDATE NutricniStav SET Kurzor=?");
        // A short slice means the last recipe was reached, and NULL switches to the change notes.
        // With exactly 4000 recipes and slices of 2000 the second slice is full, so a third finds
        // none and sets the NULL.
        if (done < nejvic)
            update.null(1);
        else
            update.integer(1, last);
        if (!update.run())
            return fail(connection, error) ? 0 : -1;
    } else {
        const QList<RecipeStore::ChangeNote> notes = RecipeStore::ChangesSince(connection, *counter);
        Statement recipe(connection, "SELECT Suroviny,PocetOsob FROM Recepty WHERE ID=?");
        Statement remove(connection, "DELETE FROM NutricniHodnoty WHERE ID=?");
        qint64 reached = *counter;
        for (const RecipeStore::ChangeNote& note : notes) {
            // The limit counts notes, not recipes. The rest waits for the next call, as reached
            // stays at the last note handled; this relies on the notes coming in rising order of
            // their counters.
            if (done >= nejvic)
                break;
            reached = note.counter;
            ++done;
            recipe.text(1, note.id);
            // The recipe is read as it is now, not as it was when noted. One that is gone by now,
            // whatever its note says, falls to the branch that removes its values.
            if (note.kind != RecipeStore::Change::Delete && recipe.step() == SQLITE_ROW) {
                const QString suroviny = recipe.columnText(0);
                const int porce = static_cast<int>(recipe.columnInteger(1));
                // The text was copied out above because the reset ends the row; without the reset
                // the next recipe.text() would be refused.
                recipe.reset();
                if (!keep(insert, tabulka, note.id, suroviny, porce))
                    return fail(connection, error) ? 0 : -1;
            } else {
                recipe.reset();
                remove.text(1, note.id);
                if (!remove.run())
                    return fail(connection, error) ? 0 : -1;
            }
        }
        Statement update(connection, "UPDATE NutricniStav SET Poradi=?");
        update.integer(1, reached);
        // Without any note handled the position stays as it is and nothing is written.
        if (done > 0 && !update.run())
            return fail(connection, error) ? 0 : -1;
    }
    // Nothing of the slice is permanent before this; a COMMIT that fails is rolled back and counts
    // as a failed slice.
    if (!connection.exec(QStringLiteral("COMMIT;")))
        return fail(connection, error) ? 0 : -1;
    return done;
}

namespace {
// foodStamp and copyRows read by position, so the ten columns here and the six of kNamesSelect
// have to keep the order of the INSERTs in ObnovitPotraviny. The fixed row order lets equal tables
// give equal hashes.
const char kFoodsSelect[] = "SELECT NDB,Nazev,Energie,Bilkoviny,Tuky,NasyceneTuky,Sacharidy,Cukry,Vlaknina,Sul FROM "
                            "Potraviny ORDER BY NDB";
// By rowid, as the table is created without a key; rows copied in this order keep it in the new
// file.
const char kNamesSelect[] = "SELECT Nazev,Tvary,NDB,Kus,Miry,Poznamka FROM PotravinyCesky ORDER BY rowid";

// What tells two copies of the food tables apart: a hash of every row, values included. Empty
// when the file has no foods.
QString foodStamp(SqlConnection& connection)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 foods = 0;
    for (const auto& [select, columns] : {std::pair{kFoodsSelect, 10}, std::pair{kNamesSelect, 6}}) {
        Statement read(connection, select);
        // A file without one of the two tables gets the empty stamp, the same as one whose
        // Potraviny has no rows.
        if (!read.ok())
            return {};
        while (read.step() == SQLITE_ROW) {
            if (columns == 10)
                ++foods;
            // Each value ends with the byte 1f and a NULL is the byte 1e alone, so the borders
            // between columns count: "ab","c" and "a","bc" hash differently, and so do NULL and an
            // empty text.
            for (int i = 0; i < columns; ++i)
                hash.addData(read.columnNull(i) ? QByteArray("\x1e") : read.columnText(i).toUtf8() + '\x1f');
            hash.addData(QByteArray("\n"));
        }
    }
    return foods > 0 ? QString::fromLatin1(hash.result().toHex()) : QString();
}

// The shipped file's bytes: the file holds the hash of those it last compared its tables with,
// so that they are read again only when the program ships others.
QString fileStamp(const QString& path)
{
    QFile file(path);
    // It tells versions apart and guards against no one: a fast hash will do.
    QCryptographicHash hash(QCryptographicHash::Md5);
    // An unreadable file gives an empty stamp, which ObnovitPotraviny neither matches nor stores.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

const char kStampTable[] = "CREATE TABLE IF NOT EXISTS PotravinySablona (Otisk TEXT)";

// Empty when the table is not there, as it is created only when the first stamp is kept.
QString keptFileStamp(SqlConnection& connection)
{
    Statement read(connection, "SELECT Otisk FROM PotravinySablona");
    return read.ok() && read.step() == SQLITE_ROW ? read.columnText(0) : QString();
}

// Within the caller's transaction.
bool keepFileStamp(SqlConnection& connection, const QString& stamp)
{
    // Emptying the table before the insert leaves one row, the latest stamp, which keptFileStamp
    // relies on when it reads just the first.
    if (!connection.exec(QString::fromLatin1(kStampTable))
        || !connection.exec(QStringLiteral("DELETE FROM PotravinySablona")))
        return false;
    Statement write(connection, "INSERT INTO PotravinySablona (Otisk) VALUES (?)");
    write.text(1, stamp);
    return write.ok() && write.run();
}

// Column i of the select goes to parameter i + 1 of the insert. NULL stays NULL, everything else
// travels as text. A failure midway leaves the rows copied so far, so the caller has to hold a
// transaction it can roll back.
bool copyRows(SqlConnection& from, SqlConnection& to, const char* select, const char* insert, int columns)
{
    Statement read(from, select);
    Statement write(to, insert);
    if (!read.ok() || !write.ok())
        return false;
    int rc;
    while ((rc = read.step()) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i) {
            if (read.columnNull(i))
                write.null(i + 1);
            else
                write.text(i + 1, read.columnText(i));
        }
        if (!write.run())
            return false;
    }
    // A read error ends the loop as well, and part of the foods must not pass for all of them.
    return rc == SQLITE_DONE;
}
}

bool MaTabulkuVoleb(SqlConnection& connection)
{
    SqlQuery q(connection, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name='VolbyPotravin'"));
    return q.next();
}

// Goes from the cheapest test to the dearest: the hash of the template file, then the hashes of
// the foods in both files, and only when those differ the replacement of both tables. A missing
// template is no failure; the foods stay as they are.
bool ObnovitPotraviny(SqlConnection& connection, const QString& templatePath, QString* error)
{
    if (!QFileInfo(templatePath).isFile())
        return true;
    // The same shipped file as last time: its tables were compared then, nothing to read.
    const QString shippedFile = fileStamp(templatePath);
    // Both stamps can be empty, with an unreadable template and a file never compared; without the
    // first test that would pass for a match.
    if (!shippedFile.isEmpty() && shippedFile == keptFileStamp(connection))
        return true;
    QString why;
    auto shipped = SqlConnection::open(templatePath, AppConfig::databasePassword(), &why);
    if (!shipped) {
        if (error)
            *error = why;
        return false;
    }
    const QString stamp = foodStamp(*shipped);
    // A template of an earlier build has no foods: the file keeps its own.
    if (stamp.isEmpty() || stamp == foodStamp(connection)) {
        // Only the file stamp is left to store. Without one, or inside a caller's transaction,
        // that is skipped and the next call compares the foods again.
        if (shippedFile.isEmpty() || connection.inTransaction())
            return true;
        const bool kept = connection.exec(QStringLiteral("BEGIN IMMEDIATE;")) && keepFileStamp(connection, shippedFile)
                          && connection.exec(QStringLiteral("COMMIT;"));
        return kept || fail(connection, error);
    }
    SqlFailure failure;
    if (connection.inTransaction()
        || !connection.exec(QStringLiteral("BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS Potraviny (NDB INTEGER PRIMARY KEY, "
                                           "Nazev TEXT, Energie REAL, Bilkoviny REAL, Tuky REAL, NasyceneTuky REAL, "
                                           "Sacharidy REAL, Cukry REAL, Vlaknina REAL, Sul REAL); CREATE TABLE IF NOT "
                                           "EXISTS PotravinyCesky (Nazev TEXT, Tvary TEXT, NDB INTEGER CHECK(typeof(NDB) "
                                           "IN ('integer','null') OR typeof(NDB)='text' AND typeof(CAST(NDB AS NUMERIC))="
                                           "'integer' AND NDB=CAST(NDB AS NUMERIC)), Kus TEXT, Miry TEXT, Poznamka TEXT); "
                                           "DELETE FROM Potraviny; DELETE FROM PotravinyCesky; DELETE FROM NutricniStav;"),
                            &failure)) {
        if (error)
            *error = failure.message;
        if (connection.inTransaction())
            connection.exec(QStringLiteral("ROLLBACK;"));
        return false;
    }
    // The values go over as the template stores them: REAL columns take their numbers back.
    const bool ok = copyRows(*shipped, connection, kFoodsSelect,
                             "INSERT INTO Potraviny (NDB,Nazev,Energie,Bilkoviny,Tuky,NasyceneTuky,Sacharidy,Cukry,"
                             "Vlaknina,Sul) VALUES (?,?,?,?,?,?,?,?,?,?)",
                             10)
                    && copyRows(*shipped, connection, kNamesSelect,
                                "INSERT INTO PotravinyCesky (Nazev,Tvary,NDB,Kus,Miry,Poznamka) VALUES (?,?,?,?,?,?)", 6)
                    && (shippedFile.isEmpty() || keepFileStamp(connection, shippedFile))
                    && connection.exec(QStringLiteral("COMMIT;"));
    // The chain above stops at its first failure, and the rollback in fail() brings back the
    // former foods and the row of NutricniStav.
    if (!ok)
        return fail(connection, error);
    return true;
}

bool UlozitVolbu(SqlConnection& connection, const QString& zneni, const Volba& volba, QString* error)
{
    // A food number of 0 or less means no food, negative grams no weight; the row goes only when
    // both are missing. With ndb 0 and gramy 55 it holds NULL and 55, and gramy 0 still counts as
    // a choice.
    const bool remove = volba.ndb <= 0 && volba.gramy < 0;
    Statement write(connection, remove ? "DELETE FROM VolbyPotravin WHERE Zneni=?"
                                       : "INSERT OR REPLACE INTO VolbyPotravin (Zneni,NDB,Gramy) VALUES (?,?,?)");
    if (!write.ok())
        return fail(connection, error);
    write.text(1, zneni);
    if (!remove) {
        if (volba.ndb > 0)
            write.integer(2, volba.ndb);
        else
            write.null(2);
        if (volba.gramy >= 0)
            write.real(3, volba.gramy);
        else
            write.null(3);
    }
    // The wording may stand in any recipe: all of them are worked out again.
    if (!write.run() || !connection.exec(QStringLiteral("DELETE FROM NutricniStav;")))
        return fail(connection, error);
    return true;
}

// On false ulozene is left untouched; that covers a file without the table as well as a recipe not
// worked out yet.
bool NacistUlozene(SqlConnection& connection, const QString& id, Ulozene* ulozene)
{
    Statement q(connection, "SELECT Porce,Hmotnost,Energie,Bilkoviny,Tuky,NasyceneTuky,Sacharidy,Cukry,Vlaknina,Sul,"
                            "Nezapocteno FROM NutricniHodnoty WHERE ID=?");
    if (!q.ok())
        return false;
    q.text(1, id);
    if (q.step() != SQLITE_ROW)
        return false;
    ulozene->porce = static_cast<int>(q.columnInteger(0));
    ulozene->hmotnost = q.columnReal(1);
    // The eight values stand in columns 2 to 9 in the order of Slozka, Nezapocteno in 10. SQLite
    // reads NULL as 0 here, so a recipe without ingredients comes out with zeros.
    for (int i = 0; i < PocetSlozek; ++i)
        ulozene->naPorci[static_cast<size_t>(i)] = q.columnReal(2 + i);
    ulozene->nezapocteno = static_cast<int>(q.columnInteger(2 + PocetSlozek));
    return true;
}

}
