// Production runs in the progress window from the default skin, through the real encoders: the
// window closes itself when the video is made; a cancel in the middle leaves no encoder running,
// the video that stood under the name as it was, and the next run working.
#include <gtest/gtest.h>

#include <windows.h>

#include <tlhelp32.h>

#include <functional>

#include "common/Helpers.h"
#include "engine/production/CreateVideoDispat.h"
#include "shell/views/progress/ProductionRun.h"
#include "shell/views/progress/TotalProcessPosWnd.h"
#include "tests/classlib/WindowTestSupport.h"
#include "tests/engine/production/ProductionFixture.h"
#include "tests/support/DamagedMedia.h"
#include "tests/shell/views/export/ExportTestSupport.h"
#include "tests/shell/views/export/FakeUpload.h"
#include "tests/shell/views/profiles/PopupTestSupport.h"
#include "tests/support/HostTools.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Waits.h"

using namespace exporttest;
using namespace production_test;

namespace {

// Encoder processes this test process started (the host programs die with their bridges); other
// test programs beside it run their own.
int RunningEncoders()
{
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return -1;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    int count = 0;
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more; more = ::Process32NextW(snapshot, &entry))
        if (entry.th32ParentProcessID == ::GetCurrentProcessId() &&
            (_wcsicmp(entry.szExeFile, L"ffmpeg.exe") == 0 || _wcsicmp(entry.szExeFile, L"sox.exe") == 0))
            ++count;
    ::CloseHandle(snapshot);
    return count;
}

class ProductionWindow : public testing::Test {
protected:
    void SetUp() override
    {
        popuptest::EnsureGdiplus();
        folder = FreshFolder(L"production-window-test") + L"\\";
        ASSERT_TRUE(MakeMedia(L"-f lavfi -i color=c=red:s=320x240 -frames:v 1", folder + L"red.jpg"));
        ASSERT_TRUE(MakeMedia(L"-f lavfi -i color=c=blue:s=320x240 -frames:v 1", folder + L"blue.jpg"));
        dispatcher.SetFrameCapture(&capture);
        dispatcher.SetCommandLineBuilder(&builder);
        dispatcher.SetOpenFolderOnFinish(false);
        window.SetViewBlock(shell.Block());
        output = folder + L"Made.mp4";
    }
    std::vector<SC_Slide_Item> ShortStoryboard()
    {
        return {Slide(0, folder + L"red.jpg", 1000, 1), Slide(0, folder + L"blue.jpg", 1000, 0)};
    }
    // A storyboard with a 30 s clip, which keeps the encoders at work for a while, and a video
    // that stands under the output name.
    bool LongRunOverAnOldVideo(std::vector<SC_Slide_Item>& slides)
    {
        if (!MakeMedia(L"-f lavfi -i testsrc=size=320x240:rate=25:duration=300 -c:v libx264 -preset ultrafast",
                       folder + L"long.mp4") ||
            !testsupport::WriteBytes(output, "the old video"))
            return false;
        slides = ShortStoryboard();
        // Long enough that the run is still under way when the cancel comes, however quick it is.
        slides.push_back(Slide(2, folder + L"long.mp4", 300000, 1));
        slides.push_back(Slide(0, folder + L"red.jpg", 1000, 0));
        return true;
    }
    void ExpectVideo()
    {
        const auto video = ProbeStream(output, "v:0");
        EXPECT_EQ("h264", video.count("codec_name") ? video.at("codec_name") : "");
        EXPECT_EQ("320", video.count("width") ? video.at("width") : "");
        EXPECT_EQ("240", video.count("height") ? video.at("height") : "");
    }

    std::wstring folder;
    std::wstring output;
    SShell shell;
    CFrameCapture capture{GetModuleFolder() + L"encoder\\ffmpeg"};
    CCommandLineBuilder builder;
    CTotalProcessPosWnd window; // outlives the dispatcher, whose threads may ask it
    CCreateVideoDispat dispatcher;
};

TEST_F(ProductionWindow, TheWindowClosesItselfWhenTheVideoIsMade)
{
    // As after a file dialog: the current folder is elsewhere, the encoders are still found.
    wchar_t previous[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(::SetCurrentDirectoryW(folder.c_str()));
    const SCodecInfo codec = Codec(L"libx264", L"aac", L"mp4", 320, 240, output);
    bool shot = false;
    OnUiTimer([&] {
        if (!window.m_hWnd || !::IsWindowVisible(window.m_hWnd))
            return false;
        std::wstring text;
        shell.executive.GetText(text, L"labTotalPos");
        if (text.empty() || text == L"0%")
            return false;
        shot = true;
        SaveShot(window.m_hWnd, L"progress-production.png");
        return true;
    });
    EXPECT_EQ(1, nsProduction::RunProduction(dispatcher, window, ShortStoryboard(), codec, {}));
    ::SetCurrentDirectoryW(previous);
    EXPECT_EQ(nullptr, window.m_hWnd);
    EXPECT_TRUE(window.IsDone());
    ExpectVideo();
    EXPECT_EQ(0, RunningEncoders());
    (void)shot;
}

// The inputs are read beside the window: while they are checked the progress window is up and
// answers messages. The check waits for that; on the window's own thread it would wait in vain.
TEST_F(ProductionWindow, TheWindowIsUpAndAnswersWhileTheInputsAreChecked)
{
    ASSERT_TRUE(testsupport::WriteBytes(output, "the old video"));
    const SCodecInfo codec = Codec(L"libx264", L"aac", L"mp4", 320, 240, output);
    CMessageBoxAnswerer answerer;
    bool answered = false;
    const std::vector<SC_Slide_Item> slides = ShortStoryboard();
    const auto judge = [&](const std::wstring&, int, bool) {
        if (!answered) {
            testsupport::WaitUntil([&] { return window.m_hWnd && ::IsWindowVisible(window.m_hWnd); },
                                   testsupport::kPatientWaitMs, 20);
            DWORD_PTR result = 0;
            answered = window.m_hWnd && ::SendMessageTimeoutW(window.m_hWnd, WM_NULL, 0, 0, SMTO_NORMAL,
                                                              testsupport::kPatientWaitMs, &result);
        }
        return std::wstring(kDamagedPicture);
    };
    EXPECT_EQ(2, nsProduction::RunProduction(dispatcher, window, slides, codec, {}, judge));
    EXPECT_TRUE(answered) << "the progress window was up and answering while the inputs were checked";
    const std::vector<std::wstring> texts = answerer.Texts();
    ASSERT_EQ(1u, texts.size()) << "one message names the inputs";
    EXPECT_NE(std::wstring::npos, texts[0].find(L"red.jpg: the picture is damaged or cut short"));
    EXPECT_EQ("the old video", testsupport::ReadBytes(output)) << "a refused input leaves the old video alone";
}

// A window of the test that notes when its posted message is handled.
class CPostedProbe final : public CWnd {
public:
    static constexpr UINT kProbe = WM_APP + 77;
    std::function<void()> onProbe;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kProbe && onProbe) {
            onProbe();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// What waits for the thread when a run is asked for (a posted message, the paint of the window the
// export dialog covered) is handled before the progress window is built, not behind its making.
TEST_F(ProductionWindow, WhatWaitsIsHandledBeforeTheProgressWindowIsBuilt)
{
    const SCodecInfo codec = Codec(L"libx264", L"aac", L"mp4", 320, 240, output);
    CPostedProbe probe;
    ASSERT_TRUE(probe.CreateEx(0, nullptr, L"probe", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
    bool handled = false;
    bool progressMade = false;
    probe.onProbe = [&] {
        handled = true;
        progressMade = window.m_hWnd != nullptr;
    };
    ASSERT_TRUE(::PostMessageW(probe.m_hWnd, CPostedProbe::kProbe, 0, 0));
    EXPECT_EQ(1, nsProduction::RunProduction(dispatcher, window, ShortStoryboard(), codec, {}));
    EXPECT_TRUE(handled);
    EXPECT_FALSE(progressMade) << "the posted message was handled before the progress window was made";
    probe.DestroyWindow();
}

TEST_F(ProductionWindow, ACancelKeepsTheOldVideoStopsTheEncodersAndTheNextRunWorks)
{
    std::vector<SC_Slide_Item> slides;
    ASSERT_TRUE(LongRunOverAnOldVideo(slides));
    const SCodecInfo codec = Codec(L"libx264", L"aac", L"mp4", 320, 240, output);

    CMessageBoxAnswerer answerer;
    answerer.SaveShotsAs(L"production-cancelled");
    DWORD shownAt = 0;
    OnUiTimer([&] {
        if (!window.m_hWnd || !::IsWindowVisible(window.m_hWnd))
            return false;
        if (!shownAt)
            shownAt = ::GetTickCount();
        // In the middle: the encoders are at work.
        if (::GetTickCount() - shownAt < 1000 || RunningEncoders() <= 0)
            return false;
        ClickWindow(window.FindControl(L"BtnProgressCancel")->m_hWnd);
        return true;
    });
    EXPECT_EQ(2, nsProduction::RunProduction(dispatcher, window, slides, codec, {}));
    EXPECT_EQ((std::vector<std::wstring>{L"Cancelled."}), answerer.Texts());
    EXPECT_EQ(0, RunningEncoders());
    EXPECT_EQ("the old video", testsupport::ReadBytes(output));
    EXPECT_FALSE(testsupport::FileExists(output + L"." + std::to_wstring(::GetCurrentProcessId()) + L".old"));

    EXPECT_EQ(1, nsProduction::RunProduction(dispatcher, window, ShortStoryboard(), codec, {}));
    ExpectVideo();
    EXPECT_FALSE(testsupport::FileExists(output + L"." + std::to_wstring(::GetCurrentProcessId()) + L".old"));
}

// The program ends while the video is made (its quit message ends the progress window's loop):
// the run stops instead of going on behind the gone window, the old video stays, and nothing of
// the run is left to ask the window.
TEST_F(ProductionWindow, AQuitInTheMiddleStopsTheRunAndKeepsTheOldVideo)
{
    std::vector<SC_Slide_Item> slides;
    ASSERT_TRUE(LongRunOverAnOldVideo(slides));
    const SCodecInfo codec = Codec(L"libx264", L"aac", L"mp4", 320, 240, output);
    CMessageBoxAnswerer answerer;
    bool quit = false;
    OnUiTimer([&] {
        if (!window.m_hWnd || !::IsWindowVisible(window.m_hWnd) || RunningEncoders() <= 0)
            return false;
        ::PostQuitMessage(0);
        quit = true;
        return true;
    });
    EXPECT_EQ(2, nsProduction::RunProduction(dispatcher, window, slides, codec, {}));
    MSG message{};
    EXPECT_TRUE(::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit goes on to the outer loop";
    ASSERT_TRUE(quit) << "the run ended before the encoders were seen";
    EXPECT_EQ(nullptr, window.m_hWnd);
    EXPECT_TRUE(dispatcher.WaitForEnd(0)) << "the run's threads have ended when the run returns";
    EXPECT_FALSE(dispatcher.IsVideoMade());
    EXPECT_TRUE(testsupport::ReadBytes(output) == "the old video") << "the run went on and replaced the old video";
    EXPECT_EQ(0, RunningEncoders());
    EXPECT_TRUE(answerer.Texts().empty()) << "no message over a window that is gone";
}

// A file the run cannot use stops it before the first frame, with a message that names it; the
// video that stands under the name stays as it was and no encoder starts.
struct SBadInput {
    const char* name;
    const wchar_t* file;
    bool music; // used as music, else as the second slide
    int slideType;
    const char* reason;
};

class ProductionBadInput : public ProductionWindow, public testing::WithParamInterface<SBadInput> {
protected:
    // Each kind of broken file, made here.
    bool MakeBadFile(const std::wstring& path)
    {
        const std::wstring name = GetParam().file;
        if (name == L"empty.mp3")
            return testsupport::WriteBytes(path, "");
        if (name == L"photo.heic")
            return testsupport::WriteBytes(path, std::string("\0\0\0\x18"
                                                             "ftypheic\0\0\0\0mif1heic",
                                                             24));
        if (name == L"sound-only.mp4")
            return MakeMedia(L"-f lavfi -i sine=frequency=440:duration=1 -c:a aac", path);
        if (name == L"blip.mp3")
            return MakeMedia(L"-f lavfi -i sine=frequency=440:duration=0.01 -c:a libmp3lame", path);
        if (name == L"cut.mp3")
            return testsupport::MakeMusicCutShort(path);
        if (name == L"damaged picture.mp4")
            return testsupport::MakeClipWithDamagedPicture(path);
        if (name == L"edit list.mp4")
            return testsupport::MakeClipWithEntryCount(path, "elst", 0xFFFFFFFFu);
        if (name == L"sample table.mov")
            return testsupport::MakeClipWithEntryCount(path, "stts", 0x80000000u);
        if (name == L"ages.mp4")
            return testsupport::MakeClipClaimingAges(path);
        if (name == L"software.tif")
            return testsupport::WriteBytes(path, testsupport::TiffClaimingText(1560281151u));
        return false;
    }
};

TEST_P(ProductionBadInput, StopsBeforeTheFirstFrameAndNamesTheFile)
{
    const std::wstring bad = folder + GetParam().file;
    ASSERT_TRUE(MakeBadFile(bad));
    ASSERT_TRUE(testsupport::WriteBytes(output, "the old video"));
    std::vector<SC_Slide_Item> slides = ShortStoryboard();
    std::vector<std::wstring> music;
    if (GetParam().music)
        music.push_back(bad);
    else
        slides.push_back(Slide(GetParam().slideType, bad, 1000, 0));
    const SCodecInfo codec = Codec(L"libx264", L"aac", L"mp4", 320, 240, output);
    CMessageBoxAnswerer answerer;
    if (std::string(GetParam().name) == "HeicPhoto")
        answerer.SaveShotsAs(L"production-unusable-input");
    if (std::string(GetParam().name) == "ClipWithAnEditListOfFourBillionEntries")
        answerer.SaveShotsAs(L"production-damaged-clip");
    EXPECT_EQ(2, nsProduction::RunProduction(dispatcher, window, slides, codec, music));
    ASSERT_EQ(1u, answerer.Texts().size());
    const std::wstring text = answerer.Texts()[0];
    EXPECT_NE(std::wstring::npos, text.find(bad)) << testing::PrintToString(text);
    const std::string reason = GetParam().reason;
    EXPECT_NE(std::wstring::npos, text.find(std::wstring(reason.begin(), reason.end())))
        << testing::PrintToString(text);
    EXPECT_EQ("the old video", testsupport::ReadBytes(output));
    EXPECT_TRUE(dispatcher.RunLog().empty()) << "no encoder step ran";
}

INSTANTIATE_TEST_SUITE_P(
    Files, ProductionBadInput,
    testing::Values(SBadInput{"EmptyMusic", L"empty.mp3", true, 0, "it is empty"},
                    SBadInput{"ShortMusic", L"blip.mp3", true, 0, "almost no time"},
                    SBadInput{"MusicLongOnlyByItsHeader", L"cut.mp3", true, 0, "almost no time"},
                    SBadInput{"HeicPhoto", L"photo.heic", false, 0, "not a picture the program can read"},
                    SBadInput{"ClipWithoutPicture", L"sound-only.mp4", false, 2, "no picture in this video"},
                    SBadInput{"ClipWhosePictureCannotBeDecoded", L"damaged picture.mp4", false, 2,
                              "the video cannot be read: it is damaged or in a format the encoder does not know"},
                    SBadInput{"ClipWithAnEditListOfFourBillionEntries", L"edit list.mp4", false, 2,
                              "it is damaged: its index claims more than the file holds"},
                    SBadInput{"ClipWithASampleTableOfTwoBillionEntries", L"sample table.mov", false, 2,
                              "it is damaged: its index claims more than the file holds"},
                    SBadInput{"ClipClaimingAges", L"ages.mp4", false, 2, "beyond what the program can count"},
                    SBadInput{"TiffWhoseTextClaimsAGigabyte", L"software.tif", false, 0,
                              "the picture is damaged or cut short"}),
    [](const testing::TestParamInfo<SBadInput>& info) { return info.param.name; });

// Every file the run cannot use is named before the first frame, each once however often it is on
// the storyboard, under the production's own words and with its reason; a file that went bad after
// it was added counts as well.
TEST_F(ProductionWindow, EveryUnusableInputIsNamedOnceWithItsReason)
{
    const std::wstring clip = folder + L"Seilbahn kaputt.mp4";
    const std::wstring photo = folder + L"Dom.heic";
    const std::wstring song = folder + L"Lied.mp3";
    ASSERT_TRUE(testsupport::MakeClipWithDamagedPicture(clip));
    ASSERT_TRUE(testsupport::WriteBytes(photo, std::string("\0\0\0\x18"
                                                           "ftypheic\0\0\0\0mif1heic",
                                                           24)));
    ASSERT_TRUE(MakeMedia(L"-f lavfi -i sine=frequency=440:duration=2 -c:a libmp3lame", song));
    std::vector<SC_Slide_Item> slides = ShortStoryboard();
    slides.push_back(Slide(2, clip, 2000, 0));
    slides.push_back(Slide(0, photo, 1000, 0));
    slides.push_back(Slide(2, clip, 2000, 0));
    const std::vector<std::wstring> music = {song, song};
    // The song was good when it was added; it is empty now.
    ASSERT_TRUE(testsupport::WriteBytes(song, ""));
    const SCodecInfo codec = Codec(L"libx264", L"aac", L"mp4", 320, 240, output);
    CMessageBoxAnswerer answerer;
    EXPECT_EQ(2, nsProduction::RunProduction(dispatcher, window, slides, codec, music));
    ASSERT_EQ(1u, answerer.Texts().size());
    EXPECT_EQ(L"Error media file: " + clip +
                  L"!\n"
                  L"Error media file: " +
                  photo +
                  L"!\n"
                  L"Error media file: " +
                  song +
                  L"!\n"
                  L"Please delete the error media file and then start to create your video again.\n"
                  L"\u2022 Seilbahn kaputt.mp4: the video cannot be read: it is damaged or in a format the encoder "
                  L"does not know\n"
                  L"\u2022 Dom.heic: it is not a picture the program can read\n"
                  L"\u2022 Lied.mp3: it is empty",
              answerer.Texts()[0]);
    EXPECT_TRUE(dispatcher.RunLog().empty()) << "no encoder step ran";
}

// With "create and upload" over a video that stands under the name: the new video is made, then
// its upload fails or is cancelled; the new video stays and the old one is gone.
struct SUploadEnd {
    const char* name;
    bool cancel;
};

class ProductionUploadEnd : public ProductionWindow, public testing::WithParamInterface<SUploadEnd> {};

TEST_P(ProductionUploadEnd, TheMadeVideoStaysWhateverTheUploadDoes)
{
    ASSERT_TRUE(testsupport::WriteBytes(output, "the old video"));
    CFakeUpload upload;
    upload.waitForCancel = GetParam().cancel;
    if (!GetParam().cancel)
        upload.failure = L"No upload address is set.";
    dispatcher.SetUploadObject(&upload);
    SCodecInfo codec = Codec(L"libx264", L"aac", L"mp4", 320, 240, output);
    codec.uploadFlag = 1;
    CMessageBoxAnswerer answerer;
    answerer.SaveShotsAs(std::wstring(L"production-upload-") + (GetParam().cancel ? L"cancelled" : L"failed"));
    if (GetParam().cancel) {
        OnUiTimer([&] {
            if (!window.m_hWnd || upload.calls.load() == 0)
                return false;
            ClickWindow(window.FindControl(L"BtnProgressCancel")->m_hWnd);
            return true;
        });
    }
    EXPECT_EQ(2, nsProduction::RunProduction(dispatcher, window, ShortStoryboard(), codec, {}));
    EXPECT_EQ(1, upload.calls.load());
    // A failure says why, a cancel that it was cancelled.
    EXPECT_EQ((std::vector<std::wstring>{GetParam().cancel ? L"Cancelled."
                                                           : L"Upload File Failed!\nNo upload address is set."}),
              answerer.Texts());
    ExpectVideo();
    EXPECT_FALSE(testsupport::FileExists(output + L"." + std::to_wstring(::GetCurrentProcessId()) + L".old"));
    dispatcher.SetUploadObject(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ends, ProductionUploadEnd,
                         testing::Values(SUploadEnd{"Failed", false}, SUploadEnd{"Cancelled", true}),
                         [](const testing::TestParamInfo<SUploadEnd>& info) { return info.param.name; });

} // namespace
