#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <vector>

struct sqlite3;
class SqlConnection;
struct SearchNode;

// The word index of the recipes' texts (name, ingredients, procedure, note, author). It answers
// the word tests of a search with candidate recipes, and the search's own condition then runs
// on those rows only, so that a search over a large collection does not read every text.
//
// - HledaniText: a full-text table on the texts of table Recepty (the texts stay in Recepty
//   only), with our own word splitting: words are runs of letters and digits (SqlFunctions.h,
//   NextSearchWord) of at least kShortestWord characters, kept with their letter case folded.
// - HledaniSlova: every word the indexed texts have held (words stay until the index is built
//   again), through which a part of a word finds the whole words that contain it.
// - New recipes wait for their words by their row number alone (above HledaniStav.Hranice, the
//   highest one indexed), changed ones in HledaniFronta. A search takes every waiting recipe as
//   a candidate, so the index answers rightly at every moment; the words are added later in
//   slices (CatchUp). No trigger runs on an insert: a trigger makes every insert statement of a
//   batch keep its own encrypted statement journal, which made imports five times slower.
// - HledaniStav: the version of the index's format and the bound above.
// Triggers on Recepty take a changed or deleted recipe's old words out of the index and queue a
// changed one, in the writing statement's own transaction, whatever part of the program writes.
namespace SearchIndex {

// Raised whenever the words or the tables change so that an existing file must be built again.
inline constexpr int kFormat = 1;
// Shorter words are not indexed: a search for a part this short reads the texts.
inline constexpr size_t kShortestWord = 3;
// How many vocabulary words a part of a word may stand for before its test reads the texts.
inline constexpr int kMaxWordsPerPart = 300;
// The condition of the rows in the index of the time a recipe takes (HledaniCas): every row
// whose time is no blob.
inline constexpr const char* kTimeIndexed = "typeof(CasovaNarocnost) IS NOT 'blob'";

// Registers the word splitting on a new connection.
void Register(sqlite3* db);

// Whether the connection's file has the index of the current format (perhaps still filling).
bool Ready(SqlConnection& connection);
// Recipes waiting for their words to be indexed (new and changed); -1 without an index.
qint64 Waiting(SqlConnection& connection);
// Makes the index afresh, empty, with every recipe waiting (one short transaction).
bool Create(SqlConnection& connection, QString* error);
// Whether `table` is one of the index's own tables (the full-text table's among them), which
// Create makes afresh.
bool IsIndexTable(const QString& table);
// Takes the index's tables `tables` (all of them when empty), with their indexes, out of the
// file's schema without reading them: dropping a table reads every page of it, and a damaged page
// cannot be read. Their pages stay in the file unused. Done through a connection of its own, so
// that `connection` (which must have no transaction open) reads the schema afresh; Create follows.
bool Discard(SqlConnection& connection, const QStringList& tables, QString* error);
// Indexes the words of up to `maxRecipes` waiting recipes in one transaction; the number taken
// from the queue (0 while another transaction of the connection is open), -1 on failure.
qint64 CatchUp(SqlConnection& connection, qint64 maxRecipes, QString* error);
// Create, then CatchUp until nothing waits (a file without an index, the maintenance tool).
// `progress` gets the recipes done and their number.
bool Build(SqlConnection& connection, const std::function<void(qint64 done, qint64 total)>& progress, QString* error);
// Builds the index when the file has none of the current format yet.
bool Ensure(SqlConnection& connection, const std::function<void(qint64 done, qint64 total)>& progress, QString* error);

// The main connection's file gets its index when it has none of the current format yet (a file
// of an earlier build, a restored backup), with the progress in the main window's status line,
// and waiting recipes are indexed in slices between events. Searches find the same recipes
// meanwhile; they only read more texts.
void EnsureForMainConnection();
// Indexes waiting recipes in slices between events (after a search found some waiting).
void ScheduleCatchUp();
// Makes the main connection's index afresh from the recipes and fills it in slices as above (the
// tools menu's rebuild); a damaged index is taken out of the file first. The user hears when it
// is ready, or why it could not be made. False when the file may not be written now (its check
// is running, or found damage beyond the index) or the index could not be made.
bool RebuildForMainConnection();

// The check of the whole file found damaged pages in the index's tables `tables` of the main
// connection's file: until the index is made again, searches read the texts.
void NoteDamage(const QStringList& tables);
// Whether the index of `connection`'s file may answer searches: no damage was found in it.
bool Sound(SqlConnection& connection);
// Tells the user that the index of the main connection's file is damaged (and nothing else in
// it), and offers to make it afresh now.
void OfferRebuild();

// The condition to run in place of the search's condition (on table Recepty, without WHERE):
// the same condition, preceded by the candidates the index gives for its word tests when it
// can narrow them ("(rowid IN (...) OR waiting) AND (condition)"), otherwise `condition`
// unchanged. The rows found are exactly those of `condition`.
QString Narrowed(SqlConnection& connection, const SearchNode& search);
// The same for a condition in its text form (read into a tree first).
QString Narrowed(SqlConnection& connection, const QString& condition);

// The search without the tests that every recipe of the file passes: a range, a list or a
// comparison on the time, the date or the category that takes in every value the column holds
// (the search window's untouched time and date ranges, every category ticked). Told through the
// columns' indexes (without them the test stays), and kept while the file's data is unchanged.
// The recipes found stay the same.
SearchNode WithoutIdleTests(SqlConnection& connection, const SearchNode& search);

// What tells whether a file's data changed since: the rows its connection wrote to the data's
// tables (not the settings the program writes as it goes, nor the index's own tables), and the
// commits of other connections.
struct FileStamp {
    const void* connection = nullptr;
    quint64 serial = 0;
    quint64 dataChanges = 0;
    qint64 dataVersion = -1;
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(SqlConnection& connection);

// Recipes by their row numbers (rowid), one bit each.
class RowSet {
public:
    RowSet() = default;
    // Room for the row numbers below `size`.
    explicit RowSet(qint64 size) : m_bits(static_cast<size_t>((size + 63) / 64)), m_size(size) { }
    qint64 size() const { return m_size; }
    bool has(qint64 row) const
    {
        return row >= 0 && row < m_size && ((m_bits[static_cast<size_t>(row >> 6)] >> (row & 63)) & 1u) != 0;
    }
    // Row numbers outside the room are left out.
    void add(qint64 row)
    {
        if (row >= 0 && row < m_size)
            m_bits[static_cast<size_t>(row >> 6)] |= quint64(1) << (row & 63);
    }
    void intersect(const RowSet& other);
    void unite(const RowSet& other);
    void remove(const RowSet& other);
    qint64 count() const;

private:
    std::vector<quint64> m_bits;
    qint64 m_size = 0;
};

// The recipes `condition` (as for Narrowed) finds, worked out from the word index and the small
// indexes of table Recepty without reading a recipe's texts: the word tests the index answers
// exactly, and tests on the list's own columns (category, rating, dates and the like). False
// when the condition has a test of another kind; the caller then runs the condition itself.
// Waiting recipes are tested by the condition itself. The sets of the tests on the list's own
// columns are kept for the next searches while the file stays unchanged.
bool Hits(SqlConnection& connection, const SearchNode& search, RowSet* rows);
bool Hits(SqlConnection& connection, const QString& condition, RowSet* rows);

// The small indexes through which Hits answers a search's other tests without reading the
// recipes: the recipes whose name, ingredients or procedure are missing (NULL), which a forbidden
// word must leave out, and the time a recipe takes, which the search window always tests. Made on
// a file that lacks them (a full read of the table each); false when one could not be made.
// `done`: given, one index at most is made per call, and it tells whether all are there now.
bool EnsureTestIndexes(SqlConnection& connection, QString* error, bool* done = nullptr);
// Whether the file lacks one of them.
bool TestIndexesMissing(SqlConnection& connection);

}
