// Media information read after the container's tables were found to fit the file.
#include "engine/console/MediaFileInfo.h"

#include <windows.h>

#include <climits>

#include "common/MediaContainerCheck.h"
#include "engine/console/MediaInfoDll.h"

namespace {

// Judges a media file in steps that each rely on the one before: presence and size, then the
// container's tables, then MediaInfo's own reading. The first step that fails puts its reason in
// the result and ends the reading, so lengths and stream counts are filled in only when all steps
// passed.
constexpr wchar_t kUnreadable[] = L"it cannot be read";
constexpr wchar_t kTooLong[] = L"its length is beyond what the program can count";

// ReadNumber gives no negative values, so only the upper bound needs a test before the cast.
int StreamCount(long long count)
{
    return count <= INT_MAX ? static_cast<int>(count) : 0;
}

} // namespace

const wchar_t* FilePresenceProblem(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (path.empty() || !::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return L"it does not exist";
    // The size comes in two halves: a file of exactly 4 GiB has a zero low half, so both must be
    // zero.
    if (!data.nFileSizeLow && !data.nFileSizeHigh)
        return L"it is empty";
    return nullptr;
}

SMediaFileInfo ReadMediaFileInfo(const std::wstring& path)
{
    SMediaFileInfo info;
    if (const wchar_t* absent = FilePresenceProblem(path)) {
        info.problem = absent;
        return info;
    }
    // Before the library: it trusts the tables' counts and would allocate or loop for them.
    if (const wchar_t* damaged = MediaContainerProblem(path.c_str())) {
        info.problem = damaged;
        return info;
    }
    // The null path loads the library but opens nothing, which lets a missing library be told
    // apart from a file it refuses.
    CMediaInfoDll library(nullptr);
    if (!library.Load())
        return info; // nothing to read with: the encoders will tell
    info.read = true;
    if (!library.Open(path.c_str())) {
        info.problem = kUnreadable;
        return info;
    }
    const long long duration = library.ReadNumber(CMediaInfoDll::kStreamGeneral, L"Duration");
    const long long videoDuration = library.ReadNumber(CMediaInfoDll::kStreamVideo, L"Duration");
    // INT_MAX milliseconds are about 24.8 days. ReadNumber passes longer values on whole, where
    // GetDuration would turn them into 0.
    if (duration > INT_MAX || videoDuration > INT_MAX) {
        info.problem = kTooLong;
        return info;
    }
    info.durationMs = static_cast<int>(duration);
    info.videoDurationMs = static_cast<int>(videoDuration);
    info.videoStreams = StreamCount(library.ReadNumber(CMediaInfoDll::kStreamGeneral, L"VideoCount"));
    info.audioStreams = StreamCount(library.ReadNumber(CMediaInfoDll::kStreamGeneral, L"AudioCount"));
    return info;
}
