#pragma once
// The program started as at a real start-up, without windows, and the background check of the
// whole file it begins then.
#include "support/ProgramFolderFixture.h"

#include "core/DatabaseCheck.h"
#include "core/Startup.h"

#include <QLockFile>
#include <QTest>
#include <memory>

class CheckedStartFixture : public ProgramFolderFixture {
protected:
    void TearDown() override
    {
        DatabaseCheck::SetHold(false);
        m_lock.reset();
        ProgramFolderFixture::TearDown();
    }
    StartResult start()
    {
        return Main(
            path("morvelina"), [] {}, &m_lock);
    }
    // Lets the check run to its end and its report come.
    void waitForTheCheck()
    {
        EXPECT_TRUE(QTest::qWaitFor([] { return !DatabaseCheck::IsRunning(); }, 30000));
        QTest::qWait(50);
    }
    std::unique_ptr<QLockFile> m_lock;
};
