#pragma once
#include "core/BoundSql.h"
#include "core/RecipeChanges.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

// One recipe as table Recepty stores it. A text left empty stores NULL, a number without a
// value stores NULL; the members that start with a value start with the column's default.
struct RecipeRecord {
    QString id; // "" for a new recipe: the store draws one
    QString nazev;
    QString autor;
    QString suroviny;
    QString postup;
    QString poznamka;
    std::optional<qint64> kategorie;
    std::optional<qint64> casovaNarocnost;
    std::optional<qint64> narocnost;
    std::optional<qint64> pocetOsob;
    qint64 puvod = 0;
    qint64 hodnoceni = 0;
    qint64 datum = 0; // day number
    bool vyzkouseno = false;
    bool oblibeny = false;
    bool neprepocitavat = false;
    bool odeslano = false;
    bool aktualNet = false;
    QString obrazek; // the picture's name in the folder Pictures, "" for none

    // Sets the member of column `column` (its name in table Recepty, letter case ignored) from
    // a value as the column would take it (null for NULL). False for no such column and for a
    // value the column refuses (a text in a number column, a Yes/No other than 0 and 1, NULL
    // in a column with a default).
    bool set(const QString& column, const QVariant& value);
    // The same by the column's number (column()), for a value set many times.
    bool set(int column, const QVariant& value);
    // The number of column `name` (letter case ignored), -1 for none.
    static int column(const QString& name);
};

// Where a recipe's picture comes from when the store is to put it into Pictures under the
// record's picture name.
struct RecipePicture {
    QImage image;         // written as JPEG (replacing a picture of that name)
    QString file;         // or this file copied, unless a picture of that name is there already
    bool anyCase = false; // with `file`: a picture whose name differs only in letter case counts too
    bool isNull() const { return image.isNull() && file.isEmpty(); }

    static RecipePicture written(const QImage& image)
    {
        RecipePicture p;
        p.image = image;
        return p;
    }
    static RecipePicture copied(const QString& file, bool anyCase = false)
    {
        RecipePicture p;
        p.file = file;
        p.anyCase = anyCase;
        return p;
    }
};

// The one place that writes recipes: inserts, updates and deletes them with their pictures, and
// notes each change in table ZmenyReceptu (the change counter Poradi, the recipe's ID, the kind
// of change, the time), which keeps the collections of several machines in step. The word
// index and the name-order index follow by themselves (triggers, the table's own index); the
// store only lets the word index catch up after a write.
//
// A picture goes into Pictures before the commit that names it and leaves again when the commit
// fails. A killed program leaves a note of the pictures of its open transaction (in the data
// folder, ".obrazky-*.zapis~");
// the next start (RecoverPictures) reads the change table to know whether that transaction
// was committed, and keeps or removes them.
namespace RecipeStore {

// Finishes the picture work a killed program left (see above). Run at start-up with the
// database open and no other copy of the program working in the folder.
void RecoverPictures(SqlConnection& connection);

enum class Result {
    Stored,  // written
    Refused, // the database refused the values (a constraint, an ID already stored): nothing written
    Failed,  // the write failed (a full disk): the whole transaction is rolled back
};

// The columns the store sets one at a time: the Yes/No marks (0 or 1), the rating and the
// difficulty (0-3), and Obrazek (0 drops the picture's name, 1 keeps it).
enum class Flag { Oblibeny, Vyzkouseno, Hodnoceni, Narocnost, Obrazek, Odeslano, AktualNet };

// One transaction of recipe writes on the main connection. Statements of others run meanwhile
// through ProvedeniSQL belong to it (see TransakceSQL). Whatever is not committed when it goes
// is rolled back, with the pictures it put into Pictures.
class Writer {
public:
    Writer();
    // The same on `connection`, a connection of work in another thread: its writes and the
    // program's wait for each other.
    explicit Writer(SqlConnection& connection);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // False when the transaction could not begin (failure() says why).
    bool begun() const;
    bool ok() const;

    // Stores `record` as a new recipe; an empty ID is given a new one (written back into the
    // record). The picture, when given, is put in place first; one that cannot be put there
    // (missing, a full disk) leaves the record without a picture name and sets `pictureMissing`.
    Result insert(RecipeRecord& record, const RecipePicture& picture = {}, bool* pictureMissing = nullptr);
    // Writes every column of the stored recipe `record.id` (Oblibeny included).
    Result update(RecipeRecord& record, const RecipePicture& picture = {}, bool* pictureMissing = nullptr);
    // Deletes recipe `id`; Refused when no recipe has it. Its picture stays.
    Result remove(const QString& id);
    // Sets one column of recipe `id`.
    Result set(const QString& id, Flag flag, qint64 value);
    // Sets column `flag` to `value` on every recipe where it is the other value and `condition`
    // (SQL of the program's own, "" for none) holds. Odeslano and AktualNet are marks of this
    // machine alone and note no change. The number of recipes, -1 on failure.
    qint64 setAll(Flag flag, bool value, const QString& condition = QString());

    // Commits; false (everything rolled back, pictures removed) when it failed.
    bool commit();
    // The change counter of the last change it noted (0 for none): its changes are those above
    // the counter read when it began, up to this one.
    qint64 lastChange() const;
    const SqlFailure& failure() const;
    // The transaction, to tell its failure (TransakceSQL::oznamitSelhani).
    const TransakceSQL& transaction() const;

private:
    void begin();
    struct State;
    std::unique_ptr<State> m;
};

// Shortcuts of one write in a transaction of its own.
Result Insert(RecipeRecord& record, const RecipePicture& picture = {}, SqlFailure* failure = nullptr);
Result Update(RecipeRecord& record, const RecipePicture& picture = {}, SqlFailure* failure = nullptr);
Result Set(const QString& id, Flag flag, qint64 value, SqlFailure* failure = nullptr);
// Deletes the recipes `ids` in one transaction: the number deleted, -1 (nothing deleted) on a
// failure.
qint64 Delete(const QStringList& ids, SqlFailure* failure = nullptr);

namespace Testing {
// Called right after a writer's commit, before it tidies its pictures (a test kills the
// program there).
void SetAfterCommit(std::function<void()> hook);
}

}
