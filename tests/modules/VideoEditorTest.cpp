// The video editor: its trim rules, what it reads from the encoder, and the real skinned window
// driven by SendInput from a second thread, writing the trimmed clip with the real encoder.
#include <gtest/gtest.h>

#include <objidl.h>

#include <gdiplus.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "modules/Clipforge/EditingObject.h"
#include "modules/Clipforge/TrimProgressDlg.h"
#include "modules/Clipforge/VideoTrimJob.h"
#include "modules/Clipforge/VideoTrimModel.h"
#include "modules/Framegrab/FrameCapture.h"
#include "tests/classlib/InputTestSupport.h"
#include "tests/modules/EditorWindowTestSupport.h"
#include "tests/framework/ModuleEventLog.h"
#include "tests/modules/SettingsTestSupport.h"
#include "tests/support/HostTools.h"
#include "tests/support/ScreenShots.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/Waits.h"

namespace {

using namespace editortest;

// Checks video trimming from its rules up to the written file. The first tests cover the kept
// range, the reading of the encoder's report and the naming of new clips, without any window. The
// window tests encode one small clip for the suite, copy it for each test and run the editor
// modally while a second thread clicks in it. The path buffer given to EditVideo carries the clip
// in and, after a successful trim, the new file's name out. Click positions on the strip come from
// the clip's measured length, so the facts have to be read first.
TEST(VideoTrimModelTest, TheKeptPartStaysInsideTheClipAndNeverShorterThanItsLeast)
{
    struct SCase {
        const char* what;
        std::function<void(CVideoTrimModel&)> change;
        int start, end;
    };
    // A kept part is at least 100 ms long, and the bound set last wins while the other one gives
    // way.
    const SCase cases[] = {
        {"nothing done keeps it all", [](CVideoTrimModel&) {}, 0, 4000},
        {"start at the chosen frame",
         [](CVideoTrimModel& m) {
             m.Choose(1500);
             m.StartAtChosen();
         },
         1500, 4000},
        {"end at the chosen frame",
         [](CVideoTrimModel& m) {
             m.Choose(2500);
             m.EndAtChosen();
         },
         0, 2500},
        {"a start past the end pushes the end",
         [](CVideoTrimModel& m) {
             // The start at 3000 passes the end at 1000, so the end moves to 3000 + 100 = 3100.
             m.SetEnd(1000);
             m.Choose(3000);
             m.StartAtChosen();
         },
         3000, 3100},
        {"an end before the start pulls the start",
         [](CVideoTrimModel& m) {
             // The end at 500 falls before the start at 2000, so the start moves back to 500 - 100
             // = 400.
             m.SetStart(2000);
             m.Choose(500);
             m.EndAtChosen();
         },
         400, 500},
        {"the start leaves the least length before the clip's end", [](CVideoTrimModel& m) { m.SetStart(9000); }, 3900,
         4000},
        {"the end is never before the least length", [](CVideoTrimModel& m) { m.SetEnd(-5); }, 0, 100},
    };
    for (const SCase& c : cases) {
        CVideoTrimModel model(4000);
        c.change(model);
        EXPECT_EQ(c.start, model.Start()) << c.what;
        EXPECT_EQ(c.end, model.End()) << c.what;
        // The model counts as changed exactly when its range is no longer 0 to 4000.
        EXPECT_EQ(c.start != 0 || c.end != 4000, model.IsChanged()) << c.what;
    }
    CVideoTrimModel chosen(4000);
    // A chosen time past the clip is held to its length, so 5000 becomes 4000.
    chosen.Choose(5000);
    EXPECT_EQ(4000, chosen.Chosen());

    const std::vector<int> keys{0, 1000, 2000};
    // A cut at 0 needs no key frame from the list, since the clip starts there anyway.
    EXPECT_TRUE(CutFallsOnKeyFrame(0, {}, 20));
    // The last argument is the allowed distance in ms: 1015 is 15 from the key frame at 1000 and
    // passes, while 1500 is 500 from the nearest one and does not.
    EXPECT_TRUE(CutFallsOnKeyFrame(1015, keys, 20));
    EXPECT_FALSE(CutFallsOnKeyFrame(1500, keys, 20));
}

TEST(VideoTrimJobTest, TheEncodersReportGivesLengthKeyFramesSoundAndSize)
{
    // The lines are in the form ffmpeg prints: the input's description first, then a showinfo line
    // for each frame it reports.
    const SClipFacts facts = ParseClipFacts({
        "Input #0, mov,mp4,m4a,3gp,3g2,mj2, from 'clip.mp4':",
        "  Duration: 00:01:04.52, start: 0.000000, bitrate: 104 kb/s",
        "  Stream #0:0[0x1](und): Video: h264 (High) (avc1 / 0x31637661), yuv420p(progressive), 1920x1080 [SAR 1:1 "
        "DAR 16:9], 92 kb/s, 25 fps, 25 tbr, 12800 tbn (default)",
        "  Stream #0:1[0x2](und): Audio: aac (LC) (mp4a / 0x6134706D), 44100 Hz, mono, fltp, 69 kb/s (default)",
        "[Parsed_showinfo_0 @ 0x55] n:   0 pts:      0 pts_time:0       duration:    512 fmt:yuv420p",
        "[Parsed_showinfo_0 @ 0x55] n:   1 pts:  12800 pts_time:1.5     duration:    512 fmt:yuv420p",
    });
    EXPECT_TRUE(facts.readable);
    // One minute and 4.52 seconds are 60000 + 4520 ms.
    EXPECT_EQ(64520, facts.durationMs);
    // Times are read from pts_time, in seconds, and not from pts, which counts in the stream's own
    // time base.
    EXPECT_EQ((std::vector<int>{0, 1500}), facts.keyFramesMs);
    EXPECT_TRUE(facts.hasSound);
    // The same line also holds 0x31637661, which has the look of a size but must not be taken for
    // one.
    EXPECT_EQ(1920, facts.frame.cx);
    EXPECT_EQ(1080, facts.frame.cy);

    // This report has a length and a sound stream but no video stream, which is not enough to make
    // a clip readable.
    const SClipFacts sound = ParseClipFacts({"  Duration: 00:00:02.00, start: 0.000000, bitrate: 128 kb/s",
                                             "  Stream #0:0: Audio: mp3, 44100 Hz, stereo, fltp, 128 kb/s"});
    EXPECT_FALSE(sound.readable) << "sound alone is no video";
    EXPECT_FALSE(ParseClipFacts({"broken.mp4: Invalid data found when processing input"}).readable);
}

TEST(VideoTrimJobTest, NewClipNamesNeverMeetAFile)
{
    testsupport::ScratchFolder folder(L"trimnames");
    // Takes the first name that would be tried, so the next call has to go on to "-2".
    ASSERT_TRUE(testsupport::WriteBytes(folder.File(L"party-trimmed.mp4"), "x"));
    // The last argument says whether the streams are copied. A copy keeps the source's ending,
    // because its container has to suit the streams it already holds.
    EXPECT_EQ(folder.File(L"party-trimmed-2.mp4"), NewTrimmedClipName(folder.Path(), folder.File(L"party.mp4"), true));
    EXPECT_EQ(folder.File(L"old-trimmed.avi"), NewTrimmedClipName(folder.Path(), folder.File(L"old.avi"), true));
    EXPECT_EQ(folder.File(L"old-trimmed.mp4"), NewTrimmedClipName(folder.Path(), folder.File(L"old.avi"), false))
        << "an encoded trim goes where H.264 and AAC live";
    // The MOV ending stays even for an encoded trim, in the case the user wrote it.
    EXPECT_EQ(folder.File(L"cam-trimmed.MOV"), NewTrimmedClipName(folder.Path(), folder.File(L"cam.MOV"), false));
}

// The strip of frames in window coordinates: 620 pixels wide, with its middle row at 472, where
// the tests click.
constexpr RECT kStrip{24, 452, 644, 492};
constexpr POINT kStartHere{772, 180};
constexpr POINT kEndHere{772, 280};
constexpr POINT kVideoOkButton{816, 539};
constexpr POINT kVideoCancelButton{680, 539};

// The strip point of a time of the clip.
int StripX(int timeMs, int durationMs)
{
    // Rounds up, so the pixel never stands for an earlier time than the one asked for: 1500 of
    // 4000 ms is 232.5 pixels, which becomes 233. The product is taken in long long because an int
    // would overflow for clips of about an hour. The duration must not be 0.
    return kStrip.left +
           static_cast<int>((static_cast<long long>(timeMs) * (kStrip.right - kStrip.left) + durationMs - 1) /
                            durationMs);
}

// Encoding is slow, so the suite makes its clip once and each test works on a copy of its own,
// which it may move or leave changed.
class VideoEditorWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<testsupport::ScratchFolder>(L"videoeditor");
        // 4 s, 25 frames a second, a key frame every second, with sound; small and quick.
        s_ready = testsupport::MakeMedia(L"-f lavfi -i testsrc=size=160x120:rate=25:duration=4 -f lavfi -i "
                                         L"sine=frequency=440:duration=4 -c:v libx264 -preset ultrafast -g 25 "
                                         L"-keyint_min 25 -sc_threshold 0 -pix_fmt yuv420p -c:a aac -shortest",
                                         s_folder->File(L"source.mp4"));
    }
    // Lets the shared folder go with the suite and not only when the program ends.
    static void TearDownTestSuite() { s_folder.reset(); }

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running without a clip.
        ASSERT_TRUE(s_ready) << "the test clip could not be made with the encoder";
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&m_gdiplus, &input, nullptr);
        services.language = &bench.language;
        services.settings = &bench.settings;
        services.programFolder = testsupport::ProgramFolder();
        services.dataFolder = folder.File(L"data");
        services.frameCapture = &capture;
        clip = folder.File(L"clips\\party.mp4");
        // CopyFileW makes no folders, so the target's folder has to exist first.
        CreateDirectoryW(folder.File(L"clips").c_str(), nullptr);
        ASSERT_TRUE(CopyFileW(s_folder->File(L"source.mp4").c_str(), clip.c_str(), FALSE));
        // Measured with the encoder itself. The tests turn times into strip points with this
        // length and not with a nominal 4000 ms.
        facts = ReadClipFacts(services.programFolder + L"encoder\\ffmpeg.exe", clip);
    }
    void TearDown() override { Gdiplus::GdiplusShutdown(m_gdiplus); }

    // Runs EditVideo here while the script drives it from another thread. Without a class name the
    // script gets the 900 pixel wide editor; with one it gets a window of that class, for clips
    // that lead to a message instead of an editor. The path is read and may be overwritten, so it
    // has to be a buffer of MAX_PATH characters.
    HRESULT Edit(wchar_t* path, const std::function<void(HWND)>& script, const wchar_t* className = nullptr)
    {
        CMediaEditor editor(output, [this] { return services; });
        std::atomic<bool> found{false};
        bool leftOpen = false;
        const auto edit = [&] { return editor.EditVideo(path, SIZE{1280, 720}); };
        const HRESULT result = testsupport::RunScriptedModal<HRESULT>(
            edit,
            [&] {
                const HWND window = className ? WaitForWindow(className, 0) : WaitForWindow(nullptr, 900);
                if (!window)
                    return;
                // Set before the script starts; the check after the modal run then tells a missing
                // window from a failing script.
                found = true;
                script(window);
            },
            leftOpen);
        EXPECT_TRUE(found.load()) << "the window appeared";
        EXPECT_FALSE(leftOpen) << "the editor was still open after its script had ended";
        return result;
    }

    // Lists the clip folder so that tests can prove which files exist after an edit. Names that
    // start with a dot are left out, which also drops the folder's own two entries. The order is
    // the one the file system gives.
    std::vector<std::wstring> ClipFolder() const
    {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW data{};
        const HANDLE find = FindFirstFileW(folder.File(L"clips\\*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do
                if (data.cFileName[0] != L'.')
                    names.push_back(data.cFileName);
            while (FindNextFileW(find, &data));
            FindClose(find);
        }
        return names;
    }

    static std::unique_ptr<testsupport::ScratchFolder> s_folder;
    // Keeps the encoder's outcome as an assertion result, so a failed SetUp can say why there is
    // no clip.
    static testing::AssertionResult s_ready;
    // Belongs to one test, unlike s_folder, which the whole suite shares.
    testsupport::ScratchFolder folder{L"videoedit"};
    settingstest::SSettingsBench bench{L"videoeditor"};
    moduletest::CRecordingOutput output;
    // Declared before services, which keeps a pointer to it.
    CFrameCapture capture{testsupport::ProgramFolder() + L"encoder\\ffmpeg"};
    SEditorServices services;
    std::wstring clip;
    SClipFacts facts;

private:
    ULONG_PTR m_gdiplus = 0;
};

std::unique_ptr<testsupport::ScratchFolder> VideoEditorWindowTest::s_folder;
// Starts as a failure, so a clip that was never made cannot pass for a ready one.
testing::AssertionResult VideoEditorWindowTest::s_ready = testing::AssertionFailure() << "not set up";

// Asks ffprobe for the chosen entries. Without wrappers each one comes as a key=value line, which
// becomes an entry of the map. A value that is missing reads as an empty string through [], so the
// comparisons fail without a separate check.
std::map<std::string, std::string> Probe(const std::wstring& path, const wchar_t* entries)
{
    return testsupport::ReadProbeValues(testsupport::RunFfprobe(std::wstring(L"-v error ") + entries +
                                                                L" -of default=noprint_wrappers=1 " +
                                                                testsupport::QuoteArgument(path))
                                            .output);
}

TEST_F(VideoEditorWindowTest, TheEncoderGivesTheClipsLengthKeyFramesSoundAndSize)
{
    ASSERT_TRUE(facts.readable);
    // The encoded length is not exactly 4 s, since sound and picture end on their own frame
    // borders.
    EXPECT_NEAR(4000, facts.durationMs, 60);
    // A key frame every 25 frames at 25 frames a second gives one per second; the last starts at
    // 3000.
    EXPECT_EQ((std::vector<int>{0, 1000, 2000, 3000}), facts.keyFramesMs);
    EXPECT_TRUE(facts.hasSound);
    EXPECT_EQ(160, facts.frame.cx);
    EXPECT_EQ(120, facts.frame.cy);
}

TEST_F(VideoEditorWindowTest, ACutOnKeyFramesIsCopiedBesideTheUsersClip)
{
    ASSERT_TRUE(facts.readable);
    // Read before the edit, to compare the user's clip byte for byte afterwards.
    const std::string original = testsupport::ReadBytes(clip);
    wchar_t path[MAX_PATH] = {};
    // The editor writes its result into this buffer, so it gets a copy of the name and not the
    // string's own memory.
    lstrcpynW(path, clip.c_str(), MAX_PATH);
    const HRESULT result = Edit(path, [&](HWND window) {
        SaveShot(window, L"video-editor-en.png");
        // A click on the strip only chooses a time; the button after it makes that time the start
        // or the end. One pixel is about 6.5 ms, so the click lands close to the key frame at
        // 1000.
        Click(window, StripX(1000, facts.durationMs), 472);
        Click(window, kStartHere.x, kStartHere.y);
        Click(window, StripX(3000, facts.durationMs), 472);
        Click(window, kEndHere.x, kEndHere.y);
        SaveShot(window, L"video-editor-en-trimmed.png");
        Click(window, kVideoOkButton.x, kVideoOkButton.y);
    });
    ASSERT_EQ(S_OK, result);
    // Success is told twice: by S_OK and by the new name in the buffer.
    EXPECT_EQ(folder.File(L"clips\\party-trimmed.mp4"), std::wstring(path));
    EXPECT_EQ(original, testsupport::ReadBytes(clip)) << "the user's clip is untouched";
    ASSERT_FALSE(output.lines.empty());
    // The last output line says which way was taken, which the file itself would not show.
    EXPECT_NE(std::wstring::npos, output.lines.back().find(L"(copied)")) << output.lines.back();
    // From 1000 to 3000 ms leaves 2 seconds.
    EXPECT_NEAR(2.0, testsupport::ProbeDurationSeconds(path), 0.15);
    EXPECT_EQ("aac", Probe(path, L"-select_streams a:0 -show_entries stream=codec_name")["codec_name"]);
}

TEST_F(VideoEditorWindowTest, ACutBetweenKeyFramesIsEncodedAgainKeepingSizeRateAndSound)
{
    ASSERT_TRUE(facts.readable);
    wchar_t path[MAX_PATH] = {};
    lstrcpynW(path, clip.c_str(), MAX_PATH);
    const HRESULT result = Edit(path, [&](HWND window) {
        // 1500 lies midway between the key frames at 1000 and 2000, so the streams cannot be
        // copied from there and the part is encoded again.
        Click(window, StripX(1500, facts.durationMs), 472);
        Click(window, kStartHere.x, kStartHere.y);
        Click(window, kVideoOkButton.x, kVideoOkButton.y);
    });
    ASSERT_EQ(S_OK, result);
    EXPECT_EQ(folder.File(L"clips\\party-trimmed.mp4"), std::wstring(path));
    ASSERT_FALSE(output.lines.empty());
    EXPECT_NE(std::wstring::npos, output.lines.back().find(L"(encoded)")) << output.lines.back();
    // The end was not touched, so 4 - 1.5 = 2.5 seconds remain.
    EXPECT_NEAR(2.5, testsupport::ProbeDurationSeconds(path), 0.15);
    auto video = Probe(path, L"-select_streams v:0 -show_entries stream=width,height,r_frame_rate");
    // Edit passes 1280 x 720 to the editor, yet the new clip has to keep the 160 x 120 of its
    // source.
    EXPECT_EQ("160", video["width"]);
    EXPECT_EQ("120", video["height"]);
    EXPECT_EQ("25/1", video["r_frame_rate"]);
    EXPECT_EQ("aac", Probe(path, L"-select_streams a:0 -show_entries stream=codec_name")["codec_name"]);
}

TEST_F(VideoEditorWindowTest, CancelAndAnUnchangedOkWriteNothing)
{
    for (const POINT button : {kVideoCancelButton, kVideoOkButton}) {
        wchar_t path[MAX_PATH] = {};
        lstrcpynW(path, clip.c_str(), MAX_PATH);
        const HRESULT result = Edit(path, [&](HWND window) {
            // Only the cancel round changes the range first, to show that the change is dropped.
            // The OK round leaves the range whole, so there is nothing to trim.
            if (button.x == kVideoCancelButton.x) {
                Click(window, StripX(2000, facts.durationMs), 472);
                Click(window, kStartHere.x, kStartHere.y);
            }
            Click(window, button.x, button.y);
        });
        EXPECT_NE(S_OK, result);
        EXPECT_EQ(clip, std::wstring(path));
        // No new file may appear, not even an empty one under the name of a trimmed clip.
        EXPECT_EQ(std::vector<std::wstring>{L"party.mp4"}, ClipFolder());
    }
}

TEST_F(VideoEditorWindowTest, AMissingOrBrokenClipIsNamedInAMessageAndNothingChanges)
{
    // The file exists but holds 4000 equal letters, so opening it works and reading it as a video
    // does not. The other clip, gone.mp4, is never made.
    ASSERT_TRUE(testsupport::WriteBytes(folder.File(L"clips\\broken.mp4"), std::string(4000, 'z')));
    for (const std::wstring& bad : {folder.File(L"clips\\gone.mp4"), folder.File(L"clips\\broken.mp4")}) {
        wchar_t path[MAX_PATH] = {};
        lstrcpynW(path, bad.c_str(), MAX_PATH);
        std::wstring message;
        const HRESULT result = Edit(
            path,
            [&](HWND) {
                // The window that reads the clip may come first: the message is the one that says why.
                for (int i = 0; i < 300 && message.find(L"cannot be edited") == std::wstring::npos; ++i) {
                    if (const HWND box = WaitForWindow(L"#32770", 0, 1)) {
                        message = MessageText(box);
                        // Only the box with the expected words is answered; a progress dialog of
                        // the same class is left to finish by itself. The answer is posted, so
                        // this thread does not wait for the box to close.
                        if (message.find(L"cannot be edited") != std::wstring::npos)
                            PostMessageW(box, WM_COMMAND, IDOK, 0);
                    }
                    Sleep(100);
                }
            },
            L"#32770");
        EXPECT_NE(S_OK, result);
        EXPECT_EQ(bad, std::wstring(path));
        // The full path stands in quotes in the message, so the user can see which clip is meant.
        EXPECT_NE(std::wstring::npos, message.find(L"\"" + bad + L"\" cannot be edited")) << message;
    }
    // The broken clip is still there and no trimmed file was added for either one.
    EXPECT_EQ((std::vector<std::wstring>{L"broken.mp4", L"party.mp4"}), ClipFolder());
}

TEST_F(VideoEditorWindowTest, AClipGoneBeforeOkIsNamedInAMessageAndLeavesNoFile)
{
    ASSERT_TRUE(facts.readable);
    wchar_t path[MAX_PATH] = {};
    lstrcpynW(path, clip.c_str(), MAX_PATH);
    std::wstring message;
    const HRESULT result = Edit(path, [&](HWND window) {
        // A start between key frames asks for an encoded trim, not a copied one.
        Click(window, StripX(1500, facts.durationMs), 472);
        Click(window, kStartHere.x, kStartHere.y);
        // The clip's drive is gone by the time the user accepts: the encoder fails.
        EXPECT_TRUE(MoveFileW(clip.c_str(), folder.File(L"moved.mp4").c_str()));
        // The editor took its facts when it opened, so OK still starts the job and the loss only
        // shows when the encoder opens the clip.
        Click(window, kVideoOkButton.x, kVideoOkButton.y);
        // The progress window is a dialog too: the message box is the one that says why.
        for (int i = 0; i < 300 && message.find(L"cannot") == std::wstring::npos; ++i) {
            // 300 rounds of at least 100 ms bound the wait, so a message that never comes ends the
            // script.
            Sleep(100);
            if (const HWND box = WaitForWindow(L"#32770", 0, 1)) {
                message = MessageText(box);
                if (message.find(L"cannot") != std::wstring::npos)
                    PostMessageW(box, WM_COMMAND, IDOK, 0);
            }
        }
    });
    // A failed job gives E_FAIL and leaves the path in the buffer as it was.
    EXPECT_EQ(E_FAIL, result);
    EXPECT_EQ(clip, std::wstring(path));
    EXPECT_NE(std::wstring::npos, message.find(L"\"" + clip + L"\" cannot be saved: the encoder failed")) << message;
    // The source was moved out of this folder, so any name listed here would be a leftover of the
    // failed trim.
    EXPECT_TRUE(ClipFolder().empty()) << "the reserved name is given back";
}

// Frames are captured beside the window: the first capture waits until the editor is shown and
// answers messages, which it could not do while it captured on its own thread.
class CAnsweredCapture : public IFrameCapture {
public:
    // Only refers to the real capture, which has to outlive this object.
    explicit CAnsweredCapture(IFrameCapture& real) : m_real(real) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    // The object lives on the test's stack, so references are not counted and a release never
    // deletes it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CaptureFrame(const wchar_t* video, const wchar_t* jpeg, float timeMs,
                                           SThumbnailInfo* info) override
    {
        // The exchange lets just one call through to the question, even if captures come from
        // several threads. Later ones go straight to the real capture.
        if (!m_asked.exchange(true)) {
            const HWND editor = WaitForWindow(nullptr, 900, 100);
            DWORD_PTR result = 0;
            // WM_NULL does nothing, but a reply shows that the window's thread is handling
            // messages. The send gives up after 10 seconds, and answered then stays false.
            answered = editor && SendMessageTimeoutW(editor, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
        }
        return m_real.CaptureFrame(video, jpeg, timeMs, info);
    }
    // Set on the capturing thread and polled by the script's thread.
    std::atomic<bool> answered{false};

private:
    IFrameCapture& m_real;
    std::atomic<bool> m_asked{false};
};

TEST_F(VideoEditorWindowTest, TheEditorIsUpAndAnswersWhileItsFramesAreCaptured)
{
    ASSERT_TRUE(facts.readable);
    CAnsweredCapture answering(capture);
    // Replaces the fixture's capture before Edit, since the editor fetches its services when it
    // runs.
    services.frameCapture = &answering;
    wchar_t path[MAX_PATH] = {};
    lstrcpynW(path, clip.c_str(), MAX_PATH);
    Edit(path, [&](HWND window) {
        // Keeps the editor open until the question has been answered; a cancel before that would
        // close the very window being asked. The 20 seconds are longer than the send's own limit
        // of 10.
        testsupport::WaitUntil([&] { return answering.answered.load(); }, 20000, 50);
        Click(window, kVideoCancelButton.x, kVideoCancelButton.y);
    });
    EXPECT_TRUE(answering.answered.load()) << "the editor answered while the first frame was captured";
}

// The brightest channel seen along the middle row of one of the strip's eight frames, read from
// the screen.
int BrightestInStripFrame(HWND window, int frame)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    // 620 / 8 is 77 in whole pixels, so frame 3 starts 231 pixels into the strip. The 4 pixels
    // left over at the right are not looked at.
    const int width = (kStrip.right - kStrip.left) / 8;
    const int middle = (kStrip.top + kStrip.bottom) / 2;
    HDC screen = GetDC(nullptr);
    int brightest = 0;
    // Samples every fourth pixel from 19 to 57 of the 77, the middle half, so the borders and the
    // neighbouring frames do not count.
    for (int x = width / 4; x <= width * 3 / 4; x += 4) {
        const COLORREF colour = GetPixel(screen, rect.left + kStrip.left + frame * width + x, rect.top + middle);
        // CLR_INVALID comes back for a pixel that cannot be read. All its channels would read as
        // 255 and make an empty frame look bright.
        if (colour != CLR_INVALID)
            brightest = std::max({brightest, static_cast<int>(GetRValue(colour)), static_cast<int>(GetGValue(colour)),
                                  static_cast<int>(GetBValue(colour))});
    }
    ReleaseDC(nullptr, screen);
    return brightest;
}

// Waits, bounded, until every frame of the strip shows a picture; the frames still empty.
std::vector<int> WaitForStripFrames(HWND window)
{
    std::vector<int> dark;
    testsupport::WaitUntil(
        [&] {
            // Each round starts afresh, so the list holds the frames of the last look only and not
            // those that have filled since.
            dark.clear();
            // A frame counts as filled once a sampled channel reaches 100. The test pattern has
            // bright colours, which an empty frame does not show.
            for (int frame = 0; frame < 8; ++frame)
                if (BrightestInStripFrame(window, frame) < 100)
                    dark.push_back(frame);
            return dark.empty();
        },
        testsupport::kPatientWaitMs, 100);
    // Empty when all frames came in time; after a wait that ran out it names the ones still dark,
    // counted from 0.
    return dark;
}

// The editor opens before its frames are captured; every one of the strip's frames follows.
TEST_F(VideoEditorWindowTest, EveryFrameOfTheStripArrivesAfterTheEditorOpens)
{
    ASSERT_TRUE(facts.readable);
    wchar_t path[MAX_PATH] = {};
    lstrcpynW(path, clip.c_str(), MAX_PATH);
    std::vector<int> dark;
    Edit(path, [&](HWND window) {
        // The strip has to be read before the cancel click, as the pixels come from the screen.
        dark = WaitForStripFrames(window);
        SaveShot(window, L"video-editor-all-frames.png");
        Click(window, kVideoCancelButton.x, kVideoCancelButton.y);
    });
    EXPECT_TRUE(dark.empty()) << "frames of the strip still empty: " << testing::PrintToString(dark);
}

TEST_F(VideoEditorWindowTest, CancelInTheProgressWindowStopsTheJob)
{
    // The trim's window, and the one that reads a clip before the editor opens, in German.
    struct SCase {
        const wchar_t* title;
        LCID language;
        const wchar_t* shot;
        const wchar_t* caption;
    } cases[] = {{L"Trimming your clip", 1033, L"trim-progress-en.png", L"Trimming your clip"},
                 {L"Reading your clip", 1031, L"reading-progress-de.png", L"Ihr Clip wird gelesen"}};
    for (const SCase& c : cases) {
        // The title is handed over in English each time; in the second case the window itself has
        // to find the German words for it.
        ASSERT_EQ(S_OK, bench.language.SetLanguage(c.language));
        std::atomic<bool> sawStop{false};
        CTrimProgressDlg progress(
            [&](const std::function<void(int)>& report, const std::atomic<bool>& stop) {
                report(40);
                // The job does not end by itself before the stop comes, so only the cancel can
                // finish it early. The bound keeps a lost click from blocking the test for good.
                testsupport::WaitUntil([&] { return stop.load(); }, testsupport::kPatientWaitMs, 50);
                sawStop = stop.load();
                // The job reports success even though it was stopped, and Run must still say
                // Cancelled: the user's choice counts for more than the job's result.
                return true;
            },
            c.title, services, nullptr);
        std::wstring caption;
        // Run blocks this thread until the window ends, so the user's thread has to be started
        // before it.
        std::thread user([&] {
            // The progress window is known by its width of 460, since its caption differs between
            // the cases.
            if (const HWND window = WaitForWindow(nullptr, 460, 50)) {
                wchar_t text[64] = {};
                GetWindowTextW(window, text, 64);
                caption = text;
                SaveShot(window, c.shot);
                Click(window, 388, 134);
            }
        });
        EXPECT_EQ(CTrimProgressDlg::EEnd::Cancelled, progress.Run());
        user.join();
        // Run may only return after the job has ended, because the job writes to locals of this
        // loop.
        EXPECT_TRUE(sawStop.load()) << "the job saw the stop before the window ended";
        EXPECT_EQ(std::wstring(c.caption), caption);
    }
}

TEST_F(VideoEditorWindowTest, GermanShowsTheTranslatedWindow)
{
    ASSERT_EQ(S_OK, bench.language.SetLanguage(1031));
    wchar_t path[MAX_PATH] = {};
    lstrcpynW(path, clip.c_str(), MAX_PATH);
    std::wstring caption;
    Edit(path, [&](HWND window) {
        wchar_t text[64] = {};
        GetWindowTextW(window, text, 64);
        caption = text;
        // The shot shows the strip as the user sees it once its frames have come.
        const std::vector<int> dark = WaitForStripFrames(window);
        // Checked without ending the script, so the cancel click below still closes the editor
        // when a frame is missing.
        EXPECT_TRUE(dark.empty()) << "frames of the strip still empty: " << testing::PrintToString(dark);
        // Choosing a start makes the picture show a trimmed range in German; the cancel afterwards
        // writes no clip.
        Click(window, StripX(1500, facts.durationMs), 472);
        Click(window, kStartHere.x, kStartHere.y);
        SaveShot(window, L"video-editor-de.png");
        Click(window, kVideoCancelButton.x, kVideoCancelButton.y);
    });
    EXPECT_EQ(L"Video bearbeiten", caption);
}

} // namespace
