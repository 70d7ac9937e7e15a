// The export's output folder: where an export starts and the folder made before writing.
#include <gtest/gtest.h>

#include "interfaces/AppSettings.h"
#include "shell/views/export/ExportFolder.h"
#include "tests/support/TestFiles.h"

namespace {

// Settings that hold one text, the last output folder. Integers come back as the caller's own
// default and writes are accepted but dropped, so a case depends on nothing but the folder it was
// built with.
class CFolderSettings final : public IAppSettings {
public:
    explicit CFolderSettings(std::wstring folder) : m_folder(std::move(folder)) {}
    int GetInt(const wchar_t*, int value, int) override { return value; }
    HRESULT SetInt(const wchar_t*, int, int) override { return S_OK; }
    HRESULT GetString(const wchar_t* name, wchar_t* buffer, int capacity, int) override
    {
        // Emptied first, so a name other than the one below reads as an empty text with S_OK.
        buffer[0] = 0;
        if (lstrcmpiW(name, L"lastOutpuFolder") == 0)
            lstrcpynW(buffer, m_folder.c_str(), capacity);
        return S_OK;
    }
    HRESULT SetString(const wchar_t*, const wchar_t*, int) override { return S_OK; }
    HRESULT GetStringA(const char*, char* buffer, int, int) override
    {
        buffer[0] = 0;
        return S_FALSE;
    }
    HRESULT ShowHelp() override { return S_OK; }
    HRESULT CheckForUpdates() override { return S_OK; }

private:
    std::wstring m_folder;
};

TEST(ExportFolder, StartsInTheLastFolderOrInMyVideos)
{
    CFolderSettings last(L"D:\\Exports");
    EXPECT_EQ(L"D:\\Exports", nsExport::StartingOutputFolder(&last));
    CFolderSettings none(L"");
    const std::wstring videos = nsExport::StartingOutputFolder(&none);
    ASSERT_FALSE(videos.empty());
    const DWORD attributes = GetFileAttributesW(videos.c_str());
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, attributes);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
    // No settings at all must end in the same folder as an empty saved one.
    EXPECT_EQ(videos, nsExport::StartingOutputFolder(nullptr));
}

TEST(ExportFolder, MakesEveryMissingLevelAndSaysWhenItCannot)
{
    testsupport::ScratchFolder scratch(L"exportfolder");
    // A plain file stands where two cases want a folder: one names it as the folder itself, the
    // other as a parent level.
    ASSERT_TRUE(testsupport::WriteBytes(scratch.File(L"a file"), "x"));
    const struct {
        std::wstring folder;
        bool made;
    } cases[] = {
        {scratch.Path(), true},
        {scratch.File(L"one"), true},
        {scratch.File(L"two\\levels\\deep\\"), true},
        {scratch.File(L"a file"), false},
        {scratch.File(L"a file\\below"), false},
        {L"relative\\folder", false},
        {L"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.folder.begin(), c.folder.end()));
        EXPECT_EQ(c.made, nsExport::EnsureOutputFolder(c.folder));
        if (c.made) {
            const DWORD attributes = GetFileAttributesW(c.folder.c_str());
            // INVALID_FILE_ATTRIBUTES has every bit set, so the directory bit alone would also
            // pass for a missing path.
            EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
        }
    }
    // The refused relative path must not leave its first level behind in the current directory.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(L"relative"));
}

} // namespace
