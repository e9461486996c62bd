// Packages packed, marked and unpacked through TmpZip; packages of other archivers; hostile ones.
#include "ExchangeSupport.h"

#include "core/Dialogs.h"
#include "archives/Packages.h"
#include "archives/cUnzip.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
std::string s(const QString& q)
{
    return q.toStdString();
}

// The bytes E1 9A before the quote are not valid UTF-8, so a conversion to text and back on the
// way would show in the comparison.
const QByteArray kData = "\"ID1;1\"|\"21\"|\"Gul\xE1\x9A\"\r\n";
// Starts and ends with the JPEG markers, 4 + 5000 + 2 = 5006 bytes. The long run of one letter
// deflates well, and in a stored archive it can be found by a plain search, which the checksum
// test uses.
const QByteArray kPicture = QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(5000, 'j') + QByteArray("\xFF\xD9", 2);

// Writes a zip of the given entries with Python: `mode` is stored, deflated, stream (deflated
// through a pipe, so sizes follow the data) or ppmd (entries after the first marked PPMd); `entries` are name=path pairs.
const char* kPythonZip = R"(
import io, sys, zipfile
out, mode, pairs = sys.argv[1], sys.argv[2], sys.argv[3:]
entries = [(p.split('=', 1)[0], open(p.split('=', 1)[1], 'rb').read()) for p in pairs]
class Pipe(io.RawIOBase):
    def __init__(self, f): self.f = f
    def writable(self): return True
    def write(self, b): return self.f.write(b)
    def seekable(self): return False
methods = {'stored': zipfile.ZIP_STORED, 'deflated': zipfile.ZIP_DEFLATED, 'ppmd': zipfile.ZIP_STORED}
with open(out, 'wb') as raw:
    if mode == 'stream':
        with zipfile.ZipFile(Pipe(raw), 'w', zipfile.ZIP_DEFLATED) as z:
            for name, data in entries:
                with z.open(name, 'w') as f:
                    f.write(data)
    else:
        with zipfile.ZipFile(raw, 'w', zipfile.ZIP_DEFLATED) as z:
            for i, (name, data) in enumerate(entries):
                z.writestr(name, data, compress_type=methods[mode] if i > 0 or mode != 'ppmd' else zipfile.ZIP_DEFLATED)
if mode == 'ppmd':
    # Entries after the first marked PPMd (as 7-Zip can write it), which no libzip reads.
    data = bytearray(open(out, 'rb').read())
    for signature, method_at in ((b'PK\x03\x04', 8), (b'PK\x01\x02', 10)):
        at = data.find(signature)
        for i in range(len(entries)):
            if i > 0:
                data[at + method_at:at + method_at + 2] = (98).to_bytes(2, 'little')
            at = data.find(signature, at + 4)
    open(out, 'wb').write(bytes(data))
)";

// Sources lie in src, finished packages in user, and unpacking lands in TmpZip. Packages come
// either from pythonZip(), as another archiver would write them, or from ownPackage(), which goes
// through the program's own packing and marking. expectUnpacked() then compares TmpZip with the
// two sources byte for byte.
class Packages : public ExchangeFixture {
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        WriteAll(path("src/Recepty.mvd"), kData);
        WriteAll(path("src/gulas.jpg"), kPicture);
        Dialogs::clear();
    }
    // The sources are read at the time of the call, so a test that rewrites src first gets a
    // package with the new contents.
    QString pythonZip(const QString& name, const QString& mode)
    {
        const QString out = path("user/" + name);
        QDir().mkpath(path("user"));
        Python(kPythonZip, {out, mode, "Recepty.mvd=" + path("src/Recepty.mvd"), "gulas.jpg=" + path("src/gulas.jpg")});
        return out;
    }
    // A package as this program writes it, marked, in the user's folder.
    QString ownPackage()
    {
        // Packing takes whatever files lie in TmpZip, so leftovers would get into the package.
        // QFile::copy() also refuses to overwrite, so old files of these names would stay.
        VycisteniTmpZip();
        QFile::copy(path("src/Recepty.mvd"), tmpZip("Recepty.mvd"));
        QFile::copy(path("src/gulas.jpg"), tmpZip("gulas.jpg"));
        // EXPECT and not ASSERT, because ASSERT returns without a value and so works only in void
        // functions.
        EXPECT_EQ(ZabaleniMVF("Recepty"), 0);
        OznaceniMVF(tmpZip("Recepty.mvf"));
        const QString out = path("user/Recepty.mvf");
        QDir().mkpath(path("user"));
        // Needed for a second call in one test: QFile::copy() fails when the target exists.
        QFile::remove(out);
        EXPECT_TRUE(QFile::copy(tmpZip("Recepty.mvf"), out));
        // Emptied again, so that a later expectUnpacked() cannot pass on the files put here for
        // packing.
        VycisteniTmpZip();
        return out;
    }
    void expectUnpacked()
    {
        // The list is compared whole, so an extra file fails too. The order is by character code,
        // with the capital R before g.
        EXPECT_EQ(tmpZipFiles(), (QStringList{"Recepty.mvd", "gulas.jpg"}));
        EXPECT_EQ(ReadAll(tmpZip("Recepty.mvd")), kData);
        EXPECT_EQ(ReadAll(tmpZip("gulas.jpg")), kPicture);
    }
};
}

TEST_F(Packages, PackingTakesTheFlatWorkFolderOnly)
{
    WriteAll(tmpZip("Recepty.mvd"), kData);
    WriteAll(tmpZip("gulas.jpg"), kPicture);
    // The old package lies in the folder being packed. It has to be replaced, and must not end up
    // as an entry of the new one.
    WriteAll(tmpZip("Recepty.mvf"), "an old package of the same name");
    WriteAll(tmpZip("Pictures/stary.jpg"), "old");
    ASSERT_EQ(ZabaleniMVF("Recepty"), 0);
    const QByteArray plain = ReadAll(tmpZip("Recepty.mvf"));
    ASSERT_TRUE(plain.startsWith("PK\x03\x04"));

    cUnzip listing;
    listing.setZipFile(tmpZip("Recepty.mvf"));
    listing.Directory();
    QStringList names;
    // Entries are numbered from 1 to FileCount(). The folder is put before the "|", so a flat
    // entry reads "|gulas.jpg" and one packed with its folder would show it.
    for (int i = 1; i <= listing.FileCount(); ++i)
        names << listing.FileDirectory(i) + "|" + listing.Filename(i);
    names.sort();
    EXPECT_EQ(names, (QStringList{"|Recepty.mvd", "|gulas.jpg"}));

    // Other archivers read it once the mark is taken off again.
    OznaceniMVF(tmpZip("Recepty.mvf"));
    const QByteArray marked = ReadAll(tmpZip("Recepty.mvf"));
    EXPECT_EQ(marked.left(2), QByteArray("MV"));
    // The mark replaces two bytes and inserts none, so everything from the third byte on is equal
    // and the restore can give back the plain archive exactly.
    EXPECT_EQ(marked.mid(2), plain.mid(2));
    ObnoveniHlavickyZip(tmpZip("Recepty.mvf"));
    EXPECT_EQ(ReadAll(tmpZip("Recepty.mvf")), plain);
    QByteArray out;
    // unzip -t unpacks each entry in memory and checks its checksum, so this covers the contents
    // and not just the listing.
    EXPECT_EQ(RunProgram("/usr/bin/unzip", {"-t", tmpZip("Recepty.mvf")}, &out), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("No errors detected")) << out.toStdString();
    EXPECT_EQ(RunProgram("/usr/bin/unzip", {"-l", tmpZip("Recepty.mvf")}, &out), 0);
    EXPECT_TRUE(out.contains("Recepty.mvd") && out.contains("gulas.jpg") && !out.contains("stary.jpg")) << out.toStdString();

    // Nothing to pack gives no package.
    VycisteniTmpZip();
    // Only the folder Pictures is left in TmpZip, and folders do not count as something to pack:
    // the result is 1 and no empty Prazdny.mvf appears.
    EXPECT_EQ(ZabaleniMVF("Prazdny"), 1);
    EXPECT_TRUE(tmpZipFiles().isEmpty());
    EXPECT_TRUE(QDir(tmpZip("Pictures")).exists()); // folders stay
}

// The two operations are not symmetric. OznaceniMVF() writes MV over any first two bytes, so "XYZ"
// becomes "MVZ"; ObnoveniHlavickyZip() writes PK only where it finds MV and leaves "XYZ" alone.
TEST_F(Packages, MarkAndRestoreTouchOnlyTheFirstTwoBytes)
{
    const struct {
        const char* name;
        QByteArray before, afterMark, afterRestore;
    } cases[] = {
        {"plain archive", "PK\x03\x04rest", "MV\x03\x04rest", "PK\x03\x04rest"},
        {"marked package", "MV\x03\x04rest", "MV\x03\x04rest", "PK\x03\x04rest"},
        {"other bytes", "XYZ", "MVZ", "XYZ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path("mark.bin");
        WriteAll(file, c.before);
        ObnoveniHlavickyZip(file);
        EXPECT_EQ(ReadAll(file), c.before.startsWith("MV") ? c.afterRestore : c.before);
        // Written again because the restore may have changed the file; both operations have to
        // start from the same bytes.
        WriteAll(file, c.before);
        OznaceniMVF(file);
        EXPECT_EQ(ReadAll(file), c.afterMark);
    }
}

TEST_F(Packages, PackagesOfOtherArchiversUnpack)
{
    struct Peer {
        const char* name;
        QString package;
    };
    QList<Peer> peers;
    // One package for each way of storing: plain bytes, deflated, and deflated with the sizes
    // after the data.
    for (const char* mode : {"stored", "deflated", "stream"})
        peers.append({mode, pythonZip(QStringLiteral("python-%1.mvf").arg(mode), mode)});
    // Debian's zip: deflated, stored, and written to a pipe (sizes in data descriptors).
    const QString files = path("src/Recepty.mvd") + " " + path("src/gulas.jpg");
    // -j drops the folders from the names, so the entries are flat as in the program's own
    // packages.
    ASSERT_EQ(RunProgram("/usr/bin/zip", {"-j", "-q", path("user/zip.mvf"), path("src/Recepty.mvd"), path("src/gulas.jpg")}),
              0);
    ASSERT_EQ(RunProgram("/usr/bin/zip",
                         {"-j", "-q", "-0", path("user/zip0.mvf"), path("src/Recepty.mvd"), path("src/gulas.jpg")}),
              0);
    // The output goes through cat so that zip writes to a real pipe. It cannot seek back there to
    // fill in the sizes, and has to put them after the data.
    ASSERT_EQ(RunProgram("/bin/sh", {"-c", "/usr/bin/zip -j -q - " + files + " | cat > " + path("user/zip-pipe.mvf")}), 0);
    peers.append({"zip", path("user/zip.mvf")});
    peers.append({"zip -0", path("user/zip0.mvf")});
    peers.append({"zip to a pipe", path("user/zip-pipe.mvf")});

    for (const Peer& p : peers) {
        SCOPED_TRACE(p.name);
        const QByteArray bytes = ReadAll(p.package);
        ASSERT_TRUE(bytes.startsWith("PK\x03\x04"));
        if (QByteArray(p.name) == "stream" || QByteArray(p.name) == "zip to a pipe") {
            // Byte 6 is the low byte of the flags in the local header, after the 4-byte signature
            // and the 2-byte version. Bit 3 (0x08) says that sizes follow in a data descriptor;
            // without this check the case could quietly test an ordinary archive.
            EXPECT_TRUE(bytes[6] & 0x08) << "sizes should follow the data";
        }
        // RozbaleniMVF() empties TmpZip first, so the files found afterwards come from this
        // package and not from the one before.
        ASSERT_TRUE(RozbaleniMVF(p.package));
        expectUnpacked();
        EXPECT_TRUE(ShownMessages().isEmpty());
    }
}

TEST_F(Packages, MarkedPackagesUnpackWhereverTheyLie)
{
    // From the user's folder, after the mark is restored in place.
    const QString package = ownPackage();
    ObnoveniHlavickyZip(package);
    EXPECT_TRUE(ReadAll(package).startsWith("PK"));
    ASSERT_TRUE(RozbaleniMVF(package));
    expectUnpacked();

    // A read-only marked package: read as it is.
    OznaceniMVF(package);
    ASSERT_TRUE(QFile::setPermissions(package, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // The result is not looked at: whether or not the restore can write to the file, the unpacking
    // after it has to succeed.
    ObnoveniHlavickyZip(package);
    ASSERT_TRUE(RozbaleniMVF(package));
    expectUnpacked();
    // Unpacking itself never changes the user's file.
    QFile::setPermissions(package, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    OznaceniMVF(package);
    ASSERT_TRUE(RozbaleniMVF(package));
    EXPECT_TRUE(ReadAll(package).startsWith("MV"));

    // A package lying in TmpZip itself survives the emptying.
    ASSERT_TRUE(QFile::copy(package, tmpZip("Prenos.mvf")));
    // The package has to stay readable while its own folder is being emptied. Afterwards
    // expectUnpacked() wants just the two files, so Prenos.mvf must not be left among them.
    ASSERT_TRUE(RozbaleniMVF(tmpZip("Prenos.mvf")));
    expectUnpacked();
}

TEST_F(Packages, TheExchangeVariantKeepsEarlierPackages)
{
    // Made before the sources are rewritten, so it holds kData, while the second package has other
    // contents under the same two names.
    const QString first = ownPackage();
    WriteAll(path("src/Recepty.mvd"), "\"ID2;1\"\r\n");
    WriteAll(path("src/gulas.jpg"), "second picture");
    const QString second = pythonZip("Druhy.mvf", "deflated");
    WriteAll(path("src/jiny.jpg"), "other");
    const QString third = path("user/bez-dat.mvf");
    Python(kPythonZip, {third, "stored", "jiny.jpg=" + path("src/jiny.jpg")});

    VycisteniTmpZip();
    // This package has no .mvd file, so the result is false although its picture is unpacked and
    // stays.
    EXPECT_FALSE(RozbaleniMVFNet(third));
    EXPECT_EQ(tmpZipFiles(), QStringList{"jiny.jpg"});
    EXPECT_TRUE(RozbaleniMVFNet(first));
    EXPECT_TRUE(RozbaleniMVFNet(second));
    // Files already there are kept: the later package's files of the same name are not written.
    EXPECT_EQ(tmpZipFiles(), (QStringList{"Recepty.mvd", "gulas.jpg", "jiny.jpg"}));
    // Tells which package won: the second one's file would hold "ID2;1" here.
    EXPECT_EQ(ReadAll(tmpZip("Recepty.mvd")), kData);
    // The import's variant empties first.
    EXPECT_FALSE(RozbaleniMVF(third));
    EXPECT_EQ(tmpZipFiles(), QStringList{"jiny.jpg"});
}

// Entries are reduced to the last part of their name, with the backslash as a separator too:
// "../x" gives x, "/abs" gives abs and "a\..\b.jpg" gives b.jpg. Names with a colon or a NUL,
// those ending in "..", the "._" files, the folder and the symbolic link give no file, which
// leaves five.
TEST_F(Packages, HostileEntriesStayInsideTmpZip)
{
    const QString package = path("user/zly.mvf");
    QDir().mkpath(path("user"));
    // The NUL is put in afterwards by a replacement of equal length, so the offsets in the archive
    // still hold; zipfile itself would cut the name there. The link is marked by the Unix file
    // mode in the upper 16 bits of external_attr.
    Python(R"(
import sys, zipfile
out = sys.argv[1]
with zipfile.ZipFile(out, 'w') as z:
    for n in ['../x', '/abs', 'sub/dir/p.jpg', 'a\\..\\b.jpg', '__MACOSX/._data.mvd', '._y', 'c:evil.jpg',
              'nulXname.jpg', '..', 'sub/..', 'data.mvd']:
        z.writestr(n, b'content of ' + n.encode())
    z.writestr(zipfile.ZipInfo('dir/'), b'')
    link = zipfile.ZipInfo('link.jpg')
    link.create_system = 3
    link.external_attr = 0o120777 << 16
    z.writestr(link, b'../../../../etc/passwd')
data = open(out, 'rb').read().replace(b'nulXname', b'nul\x00name')
open(out, 'wb').write(data)
)",
           {package});
    // Taken with the package already in place. After the unpacking, the files of TmpZip are taken
    // out of the new listing and the rest must equal this one, so a file written elsewhere under
    // the test's folder would show.
    const QStringList before = FilesUnder(path(""));
    ASSERT_TRUE(RozbaleniMVF(package));
    EXPECT_EQ(tmpZipFiles(), (QStringList{"abs", "b.jpg", "data.mvd", "p.jpg", "x"}));
    EXPECT_EQ(ReadAll(tmpZip("b.jpg")), QByteArray("content of a\\..\\b.jpg"));
    EXPECT_EQ(ReadAll(tmpZip("x")), QByteArray("content of ../x"));
    QStringList after = FilesUnder(path(""));
    for (const QString& f : tmpZipFiles())
        after.removeOne("TmpZip/" + f);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(QFileInfo::exists("/abs"));
    // QDir::System is needed to list broken symbolic links, which a link unpacked with this
    // relative target could well be.
    for (const QFileInfo& f : QDir(tmpZip()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
        EXPECT_FALSE(f.isSymLink() || f.isDir()) << s(f.fileName());
    EXPECT_TRUE(ShownMessages().isEmpty());
}

TEST_F(Packages, BrokenFilesGiveAClearResult)
{
    // The package comes marked, so PK is put back by hand. The cut cases then fail for the missing
    // end, where a zip keeps its directory, and not for the mark. Cutting 10 bytes is enough, as
    // the end record alone has 22.
    QByteArray good = ReadAll(ownPackage());
    good[0] = 'P';
    good[1] = 'K';
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"no zip", "\"ID1;1\"|\"x\"\r\n"},
        {"empty file", ""},
        {"truncated", good.left(good.size() / 2)},
        {"end cut off", good.left(good.size() - 10)},
        {"only the mark", "MV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(path("user/broken.mvf"), c.bytes);
        // Planted so that a failed unpacking has to empty TmpZip as well; otherwise an import
        // could take this old data for that of the broken package.
        WriteAll(tmpZip("old.mvd"), "left from an earlier run");
        EXPECT_FALSE(RozbaleniMVF(path("user/broken.mvf")));
        EXPECT_TRUE(tmpZipFiles().isEmpty());
        EXPECT_TRUE(ShownMessages().isEmpty()) << s(ShownMessages().join("; "));
    }
    WriteAll(tmpZip("old.mvd"), "left from an earlier run");
    // A package that does not exist ends the same way: false, and TmpZip emptied.
    EXPECT_FALSE(RozbaleniMVF(path("user/chybi.mvf")));
    EXPECT_TRUE(tmpZipFiles().isEmpty());
}

TEST_F(Packages, EntriesThatCannotBeReadAreNamed)
{
    // PPMd (as 7-Zip can write it) cannot be read here (which other methods libzip reads depends on
    // its build: Debian 13's reads LZMA); a stored entry with a damaged byte fails its checksum.
    const QString ppmd = path("user/ppmd.mvf");
    QDir().mkpath(path("user"));
    // The order matters: the script leaves the first pair deflated and marks the later ones, so
    // the data file can be read and only obr.jpg cannot.
    Python(kPythonZip, {ppmd, "ppmd", "Recepty.mvd=" + path("src/Recepty.mvd"), "obr.jpg=" + path("src/gulas.jpg")});
    // An unreadable picture does not fail the package: the data file is there, so the result is
    // true and the user learns of the loss from the message.
    ASSERT_TRUE(RozbaleniMVF(ppmd));
    EXPECT_EQ(tmpZipFiles(), QStringList{"Recepty.mvd"});
    ASSERT_EQ(ShownMessages().size(), 1);
    EXPECT_TRUE(ShownMessages().first().contains(QStringLiteral("„obr.jpg“")) && ShownMessages().first().contains("PPMd"))
        << s(ShownMessages().first());

    // Without this the message about obr.jpg would be counted with the next one.
    Dialogs::clear();
    QByteArray stored = ReadAll(pythonZip("stored.mvf", "stored"));
    // The entry is stored, so the picture's bytes lie in the archive as they are. The change hits
    // the 51st j of the run, well inside the data, and leaves the headers and the recorded
    // checksum alone.
    const qsizetype at = stored.indexOf(QByteArray(100, 'j'));
    ASSERT_GT(at, 0);
    stored[at + 50] = 'k';
    WriteAll(path("user/crc.mvf"), stored);
    ASSERT_TRUE(RozbaleniMVF(path("user/crc.mvf")));
    EXPECT_EQ(tmpZipFiles(), QStringList{"Recepty.mvd"}); // the damaged picture is not left half-written
    ASSERT_EQ(ShownMessages().size(), 1);
    EXPECT_TRUE(ShownMessages().first().contains(QStringLiteral("„gulas.jpg“"))) << s(ShownMessages().first());
}

TEST_F(Packages, ZipBombsStopAtTheLimits)
{
    // Zeros whose headers claim 1,000 bytes: the limit counts what is really written. The limit is
    // lowered for the test so that it does not fill the disk cache under tests running beside it.
    const QString bomb = path("user/bomba.mvf");
    QDir().mkpath(path("user"));
    // Writes 24 blocks of 1 MiB, then puts 1000 into the size fields of the second entry: 22 bytes
    // into its local header and 24 into its central one. The search for the local header starts at
    // 10 to pass over that of data.mvd.
    Python(R"(
import struct, sys, zipfile
out = sys.argv[1]
with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('data.mvd', b'"ID;1"\r\n')
    with z.open('bomba.bin', 'w', force_zip64=False) as f:
        block = bytes(1 << 20)
        for i in range(24):
            f.write(block)
d = bytearray(open(out, 'rb').read())
local = d.find(b'PK\x03\x04', 10)
struct.pack_into('<I', d, local + 22, 1000)
central = d.find(b'PK\x01\x02', d.find(b'PK\x01\x02') + 4)
struct.pack_into('<I', d, central + 24, 1000)
open(out, 'wb').write(bytes(d))
)",
           {bomb});
    EXPECT_EQ(cUnzip().NejviceBajtu(), 256LL * 1024 * 1024);
    cUnzip unzip;
    // 8 MiB is 8,388,608 bytes, far above the claimed 1,000 and below the real 25,165,824, so only
    // a count of the bytes written can stop it.
    unzip.setNejviceBajtu(8LL * 1024 * 1024);
    unzip.setZipFile(bomb);
    unzip.setUnzipFolder(tmpZip());
    EXPECT_FALSE(unzip.Unzip());
    EXPECT_EQ(unzip.Vysledek(), cUnzip::UnzipPrilisVelky);
    // data.mvd comes before the bomb in the archive, so it is already finished when the limit is
    // reached, and it stays.
    EXPECT_EQ(tmpZipFiles(), QStringList{"data.mvd"}); // the unfinished file is removed
    EXPECT_TRUE(unzip.Chyba().contains(QStringLiteral("„bomba.mvf“"))) << s(unzip.Chyba());
    // With the program's limit the same package unpacks whole.
    cUnzip whole;
    // The same headers are used here, so the false size alone does not make the unpacking fail: 24
    // MiB fits within the default 256 MiB.
    whole.setZipFile(bomb);
    whole.setUnzipFolder(tmpZip());
    ASSERT_TRUE(whole.Unzip()) << s(whole.Chyba());
    EXPECT_EQ(QFileInfo(tmpZip("bomba.bin")).size(), 24LL * 1024 * 1024);
    QFile::remove(tmpZip("bomba.bin"));

    // Past 10,000 entries nothing is unpacked and the package is not read.
    const QString many = path("user/mnoho.mvf");
    // 10,001 entries, one more than is allowed, of one byte each, so the number of entries is what
    // stops it and not their size.
    Python(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    for i in range(10001):
        z.writestr('%05d.mvd' % i, b'x')
)",
           {many});
    EXPECT_FALSE(RozbaleniMVF(many));
    // data.mvd from the step above was still in TmpZip, so a refused package empties the folder
    // too.
    EXPECT_TRUE(tmpZipFiles().isEmpty());
    ASSERT_EQ(ShownMessages().size(), 1);
    EXPECT_TRUE(ShownMessages().first().contains("10 000")) << s(ShownMessages().first());
}
