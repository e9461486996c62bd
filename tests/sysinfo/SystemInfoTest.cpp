// Class SystemInfo of Velbrin, created through the staged registry file by class identifier
// and checked against what this machine itself reports.
#include "SysinfoTestSupport.h"

#include "component/Creation.h"
#include "sysinfo/VelbrinInterfaces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <dlfcn.h>
#include <sys/statvfs.h>

using namespace velbrin;

namespace {

// The mount table's FSTYPE of the file system holding "/"; empty where the table does not show
// the root (a chroot sees only the mounts made inside it).
QString RootFileSystem()
{
    // `-n` drops the header line, and `--target` finds the file system that contains the path. A
    // failing command prints nothing and so counts as a root that does not show.
    return RunCommand(QStringLiteral("findmnt"), {QStringLiteral("-n"), QStringLiteral("-o"), QStringLiteral("FSTYPE"),
                                                  QStringLiteral("--target"), QStringLiteral("/")})
        .trimmed();
}

// A label where the root's mount shows, else nothing: the volume of a mount the table lacks is unknown.
com::VarType RootVolumeNameType()
{
    return RootFileSystem().isEmpty() ? com::kVtEmpty : com::kVtBStr;
}

// Two decimal places, halves away from zero. The expected values go through this as well, so they
// can be compared exactly with the component's figures.
double Round2(double value)
{
    return std::round(value * 100.0) / 100.0;
}

// 1000000 KiB is 976.5625 MiB and gives 976.56.
double MegaBytes(std::uint64_t kib)
{
    return Round2(static_cast<double>(kib) / 1024.0);
}

// Each test gets an object of its own, and the library is unloaded afterwards where nothing else
// holds it, so an error code left by one test does not reach the next.
class SystemInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(com::CreateInstance(StagedRegistry(), kClsidSystemInfo, kIidSystemInfo, m_info), com::kOk);
        ASSERT_TRUE(m_info);
    }
    void TearDown() override
    {
        // The object must go first, since a living one keeps the library loaded.
        m_info.reset();
        com::FreeUnusedLibraries();
    }

    // Reading the code does not clear it, so a test may ask repeatedly. If the call fails, -1
    // comes back, which matches neither 0 nor ENOENT.
    std::int32_t ErrorCode()
    {
        std::int32_t code = -1;
        EXPECT_EQ(m_info->SystemErrorCode(&code), com::kOk);
        return code;
    }
    // Leaves a known non-zero error code behind (the query of a path that does not exist).
    void SetErrorCode()
    {
        // The query itself succeeds and puts the failure into the error code. Starting from
        // ENOENT, a test can tell a member that resets the code to 0 from one that leaves it
        // alone.
        com::BString missing(u"/no/such/folder");
        DRIVE_TYPE type{};
        ASSERT_EQ(m_info->DriveType(missing.slot(), &type), com::kOk);
        ASSERT_EQ(ErrorCode(), ENOENT);
    }
    // Calls a member by its identifier, with no argument or one, and checks the status. The result
    // is returned as a plain variant, so a caller that receives a text has to clear it.
    com::Variant Invoke(com::DispId id, com::Variant* argument = nullptr, com::Status expected = com::kOk)
    {
        com::DispParams params;
        if (argument) {
            params.args = argument;
            params.argCount = 1;
        }
        com::Variant result;
        com::ExceptionInfo exception;
        std::uint32_t argError = 99;
        // Both flags are passed, so a member is reached whether it counts as a property or as a
        // method.
        EXPECT_EQ(m_info->Invoke(id, com::Guid(), 0, com::kDispatchPropertyGet | com::kDispatchMethod, &params, &result,
                                 &exception, &argError),
                  expected)
            << std::hex << id;
        com::ClearExceptionInfo(exception);
        return result;
    }

    com::Ptr<ISystemInfo> m_info;
};

TEST_F(SystemInfoTest, AnswersBothInterfaceVersionsAndAutomation)
{
    // The two versions, the dispatch interface and the base interface must all lead to one and the
    // same pointer, not to separate helper objects.
    for (const com::Guid& iid : {kIidSystemInfoFirst, kIidSystemInfo, com::kIidDispatch, com::kIidUnknown}) {
        com::Ptr<com::Unknown> other;
        ASSERT_EQ(m_info.query(iid, other), com::kOk);
        EXPECT_EQ(static_cast<void*>(other.get()), static_cast<void*>(m_info.get()));
    }
    // A refused query must leave the pointer empty as well as return the error.
    com::Ptr<com::Unknown> none;
    EXPECT_EQ(m_info.query(kIidLocaleSettings, none), com::kNoInterface);
    EXPECT_FALSE(none);

    // Members read through the first version's table are the same functions.
    com::Ptr<ISystemInfo> first;
    ASSERT_EQ(m_info.query(kIidSystemInfoFirst, first), com::kOk);
    com::BString viaFirst, viaCurrent;
    ASSERT_EQ(first->ComputerName(viaFirst.put()), com::kOk);
    ASSERT_EQ(m_info->ComputerName(viaCurrent.put()), com::kOk);
    EXPECT_EQ(viaFirst.view(), viaCurrent.view());
}

TEST_F(SystemInfoTest, DiskSpaceMatchesStatvfsAndDf)
{
    // Blocks are counted in units of f_frsize: 2621440 blocks of 4096 bytes are 10240 MiB. The
    // product is formed in floating point.
    struct statvfs root;
    ASSERT_EQ(::statvfs("/", &root), 0);
    const double total = Round2(static_cast<double>(root.f_frsize) * root.f_blocks / 1048576.0);
    // f_bavail leaves out the blocks reserved for the superuser, which matches the available
    // column of df.
    const double free = Round2(static_cast<double>(root.f_frsize) * root.f_bavail / 1048576.0);
    // The first line of df is its header, so the second is taken. If the command fails, the split
    // yields one empty field and the size check below stops the test.
    const QStringList df = RunCommand(QStringLiteral("df"),
                                      {QStringLiteral("-B1"), QStringLiteral("--output=size,avail"), QStringLiteral("/")})
                               .split(QLatin1Char('\n'))
                               .value(1)
                               .simplified()
                               .split(QLatin1Char(' '));
    ASSERT_EQ(df.size(), 2);
    EXPECT_DOUBLE_EQ(total, Round2(df[0].toDouble() / 1048576.0));

    // The bare letter, the letter with a colon and the root all stand for the system drive,
    // and the Drive comes back normalised.
    const struct {
        std::u16string drive;
        std::u16string after;
    } drives[] = {{u"C", u"C:\\"}, {u"C:", u"C:\\"}, {u"C:\\", u"C:\\"}, {u"c:\\", u"c:\\"}};
    // The text is both input and output: the first call turns "C" into "C:\", and the second then
    // receives the normalised form. The case of the letter is kept.
    for (const auto& d : drives) {
        com::BString drive(d.drive);
        double totalMb = -1, freeMb = -1;
        ASSERT_EQ(m_info->TotalMegaBytesOnDisk(drive.slot(), &totalMb), com::kOk);
        EXPECT_EQ(drive.view(), d.after);
        ASSERT_EQ(m_info->FreeMegaBytesOnDisk(drive.slot(), &freeMb), com::kOk);
        EXPECT_DOUBLE_EQ(totalMb, total);
        EXPECT_NEAR(freeMb, free, 64.0); // other processes write meanwhile
        EXPECT_NEAR(freeMb, Round2(df[1].toDouble() / 1048576.0), 64.0);
        // The member must return a figure already rounded to two places.
        EXPECT_EQ(Round2(freeMb), freeMb);
    }
    double defaultTotal = -1;
    // A null pointer stands for the system drive here, whereas DriveType refuses it.
    ASSERT_EQ(m_info->TotalMegaBytesOnDisk(nullptr, &defaultTotal), com::kOk);
    EXPECT_DOUBLE_EQ(defaultTotal, total);

    // A Linux path may stand as the Drive.
    struct statvfs shm;
    // Another file system than the root, so the figure shows that the path was used and not
    // replaced by the system drive.
    ASSERT_EQ(::statvfs("/dev/shm", &shm), 0);
    com::BString path(u"/dev/shm");
    double shmTotal = -1;
    ASSERT_EQ(m_info->TotalMegaBytesOnDisk(path.slot(), &shmTotal), com::kOk);
    EXPECT_EQ(path.view(), u"/dev/shm");
    EXPECT_DOUBLE_EQ(shmTotal, Round2(static_cast<double>(shm.f_frsize) * shm.f_blocks / 1048576.0));
}

TEST_F(SystemInfoTest, DriveThatDoesNotExistGivesZeroAndLeavesTheErrorCode)
{
    // Both disk members must leave the code as it is. Starting from 0, a member that resets it
    // would go unnoticed.
    SetErrorCode();
    // A single letter is normalised even when no such drive exists: "Q" becomes "Q:\". Two
    // letters, a network share and an empty text come back unchanged.
    const struct {
        std::u16string drive;
        std::u16string after;
    } drives[] = {
        {u"Q", u"Q:\\"}, {u"Q:", u"Q:\\"}, {u"QQ", u"QQ"}, {u"\\\\server\\share", u"\\\\server\\share"}, {u"", u""}};
    for (const auto& d : drives) {
        com::BString drive(d.drive);
        // -1 is no possible size, so the zeros below must have been written by the calls.
        double free = -1, total = -1;
        ASSERT_EQ(m_info->FreeMegaBytesOnDisk(drive.slot(), &free), com::kOk);
        ASSERT_EQ(m_info->TotalMegaBytesOnDisk(drive.slot(), &total), com::kOk);
        EXPECT_EQ(free, 0.0);
        EXPECT_EQ(total, 0.0);
        EXPECT_EQ(drive.view(), d.after);
        EXPECT_EQ(ErrorCode(), ENOENT);
    }
}

TEST_F(SystemInfoTest, DriveTypesFollowTheMountTable)
{
    // Memory file systems count as RAM disks, while kernel file systems such as proc and sysfs
    // have no matching type and give 0.
    const struct {
        std::u16string drive;
        QString fileSystem; // what findmnt must report for the row to hold on this machine
        DRIVE_TYPE expected;
    } rows[] = {
        {u"/dev/shm", QStringLiteral("tmpfs"), DRIVE_RAMDISK},
        {u"/proc", QStringLiteral("proc"), DRIVE_TYPE(0)},
        {u"/sys", QStringLiteral("sysfs"), DRIVE_TYPE(0)},
    };
    for (const auto& row : rows) {
        const QString path = QString::fromStdU16String(row.drive);
        // Mounts stacked on one point: the last one counts.
        ASSERT_EQ(RunCommand(QStringLiteral("findmnt"), {QStringLiteral("-n"), QStringLiteral("-o"),
                                                         QStringLiteral("FSTYPE"), QStringLiteral("--target"), path})
                      .trimmed()
                      .split(QLatin1Char('\n'))
                      .last(),
                  row.fileSystem);
        com::BString drive(row.drive);
        DRIVE_TYPE type{};
        ASSERT_EQ(m_info->DriveType(drive.slot(), &type), com::kOk);
        EXPECT_EQ(type, row.expected) << path.toStdString();
        // A successful query resets the error code, unlike the disk space members.
        EXPECT_EQ(ErrorCode(), 0);
    }
    // The root is a fixed disk unless it is a network or memory file system (or its mount is not
    // in the table this process sees).
    const QString rootType = RootFileSystem();
    com::BString c(u"C");
    DRIVE_TYPE rootDrive{};
    ASSERT_EQ(m_info->DriveType(c.slot(), &rootDrive), com::kOk);
    EXPECT_EQ(c.view(), u"C:\\");
    // A root on a removable device is valid too, so either disk type passes. For the listed file
    // systems and for an unseen root nothing is claimed about the type.
    if (!rootType.isEmpty()
        && !QStringList{QStringLiteral("tmpfs"), QStringLiteral("nfs"), QStringLiteral("nfs4"), QStringLiteral("9p")}
                .contains(rootType)) {
        EXPECT_TRUE(rootDrive == DRIVE_FIXED || rootDrive == DRIVE_REMOVABLE) << rootType.toStdString();
    }

    // A letter without a drive and a path that does not exist are treated alike: the call
    // succeeds, the type says the drive is not there, and the reason is in the error code.
    for (const std::u16string missing : {u"D", u"/no/such/folder"}) {
        com::BString drive(missing);
        DRIVE_TYPE type{};
        ASSERT_EQ(m_info->DriveType(drive.slot(), &type), com::kOk);
        EXPECT_EQ(type, DRIVE_DOESNT_EXIST);
        EXPECT_EQ(ErrorCode(), ENOENT);
    }
    DRIVE_TYPE type{};
    EXPECT_EQ(m_info->DriveType(nullptr, &type), com::kInvalidPointer);
}

TEST_F(SystemInfoTest, VolumeNameIsTheLabelOrEmpty)
{
    com::BString c(u"C:");
    com::ScopedVariant label;
    ASSERT_EQ(m_info->VolumeName(c.slot(), label.put()), com::kOk);
    // The type depends on the machine: a text, possibly empty, where the root shows in the mount
    // table, otherwise an empty variant.
    ASSERT_EQ(label->vt, RootVolumeNameType());
    EXPECT_EQ(c.view(), u"C:\\");
    if (label->vt == com::kVtBStr) {
        const QString expected = RunCommand(QStringLiteral("findmnt"),
                                            {QStringLiteral("-n"), QStringLiteral("-o"), QStringLiteral("LABEL"),
                                             QStringLiteral("--target"), QStringLiteral("/")})
                                     .trimmed();
        EXPECT_EQ(QString::fromStdU16String(std::u16string(com::StringView(label->bstrVal))), expected);
        EXPECT_EQ(ErrorCode(), 0);
    }

    com::BString missing(u"X");
    // An unknown drive is no failed call either. It gives an empty variant, sets ENOENT and still
    // normalises the letter.
    ASSERT_EQ(m_info->VolumeName(missing.slot(), label.put()), com::kOk);
    EXPECT_EQ(label->vt, com::kVtEmpty);
    EXPECT_EQ(ErrorCode(), ENOENT);
    EXPECT_EQ(missing.view(), u"X:\\");
}

TEST_F(SystemInfoTest, MemoryMatchesProcMeminfo)
{
    // The seven figures are read one after another while the machine keeps running. Totals are
    // therefore compared exactly, and the available amounts within 256 MB.
    double totalPhysical = 0, availablePhysical = 0, pageFile = 0, availablePageFile = 0, total = 0, available = 0,
           percent = 0;
    ASSERT_EQ(m_info->TotalPhysicalMemory(&totalPhysical), com::kOk);
    ASSERT_EQ(m_info->AvailablePhysicalMemory(&availablePhysical), com::kOk);
    ASSERT_EQ(m_info->PageFileSize(&pageFile), com::kOk);
    ASSERT_EQ(m_info->AvailablePageFile(&availablePageFile), com::kOk);
    ASSERT_EQ(m_info->TotalMemory(&total), com::kOk);
    ASSERT_EQ(m_info->AvailableMemory(&available), com::kOk);
    ASSERT_EQ(m_info->PercentMemoryFree(&percent), com::kOk);
    EXPECT_EQ(ErrorCode(), 0);

    // Sizes over 2 GiB read right: the machine's own figures, to two places.
    EXPECT_DOUBLE_EQ(totalPhysical, MegaBytes(MemInfoKiB(QStringLiteral("MemTotal"))));
    EXPECT_DOUBLE_EQ(pageFile, MegaBytes(MemInfoKiB(QStringLiteral("SwapTotal"))));
    EXPECT_NEAR(availablePhysical, MegaBytes(MemInfoKiB(QStringLiteral("MemAvailable"))), 256.0);
    EXPECT_NEAR(availablePageFile, MegaBytes(MemInfoKiB(QStringLiteral("SwapFree"))), 256.0);
    EXPECT_GT(availablePhysical, 0.0);
    EXPECT_LE(availablePhysical, totalPhysical);

    // The total is the sum of the two figures after rounding, physical memory plus swap.
    EXPECT_DOUBLE_EQ(total, totalPhysical + pageFile);
    EXPECT_NEAR(available, availablePhysical + availablePageFile, 256.0);
    // The percentage is a whole number: 12000 free of 16000 gives 75. Rounding alone moves it by
    // up to 0.5, and the tolerance of 1 below leaves the rest for changes between the two reads.
    EXPECT_EQ(percent, std::round(percent));
    EXPECT_NEAR(percent, available / total * 100.0, 1.0);
    EXPECT_GE(percent, 0.0);
    EXPECT_LE(percent, 100.0);
}

TEST_F(SystemInfoTest, NamesMatchTheMachine)
{
    // The code starts as ENOENT, so the 0 after ComputerName proves that the member resets it.
    SetErrorCode();
    com::BString computer, user;
    ASSERT_EQ(m_info->ComputerName(computer.put()), com::kOk);
    EXPECT_EQ(ErrorCode(), 0);
    ASSERT_EQ(m_info->CurrentUser(user.put()), com::kOk);
    EXPECT_EQ(ErrorCode(), 0);
    // The expected names come from the system's own commands, whose trailing newline is trimmed
    // off.
    EXPECT_EQ(FromBStr(computer), RunCommand(QStringLiteral("hostname"), {}).trimmed());
    EXPECT_EQ(FromBStr(user), RunCommand(QStringLiteral("id"), {QStringLiteral("-un")}).trimmed());
}

TEST_F(SystemInfoTest, OperatingSystemIsNoWindowsVersion)
{
    SetErrorCode();
    // Starts from a real version, so the unknown value must have been written by the member.
    OS_VERSION os = OS_WINDOWS_2000;
    ASSERT_EQ(m_info->OSVersion(&os), com::kOk);
    EXPECT_EQ(os, OS_WINDOWS_UNKNOWN);
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(SystemInfoTest, SoundCardMatchesTheSoundSystem)
{
    bool playback = false;
    // The kernel lists its sound devices here and marks those that can play. A machine with
    // nothing but recording devices counts as having no sound card, with the error code at 0
    // because the list could be read.
    QFile pcm(QStringLiteral("/proc/asound/pcm"));
    const bool listed = pcm.open(QIODevice::ReadOnly);
    if (listed)
        playback = pcm.readAll().contains("playback");
    SetErrorCode();
    // Starts as True, so a machine without sound shows that False was really written.
    VariantBool sound = VariantBool::True;
    ASSERT_EQ(m_info->HasSoundCard(&sound), com::kOk);
    EXPECT_EQ(sound, playback ? VariantBool::True : VariantBool::False);
    // A machine without a sound system says why there is no sound card.
    EXPECT_EQ(ErrorCode(), listed ? 0 : ENOENT);
}

TEST_F(SystemInfoTest, FoldersEndWithASeparator)
{
    // The folder members differ from the name members in that they do not reset the error code.
    com::BString windows, system;
    SetErrorCode();
    ASSERT_EQ(m_info->WindowsDir(windows.put()), com::kOk);
    ASSERT_EQ(m_info->SystemDir(system.put()), com::kOk);
    EXPECT_EQ(ErrorCode(), ENOENT); // left untouched
    EXPECT_EQ(FromBStr(windows), QStringLiteral("/usr/"));
    const QString folder = FromBStr(system);
    // The separator is checked first, because the file name below is appended without one.
    ASSERT_TRUE(folder.endsWith(QLatin1Char('/')));
    // The system folder must be the one that holds the C library, wherever this distribution keeps
    // it.
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("libc.so.6"))) << folder.toStdString();
}

TEST_F(SystemInfoTest, ScreenWithoutDisplay)
{
    // A null byte array removes the variable, while an empty one would set it to an empty text.
    // The old value returns at the end of the test.
    const ScopedEnvironment noDisplay("DISPLAY", QByteArray());
    std::int16_t width = -1, height = -1;
    com::BString resolution;
    // Seeded again before each of the first two calls, because a successful call resets the code
    // and would hide whether the next one does so too.
    SetErrorCode();
    ASSERT_EQ(m_info->ScreenPixelWidth(&width), com::kOk);
    EXPECT_EQ(ErrorCode(), 0);
    SetErrorCode();
    ASSERT_EQ(m_info->ScreenResolution(resolution.put()), com::kOk);
    EXPECT_EQ(ErrorCode(), 0);
    ASSERT_EQ(m_info->ScreenPixelHeight(&height), com::kOk);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(FromBStr(resolution), QStringLiteral("0 X 0"));

    double colours = 0;
    // Without a display the sizes are 0 and count as success, but the colour query leaves a
    // non-zero error code. Its answer is 1, which is two to the power of zero bits.
    ASSERT_EQ(m_info->MaxScreenColors(&colours), com::kOk);
    EXPECT_EQ(colours, 1.0);
    EXPECT_NE(ErrorCode(), 0);
}

TEST_F(SystemInfoTest, ScreenOfAnXServer)
{
    // The colour count is two to the power of the stored bits: 16 bits give 65536 and 32 bits give
    // 4294967296, which is too large for a 32-bit integer and is returned as a double.
    const struct {
        QString geometry;
        std::int16_t width, height;
        double colours;
    } screens[] = {
        {QStringLiteral("1280x1024x24"), 1280, 1024, 4294967296.0}, // 24-bit colour is stored in 32 bits
        {QStringLiteral("800x600x16"), 800, 600, 65536.0},
    };
    for (const auto& s : screens) {
        // Declared before the variable that names it, so DISPLAY is restored first and the server
        // stopped after that.
        VirtualDisplay server(s.geometry);
        ASSERT_TRUE(server.started()) << s.geometry.toStdString();
        const ScopedEnvironment display("DISPLAY", server.display());
        std::int16_t width = 0, height = 0;
        com::BString resolution;
        double colours = 0;
        // The object was created before either server started and is used for both, so the members
        // have to look at DISPLAY when they are called.
        ASSERT_EQ(m_info->ScreenPixelWidth(&width), com::kOk);
        ASSERT_EQ(m_info->ScreenPixelHeight(&height), com::kOk);
        ASSERT_EQ(m_info->ScreenResolution(resolution.put()), com::kOk);
        ASSERT_EQ(m_info->MaxScreenColors(&colours), com::kOk);
        EXPECT_EQ(ErrorCode(), 0);
        EXPECT_EQ(width, s.width);
        EXPECT_EQ(height, s.height);
        EXPECT_EQ(FromBStr(resolution), QStringLiteral("%1 X %2").arg(s.width).arg(s.height));
        EXPECT_EQ(colours, s.colours);
    }
}

TEST_F(SystemInfoTest, InvokeReachesEveryMemberByDispatchId)
{
    // Without a display the screen members have known answers: 0 for width and height and 1 for
    // the colours.
    const ScopedEnvironment noDisplay("DISPLAY", QByteArray());
    // Members whose value holds still between two reads: Invoke gives what the table gives.
    com::BString computer, user, resolution, windows, system;
    double totalPhysical = 0, pageFile = 0, total = 0;
    OS_VERSION os{};
    ASSERT_EQ(m_info->ComputerName(computer.put()), com::kOk);
    ASSERT_EQ(m_info->CurrentUser(user.put()), com::kOk);
    ASSERT_EQ(m_info->ScreenResolution(resolution.put()), com::kOk);
    ASSERT_EQ(m_info->WindowsDir(windows.put()), com::kOk);
    ASSERT_EQ(m_info->SystemDir(system.put()), com::kOk);
    ASSERT_EQ(m_info->TotalPhysicalMemory(&totalPhysical), com::kOk);
    ASSERT_EQ(m_info->PageFileSize(&pageFile), com::kOk);
    ASSERT_EQ(m_info->TotalMemory(&total), com::kOk);
    ASSERT_EQ(m_info->OSVersion(&os), com::kOk);

    // `type` is the variant type Invoke must return. Text members name the value to match in
    // `text`, the others use `number`. -1 means that only the type is checked, for figures that
    // change between reads. HasSoundCard also has only its type checked, as no comparison below
    // handles a truth value.
    const struct {
        com::DispId id;
        std::uint16_t type;
        const com::BString* text;
        double number;
    } members[] = {
        {dispid::ComputerName, com::kVtBStr, &computer, 0},
        {dispid::CurrentUser, com::kVtBStr, &user, 0},
        {dispid::ScreenResolution, com::kVtBStr, &resolution, 0},
        {dispid::WindowsDir, com::kVtBStr, &windows, 0},
        {dispid::SystemDir, com::kVtBStr, &system, 0},
        {dispid::TotalPhysicalMemory, com::kVtR8, nullptr, totalPhysical},
        {dispid::PageFileSize, com::kVtR8, nullptr, pageFile},
        {dispid::TotalMemory, com::kVtR8, nullptr, total},
        {dispid::OSVersion, com::kVtI4, nullptr, double(os)},
        {dispid::ScreenPixelWidth, com::kVtI2, nullptr, 0},
        {dispid::ScreenPixelHeight, com::kVtI2, nullptr, 0},
        {dispid::MaxScreenColors, com::kVtR8, nullptr, 1},
        {dispid::HasSoundCard, com::kVtBool, nullptr, 0},
        {dispid::AvailablePhysicalMemory, com::kVtR8, nullptr, -1},
        {dispid::AvailablePageFile, com::kVtR8, nullptr, -1},
        {dispid::AvailableMemory, com::kVtR8, nullptr, -1},
        {dispid::PercentMemoryFree, com::kVtR8, nullptr, -1},
        {dispid::SystemErrorCode, com::kVtI4, nullptr, -1},
    };
    for (const auto& m : members) {
        com::Variant v = Invoke(m.id);
        EXPECT_EQ(v.vt, m.type) << std::hex << m.id;
        // The type is tested again because the check above does not stop the test, and reading the
        // wrong field would give nonsense or a bad pointer.
        if (m.text && v.vt == com::kVtBStr) {
            EXPECT_EQ(com::StringView(v.bstrVal), m.text->view()) << std::hex << m.id;
        } else if (v.vt == com::kVtR8 && m.number >= 0) {
            EXPECT_EQ(v.dblVal, m.number) << std::hex << m.id;
        } else if (v.vt == com::kVtI4 && m.number >= 0) {
            EXPECT_EQ(v.lVal, m.number) << std::hex << m.id;
        } else if (v.vt == com::kVtI2) {
            EXPECT_EQ(v.iVal, 0);
        }
        // Frees the text of the members that return one; for numbers there is nothing to release.
        com::VariantClear(v);
    }

    // Drive arguments: by reference the caller's text is rewritten, by value it is not, and
    // left out it is "C:\" where the member allows that.
    com::BString byRef(u"C");
    com::Variant ref;
    ref.vt = com::kVtBStr | com::kVtByRef;
    // The variant holds the address of the caller's text, so the member can replace it. `byRef`
    // keeps the ownership, and `ref` is not cleared.
    ref.pbstrVal = byRef.slot();
    com::Variant v = Invoke(dispid::TotalMegaBytesOnDisk, &ref);
    EXPECT_EQ(byRef.view(), u"C:\\");
    ASSERT_EQ(v.vt, com::kVtR8);
    struct statvfs root;
    ASSERT_EQ(::statvfs("/", &root), 0);
    EXPECT_DOUBLE_EQ(v.dblVal, Round2(static_cast<double>(root.f_frsize) * root.f_blocks / 1048576.0));
    const double rootTotal = v.dblVal;

    com::Variant byValue;
    byValue.vt = com::kVtBStr;
    // By value the variant owns the text, and it is released once both calls are done. The check
    // that it still reads "C:" shows that normalising was done on a copy.
    byValue.bstrVal = com::AllocString(u"C:");
    v = Invoke(dispid::TotalMegaBytesOnDisk, &byValue);
    EXPECT_EQ(v.dblVal, rootTotal);
    EXPECT_EQ(com::StringView(byValue.bstrVal), u"C:");
    // The same unnormalised text serves a second member; an enumeration is returned as a 32-bit
    // integer.
    v = Invoke(dispid::DriveType, &byValue);
    EXPECT_EQ(v.vt, com::kVtI4);
    com::VariantClear(byValue);

    com::Variant missing;
    // This is how automation passes an argument the caller left out: an error variant with the
    // code for a missing parameter. It must act like an empty argument list.
    missing.vt = com::kVtError;
    missing.scode = com::kParamNotFound;
    v = Invoke(dispid::TotalMegaBytesOnDisk, &missing);
    EXPECT_EQ(v.dblVal, rootTotal);
    v = Invoke(dispid::TotalMegaBytesOnDisk);
    EXPECT_EQ(v.dblVal, rootTotal);
    // DriveType has no default drive, so both ways of leaving the argument out are refused.
    Invoke(dispid::DriveType, nullptr, com::kParamNotOptional);
    Invoke(dispid::DriveType, &missing, com::kParamNotOptional);

    // Holds the result because it may be a text that has to be freed. `ref` still points at
    // `byRef`, which by now reads "C:\".
    com::ScopedVariant volume;
    *volume.put() = Invoke(dispid::VolumeName, &ref);
    EXPECT_EQ(volume->vt, RootVolumeNameType());

    // One number shows two different errors: a member that takes a drive refuses its type, and a
    // member without parameters refuses the count. An identifier that belongs to no member is
    // reported as not found.
    com::Variant number;
    number.vt = com::kVtI4;
    number.lVal = 3;
    Invoke(dispid::FreeMegaBytesOnDisk, &number, com::kTypeMismatch);
    Invoke(dispid::ComputerName, &number, com::kBadParamCount);
    Invoke(0x12345, nullptr, com::kMemberNotFound);

    // Called directly because the helper asks for a read. Writing to a read-only property is
    // answered as if the member did not exist.
    com::DispParams none;
    com::Variant result;
    EXPECT_EQ(m_info->Invoke(dispid::ComputerName, com::Guid(), 0, com::kDispatchPropertyPut, &none, &result, nullptr,
                             nullptr),
              com::kMemberNotFound);
}

// A Drive passed by reference through a null pointer is refused with the pointer error.
TEST_F(SystemInfoTest, NullDriveReferenceGivesThePointerError)
{
    // Covers TotalMegaBytesOnDisk too, although it accepts a null pointer when called directly.
    // Through Invoke, an argument left out means the default, but a reference to nothing is an
    // error.
    for (const com::DispId member :
         {dispid::FreeMegaBytesOnDisk, dispid::TotalMegaBytesOnDisk, dispid::VolumeName, dispid::DriveType}) {
        com::Variant arg;
        arg.vt = com::kVtBStr | com::kVtByRef;
        arg.pbstrVal = nullptr;
        com::Variant v = Invoke(member, &arg, com::kInvalidPointer);
        // The failed call must leave the result empty, so there is nothing to clear.
        EXPECT_EQ(v.vt, com::kVtEmpty) << std::hex << member;
    }
}

TEST_F(SystemInfoTest, NamesGiveDispatchIds)
{
    // Written in lower case to show that names are matched without regard to case.
    const char16_t* name = u"computername";
    com::DispId id = 0;
    ASSERT_EQ(m_info->GetIDsOfNames(com::Guid(), &name, 1, 0, &id), com::kOk);
    EXPECT_EQ(id, dispid::ComputerName);
    const char16_t* names[] = {u"WindowsDir", u"Drive"};
    com::DispId ids[2] = {0, 0};
    // The second entry is a parameter name, which the object does not resolve. The call as a whole
    // reports an unknown name, yet the identifier of the member is filled in and the other slot is
    // marked as unknown.
    EXPECT_EQ(m_info->GetIDsOfNames(com::Guid(), names, 2, 0, ids), com::kUnknownName);
    EXPECT_EQ(ids[0], dispid::WindowsDir);
    EXPECT_EQ(ids[1], com::kDispIdUnknown);
    const char16_t* unknown = u"Nothing";
    EXPECT_EQ(m_info->GetIDsOfNames(com::Guid(), &unknown, 1, 0, &id), com::kUnknownName);
    // Starts at 9, so the 0 must come from the call: the object offers no type information.
    std::uint32_t count = 9;
    EXPECT_EQ(m_info->GetTypeInfoCount(&count), com::kOk);
    EXPECT_EQ(count, 0u);
}

// Uses no fixture, because the object a fixture holds would keep the library loaded throughout.
TEST(SystemInfoLifetime, ReleasedObjectsLetTheLibraryUnload)
{
    const std::string registry = StagedRegistry();
    const std::string library = RegisteredLibrary(registry);
    {
        // The inner scope releases the remaining pointers at its end, before the unload checks
        // that follow.
        com::Ptr<ISystemInfo> info;
        com::Ptr<ILocaleSettings> locale;
        ASSERT_EQ(com::CreateInstance(registry, kClsidSystemInfo, kIidSystemInfo, info), com::kOk);
        ASSERT_EQ(com::CreateInstance(registry, kClsidLocaleSettings, kIidLocaleSettings, locale), com::kOk);
        com::Ptr<ISystemInfo> second;
        ASSERT_EQ(com::CreateInstance(registry, kClsidSystemInfo, kIidSystemInfo, second), com::kOk);
        EXPECT_NE(second.get(), info.get()); // every creation makes its own object
        // The false status means the library is still in use. FreeUnusedLibraries returns the
        // number of libraries it unloaded, so with living objects it must give 0.
        EXPECT_EQ(com::LibraryCanUnloadNow(library), com::kFalse);
        EXPECT_EQ(com::FreeUnusedLibraries(), 0u);
        info.reset();
        second.reset();
        // Both classes come from the same library, so one remaining object of the other class is
        // enough to hold it.
        EXPECT_EQ(com::LibraryCanUnloadNow(library), com::kFalse); // the locale object still lives
    }
    EXPECT_EQ(com::LibraryCanUnloadNow(library), com::kOk);
    // Exactly one library goes, the one that served all three objects.
    EXPECT_EQ(com::FreeUnusedLibraries(), 1u);
    // With RTLD_NOLOAD the call loads nothing and returns a handle only for a library already in
    // the process. A null result therefore proves that it has really gone, not just that the count
    // says so.
    EXPECT_EQ(::dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "the library is unloaded";
}

}
