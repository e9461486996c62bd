#include "support/ProgramFolderFixture.h"

#include "core/Database.h"
#include "core/Dialogs.h"
#include "core/Startup.h"

TEST_F(ProgramFolderFixture, StartsWithShippedDatabase)
{
    bool shown = false;
    std::unique_ptr<QLockFile> lock;
    EXPECT_EQ(Main(path("morvelina"), [&] { shown = true; }, &lock), StartResult::Started);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(Dialogs::messages().isEmpty());
}
