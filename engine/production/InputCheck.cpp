// The check of a run's inputs: headers for pictures, MediaInfo for videos and music.
#include "engine/production/InputCheck.h"

#include <windows.h>

#include <cstring>

#include "common/Handle.h"
#include "common/Helpers.h"
#include "engine/console/MediaInfoDll.h"
#include "engine/production/DecodedSound.h"

namespace {

bool StartsWith(const unsigned char* bytes, DWORD count, const char* signature, DWORD length)
{
    return count >= length && std::memcmp(bytes, signature, length) == 0;
}

std::wstring Refusal(const std::wstring& path, const wchar_t* reason)
{
    return L"The file \"" + path + L"\" cannot be used: " + reason + L".";
}

bool Exists(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsEmpty(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return ::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) && !data.nFileSizeLow &&
           !data.nFileSizeHigh;
}

// Why the file cannot be used before its content is looked at; empty when it is there to look at.
const wchar_t* PresenceProblem(const std::wstring& path)
{
    if (!Exists(path))
        return L"it does not exist";
    if (IsEmpty(path))
        return L"it is empty";
    return nullptr;
}

// Why a video or music file cannot be used; empty when it can or when MediaInfo is not there.
std::wstring ContentProblem(const std::wstring& path, bool music)
{
    CMediaInfoDll info(nullptr);
    if (!info.Load())
        return std::wstring(); // nothing to judge with: the encoders will tell
    if (!info.Open(path.c_str()))
        return L"it cannot be read";
    if (music) {
        if (!EncoderReadsSound(path, info.GetAudioStreamCount()))
            return L"there is no sound in this file";
        const int length = info.GetDuration();
        if (length <= 0)
            return L"it has no length";
        if (length < kShortestMusicMs)
            return L"it plays for almost no time (" + std::to_wstring(length) + L" ms)";
        // The length above may be the header's word only: what counts is the sound it decodes to.
        const int decoded = DecodedSoundMs(GetModulePath(L"encoder\\ffmpeg"), path, 2 * kShortestMusicMs);
        if (decoded >= 0 && decoded < kShortestMusicMs)
            return L"it plays for almost no time (" + std::to_wstring(decoded) + L" ms of sound)";
        return std::wstring();
    }
    if (info.GetVideoStreamCount() <= 0)
        return L"there is no picture in this video";
    if (info.GetDuration() <= 0 && info.GetVideoDuration() <= 0)
        return L"it has no length";
    return std::wstring();
}

} // namespace

std::wstring MediaFileProblem(const std::wstring& path, bool music)
{
    if (const wchar_t* absent = PresenceProblem(path))
        return absent;
    return ContentProblem(path, music);
}

std::wstring PictureProblem(const std::wstring& path)
{
    if (const wchar_t* absent = PresenceProblem(path))
        return absent;
    nsWin::CHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    unsigned char bytes[8] = {};
    DWORD count = 0;
    if (!file.IsValid() || !::ReadFile(file.Get(), bytes, sizeof(bytes), &count, nullptr))
        return L"it cannot be read";
    if (StartsWith(bytes, count, "\xFF\xD8\xFF", 3) || StartsWith(bytes, count, "\x89PNG\r\n\x1A\n", 8) ||
        StartsWith(bytes, count, "BM", 2) || StartsWith(bytes, count, "GIF8", 4) ||
        StartsWith(bytes, count, "II*\0", 4) || StartsWith(bytes, count, "MM\0*", 4))
        return std::wstring();
    return L"it is not a picture the program can read";
}

std::wstring FindUnusableInput(const std::vector<SC_Slide_Item>& slides, const std::vector<std::wstring>& music)
{
    for (const SC_Slide_Item& slide : slides) {
        if (slide.type == SlideTypeTitle)
            continue;
        const std::wstring& path = slide.sourcePath;
        const std::wstring problem =
            slide.type == SlideTypePicture ? PictureProblem(path) : MediaFileProblem(path, false);
        if (!problem.empty())
            return Refusal(path, problem.c_str());
    }
    for (const std::wstring& path : music) {
        const std::wstring problem = MediaFileProblem(path, true);
        if (!problem.empty())
            return Refusal(path, problem.c_str());
    }
    return std::wstring();
}
