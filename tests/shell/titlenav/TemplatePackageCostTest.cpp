// What installing a template package costs: a large package is read in blocks with its checksum
// computed on the way (the heap never holds it), each folder is asked for once, and the install
// reports its progress and stops when cancelled, leaving nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include "common/Handle.h"
#include "shell/views/titlenav/PackageFolders.h"
#include "shell/views/titlenav/TemplatePackage.h"
#include "tests/shell/titlenav/HeapCounter.h"
#include "tests/shell/titlenav/TitleNavTestSupport.h"

using namespace nsTitleNav;

namespace {

const std::string kCostXml = "<?xml version=\"1.0\"?><Templates><Titles><Title id=\"1\"/></Titles></Templates>";
constexpr size_t kLargeBytes = 24u * 1024 * 1024;
constexpr size_t kHeapAllowance = 1024 * 1024; // names, lists and one block, never the package

// Writes the package and lets go of its bytes before the count starts.
std::wstring WritePackage(const titlenavtest::CTemplateFolder& templates, const std::wstring& name,
                          const std::vector<SPackageEntry>& entries)
{
    const std::wstring path = templates.Path() + L"\\" + name;
    EXPECT_TRUE(testsupport::WriteBytes(path, WriteTemplatePackage(entries)));
    return path;
}

std::string LargePicture()
{
    std::string bytes(kLargeBytes, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 131) ^ (i >> 12));
    return bytes;
}

uint64_t FileSize(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

void FlipByte(const std::wstring& path, uint64_t at)
{
    nsWin::CHandle file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(file.IsValid());
    LARGE_INTEGER offset{};
    offset.QuadPart = static_cast<LONGLONG>(at);
    char byte = 0;
    DWORD done = 0;
    ASSERT_TRUE(SetFilePointerEx(file.Get(), offset, nullptr, FILE_BEGIN) &&
                ReadFile(file.Get(), &byte, 1, &done, nullptr));
    byte ^= 0x10;
    ASSERT_TRUE(SetFilePointerEx(file.Get(), offset, nullptr, FILE_BEGIN) &&
                WriteFile(file.Get(), &byte, 1, &done, nullptr));
}

} // namespace

TEST(TemplatePackageCost, ALargePackageNeverLiesInTheHeap)
{
    titlenavtest::CTemplateFolder templates;
    const std::wstring package =
        WritePackage(templates, L"51.vtp", {{L"Template.xml", kCostXml}, {L"big.png", LargePicture()}});
    const uint64_t packageBytes = FileSize(package);
    ASSERT_GT(packageBytes, kLargeBytes);

    heapcounter::ResetPeak();
    const size_t before = heapcounter::HeldNow();
    std::wstring problem;
    const std::wstring installed = InstallTemplatePackage(package, templates.Path(), L"51", problem);
    const size_t held = heapcounter::Peak() - before;
    ASSERT_FALSE(installed.empty()) << problem.c_str();
    EXPECT_LT(held, kHeapAllowance) << "bytes held at once while installing a " << packageBytes << "-byte package";
    const std::wstring picture = templates.Path() + L"\\Title\\51\\big.png";
    ASSERT_EQ(FileSize(picture), kLargeBytes);
    EXPECT_EQ(testsupport::ReadBytes(picture), LargePicture());

    // One byte changed near the end of the picture: the checksum, computed while reading, says so.
    FlipByte(package, packageBytes - 100);
    heapcounter::ResetPeak();
    const size_t beforeDamaged = heapcounter::HeldNow();
    EXPECT_TRUE(InstallTemplatePackage(package, templates.Path(), L"52", problem).empty());
    EXPECT_LT(heapcounter::Peak() - beforeDamaged, kHeapAllowance);
    EXPECT_NE(std::wstring::npos, problem.find(L"checksum")) << problem.c_str();
    EXPECT_FALSE(testsupport::FileExists(templates.Path() + L"\\Title\\52"));
}

TEST(TemplatePackageCost, ThePackageIsReadTwiceInBlocksAndEachFolderMadeOnce)
{
    titlenavtest::CTemplateFolder templates;
    // 300 files in folders of their own, and 40 at the bottom of a chain of 30 folders.
    std::vector<SPackageEntry> entries = {{L"Template.xml", kCostXml}};
    for (int i = 0; i < 300; ++i)
        entries.push_back({L"f" + std::to_wstring(i) + L"\\p.png", std::string(1000, 'p')});
    std::wstring deep;
    for (int level = 0; level < 30; ++level)
        deep += L"d" + std::to_wstring(level) + L"\\";
    for (int i = 0; i < 40; ++i)
        entries.push_back({deep + L"q" + std::to_wstring(i) + L".png", std::string(100000, 'q')});
    const std::wstring package = WritePackage(templates, L"53.vtp", entries);

    SInstallWork work;
    SInstallControl control;
    control.work = &work;
    std::wstring problem;
    ASSERT_FALSE(InstallTemplatePackage(package, templates.Path(), L"53", problem, control).empty()) << problem.c_str();
    EXPECT_EQ(work.folderRequests, 300u + 30u);
    // Under Wine the folders past the first few hundred are made by the host path (each would
    // search its parent's names otherwise).
    const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    EXPECT_EQ(work.foldersByHostPath, wine ? 300u + 30u - CPackageFolders::kWindowsPathFolders : 0u);
    EXPECT_LE(work.bytesRead, 2 * FileSize(package));
    EXPECT_LE(work.largestHeld, 64u * 1024);
    EXPECT_TRUE(testsupport::FileExists(templates.Path() + L"\\Title\\53\\f299\\p.png"));
    EXPECT_EQ(FileSize(templates.Path() + L"\\Title\\53\\" + deep + L"q39.png"), 100000u);
}

TEST(TemplatePackageCost, TheInstallReportsItsProgressAndStopsWhenCancelled)
{
    titlenavtest::CTemplateFolder templates;
    std::vector<SPackageEntry> entries = {{L"Template.xml", kCostXml}};
    for (int i = 0; i < 20; ++i)
        entries.push_back({L"p" + std::to_wstring(i) + L".png", std::string(200000, static_cast<char>('a' + i))});
    const std::wstring package = WritePackage(templates, L"54.vtp", entries);

    std::vector<int> percents;
    SInstallControl control;
    control.progress = [&](int percent) { percents.push_back(percent); };
    std::wstring problem;
    ASSERT_FALSE(InstallTemplatePackage(package, templates.Path(), L"54", problem, control).empty());
    ASSERT_GT(percents.size(), 10u);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(percents.back(), 100);

    // Cancelled once the files are being written: nothing of it stays, the older folder neither
    // changes nor goes.
    percents.clear();
    control.cancelled = [&] { return !percents.empty() && percents.back() >= 60; };
    EXPECT_TRUE(InstallTemplatePackage(package, templates.Path(), L"54", problem, control).empty());
    EXPECT_NE(std::wstring::npos, problem.find(L"cancelled")) << problem.c_str();
    EXPECT_LT(percents.back(), 100);
    EXPECT_FALSE(testsupport::FileExists(templates.Path() + L"\\Title\\54.installing"));
    EXPECT_TRUE(testsupport::FileExists(templates.Path() + L"\\Title\\54\\p19.png"));
    // Cancelled while it is still being checked: not even the title folder is made.
    percents.clear();
    control.cancelled = [&] { return !percents.empty(); };
    EXPECT_TRUE(InstallTemplatePackage(package, templates.Path(), L"55", problem, control).empty());
    EXPECT_NE(std::wstring::npos, problem.find(L"cancelled")) << problem.c_str();
    EXPECT_FALSE(testsupport::FileExists(templates.Path() + L"\\Title\\55"));
}
