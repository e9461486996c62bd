// The zip writer and reader classes: options, listing, include list, events, path helpers.
#include "ExchangeSupport.h"

#include "archives/ZipPaths.h"
#include "archives/cUnzip.h"
#include "archives/cZip.h"

#include <QDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <zip.h>

namespace {
// gtest prints a std::string as text, and the conversion to UTF-8 lets a QString be compared
// directly with the plain literals of the tests.
std::string s(const QString& q)
{
    return q.toStdString();
}

// The offsets of the option record's non-zero 32-bit fields.
QList<int> setFields(const std::array<quint8, cZip::kVelikostVoleb>& record)
{
    // A field counts as set when one of its four bytes is non-zero, so the result shows where an
    // option is stored but not its value. The four-byte steps need a record size divisible by
    // four, or offset + 3 would run past the array.
    QList<int> fields;
    for (int offset = 0; offset < cZip::kVelikostVoleb; offset += 4)
        if (record[offset] || record[offset + 1] || record[offset + 2] || record[offset + 3])
            fields << offset;
    return fields;
}

// One handler for both classes: it notes each event as a line of text and answers from the fields
// below, which a test sets before the run. Cancel and Progress serve packing and unpacking alike.
// The two PasswordRequest overloads differ by parameters: the one with a length limit and a
// confirm flag belongs to packing, the short one to unpacking.
struct Recorder : cZipUdalosti, cUnzipUdalosti {
    QStringList events;
    bool cancelAt = false;
    QString password;
    QString comment;
    qint32 overwrite = cUnzip::NahraditNe;
    void Cancel(const QString& msg, bool& cancel) override
    {
        events << "Cancel " + msg;
        cancel = cancelAt;
    }
    void PasswordRequest(QString& p, qint32 max, bool confirm, bool& cancel) override
    {
        events << QStringLiteral("Password %1 %2").arg(max).arg(confirm);
        p = password;
        Q_UNUSED(cancel);
    }
    void CommentRequest(QString& c, bool&) override
    {
        events << "Comment";
        c = comment;
    }
    void Progress(qint32 count, const QString& msg) override
    {
        events << QStringLiteral("Progress %1 %2").arg(count).arg(msg);
    }
    void OverwritePrompt(const QString& file, qint32& response) override
    {
        events << "Overwrite " + file;
        // The response arrives preset to 100, checked here before the handler puts its own answer
        // in its place.
        EXPECT_EQ(response, 100);
        response = overwrite;
    }
    void PasswordRequest(QString& p, bool&) override
    {
        events << "Password";
        p = password;
    }
};

// Gives each test a folder "in" with a short text of nine bytes, a well compressible file two
// folders down and a hidden file. The expected names and sizes below rest on these three.
class ZipClasses : public ExchangeFixture {
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        WriteAll(path("in/top.txt"), "top level");
        WriteAll(path("in/docs/a/b.txt"), QByteArray(3000, 'b'));
        WriteAll(path("in/.hidden"), "hidden");
    }
};
}

TEST(ZipPaths, SlashesSplitAndJoin)
{
    // The result is the 1-based position of the first character after the last slash converted, or
    // 1 if none was. In "docs/a/b.txt" the last slash is the 7th character, so the name begins at
    // 8. A slash at the very start is kept, which is why "/" gives 1 and "/a/b" gives 4.
    const struct {
        QString in, converted;
        int result;
    } converts[] = {{"/a/b", "/a\\b", 4}, {"a", "a", 1}, {"docs/a/b.txt", "docs\\a\\b.txt", 8}, {"/", "/", 1}};
    for (const auto& c : converts) {
        QString text = c.in;
        EXPECT_EQ(ConvertSlashes(text), c.result) << s(c.in);
        EXPECT_EQ(s(text), s(c.converted));
    }
    // The folder comes back with backslashes and without a closing one, and the name ends at the
    // first NUL character. A path that ends in a slash has an empty name.
    const struct {
        QString in, folder, name;
    } splits[] = {{"docs/a/b.txt", "docs\\a", "b.txt"},
                  {"b.txt", "", "b.txt"},
                  {"docs/", "docs", ""},
                  {QStringLiteral("x/y.txt") + QChar(0) + "z", "x", "y.txt"}};
    for (const auto& c : splits) {
        // The folder starts as "old" so that "b.txt", which has none, shows that the output is
        // emptied and not just left alone.
        QString name = c.in, folder = "old";
        SplitZipPath(name, folder);
        EXPECT_EQ(s(folder), s(c.folder));
        EXPECT_EQ(s(name), s(c.name));
    }
    EXPECT_EQ(s(JoinZipPath("docs\\a", "b.txt")), "docs/a/b.txt");
    // With an empty folder the name is returned as it is, backslash included. Only the call above,
    // which has a folder, turns backslashes into slashes.
    EXPECT_EQ(s(JoinZipPath("", "a\\b.txt")), "a\\b.txt");
}

TEST(ZipOptions, PropertiesReadAndWriteTheirFields)
{
    cZip zip;
    zip.setEncrypt(false);
    zip.setAddComment(false);
    zip.setStoreFolderNames(false);
    zip.setRecurseSubDirs(false);
    // Both fields work in reverse: offset 36 is non-zero while directories are not stored, and 64
    // while folder names are not. Turning StoreDirectories on below therefore clears 36 and leaves
    // only 64.
    EXPECT_EQ(setFields(zip.ZaznamVoleb()), (QList<int>{36, 64})); // the packing's settings
    EXPECT_EQ(zip.MessageLevel(), 2);
    EXPECT_FALSE(zip.StoreDirectories());

    zip.setStoreDirectories(true);
    EXPECT_TRUE(zip.StoreDirectories());
    EXPECT_EQ(setFields(zip.ZaznamVoleb()), QList<int>{64});
    zip.setFreshenFiles(true);
    EXPECT_EQ(setFields(zip.ZaznamVoleb()), (QList<int>{64, 88}));
    // Reading a property must not alter the record, so a copy taken before the getter is compared
    // with the record after it.
    const auto before = zip.ZaznamVoleb();
    EXPECT_FALSE(zip.AddComment());
    EXPECT_EQ(zip.ZaznamVoleb(), before);
    zip.setRecurseSubDirs(true);
    // Recursion is stored as 2, not as 1 like a plain flag.
    EXPECT_EQ(zip.ZaznamVoleb()[116], 2);

    // The level is held in two fields: 0 sets the one at 48, 1 sets the one at 52, and any other
    // level tried here sets neither. The getter works back from them, so 7 reads as 2. Both store
    // options are switched on first to keep 36 and 64 out of the lists.
    const struct {
        int set, read;
        QList<int> fields;
    } levels[] = {{0, 0, {48}}, {1, 1, {52}}, {2, 2, {}}, {7, 2, {}}};
    for (const auto& l : levels) {
        cZip z;
        z.setStoreDirectories(true);
        z.setStoreFolderNames(true);
        z.setMessageLevel(l.set);
        EXPECT_EQ(z.MessageLevel(), l.read);
        EXPECT_EQ(setFields(z.ZaznamVoleb()), l.fields);
    }

    cUnzip unzip;
    EXPECT_TRUE(std::all_of(unzip.ZaznamVoleb().begin(), unzip.ZaznamVoleb().end(), [](quint8 b) { return b == 0; }));
    unzip.setOverwriteExisting(true);
    unzip.setMessageLevel(5);
    EXPECT_EQ(unzip.ZaznamVoleb()[40], 1);
    // Unlike cZip, the reader keeps the message level as the number given, so 5 stays 5.
    EXPECT_EQ(unzip.ZaznamVoleb()[12], 5);
    EXPECT_FALSE(unzip.Unzip()); // no archive named: nothing runs
    EXPECT_EQ(unzip.Vysledek(), cUnzip::UnzipChybaParametru);
}

TEST_F(ZipClasses, SpecLimitAndWildcards)
{
    cZip zip;
    zip.setZipFile(path("many.zip"));
    // Fills the list to its limit with names that do not exist. The full list itself is accepted,
    // and the run fails only for want of files.
    for (int i = 0; i < cZip::kNejvicSpecifikaci; ++i)
        zip.AddFileSpec(path(QStringLiteral("none/%1").arg(i)));
    zip.Zip();
    EXPECT_EQ(zip.Vysledek(), cZip::ZipNeniCoZabalit); // the run went on to collect the files
    // One spec beyond the limit makes the whole run fail as a parameter error, although this one
    // names a real file, and no archive is created.
    zip.AddFileSpec(path("in/top.txt"));
    EXPECT_EQ(zip.FileSpecCount(), 1023);
    zip.Zip();
    EXPECT_EQ(zip.Vysledek(), cZip::ZipChybaParametru);
    EXPECT_FALSE(zip.Success());
    EXPECT_FALSE(QFileInfo::exists(path("many.zip")));

    // Folder names relative to the base path, sub-folders entered, hidden files only on request.
    const struct {
        bool folders, recurse, hidden;
        QStringList names;
    } cases[] = {
        {false, false, false, {"top.txt"}},
        {false, true, false, {"b.txt", "top.txt"}},
        {true, true, false, {"docs/a/b.txt", "top.txt"}},
        {true, true, true, {".hidden", "docs/a/b.txt", "top.txt"}},
    };
    for (const auto& c : cases) {
        cZip z;
        z.setZipFile(path("w.zip"));
        // Zip() updates an archive that already exists, so entries of the previous case would
        // stay. The "b.txt" of the second case, for example, would turn up in the third.
        QFile::remove(path("w.zip"));
        z.setBasePath(path("in"));
        z.setStoreFolderNames(c.folders);
        z.setRecurseSubDirs(c.recurse);
        z.setIncludeSystemAndHiddenFiles(c.hidden);
        z.AddFileSpec("*");
        z.Zip();
        ASSERT_TRUE(z.Success()) << z.Vysledek();
        cUnzip u;
        u.setZipFile(path("w.zip"));
        u.Directory();
        QStringList names;
        // The listing counts from 1 and gives folder and name apart, the folder with backslashes.
        // JoinZipPath puts them back into the form with slashes that the cases use.
        for (int i = 1; i <= u.FileCount(); ++i)
            names << JoinZipPath(u.FileDirectory(i), u.Filename(i));
        names.sort();
        EXPECT_EQ(names, c.names);
    }
}

TEST_F(ZipClasses, ListingAndIncludeList)
{
    // The archive comes from Python's zipfile, so the reader is tested on another writer's output
    // with fixed dates. An entry given as a ZipInfo uses its own compression method, stored by
    // default, whatever the archive was opened with. That is why top.txt is stored and only b.txt,
    // which passes ZIP_DEFLATED, is compressed.
    Python(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr(zipfile.ZipInfo('docs/', (2021, 3, 4, 5, 6, 8)), b'')
    z.writestr(zipfile.ZipInfo('docs/a/b.txt', (2021, 3, 4, 5, 6, 8)), b'b' * 3000, zipfile.ZIP_DEFLATED)
    z.writestr(zipfile.ZipInfo('top.txt', (2020, 1, 2, 3, 4, 6)), b'top level')
)",
           {path("l.zip")});
    cUnzip unzip;
    unzip.setZipFile(path("l.zip"));
    unzip.Directory();
    ASSERT_EQ(unzip.FileCount(), 2); // the folder entry is left out
    EXPECT_EQ(s(unzip.Filename(1)), "b.txt");
    EXPECT_EQ(s(unzip.FileDirectory(1)), "docs\\a");
    EXPECT_EQ(unzip.FileSize(1), 3000);
    EXPECT_EQ(s(unzip.FileCompressionMethod(1)), "Deflated");
    EXPECT_EQ(s(unzip.FileCompressionMethod(2)), "Stored");
    // The entry was written with 5:06:08, and the listing drops the seconds.
    EXPECT_EQ(unzip.FileDate(1), QDateTime(QDate(2021, 3, 4), QTime(5, 6)));
    EXPECT_EQ(unzip.FileCRC(2), 0xF581DA73u); // crc32 of "top level"
    // The ratio is the packed size in percent of the full size, so a stored file has 100 and a
    // smaller number means better compression.
    EXPECT_EQ(unzip.FileCompressionRatio(2), 100);
    EXPECT_LT(unzip.FileCompressionRatio(1), 5);
    // The packed size agrees with the whole-number ratio: for 3000 bytes each percent stands for
    // 30, so a ratio of 1 reads as 30 bytes.
    EXPECT_EQ(unzip.FilePackedSize(1), unzip.FileCompressionRatio(1) * 3000 / 100);
    EXPECT_FALSE(unzip.FileEncrypted(1));
    EXPECT_TRUE(unzip.FileSelected(1) && unzip.FileSelected(2));
    // An index past the last entry gives an empty name and no failure.
    EXPECT_EQ(s(unzip.Filename(3)), "");

    const QString out = path("out");
    QDir().mkpath(out);
    unzip.setUnzipFolder(out);
    ASSERT_TRUE(unzip.Unzip());
    EXPECT_TRUE(unzip.ZahrnuteNazvy().isEmpty()); // all selected: no include list
    EXPECT_EQ(FilesUnder(out), (QStringList{"b.txt", "top.txt"}));

    // Starting from an empty folder keeps the flat b.txt of the first extraction out of the next
    // comparison.
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    unzip.setFileSelected(2, false);
    unzip.setUseFolderNames(true);
    ASSERT_TRUE(unzip.Unzip());
    // Once an entry is deselected, the rest are passed by their full names in the archive, with
    // slashes, not by the split names of the listing.
    EXPECT_EQ(unzip.ZahrnuteNazvy(), QStringList{"docs/a/b.txt"});
    EXPECT_EQ(FilesUnder(out), QStringList{"docs/a/b.txt"});

    unzip.setFileSelected(1, false);
    EXPECT_FALSE(unzip.Unzip()); // nothing selected, nothing extracted
    EXPECT_EQ(unzip.Vysledek(), cUnzip::UnzipNicNenalezeno);

    // Naming an archive drops the listing and its selections, even when the name is the same.
    // Directory() has to be called again before entries can be read.
    unzip.setZipFile(path("l.zip"));
    EXPECT_EQ(unzip.FileCount(), 0);
}

TEST_F(ZipClasses, EventsOfARun)
{
    Recorder events;
    cZip zip;
    zip.setUdalosti(&events);
    zip.setZipFile(path("e.zip"));
    zip.setBasePath(path("in"));
    zip.setAddComment(true);
    zip.AddFileSpec("*.txt");
    events.comment = QStringLiteral("  Recepty od babičky  ");
    zip.Zip();
    ASSERT_TRUE(zip.Success());
    // Cancel is asked before a file is packed, Progress follows once it is added, and the comment
    // is requested last. Only top.txt appears because sub-folders are not entered here.
    EXPECT_EQ(events.events, (QStringList{"Cancel top.txt", "Progress 1   adding: top.txt", "Comment"}));
    QByteArray out;
    RunProgram("/usr/bin/python3",
               {"-c", "import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).comment)", path("e.zip")},
               &out);
    // The blanks around the comment are trimmed before it is stored, and its text is stored as
    // UTF-8.
    EXPECT_EQ(out, QStringLiteral("Recepty od babičky").toUtf8());

    // A cancel stops the run; the comment question of that run is refused without an event.
    events.events.clear();
    events.cancelAt = true;
    // Without this the archive of the first run would still be there, and the check that a
    // cancelled run leaves no file would fail.
    QFile::remove(path("e.zip"));
    zip.Zip();
    EXPECT_EQ(zip.Vysledek(), cZip::ZipPrerusen);
    EXPECT_EQ(events.events, QStringList{"Cancel top.txt"});
    EXPECT_FALSE(QFileInfo::exists(path("e.zip")));

    // Overwrite questions: without a handler the existing file stays; the answer 102 replaces it.
    events.cancelAt = false;
    zip.setAddComment(false);
    zip.Zip();
    ASSERT_TRUE(zip.Success());
    const QString out2 = path("out");
    WriteAll(out2 + "/top.txt", "mine");
    cUnzip plain;
    plain.setZipFile(path("e.zip"));
    plain.setUnzipFolder(out2);
    plain.setPromptToOverwrite(true);
    ASSERT_TRUE(plain.Unzip());
    EXPECT_EQ(ReadAll(out2 + "/top.txt"), QByteArray("mine"));
    cUnzip asked;
    asked.setUdalosti(&events);
    asked.setZipFile(path("e.zip"));
    asked.setUnzipFolder(out2);
    asked.setPromptToOverwrite(true);
    // The handler also recorded the packing run above, so its list is emptied to hold only the
    // events of this extraction.
    events.events.clear();
    events.overwrite = cUnzip::NahraditAno;
    ASSERT_TRUE(asked.Unzip());
    EXPECT_EQ(events.events, (QStringList{"Cancel top.txt", "Overwrite top.txt", "Progress 1   inflating: top.txt"}));
    EXPECT_EQ(ReadAll(out2 + "/top.txt"), QByteArray("top level"));
}

TEST_F(ZipClasses, EncryptedArchives)
{
    // AES-256 depends on how libzip was built. Asking first, with 1 for encrypting, stops the test
    // here and not at a less telling failure later.
    ASSERT_TRUE(zip_encryption_method_supported(ZIP_EM_AES_256, 1));
    Recorder events;
    events.password = QStringLiteral("tajné heslo");
    cZip zip;
    zip.setUdalosti(&events);
    zip.setZipFile(path("s.zip"));
    zip.setEncrypt(true);
    zip.AddFileSpec(path("in/top.txt"));
    zip.Zip();
    ASSERT_TRUE(zip.Success()) << zip.Vysledek();
    // The password is requested twice, the second time with the confirm flag set, and 256 is the
    // length limit passed along. Later events of the run are not compared.
    EXPECT_EQ(events.events.mid(0, 2), (QStringList{"Password 256 0", "Password 256 1"}));

    cUnzip unzip;
    unzip.setZipFile(path("s.zip"));
    unzip.Directory();
    EXPECT_TRUE(unzip.FileEncrypted(1));
    unzip.setZipFile(path("s.zip"));
    unzip.setUnzipFolder(path("no"));
    QDir().mkpath(path("no"));
    // This reader has no handler yet, so nobody can supply the password. The run ends as a wrong
    // password, the message names the file, and nothing is left in the folder.
    EXPECT_FALSE(unzip.Unzip()); // no password given
    EXPECT_EQ(unzip.Vysledek(), cUnzip::UnzipSpatneHeslo);
    EXPECT_TRUE(unzip.Chyba().contains(QStringLiteral("„top.txt“"))) << s(unzip.Chyba());
    EXPECT_TRUE(FilesUnder(path("no")).isEmpty());

    unzip.setUdalosti(&events);
    unzip.setUnzipFolder(path("yes"));
    QDir().mkpath(path("yes"));
    ASSERT_TRUE(unzip.Unzip()) << s(unzip.Chyba());
    EXPECT_EQ(ReadAll(path("yes/top.txt")), QByteArray("top level"));

    // Passwords that differ refuse the run.
    struct Changing : Recorder {
        int n = 0;
        // The counter answers "1" to the first request and "2" to the confirmation, so the two can
        // never match.
        void PasswordRequest(QString& p, qint32, bool, bool&) override { p = QString::number(++n); }
    } changing;
    cZip other;
    other.setUdalosti(&changing);
    other.setZipFile(path("s2.zip"));
    other.setEncrypt(true);
    other.AddFileSpec(path("in/top.txt"));
    other.Zip();
    EXPECT_EQ(other.Vysledek(), cZip::ZipChybaParametru);
}

TEST_F(ZipClasses, DeleteAndUpdate)
{
    cZip zip;
    zip.setZipFile(path("d.zip"));
    zip.setBasePath(path("in"));
    zip.setStoreFolderNames(true);
    zip.setRecurseSubDirs(true);
    zip.AddFileSpec("*.txt");
    zip.Zip();
    ASSERT_TRUE(zip.Success());

    cZip remove;
    remove.setZipFile(path("d.zip"));
    // For Delete() the specs are matched against names inside the archive, not files on disk. The
    // pattern is meant to reach docs/a/b.txt, which has its folders because the packing stored
    // them.
    remove.AddFileSpec("docs/*");
    EXPECT_TRUE(remove.Delete());
    // The field at offset 80 is zero again after Delete(), so nothing remains in it for a later
    // run of the same object.
    EXPECT_EQ(remove.ZaznamVoleb()[80], 0);
    EXPECT_FALSE(remove.Delete()); // nothing left to delete

    // Packing again updates the archive: the deleted file comes back, the other entry stays.
    WriteAll(path("in/top.txt"), "changed");
    // The same object still holds its base path, options and spec, so a second call packs the same
    // selection again.
    zip.Zip();
    ASSERT_TRUE(zip.Success());
    cUnzip unzip;
    unzip.setZipFile(path("d.zip"));
    unzip.setUnzipFolder(path("u"));
    unzip.setUseFolderNames(true);
    QDir().mkpath(path("u"));
    ASSERT_TRUE(unzip.Unzip());
    EXPECT_EQ(FilesUnder(path("u")), (QStringList{"docs/a/b.txt", "top.txt"}));
    EXPECT_EQ(ReadAll(path("u/top.txt")), QByteArray("changed"));

    qint32 major = 0, minor = 0, revision = 0;
    QDateTime date;
    QString extra;
    unzip.GetVersion(major, minor, revision, date, extra);
    // The three numbers joined by dots must equal the version string of the libzip in use at run
    // time, so the test needs no change when the library is updated.
    EXPECT_EQ(QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision), QString::fromLatin1(zip_libzip_version()));
    EXPECT_EQ(extra.size(), 10);
}

TEST_F(ZipClasses, NamesOfOtherSystems)
{
    // Czech names: written by this program in code page 852 (marked as made on DOS), by Python in
    // UTF-8; both come back as written.
    WriteAll(path("cz/žluťoučký kůň.jpg"), "kun");
    cZip zip;
    zip.setZipFile(path("cz.zip"));
    zip.AddFileSpec(path("cz/*"));
    zip.Zip();
    ASSERT_TRUE(zip.Success());
    // The raw archive is searched for the name in code page 852, where each accented letter takes
    // one byte: ž is A7, ť 9C, č 9F, ý EC, ů 85 and ň E5.
    EXPECT_TRUE(ReadAll(path("cz.zip"))
                    .contains("\xA7lu\x9C"
                              "ou\x9Fk\xEC k\x85\xE5.jpg"));
    Python(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    z.writestr('žluťoučký kůň.jpg', b'kun')
)",
           {path("cz-py.zip")});
    // The reader gets no hint about the encoding, so it has to tell the two kinds of names apart
    // from the archive alone.
    for (const QString& archive : {path("cz.zip"), path("cz-py.zip")}) {
        cUnzip unzip;
        unzip.setZipFile(archive);
        unzip.Directory();
        ASSERT_EQ(unzip.FileCount(), 1);
        EXPECT_EQ(s(unzip.Filename(1)), "žluťoučký kůň.jpg");
    }
}
