// The test programs' entry: one QApplication for all tests, created in a global environment
// so that listing the tests at build time needs no display.
#include "core/Dialogs.h"
#include "toolkit/Toolkit.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
        static int argc = 1;
        static char name[] = "morvelina-tests";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QApplication>(argc, argv);
        InstallToolkit();
        Dialogs::setTestMode(true);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QApplication> m_app;
};
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build's own settings, whatever the environment holds: leaks of the system's
// libraries at exit are not ours to judge, nor the web engine's mismatched deletes when a page
// goes (inside its library, with its own allocator).
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0:new_delete_type_mismatch=0";
}
#endif

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);
    return RUN_ALL_TESTS();
}
