// The check of a run's inputs: headers for pictures, MediaInfo for videos and music.
#include "engine/production/InputCheck.h"

#include <windows.h>

#include <cstring>

#include "common/CaseFold.h"
#include "common/Handle.h"
#include "common/Path.h"
#include "common/Helpers.h"
#include "engine/console/MediaInfoDll.h"
#include "engine/production/DecodedFrame.h"
#include "engine/production/DecodedSound.h"

namespace {


bool StartsWith(const unsigned char* bytes, DWORD count, const char* signature, DWORD length)
{
    return count >= length && std::memcmp(bytes, signature, length) == 0;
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

// What the encoder makes of the clip's picture: the last word on a video, whatever its header says.
std::wstring EncoderReadProblem(const std::wstring& path)
{
    return DecodesFirstFrame(GetModulePath(L"encoder\\ffmpeg"), path) == 0 ? kUnreadableVideo : std::wstring();
}

// Why a video or music file cannot be used; empty when it can or when neither MediaInfo nor the
// encoder is there to judge it.
std::wstring ContentProblem(const std::wstring& path, bool music)
{
    CMediaInfoDll info(nullptr);
    if (!info.Load())
        return music ? std::wstring() : EncoderReadProblem(path);
    if (!info.Open(path.c_str()))
        return music ? kUnreadableMusic : kUnreadableVideo;
    if (music) {
        if (info.GetAudioStreamCount() <= 0)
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
    return EncoderReadProblem(path);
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

std::wstring JudgeInput(const std::wstring& path, int slideType, bool music)
{
    if (music)
        return MediaFileProblem(path, true);
    return slideType == SlideTypePicture ? PictureProblem(path) : MediaFileProblem(path, false);
}

std::vector<SUnusableInput> FindUnusableInputs(const std::vector<SC_Slide_Item>& slides,
                                               const std::vector<std::wstring>& music, const InputJudge& judge)
{
    std::vector<SUnusableInput> unusable;
    std::vector<std::wstring> seen;
    auto check = [&](const std::wstring& path, int slideType, bool isMusic) {
        for (const std::wstring& done : seen)
            if (nsWin::EqualsNoCase(done, path))
                return;
        seen.push_back(path);
        std::wstring reason = judge(path, slideType, isMusic);
        if (!reason.empty())
            unusable.push_back({path, std::move(reason)});
    };
    for (const SC_Slide_Item& slide : slides)
        if (slide.type != SlideTypeTitle)
            check(slide.sourcePath, slide.type, false);
    for (const std::wstring& path : music)
        check(path, 0, true);
    return unusable;
}

std::wstring UnusableInputText(const std::vector<SUnusableInput>& unusable)
{
    if (unusable.empty())
        return std::wstring();
    // The production's own failure lines, one per file, then each file's reason under them.
    std::wstring text;
    for (const SUnusableInput& input : unusable)
        text += L"Error media file: " + input.path + L"! \n";
    text += L"Please delete the error media file and then start to create your video again.";
    for (const SUnusableInput& input : unusable)
        text += L"\n\u2022 " + nsWin::FileNameOf(input.path) + L": " + input.reason;
    return text;
}

std::wstring FindUnusableInput(const std::vector<SC_Slide_Item>& slides, const std::vector<std::wstring>& music,
                               const InputJudge& judge)
{
    return UnusableInputText(FindUnusableInputs(slides, music, judge));
}
