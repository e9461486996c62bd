// The installed program: `cmake --install` into a temporary prefix, the household's folders in a
// temporary home. The program runs from the prefix as it would from /usr: its own files read
// from share/ and lib/ beside its executable, everything it writes in the user's folders.
#include "core/Backup.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/InstanceHandoff.h"
#include "core/Language.h"
#include "core/ProgramFolder.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/Restore.h"
#include "online/SystemInfoText.h"
#include "recipes/RecipeSave.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLockFile>
#include <QMap>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {
// Every file and folder under `root` with its permissions and the checksum of its bytes.
QMap<QString, QString> Snapshot(const QString& root)
{
    QMap<QString, QString> all;
    // Hidden and system entries are listed too, so a stray dot file or a dangling link under the
    // root shows up in the comparison.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        // A folder's value is its permissions alone; a file's has the checksum after a blank. So a
        // changed mode is noticed even when the bytes stay the same.
        QString value = QString::number(static_cast<int>(info.permissions()), 16);
        if (info.isFile()) {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly)) {
                QCryptographicHash h(QCryptographicHash::Sha256);
                // The hash reads the open file to its end by itself, without the whole file being
                // held in memory.
                h.addData(&f);
                value += QLatin1Char(' ') + QString::fromLatin1(h.result().toHex());
            }
        }
        // Paths relative to the root are the keys, so two snapshots are equal only if the same
        // entries exist with the same values.
        all.insert(QDir(root).relativeFilePath(path), value);
    }
    return all;
}

// Each test gets its own installation and its own empty home. SetUp installs, takes the snapshot
// and turns the environment to the temporary folders; TearDown closes the program, puts the
// environment back and compares the prefix with the snapshot. Most tests run the program's start
// inside the test process through start() and stop().
class InstalledProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        // `cmake --install` only copies, so the build folder must have been built before the test
        // runs.
        install.start(QStringLiteral(MORVELINA_CMAKE), {QStringLiteral("--install"), QStringLiteral(MORVELINA_BUILD_DIR),
                                                        QStringLiteral("--prefix"), m_prefix});
        // A failed ASSERT leaves SetUp at once; the test body is then skipped, but TearDown still
        // runs.
        ASSERT_TRUE(install.waitForFinished(120000));
        ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();
        // Taken before the program runs for the first time, so that anything it does to its own
        // files counts as a change.
        m_before = Snapshot(m_prefix);
        ASSERT_TRUE(m_before.contains(QStringLiteral("bin/morvelina")));

        // The old values must be read before the lines below replace them. Processes started later
        // inherit the new ones.
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"})
            m_saved.append({name, qgetenv(name)});
        qputenv("HOME", home().toUtf8());
        qputenv("XDG_DATA_HOME", (home() + QStringLiteral("/.local/share")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (home() + QStringLiteral("/.config")).toUtf8());
        qputenv("XDG_RUNTIME_DIR", runtime().toUtf8());
        QDir().mkpath(runtime());
        // The runtime folder must belong to the user alone, mode 0700, as the XDG rules ask.
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The start-up check of the web site must reach nothing beyond this machine.
        QDir().mkpath(config());
        QSettings conf(config() + QStringLiteral("/morvelina.conf"), QSettings::IniFormat);
        conf.setValue(QStringLiteral("Web/BaseUrl"), QStringLiteral("http://127.0.0.1:9"));
        // Writes the settings to disk now, so they are there before the first start reads them.
        conf.sync();

        SetProgramFolder(QString());
        // The test's own executable lies outside the prefix, so the folder has to be named for
        // share/ and lib/ to be found beside it.
        SetExecutableFolder(m_prefix + QStringLiteral("/bin"));
        Dialogs::clear();
    }

    void TearDown() override
    {
        // The databases are closed and the lock is released before the environment changes back
        // and the prefix is compared.
        stop();
        SetExecutableFolder(QString());
        Dialogs::clear();
        for (const auto& [name, value] : m_saved)
            qputenv(name, value);
        // Nothing under the prefix changed: no file added, removed or written.
        EXPECT_EQ(Snapshot(m_prefix), m_before);
    }

    QString home() const { return m_root.path() + QStringLiteral("/home"); }
    // This path and config() follow the XDG variables that SetUp sets, with the program's folder
    // name added; a change there must be made here too.
    QString data() const { return home() + QStringLiteral("/.local/share/morvelina"); }
    QString config() const { return home() + QStringLiteral("/.config/morvelina"); }
    QString runtime() const { return m_root.path() + QStringLiteral("/run"); }
    QString executable() const { return m_prefix + QStringLiteral("/bin/morvelina"); }

    // The program's start as the installed executable makes it, without windows.
    void start()
    {
        // The lock lands in the fixture and is held until stop(). A failed ASSERT here ends only
        // start(), not the test that called it. value(0) gives an empty message when there was
        // none.
        ASSERT_EQ(Main(executable(), nullptr, &m_lock), StartResult::Started)
            << Dialogs::messages().value(0).text.toStdString();
        // The message text is only built when the check fails, and then the list has a first
        // entry.
        ASSERT_TRUE(Dialogs::messages().isEmpty()) << Dialogs::messages().first().text.toStdString();
    }
    void stop()
    {
        // The lock goes last, so no other start can get hold of the folder while a database is
        // still open.
        UzavreniZalohyDatabaze();
        UzavreniDatabaze();
        ZapomenutiLokalizace();
        m_lock.reset();
    }
    int count(const QString& name)
    {
        // HodnotaSQL turns the name into an SQL value. Counting, rather than looking for one row,
        // also shows a recipe that was stored twice.
        return ProvedeniSQL(QStringLiteral("SELECT COUNT(*) FROM Recepty WHERE Nazev = ") + HodnotaSQL(name)).toInt();
    }
    QString saveRecipe(const QString& name)
    {
        FormularReceptu f;
        f.nazev = name;
        f.kategorie = QStringLiteral("Hovězí maso");
        f.pocetOsob = QStringLiteral("4");
        f.casovaNarocnost = QStringLiteral("90");
        f.narocnost = 1;
        f.postup = QStringLiteral("Duste hodinu a půl.");
        // The name in the form is not the name on disk: the first test expects the picture under
        // the recipe's ID with the ending .jpg.
        f.obrazek = QStringLiteral("z-fotaku.png");
        f.zmenaObrazku = true;
        // Width and height differ, so a picture stored with its sides swapped would be noticed.
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::darkRed);
        const VysledekUlozeni r = UlozeniReceptu(f, picture, NastaveniEditace{true, true, true, true});
        // EXPECT lets the function go on, so an ID is returned in any case and the caller's own
        // checks follow.
        EXPECT_EQ(r.stav, StavUlozeni::Ulozeno);
        return r.id;
    }

    // Must stay above m_prefix, whose initial value uses its path; members are set up in the order
    // they are declared. The folder with all its contents is deleted when the fixture is
    // destroyed, after TearDown.
    QTemporaryDir m_root;
    const QString m_prefix = m_root.path() + QStringLiteral("/prefix");
    QMap<QString, QString> m_before;
    QVector<QPair<const char*, QByteArray>> m_saved;
    std::unique_ptr<QLockFile> m_lock;
};

TEST_F(InstalledProgram, FindsItsFilesBesideTheExecutableAndKeepsTheRecipesInTheHome)
{
    // Nothing may be there yet, or the checks after the start would not show that the start made
    // the folder.
    EXPECT_FALSE(QFileInfo::exists(data()));
    start();
    EXPECT_FALSE(PortableMode());
    EXPECT_EQ(DataFolder(), data());
    EXPECT_EQ(ConfigFolder(), config());
    EXPECT_EQ(ResourceFolder(), m_prefix + QStringLiteral("/share/morvelina"));
    EXPECT_EQ(LibraryFolder(), m_prefix + QStringLiteral("/lib/morvelina"));
    // The first start made the data folder with the shipped database; texts came from share/.
    EXPECT_TRUE(QFileInfo(data() + QStringLiteral("/data.dnk")).isFile());
    // The database must be writable for its owner whatever mode the installed copy has, as recipes
    // are stored in it.
    EXPECT_TRUE(QFileInfo(data() + QStringLiteral("/data.dnk")).permissions().testFlag(QFile::WriteOwner));
    EXPECT_EQ(CestaJazyka(Konfigurace(0)), m_prefix + QStringLiteral("/share/morvelina/Language/Cestina.lng"));
    EXPECT_FALSE(TextLokalizace(QStringLiteral("L1000")).isEmpty());
    EXPECT_EQ(Konfigurace(22), data()); // the default backup folder
    EXPECT_EQ(Konfigurace(26), m_prefix + QStringLiteral("/share/morvelina/Help"));

    const QString id = saveRecipe(QStringLiteral("Svíčková pro celou rodinu"));
    QImageReader picture(data() + QStringLiteral("/Pictures/") + id + QStringLiteral(".jpg"));
    // The size shows that a readable picture lies under the new name; the reader can take it from
    // the file without decoding the whole image.
    EXPECT_EQ(picture.size(), QSize(64, 48));

    // The installed Velbrin, through its registration beside it.
    com::Status status = 0;
    const QString report = InformaceOSystemu(&status);
    EXPECT_FALSE(report.isEmpty()) << std::hex << status;

    // A restart finds the recipe again.
    stop();
    // The second start runs in the same process, so it depends on stop() having closed the
    // databases and released the lock.
    start();
    // Exactly one: the second start neither lays the shipped database over the user's own nor
    // stores the recipe again.
    EXPECT_EQ(count(QStringLiteral("Svíčková pro celou rodinu")), 1);
    EXPECT_EQ(VariantText(ProvedeniSQL(QStringLiteral("SELECT Obrazek FROM Recepty WHERE ID = ") + HodnotaSQL(id))),
              id + QStringLiteral(".jpg"));
}

TEST_F(InstalledProgram, InstallsADatabaseDeliveredIntoTheDataFolder)
{
    start();
    saveRecipe(QStringLiteral("Bramboráky"));
    // The delivery is put in place while the program is closed, since it is the next start that
    // takes it in.
    stop();
    const QString delivered = data() + QStringLiteral("/Data");
    ASSERT_TRUE(QDir().mkpath(delivered + QStringLiteral("/Pictures")));
    ASSERT_TRUE(
        QFile::copy(m_prefix + QStringLiteral("/share/morvelina/data.dnk"), delivered + QStringLiteral("/data.dnk")));
    // QFile::copy takes over the permissions of the source, so write access for the owner is set
    // here explicitly.
    QFile::setPermissions(delivered + QStringLiteral("/data.dnk"), QFile::ReadOwner | QFile::WriteOwner);
    QImage(8, 8, QImage::Format_RGB32).save(delivered + QStringLiteral("/Pictures/dodany.jpg"), "JPG");

    start();
    // The start must use up the delivery: its folder is gone and its picture lies among the user's
    // pictures.
    EXPECT_FALSE(QFileInfo::exists(delivered));
    EXPECT_TRUE(QFileInfo(data() + QStringLiteral("/~data.dnk")).isFile());
    EXPECT_TRUE(QFileInfo(data() + QStringLiteral("/Pictures/dodany.jpg")).isFile());
    // The user's own recipe, saved before the delivery, has to be there still.
    EXPECT_EQ(count(QStringLiteral("Bramboráky")), 1);
}

TEST_F(InstalledProgram, BacksUpAndRestoresInTheDataFolder)
{
    start();
    saveRecipe(QStringLiteral("Koprovka"));
    // No other folder was chosen, so this is the data folder itself, and the backup is looked for
    // there.
    QString folder = Konfigurace(22);
    ASSERT_TRUE(ZalohaDat(folder, false)) << Dialogs::messages().value(0).text.toStdString();
    const QString backup = data() + QStringLiteral("/databackup.dnk");
    ASSERT_TRUE(QFileInfo(backup).isFile());

    ASSERT_EQ(ProvedeniSQL(QStringLiteral("DELETE FROM Recepty")).toBool(), true);
    // Shows that the recipe is really gone, so that the count of 1 further down can only come from
    // the restored backup.
    EXPECT_EQ(count(QStringLiteral("Koprovka")), 0);
    // The file name and the answer are set before the call, because ObnovaDat asks for both while
    // it runs and nobody is there to reply.
    Dialogs::setNextFileName(backup);
    Dialogs::setNextAnswer(Msg::Yes); // the question before the collection is replaced
    ASSERT_TRUE(ObnovaDat(folder, false)) << Dialogs::messages().value(0).text.toStdString();
    EXPECT_EQ(count(QStringLiteral("Koprovka")), 1);
    EXPECT_TRUE(QFileInfo(data() + QStringLiteral("/~data.dnk")).isFile());
}

TEST_F(InstalledProgram, TheInstalledExecutableStartsAndTakesAPackageFromASecondStart)
{
    // Here the installed executable runs as a process of its own, unlike in the tests that call
    // Main inside the test process.
    QProcess first;
    first.setProcessChannelMode(QProcess::MergedChannels);
    // The copy includes the temporary home from SetUp, so both processes share the same folders;
    // the offscreen platform lets them run without a display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    first.setProcessEnvironment(env);
    first.start(executable(), {});
    ASSERT_TRUE(first.waitForStarted());
    // The path is worked out from the executable's path, so the test finds the socket that the
    // running program listens on.
    const QString socket = PredaniSouboru::CestaSoketu(executable());
    QDeadlineTimer deadline(60000);
    // Waits for both the socket and the database, as either may appear first. It gives up after 60
    // seconds, or at once when the process has ended.
    while (!(QFileInfo::exists(socket) && QFileInfo::exists(data() + QStringLiteral("/data.dnk"))) && !deadline.hasExpired()
           && first.state() == QProcess::Running)
        QThread::msleep(100);
    // Checked before the socket, so that a program which ended early is reported as such, with its
    // output.
    ASSERT_EQ(first.state(), QProcess::Running) << first.readAll().toStdString();
    ASSERT_TRUE(QFileInfo::exists(socket)) << first.readAll().toStdString();
    EXPECT_TRUE(QFileInfo(data() + QStringLiteral("/data.dnk")).isFile());

    // A second start with a package hands it over and ends at once.
    const QString package = m_root.path() + QStringLiteral("/Recepty od babičky.mvf");
    // An empty file is enough, as only the handing over is tested. The temporary object closes it
    // at the end of the line. The name has blanks and an accent, which must survive as a single
    // argument.
    QFile(package).open(QIODevice::WriteOnly);
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(executable(), {package});
    // The second process has to end by itself within 20 seconds; one that opened as a program of
    // its own would still be running.
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    // Asks the program to end and waits up to 10 seconds for it, since TearDown is about to
    // compare the prefix and the home is deleted after that.
    first.terminate();
    first.waitForFinished(10000);
}

// The desktop's own checkers accept the installed desktop entry and metadata.
TEST_F(InstalledProgram, DesktopEntryAndMetadataPassTheirCheckers)
{
    const QString share = m_prefix + QStringLiteral("/share");
    const struct {
        const char* program;
        QStringList arguments;
    } checks[] = {
        {"desktop-file-validate", {share + QStringLiteral("/applications/example.morvelina.Morvelina.desktop")}},
        {"appstreamcli",
         {QStringLiteral("validate"), QStringLiteral("--no-net"),
          share + QStringLiteral("/metainfo/example.morvelina.Morvelina.metainfo.xml")}},
    };
    for (const auto& c : checks) {
        const QString program = QStandardPaths::findExecutable(QLatin1String(c.program));
        // A missing checker is a failure and not a skipped test, but the other checker still gets
        // its turn.
        if (program.isEmpty()) {
            ADD_FAILURE() << c.program << " is missing: scripts/setup installs it";
            continue;
        }
        QProcess check;
        check.setProcessChannelMode(QProcess::MergedChannels);
        // With --no-net the metadata check fetches none of the links, so the result does not
        // depend on a connection.
        check.start(program, c.arguments);
        ASSERT_TRUE(check.waitForFinished(60000));
        EXPECT_EQ(check.exitCode(), 0) << c.program << ": " << check.readAll().toStdString();
    }
    // The package type the entry opens is one the MIME file declares, for the pattern *.mvf.
    QFile mime(share + QStringLiteral("/mime/packages/example.morvelina.Morvelina.xml"));
    ASSERT_TRUE(mime.open(QIODevice::ReadOnly));
    const QByteArray types = mime.readAll();
    // The file is searched as plain bytes, so the attribute must be written just like this, with
    // double quotes and no blanks around the equals sign.
    EXPECT_TRUE(types.contains("type=\"application/x-morvelina-package\""));
    EXPECT_TRUE(types.contains("pattern=\"*.mvf\""));
    // Other cookbooks' files, which the wizard imports.
    for (const char* other :
         {"text/x-mealmaster", "application/x-mastercook", "application/x-gourmet-recipes", "application/x-paprika-recipes"})
        EXPECT_TRUE(types.contains("type=\"" + QByteArray(other) + "\"")) << other;
    QFile entryFile(share + QStringLiteral("/applications/example.morvelina.Morvelina.desktop"));
    ASSERT_TRUE(entryFile.open(QIODevice::ReadOnly));
    const QList<QByteArray> entry = entryFile.readAll().split('\n');
    // Whole lines are compared, so the order of the types and the closing semicolon matter. A type
    // added to the entry must be added here too.
    EXPECT_TRUE(entry.contains("MimeType=application/x-morvelina-package;text/x-mealmaster;application/x-mastercook;"
                               "application/x-gourmet-recipes;application/x-paprika-recipes;"));
    // %f stands for a single file, so the desktop hands over one package per start.
    EXPECT_TRUE(entry.contains("Exec=morvelina %f"));
    EXPECT_TRUE(entry.contains("Keywords[cs]=recepty;kuchařka;vaření;"));
    EXPECT_TRUE(QFileInfo(share + QStringLiteral("/icons/hicolor/scalable/apps/morvelina.svg")).isFile());
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // arg() fills both places of %1, so 48 gives the folder 48x48.
        QImageReader icon(share + QStringLiteral("/icons/hicolor/%1x%1/apps/morvelina.png").arg(size));
        // The real size of the image must match the folder it lies in, as desktops choose an icon
        // by the folder's size. An icon that is missing or unreadable fails here too, since its
        // size is then invalid.
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
    }
    EXPECT_TRUE(QFileInfo(share + QStringLiteral("/man/man1/morvelina.1.gz")).isFile());
}
}
