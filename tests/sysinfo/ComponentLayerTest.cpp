// The component layer: identifiers, automation strings, the registry file, creation by class
// identifier and registration of the staged library.
#include "SysinfoTestSupport.h"

#include "component/AutomationString.h"
#include "component/Creation.h"
#include "component/Guid.h"
#include "component/RegistryFile.h"
#include "sysinfo/VelbrinInterfaces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

// No component registers this identifier; tests enter it by hand to point it at a library of their
// choice.
constexpr com::Guid kUnknownClass{0x12345678, 0x9ABC, 0xDEF0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};

TEST(ComponentLayer, GuidTextsReadAndWrite)
{
    // Reading accepts either case and optional braces; writing gives upper case with braces, so
    // all three spellings come back as this one text.
    const std::string canonical = "{0A35CDC2-917B-418D-93C5-6D6E0682FCB6}";
    for (const char* text : {"{0A35CDC2-917B-418D-93C5-6D6E0682FCB6}", "0a35cdc2-917b-418d-93c5-6d6e0682fcb6",
                             "{0a35CDC2-917b-418D-93c5-6D6E0682fcb6}"}) {
        const auto id = com::ParseGuid(text);
        ASSERT_TRUE(id) << text;
        EXPECT_EQ(*id, velbrin::kClsidSystemInfo) << text;
        EXPECT_EQ(com::GuidText(*id), canonical);
    }
    // In order: empty, one digit short, closing brace missing, a plus for a dash, a G that is no
    // hex digit, and the last dash one place late although the total length is right.
    for (const char* bad : {"", "{0A35CDC2-917B-418D-93C5-6D6E0682FCB}", "{0A35CDC2-917B-418D-93C5-6D6E0682FCB6",
                            "0A35CDC2+917B-418D-93C5-6D6E0682FCB6", "0A35CDC2-917B-418D-93C5-6D6E0682FCBG",
                            "{0A35CDC2-917B-418D-93C56-D6E0682FCB6}"})
        EXPECT_FALSE(com::ParseGuid(bad)) << bad;
}

TEST(ComponentLayer, AutomationStringsKeepLengthAndText)
{
    const std::u16string text = u"Kč\u0000€ 😀";
    com::BString s(text);
    ASSERT_NE(s.get(), nullptr);
    EXPECT_EQ(com::StringLength(s.get()), text.size()); // the length survives an embedded NUL
    EXPECT_EQ(s.view(), text);
    // A NUL follows the counted characters, and the length leaves it out.
    EXPECT_EQ(s.get()[text.size()], u'\0');
    EXPECT_EQ(com::StringLength(nullptr), 0u);

    const std::string utf8 = "Příliš žluťoučký kůň 😀";
    // The emoji lies outside the basic plane, so the round trip has to make a surrogate pair and
    // turn it back into four bytes.
    EXPECT_EQ(com::Utf8FromUtf16(com::Utf16FromUtf8(utf8)), utf8);
    // Broken UTF-8 turns into replacement characters instead of being dropped or overread.
    EXPECT_EQ(com::Utf16FromUtf8("a\xC3"), u"a\uFFFD");
    // E2 82 begins a three-byte character whose last byte is missing. Each of the two bytes
    // becomes its own U+FFFD, and the x that stopped the sequence is kept.
    EXPECT_EQ(com::Utf16FromUtf8("\xE2\x82x"), u"\uFFFD\uFFFDx");
    EXPECT_EQ(com::Utf16FromUtf8("\xC0\xAF"), u"\uFFFD\uFFFD"); // overlong "/"
}

TEST(ComponentLayer, RegistryFileSavesLooksUpAndRemovesTrees)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("components.reg")).toStdString();
    {
        // This object is gone before the second one loads, so what is checked below must have come
        // from the file.
        com::RegistryFile registry;
        ASSERT_TRUE(registry.load(path)); // a missing file is an empty registry
        EXPECT_EQ(registry.size(), 0u);
        EXPECT_TRUE(registry.set("CLSID\\{A}", "First"));
        EXPECT_TRUE(registry.set("CLSID\\{A}\\InprocServer32", "/opt/a b/liba.so"));
        EXPECT_TRUE(registry.set("CLSID\\{A}X", "a neighbour, not below {A}"));
        EXPECT_TRUE(registry.set("CLSID\\{B}\\InprocServer32", "/x=y/libb.so"));
        // A line break in a value, an equals sign in a key and an empty key are refused. A value
        // may hold an equals sign, as "/x=y/libb.so" above does.
        EXPECT_FALSE(registry.set("CLSID\\{C}", "two\nlines"));
        EXPECT_FALSE(registry.set("key=with equals", "v"));
        EXPECT_FALSE(registry.set("", "v"));
        ASSERT_TRUE(registry.save());
    }
    com::RegistryFile registry;
    ASSERT_TRUE(registry.load(path));
    // Seven entries were tried and three refused, which leaves four.
    EXPECT_EQ(registry.size(), 4u);
    EXPECT_EQ(registry.value("clsid\\{a}\\INPROCSERVER32"), "/opt/a b/liba.so"); // keys ignore case
    EXPECT_EQ(registry.value("CLSID\\{B}\\InprocServer32"), "/x=y/libb.so");
    EXPECT_FALSE(registry.value("CLSID\\{C}"));

    // The count covers the key itself and its InprocServer32 below it. "{A}X" starts with the same
    // text but is a sibling, so a plain prefix comparison would wrongly remove three.
    EXPECT_EQ(registry.removeTree("CLSID\\{A}"), 2u);
    EXPECT_TRUE(registry.value("CLSID\\{A}X"));
    ASSERT_TRUE(registry.save());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files) == QStringList{QStringLiteral("components.reg")})
        << "no temporary file is left behind";
}

// Two routes lead to the same status: a registry without an entry for the class, and a registry
// file that does not exist, which loads as an empty one.
TEST(ComponentLayer, UnknownClassIsNotRegistered)
{
    com::Ptr<com::Unknown> object;
    EXPECT_EQ(com::CreateInstance(StagedRegistry(), kUnknownClass, com::kIidUnknown, object), com::kClassNotRegistered);
    EXPECT_FALSE(object);

    QTemporaryDir dir;
    const std::string missing = dir.filePath(QStringLiteral("none.reg")).toStdString();
    EXPECT_EQ(com::CreateInstance(missing, velbrin::kClsidSystemInfo, com::kIidUnknown, object), com::kClassNotRegistered);
    EXPECT_FALSE(object);
}

TEST(ComponentLayer, RegisteredLibraryThatCannotServe)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("components.reg")).toStdString();
    Dl_info libc{};
    // Looking up the address of free() gives the path of a real library that is already loaded,
    // without assuming where the system keeps it.
    ASSERT_TRUE(::dladdr(reinterpret_cast<void*>(&::free), &libc));
    const struct {
        std::string library;
        com::Status expected;
    } cases[] = {
        {dir.filePath(QStringLiteral("missing.so")).toStdString(), com::kLibraryNotFound},
        {"libvelbrin.so", com::kLibraryNotFound}, // bare names are never searched for
        {libc.dli_fname, com::kErrorInLibrary},   // loads, but serves no classes
    };
    for (const auto& c : cases) {
        // Every round loads the same file and sets the same key, so the new path replaces the one
        // from the round before.
        com::RegistryFile registry;
        registry.load(path);
        registry.set(com::ClassKey(kUnknownClass) + "\\InprocServer32", c.library);
        ASSERT_TRUE(registry.save());
        com::Ptr<com::Unknown> object;
        EXPECT_EQ(com::CreateInstance(path, kUnknownClass, com::kIidUnknown, object), c.expected) << c.library;
        EXPECT_FALSE(object);
    }
}

TEST(ComponentLayer, LibraryServesOnlyItsOwnClasses)
{
    // A registry that sends an unknown class to Velbrin: the library refuses it.
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("components.reg")).toStdString();
    com::RegistryFile registry;
    registry.load(path);
    registry.set(com::ClassKey(kUnknownClass) + "\\InprocServer32", RegisteredLibrary(StagedRegistry()));
    ASSERT_TRUE(registry.save());
    com::Ptr<com::Unknown> object;
    // The registry does name a library here, so the answer is "not available" from the library and
    // not "not registered" from the lookup.
    EXPECT_EQ(com::CreateInstance(path, kUnknownClass, com::kIidUnknown, object), com::kClassNotAvailable);
    // The reverse case: the class is served, but it does not offer the requested interface, and
    // the pointer stays empty.
    EXPECT_EQ(com::CreateInstance(StagedRegistry(), velbrin::kClsidSystemInfo, velbrin::kIidLocaleSettings, object),
              com::kNoInterface);
    EXPECT_FALSE(object);
    // Nothing holds an object any more, so libraries loaded here can go. A later test expects to
    // free exactly one, which a leftover would upset if both run in one process.
    com::FreeUnusedLibraries();
}

// Runs the registration tool as a separate process against a registry in a temporary folder, so
// the staged registry is only read.
class Registration : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_library = QString::fromStdString(RegisteredLibrary(StagedRegistry()));
        ASSERT_TRUE(QFileInfo(m_library).isAbsolute()) << m_library.toStdString();
        // Only the path is set; the file does not exist until a test or the tool writes it.
        m_registry = m_dir.filePath(QStringLiteral("components.reg")).toStdString();
    }
    int Tool(const QStringList& arguments)
    {
        // Waits for the tool and returns its exit code, or a negative number if it could not start
        // or crashed, so 0 alone means success.
        return QProcess::execute(QStringLiteral(MORVELINA_TOOLS_DIR "/velbrin-register"), arguments);
    }
    QTemporaryDir m_dir;
    QString m_library;
    std::string m_registry;
};

TEST_F(Registration, RegisterThenUnregisterTheStagedLibrary)
{
    // Another component's entry must survive both steps.
    {
        com::RegistryFile registry;
        registry.load(m_registry);
        registry.set(com::ClassKey(kUnknownClass) + "\\InprocServer32", "/opt/other/libother.so");
        ASSERT_TRUE(registry.save());
    }
    const QString file = QString::fromStdString(m_registry);
    ASSERT_EQ(Tool({QStringLiteral("--registry"), file, m_library}), 0);

    com::RegistryFile registry;
    ASSERT_TRUE(registry.load(m_registry));
    // The registered path has its symbolic links resolved, so the expected one must be resolved
    // too before comparing.
    const std::string library = QFileInfo(m_library).canonicalFilePath().toStdString();
    for (const com::Guid& clsid : {velbrin::kClsidSystemInfo, velbrin::kClsidLocaleSettings}) {
        EXPECT_EQ(com::InprocServerPath(registry, clsid), library);
        EXPECT_EQ(registry.value(com::ClassKey(clsid) + "\\InprocServer32\\ThreadingModel"), "Apartment");
        EXPECT_EQ(registry.value(com::ClassKey(clsid) + "\\TypeLib"), com::GuidText(velbrin::kLibraryId));
    }
    EXPECT_EQ(registry.value(com::ClassKey(velbrin::kClsidSystemInfo)), "SystemInfo");
    EXPECT_EQ(registry.value(com::ClassKey(velbrin::kClsidSystemInfo) + "\\Version"), "1.1");
    EXPECT_EQ(registry.value(com::ClassKey(velbrin::kClsidLocaleSettings) + "\\Version"), "1.0");
    EXPECT_EQ(registry.value("Interface\\" + com::GuidText(velbrin::kIidSystemInfoFirst)), "_SystemInfo");
    EXPECT_EQ(registry.value("TypeLib\\" + com::GuidText(velbrin::kLibraryId) + "\\2.1"), "Velbrin");

    {
        // The braces release the object before the libraries are freed; a library with a live
        // object must stay loaded.
        com::Ptr<velbrin::ILocaleSettings> locale;
        ASSERT_EQ(com::CreateInstance(m_registry, velbrin::kClsidLocaleSettings, velbrin::kIidLocaleSettings, locale),
                  com::kOk);
    }
    com::FreeUnusedLibraries();

    ASSERT_EQ(Tool({QStringLiteral("-u"), QStringLiteral("--registry"), file, m_library}), 0);
    // The tool changed the file in its own process, so it is read again. Loading replaces what
    // this object held: the one entry left is the other component's, with nothing of the earlier
    // load mixed in.
    ASSERT_TRUE(registry.load(m_registry));
    EXPECT_EQ(registry.size(), 1u);
    EXPECT_TRUE(registry.value(com::ClassKey(kUnknownClass) + "\\InprocServer32"));
    com::Ptr<velbrin::ILocaleSettings> locale;
    // The library file is still in place; creation fails because the registry no longer leads to
    // it.
    EXPECT_EQ(com::CreateInstance(m_registry, velbrin::kClsidLocaleSettings, velbrin::kIidLocaleSettings, locale),
              com::kClassNotRegistered);
}

TEST_F(Registration, LibraryRegistersItsOwnPathBesideItself)
{
    // A copy of the library in another folder finds its own path and writes the registry
    // file there.
    const QString copy = m_dir.filePath(QStringLiteral("libvelbrin.so"));
    ASSERT_TRUE(QFile::copy(m_library, copy));
    // Without --registry the tool's result lands next to the library. The copy lies in m_dir, so
    // that file is the one m_registry names.
    ASSERT_EQ(Tool({copy}), 0);
    com::RegistryFile registry;
    ASSERT_TRUE(registry.load(m_registry));
    // A missing file also loads successfully, so this path is the proof that the registry was
    // written.
    EXPECT_EQ(com::InprocServerPath(registry, velbrin::kClsidSystemInfo), QFileInfo(copy).canonicalFilePath().toStdString());

    com::Ptr<velbrin::ISystemInfo> info;
    ASSERT_EQ(com::CreateInstance(m_registry, velbrin::kClsidSystemInfo, velbrin::kIidSystemInfo, info), com::kOk);
    // The last reference has to go first, otherwise the library would still be in use and the
    // count below would not be one.
    info.reset();
    EXPECT_EQ(com::FreeUnusedLibraries(), 1u);
}

TEST_F(Registration, ToolRefusesWhatItCannotRegister)
{
    EXPECT_NE(Tool({}), 0);
    EXPECT_NE(Tool({m_dir.filePath(QStringLiteral("missing.so"))}), 0);
    Dl_info libc{};
    ASSERT_TRUE(::dladdr(reinterpret_cast<void*>(&::free), &libc));
    // This library exists and loads but has no classes to register, unlike the missing file before
    // it.
    EXPECT_NE(Tool({QStringLiteral("--registry"), QString::fromStdString(m_registry),
                    QString::fromLocal8Bit(libc.dli_fname)}),
              0);
    // A refused registration must not leave even an empty registry file behind.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_registry)));
}

}
