// The recipe store: every write notes its change, a picture is in place before the commit that
// names it, and neither a failed commit, a full disk nor a killed program leaves a recipe naming
// a picture that is not there or a picture of a recipe that is not stored.
#include "support/CommitWatch.h"
#include "support/SmallDisk.h"

#include "core/Database.h"
#include "core/DatabaseOpening.h"
#include "core/ProgramFolder.h"
#include "core/RecipeStore.h"
#include "core/SqlConnection.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace RecipeStore;

namespace {
std::string s(const QString& q)
{
    return q.toStdString();
}

QImage picture(QRgb colour, int size = 64)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QString picturePath(const QString& name)
{
    return ProgramPath(QStringLiteral("Pictures/") + name);
}

QByteArray bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

RecipeRecord record(const QString& name)
{
    RecipeRecord r;
    r.nazev = name;
    r.kategorie = 2;
    r.postup = QStringLiteral("Vaříme.");
    r.pocetOsob = 4;
    return r;
}

QString storedPicture(const QString& id)
{
    SqlQuery q(*Spojeni(), QStringLiteral("SELECT Obrazek FROM Recepty WHERE ID=") + LiteralSQL(id));
    return q.next() ? q.text(0) : QStringLiteral("<none>");
}

QStringList files()
{
    return QDir(ProgramPath(QStringLiteral("Pictures"))).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// What must hold whatever happened: every picture named is there, every picture there is named,
// and nothing of the store's own work is left.
void expectConsistent()
{
    QStringList named;
    SqlQuery q(*Spojeni(), QStringLiteral("SELECT Obrazek FROM Recepty WHERE Obrazek IS NOT NULL"));
    while (q.next()) {
        named << q.text(0);
        EXPECT_TRUE(QFileInfo::exists(picturePath(q.text(0)))) << "named but missing: " << s(q.text(0));
    }
    for (const QString& f : files())
        EXPECT_TRUE(named.contains(f)) << "a picture no recipe names: " << s(f);
}
}

class RecipeStoreTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        startCore();
        ExecOrFail("DELETE FROM Recepty");
        ExecOrFail("DELETE FROM ZmenyReceptu");
        QDir(ProgramPath("Pictures")).removeRecursively();
        QDir().mkpath(ProgramPath("Pictures"));
    }
};

TEST_F(RecipeStoreTest, EveryWriteNotesItsChangeInOrder)
{
    const qint64 start = QDateTime::currentSecsSinceEpoch();
    RecipeRecord r = record(QStringLiteral("Guláš"));
    r.obrazek = QStringLiteral("gulas.jpg");
    ASSERT_EQ(Insert(r, RecipePicture::written(picture(qRgb(200, 0, 0)))), Result::Stored);
    ASSERT_FALSE(r.id.isEmpty());
    EXPECT_EQ(s(storedPicture(r.id)), "gulas.jpg");
    EXPECT_TRUE(QFileInfo::exists(picturePath("gulas.jpg")));

    RecipeRecord other = record(QStringLiteral("Bramboračka"));
    ASSERT_EQ(Insert(other), Result::Stored);
    r.nazev = QStringLiteral("Segedínský guláš");
    ASSERT_EQ(Update(r), Result::Stored);
    ASSERT_EQ(Set(other.id, Flag::Oblibeny, true), Result::Stored);
    {
        Writer w;
        ASSERT_EQ(w.remove(other.id), Result::Stored);
        // Marks of this machine alone are no change to take elsewhere.
        EXPECT_EQ(w.setAll(Flag::AktualNet, true), 1);
        EXPECT_EQ(w.remove(QStringLiteral("nikdo")), Result::Refused);
        ASSERT_TRUE(w.commit());
    }
    RecipeRecord ghost = record(QStringLiteral("Nikde"));
    ghost.id = QStringLiteral("nikdo");
    EXPECT_EQ(Update(ghost), Result::Refused);
    RecipeRecord twice = record(QStringLiteral("Podruhé"));
    twice.id = r.id;
    EXPECT_EQ(Insert(twice), Result::Refused);

    const QList<ChangeNote> notes = ChangesSince(*Spojeni(), 0);
    const struct {
        QString id;
        Change kind;
    } expected[] = {{r.id, Change::Insert},
                    {other.id, Change::Insert},
                    {r.id, Change::Update},
                    {other.id, Change::Update},
                    {other.id, Change::Delete}};
    ASSERT_EQ(notes.size(), qsizetype(std::size(expected)));
    for (qsizetype i = 0; i < notes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s(notes[i].id), s(expected[i].id));
        EXPECT_EQ(notes[i].kind, expected[i].kind);
        EXPECT_GE(notes[i].time, start);
        EXPECT_LE(notes[i].time, QDateTime::currentSecsSinceEpoch());
        if (i > 0) {
            EXPECT_GT(notes[i].counter, notes[i - 1].counter);
        }
    }
    EXPECT_EQ(ChangesSince(*Spojeni(), notes[2].counter).size(), 2);
    // A counter is never given twice, even after the latest notes went.
    ExecOrFail("DELETE FROM ZmenyReceptu");
    RecipeRecord later = record(QStringLiteral("Později"));
    ASSERT_EQ(Insert(later), Result::Stored);
    EXPECT_GT(ChangesSince(*Spojeni(), 0).value(0).counter, notes.last().counter);
    expectConsistent();
}

// A file of an earlier build (without the table) gets it when it is opened; the new table is
// one an older program reads past.
TEST_F(RecipeStoreTest, AFileOfAnEarlierBuildGetsTheChangeTable)
{
    ASSERT_TRUE(Spojeni()->exec("DROP TABLE ZmenyReceptu"));
    OtevreniDatabaze();
    ASSERT_TRUE(Spojeni());
    RecipeRecord r = record(QStringLiteral("Guláš"));
    ASSERT_EQ(Insert(r), Result::Stored);
    EXPECT_EQ(ChangesSince(*Spojeni(), 0).size(), 1);
}

// A refused commit takes back what the transaction put into Pictures: a new picture goes, the
// picture it replaced comes back as it was.
TEST_F(RecipeStoreTest, AFailedCommitTakesItsPicturesBack)
{
    RecipeRecord stored = record(QStringLiteral("Guláš"));
    stored.obrazek = QStringLiteral("gulas.jpg");
    ASSERT_EQ(Insert(stored, RecipePicture::written(picture(qRgb(0, 0, 200)))), Result::Stored);
    const QByteArray before = bytes(picturePath("gulas.jpg"));
    const QString source = path("balicek.jpg");
    ASSERT_TRUE(picture(qRgb(0, 200, 0)).save(source, "JPG"));

    CommitWatch watch(Spojeni()->handle(), picturePath("novy.jpg"));
    watch.refuse = true;
    {
        Writer w;
        RecipeRecord fresh = record(QStringLiteral("Nový"));
        fresh.obrazek = QStringLiteral("novy.jpg");
        ASSERT_EQ(w.insert(fresh, RecipePicture::copied(source)), Result::Stored);
        stored.obrazek = QStringLiteral("gulas.jpg");
        ASSERT_EQ(w.update(stored, RecipePicture::written(picture(qRgb(250, 250, 0)))), Result::Stored);
        EXPECT_NE(bytes(picturePath("gulas.jpg")), before);
        EXPECT_FALSE(w.commit());
    }
    EXPECT_TRUE(watch.fileThere); // in place before the commit
    EXPECT_EQ(bytes(picturePath("gulas.jpg")), before);
    EXPECT_EQ(files(), QStringList{"gulas.jpg"});
    EXPECT_EQ(ChangesSince(*Spojeni(), 0).size(), 1);
    expectConsistent();
}

class RecipeStoreOnAFullDisk : public SmallDiskFixture { };

// Recipes with pictures while the room ends: whatever was stored names only pictures that are
// there, and no picture is left that no recipe names.
TEST_F(RecipeStoreOnAFullDisk, NoRecipeNamesAnUnwrittenPictureAndNoPictureIsLeftOver)
{
    startCore();
    ExecOrFail("DELETE FROM Recepty");
    const QString source = path("velky.jpg");
    {
        // A picture that does not compress: about 300 KB.
        QImage noise(400, 400, QImage::Format_RGB32);
        quint32 x = 12345;
        for (int y = 0; y < noise.height(); ++y)
            for (int i = 0; i < noise.width(); ++i)
                noise.setPixel(i, y, (x = x * 1103515245u + 12345u) >> 8);
        ASSERT_TRUE(noise.save(source, "PNG"));
    }
    const QImage image(source);
    int missing = 0, failed = 0;
    for (const qint64 room : {0LL, 100LL * 1024, 400LL * 1024, 900LL * 1024}) {
        for (const bool fromImage : {true, false}) {
            SCOPED_TRACE(std::to_string(room) + (fromImage ? " image" : " file"));
            ASSERT_TRUE(disk->fill(room));
            bool lost = false, committed = false;
            {
                Writer w;
                for (int i = 0; i < 4 && w.ok(); ++i) {
                    RecipeRecord r = record(QStringLiteral("Recept %1").arg(i));
                    r.obrazek = QStringLiteral("p%1-%2-%3.jpg").arg(room).arg(fromImage).arg(i);
                    RecipePicture p;
                    if (fromImage)
                        p.image = image;
                    else
                        p.file = source;
                    bool m = false;
                    if (w.insert(r, p, &m) == Result::Stored && m)
                        lost = true;
                }
                committed = w.ok() && w.commit();
            }
            failed += committed ? 0 : 1;
            missing += lost ? 1 : 0;
            disk->freeUp();
            expectConsistent();
            EXPECT_TRUE(QDir(ProgramPath("Pictures")).entryList({"*~"}, QDir::Files | QDir::Hidden).isEmpty());
            EXPECT_TRUE(QDir(program).entryList({"*.zapis~"}, QDir::Files | QDir::Hidden).isEmpty());
        }
    }
    EXPECT_GT(missing + failed, 0); // the room did end
}

// A child process killed between putting a picture in place and the commit, or between the
// commit and its tidying: at the next start the file and Pictures agree.
TEST_F(RecipeStoreTest, AKillAroundTheCommitLeavesFileAndPicturesConsistent)
{
    RecipeRecord stored = record(QStringLiteral("Guláš"));
    stored.obrazek = QStringLiteral("gulas.jpg");
    ASSERT_EQ(Insert(stored, RecipePicture::written(picture(qRgb(0, 0, 200)))), Result::Stored);
    const QByteArray old = bytes(picturePath("gulas.jpg"));
    const QString storedId = stored.id;

    for (const bool afterCommit : {false, true}) {
        for (const bool replace : {false, true}) {
            SCOPED_TRACE(std::string(afterCommit ? "after" : "before") + " the commit, "
                         + (replace ? "replaced picture" : "new recipe"));
            const qint64 counter = ChangesSince(*Spojeni(), 0).last().counter;
            const QString newId = QStringLiteral("NOVY%1%2").arg(afterCommit).arg(replace);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                OtevreniDatabaze();
                Writer w;
                RecipeRecord r = record(QStringLiteral("Nový"));
                if (replace) {
                    r = stored;
                    r.nazev = QStringLiteral("Guláš jinak");
                } else {
                    r.id = newId;
                    r.obrazek = newId + QStringLiteral(".jpg");
                }
                const Result written = replace ? w.update(r, RecipePicture::written(picture(qRgb(0, 250, 0))))
                                               : w.insert(r, RecipePicture::written(picture(qRgb(0, 250, 0))));
                if (written != Result::Stored)
                    _exit(2);
                if (!afterCommit)
                    raise(SIGKILL);
                Testing::SetAfterCommit([] { raise(SIGKILL); });
                w.commit();
                _exit(3);
            }
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status)) << WEXITSTATUS(status);
            // Killed with its note of the pictures in place.
            EXPECT_FALSE(QDir(path(QString())).entryList({".obrazky-*.zapis~"}, QDir::Files | QDir::Hidden).isEmpty());

            // The next start.
            OtevreniDatabaze();
            ASSERT_TRUE(Spojeni());
            RecoverPictures(*Spojeni());
            EXPECT_TRUE(QDir(ProgramPath("Pictures")).entryList({"*~"}, QDir::Files | QDir::Hidden).isEmpty());
            EXPECT_TRUE(QDir(path(QString())).entryList({"*.zapis~"}, QDir::Files | QDir::Hidden).isEmpty());
            const QList<ChangeNote> notes = ChangesSince(*Spojeni(), counter);
            EXPECT_EQ(notes.size(), afterCommit ? 1 : 0);
            if (replace) {
                EXPECT_EQ(bytes(picturePath("gulas.jpg")) == old, !afterCommit);
                if (afterCommit) {
                    // The next round replaces the picture this one committed.
                    stored.nazev = QStringLiteral("Guláš jinak");
                }
            } else {
                EXPECT_EQ(s(storedPicture(newId)), afterCommit ? s(newId + ".jpg") : "<none>");
            }
            EXPECT_EQ(s(storedPicture(storedId)), "gulas.jpg");
            expectConsistent();
        }
    }
}
