// Under a per-process limit on file sizes a backup that grows beyond it fails like one on a full
// disk, with its message; the program does not die of the limit's signal.
#include "SafeDataSupport.h"

#include "core/Backup.h"
#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Language.h"
#include "core/Startup.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <csignal>
#include <unistd.h>

using namespace SafeData;

TEST_F(ProgramFolderFixture, BackupBeyondAFileSizeLimitFailsWithItsMessage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // As a process starts when its parent left the signal alone.
            std::signal(SIGXFSZ, SIG_DFL);
            int outcome = 10;
            std::unique_ptr<QLockFile> lock;
            Main(
                path(QStringLiteral("morvelina")),
                [&] {
                    InsertRecipes(*Spojeni(), {.count = 2000, .seed = 61});
                    QString folder = path(QStringLiteral("zaloha"));
                    QDir().mkpath(folder);
                    rlimit limit{};
                    getrlimit(RLIMIT_FSIZE, &limit);
                    limit.rlim_cur = static_cast<rlim_t>(QFileInfo(path(QStringLiteral("bdf.ctf"))).size() + 64 * 1024);
                    setrlimit(RLIMIT_FSIZE, &limit);
                    const bool made = ZalohaDat(folder, false);
                    const bool told = Dialogs::messages().size() == 1
                                      && Dialogs::messages().first().text.startsWith(
                                          TextLokalizace(QStringLiteral("11420")));
                    outcome = made ? 2 : told ? 0 : 3;
                },
                &lock);
            UzavreniDatabaze();
            m_dir.remove();
            _exit(outcome);
        },
        ::testing::ExitedWithCode(0), "");
}
