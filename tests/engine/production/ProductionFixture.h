// A production run against the real encoders: media made by the test, a recording sink, and
// what ffprobe reads back from the result.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/production/CreateVideoDispat.h"
#include "engine/records/TitleProfile.h"
#include "interfaces/SocialPost.h"
#include "modules/Framegrab/FrameCapture.h"
#include "modules/Mediamorph/CommandLineBuilder.h"

namespace production_test {

class RecordingSink : public IEventSink {
public:
    void OnProgress(int percent) override;
    void OnFinish(const wchar_t* text, int failed) override;
    bool IsCancelled() override;

    // Cancels once the shown progress reaches `percent` (negative: never).
    void CancelAt(int percent) { m_cancelAt = percent; }
    std::vector<int> Shown() const;
    int Finishes() const;
    std::wstring FinishText() const;
    int FinishCode() const;

private:
    mutable std::mutex m_mutex;
    std::vector<int> m_shown;
    int m_finishes = 0;
    std::wstring m_text;
    int m_code = 0;
    std::atomic<int> m_cancelAt{-1};
    std::atomic<bool> m_cancelled{false};
};

// Makes a media file with the encoder from a lavfi description; false when it failed.
testing::AssertionResult MakeMedia(const std::wstring& arguments, const std::wstring& output);

// What ffprobe says about one stream or the container, as key=value pairs.
std::map<std::string, std::string> ProbeStream(const std::wstring& path, const char* selector);

// The first video stream's frame rate as ffprobe reads it ("30000/1001"); 0 when it reads none.
double ProbeFrameRate(const std::wstring& path);

// The first video stream's bit rate in kbit/s over the whole video: its packets' bytes over the
// container's length.
double ProbeVideoKbps(const std::wstring& path);
// The same for any stream ("a:0").
double ProbeStreamKbps(const std::wstring& path, const char* selector);

// The colour (0x00RRGGBB) of a pixel of the frame at `seconds` of a video; the frame is written
// as a BMP next to the video.
testing::AssertionResult ReadVideoFramePixels(const std::wstring& video, double seconds, int width, int height,
                                              std::vector<DWORD>* pixels);

// A title of the given size and length with one static text.
std::unique_ptr<SC_Title_Profile> MakeTitle(int width, int height, int totalMs);

SC_Slide_Item Slide(int type, const std::wstring& source, int durationMs, int transition);

struct RunOutcome {
    bool ended = false;
    std::vector<int> shown;
    int finishes = 0;
    std::wstring text;
    int code = 0;
    // When the run was first seen stopping on a failure, in the host's clock (ms since 1970, as
    // the bridges' log stamps its lines); 0 when it never was.
    long long stoppingSeenMs = 0;
};

// Runs a whole production with the real frame capture and command-line builder.
// `upload` replaces the upload library's object when given, `capture` the frame capture.
RunOutcome Produce(const std::vector<SC_Slide_Item>& slides, const SCodecInfo& codec,
                   const std::vector<std::wstring>& music, RecordingSink& sink, DWORD timeoutMs = 600000,
                   ISocialPost* upload = nullptr, IFrameCapture* capture = nullptr);

// The run's temporary folder ("MrvTmp" under the temporary path) and whether it holds nothing.
std::wstring TempRunFolder();
bool FolderIsEmpty(const std::wstring& folder);

SCodecInfo Codec(const wchar_t* video, const wchar_t* audio, const wchar_t* extension, int width, int height,
                 const std::wstring& output);

} // namespace production_test
