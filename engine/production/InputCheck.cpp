// The check of a run's inputs: headers for pictures, MediaInfo for videos and music.
#include "engine/production/InputCheck.h"

#include <windows.h>

#include <cstring>

#include "common/CaseFold.h"
#include "common/Handle.h"
#include "common/Helpers.h"
#include "common/Path.h"
#include "common/PictureHeader.h"
#include "engine/console/MediaFileInfo.h"
#include "engine/production/DecodedSound.h"

namespace {

bool StartsWith(const unsigned char* bytes, DWORD count, const char* signature, DWORD length)
{
    return count >= length && std::memcmp(bytes, signature, length) == 0;
}

// Enough decoded picture to tell a stream that has frames from one that has none.
constexpr int kShortestVideoCheckMs = 200;

// Why a video or music file cannot be used; empty when it can or when neither MediaInfo nor the
// encoder is there to judge it.
std::wstring ContentProblem(const std::wstring& path, bool music)
{
    const SMediaFileInfo info = ReadMediaFileInfo(path);
    if (!info.problem.empty())
        return info.problem;
    const std::wstring encoder = GetModulePath(L"encoder\\ffmpeg");
    // What the encoder decodes of a clip's picture is the last word on it, whatever its header
    // says: a clip broken off in its header still shows MediaInfo a stream and a length.
    if (!info.read)
        return music || DecodedVideoMs(encoder, path, kShortestVideoCheckMs) != 0 ? std::wstring() : kUnreadableVideo;
    if (music) {
        if (!EncoderReadsSound(path, info.audioStreams))
            return L"there is no sound in this file";
        const int length = info.durationMs;
        if (length <= 0)
            return L"it has no length";
        if (length < kShortestMusicMs)
            return L"it plays for almost no time (" + std::to_wstring(length) + L" ms)";
        // The length above may be the header's word only: what counts is the sound it decodes to.
        const int decoded = DecodedSoundMs(encoder, path, 2 * kShortestMusicMs);
        if (decoded >= 0 && decoded < kShortestMusicMs)
            return L"it plays for almost no time (" + std::to_wstring(decoded) + L" ms of sound)";
        return std::wstring();
    }
    if (info.videoStreams <= 0)
        return L"there is no picture in this video";
    const int decoded = DecodedVideoMs(encoder, path, kShortestVideoCheckMs);
    if (info.videoDurationMs > 0)
        return decoded == 0 ? kUnreadableVideo : std::wstring();
    // A picture stream without a length of its own: what the encoder decodes of it decides.
    if (decoded > 0 || (decoded < 0 && info.durationMs > 0))
        return std::wstring();
    return L"it has no length";
}

} // namespace

std::wstring MediaFileProblem(const std::wstring& path, bool music)
{
    return ContentProblem(path, music);
}

std::wstring PictureProblem(const std::wstring& path)
{
    if (const wchar_t* absent = FilePresenceProblem(path))
        return absent;
    nsWin::CHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    unsigned char bytes[8] = {};
    DWORD count = 0;
    if (!file.IsValid() || !::ReadFile(file.Get(), bytes, sizeof(bytes), &count, nullptr))
        return L"it cannot be read";
    if (StartsWith(bytes, count, "\xFF\xD8\xFF", 3) || StartsWith(bytes, count, "\x89PNG\r\n\x1A\n", 8) ||
        StartsWith(bytes, count, "BM", 2) || StartsWith(bytes, count, "GIF8", 4) ||
        StartsWith(bytes, count, "II*\0", 4) || StartsWith(bytes, count, "MM\0*", 4)) {
        // A header that claims more than the file holds is not handed to a decoder.
        SIZE size{};
        return ReadPictureHeaderSize(path.c_str(), &size) ? std::wstring() : kDamagedPicture;
    }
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
