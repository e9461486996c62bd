// Start-up removes the picture copies a killed import left in Pictures, and nothing else.
#include "support/ProgramFolderFixture.h"

#include "core/Dialogs.h"
#include "core/ProgramFolder.h"
#include "core/Startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

TEST_F(ProgramFolderFixture, StartUpRemovesPictureCopiesOfAKilledImport)
{
    const QString pictures = path("Pictures");
    ASSERT_TRUE(QDir().mkpath(pictures));
    const struct {
        const char* name;
        bool removed;
    } cases[] = {
        {"gulas.jpg.kopie~", true}, {".skryty.jpg.kopie~", true},    {"gulas.jpg", false},
        {"gulas.kopie", false},     {"gulas.jpg.kopie~.jpg", false},
    };
    for (const auto& c : cases) {
        QFile f(pictures + "/" + c.name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("JPEG");
    }
    // A link of that name is not ours to follow or remove, nor is a folder.
    const QString outside = path("venku.jpg");
    QFile(outside).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(outside, pictures + "/odkaz.jpg.kopie~"));
    ASSERT_TRUE(QDir().mkpath(pictures + "/slozka.kopie~"));

    std::unique_ptr<QLockFile> lock;
    EXPECT_EQ(Main(
                  path("morvelina"), [] {}, &lock),
              StartResult::Started);
    for (const auto& c : cases)
        EXPECT_EQ(QFileInfo::exists(pictures + "/" + c.name), !c.removed) << c.name;
    EXPECT_TRUE(QFileInfo(pictures + "/odkaz.jpg.kopie~").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_TRUE(QFileInfo(pictures + "/slozka.kopie~").isDir());
    EXPECT_TRUE(Dialogs::messages().isEmpty());
}
