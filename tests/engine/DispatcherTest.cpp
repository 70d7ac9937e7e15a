// Production dispatcher: set-up of a run, progress arithmetic, cancel question.
#include "engine/production/CreateVideoDispat.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "common/Helpers.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Waits.h"

namespace {

class RecordingSink : public IEventSink {
public:
    void OnProgress(int percent) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        shown.push_back(percent);
    }
    void OnFinish(const wchar_t* text, int failed) override { ++finishes; }
    bool IsCancelled() override { return cancelled; }

    std::mutex mutex;
    std::vector<int> shown;
    int finishes = 0;
    bool cancelled = false;
};

struct ProgressCase {
    std::vector<std::pair<double, int>> reports;
    std::vector<int> shown;
    float total;
};

class ProgressArithmetic : public testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressArithmetic, ShowsTruncatedValues)
{
    RecordingSink sink; // outlives the dispatcher, whose threads may ask it
    CCreateVideoDispat dispatcher;
    dispatcher.Start({}, SCodecInfo(), {}, &sink);
    ASSERT_TRUE(dispatcher.WaitForEnd(testsupport::kPatientWaitMs)) << "the frame grab of an empty run did not end";
    for (const auto& [value, kind] : GetParam().reports)
        dispatcher.ReportProgress(value, kind);
    EXPECT_EQ(sink.shown, GetParam().shown);
    EXPECT_FLOAT_EQ(dispatcher.RunningTotal(), GetParam().total);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgressArithmetic,
    testing::Values(ProgressCase{{{7.5, 2}, {7.5, 2}, {7.5, 2}}, {7, 15, 22}, 22.5f},
                    ProgressCase{{{30, 2}, {12, 4}, {20, 2}}, {30, 42, 50}, 50.0f},
                    ProgressCase{{{99.9, 0}}, {99}, 0.0f},
                    // The upload has a scale of its own; other values never go below what was shown last.
                    ProgressCase{{{10, 1}, {5, 3}, {55.5, 7}, {3, 9}}, {10, 15, 55, 15}, 15.0f},
                    // A live video value above the total is not taken back by the next picture step.
                    ProgressCase{{{30, 2}, {12, 4}, {5, 2}, {10, 2}, {80, 0}}, {30, 42, 42, 45, 80}, 45.0f},
                    ProgressCase{{{1.0 / 3, 2}, {1.0 / 3, 2}, {1.0 / 3, 2}}, {0, 0, 1}, 1.0f}));

DWORD WINAPI ReportManySteps(void* dispatcher)
{
    for (int i = 0; i < 250; ++i)
        static_cast<CCreateVideoDispat*>(dispatcher)->ReportProgress(0.1, 2);
    return 0;
}

TEST(Dispatcher, ConcurrentStepReportsLoseNothing)
{
    RecordingSink sink; // outlives the dispatcher, whose threads may ask it
    CCreateVideoDispat dispatcher;
    dispatcher.Start({}, SCodecInfo(), {}, &sink);
    std::vector<HANDLE> threads;
    for (int t = 0; t < 4; ++t) {
        threads.push_back(CreateThread(nullptr, 0, ReportManySteps, &dispatcher, 0, nullptr));
    }
    ASSERT_EQ(WaitForMultipleObjects(static_cast<DWORD>(threads.size()), threads.data(), TRUE, 60000), WAIT_OBJECT_0)
        << "the reporting threads did not end within 60 s";
    for (HANDLE h : threads)
        CloseHandle(h);
    EXPECT_NEAR(dispatcher.RunningTotal(), 100.0f, 0.01f);
    EXPECT_EQ(sink.shown.size(), 1000u);
}

TEST(Dispatcher, SetUpPathsAndCopies)
{
    RecordingSink sink; // outlives the dispatcher, whose threads may ask it
    CCreateVideoDispat dispatcher;
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    EXPECT_EQ(dispatcher.TempFolder(), std::wstring(temp) + L"MrvTmp");
    EXPECT_EQ(dispatcher.FallbackPicture(), GetModuleFolder() + L"Skins\\Default\\VideoNormal.PNG");
    EXPECT_EQ(SilenceTrackPath(), GetModuleFolder() + L"silence.mp3");

    SC_Slide_Item slide;
    slide.type = SlideTypePicture;
    slide.sourcePath = L"C:\\pictures\\one.jpg";
    SCodecInfo codec;
    codec.width = 320;
    codec.uploadTitle = L"title";
    dispatcher.Start({slide}, codec, {L"C:\\music\\a.mp3"}, &sink);
    EXPECT_TRUE(dispatcher.WaitForEnd(10000));
    ASSERT_EQ(dispatcher.Slides().size(), 1u);
    EXPECT_EQ(dispatcher.Slides()[0].sourcePath, slide.sourcePath);
    EXPECT_EQ(dispatcher.Codec().width, 320);
    EXPECT_EQ(dispatcher.Codec().uploadTitle.Str(), L"title");
    EXPECT_TRUE(dispatcher.HasMusic());
    EXPECT_EQ(GetFileAttributesW(dispatcher.TempFolder().c_str()) & FILE_ATTRIBUTE_DIRECTORY,
              static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));

    dispatcher.Start({}, SCodecInfo(), {}, &sink);
    EXPECT_FALSE(dispatcher.HasMusic());
    EXPECT_TRUE(dispatcher.Slides().empty());
}

TEST(Dispatcher, SecondStartEmptiesTheTemporaryFolder)
{
    RecordingSink sink; // outlives the dispatcher, whose threads may ask it
    CCreateVideoDispat dispatcher;
    dispatcher.Start({}, SCodecInfo(), {}, &sink);
    const std::wstring folder = dispatcher.TempFolder();
    ASSERT_TRUE(testsupport::WriteBytes(folder + L"\\img001.jpg", "x"));
    CreateDirectoryW((folder + L"\\EffectImage_1").c_str(), nullptr);
    CreateDirectoryW((folder + L"\\EffectImage_1\\deeper").c_str(), nullptr);
    ASSERT_TRUE(testsupport::WriteBytes(folder + L"\\EffectImage_1\\deeper\\img002.jpg", "y"));
    ASSERT_TRUE(testsupport::WriteBytes(folder + L"\\EffectImage_1\\img003.jpg", "z"));
    SetFileAttributesW((folder + L"\\img001.jpg").c_str(), FILE_ATTRIBUTE_READONLY);

    dispatcher.Start({}, SCodecInfo(), {}, &sink);
    EXPECT_FALSE(testsupport::FileExists(folder + L"\\img001.jpg"));
    EXPECT_FALSE(testsupport::FileExists(folder + L"\\EffectImage_1"));
    EXPECT_TRUE(testsupport::FileExists(folder));
}

TEST(Dispatcher, CancelQuestionGoesToTheSink)
{
    RecordingSink sink;
    CCreateVideoDispat dispatcher;
    EXPECT_FALSE(dispatcher.IsCancelled()); // no sink yet
    dispatcher.Start({}, SCodecInfo(), {}, &sink);
    EXPECT_FALSE(dispatcher.IsCancelled());
    sink.cancelled = true;
    EXPECT_TRUE(dispatcher.IsCancelled());
}

// A sink whose cancel question is held at a gate, as a slow machine holds a thread.
class GatedSink : public RecordingSink {
public:
    GatedSink() : asked(CreateEventW(nullptr, TRUE, FALSE, nullptr)), gate(CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {
    }
    ~GatedSink()
    {
        CloseHandle(asked);
        CloseHandle(gate);
    }
    bool IsCancelled() override
    {
        SetEvent(asked);
        WaitForSingleObject(gate, 30000);
        ++questions;
        return false;
    }
    HANDLE asked;
    HANDLE gate;
    std::atomic<int> questions{0};
};

DWORD WINAPI OpenGateLater(void* sink)
{
    Sleep(300);
    SetEvent(static_cast<GatedSink*>(sink)->gate);
    return 0;
}

TEST(Dispatcher, ReleasingTheSinkWaitsForTheThreadsThatAskIt)
{
    auto sink = std::make_unique<GatedSink>();
    CCreateVideoDispat dispatcher;
    SC_Slide_Item clip;
    clip.type = SlideTypeVideo;
    clip.transitionKind = 1;
    clip.sourcePath = L"C:\\videos\\missing.avi";
    dispatcher.Start({clip}, SCodecInfo(), {}, sink.get());
    ASSERT_TRUE(dispatcher.StartBuildThread());
    // A worker of the run is inside the sink's cancel question when the sink's owner lets go.
    ASSERT_EQ(WaitForSingleObject(sink->asked, 30000), WAIT_OBJECT_0) << "the run never asked the sink";
    HANDLE opener = CreateThread(nullptr, 0, OpenGateLater, sink.get(), 0, nullptr);
    dispatcher.ReleaseSink(sink.get());
    EXPECT_TRUE(dispatcher.WaitForEnd(0)) << "the sink was let go while the run could still ask it";
    const int questions = sink->questions.load();
    EXPECT_GE(questions, 1);
    ASSERT_EQ(WaitForSingleObject(opener, 30000), WAIT_OBJECT_0);
    CloseHandle(opener);
    sink.reset();
    EXPECT_FALSE(dispatcher.IsCancelled()); // no sink any more, nothing dangling asked
}

TEST(Dispatcher, NoUploadObjectWithoutTheLibrary)
{
    CCreateVideoDispat dispatcher; // socialpost.dll is not in the test folder
    dispatcher.SetErrorText(L"first");
    EXPECT_EQ(dispatcher.ErrorText(), L"first");
    EXPECT_FALSE(dispatcher.IsAborted());
    dispatcher.SetAbort();
    EXPECT_TRUE(dispatcher.IsAborted());
}

TEST(Dispatcher, BuildThreadStartsOnceAtATime)
{
    RecordingSink sink; // outlives the dispatcher, whose threads may ask it
    CCreateVideoDispat dispatcher;
    dispatcher.Start({}, SCodecInfo(), {}, &sink);
    EXPECT_TRUE(dispatcher.StartBuildThread());
    EXPECT_TRUE(dispatcher.WaitForEnd(10000));
    EXPECT_FALSE(dispatcher.IsRunning());
    EXPECT_TRUE(dispatcher.StartBuildThread()); // the previous run has ended
    EXPECT_TRUE(dispatcher.WaitForEnd(10000));
}

} // namespace

namespace {

struct SJobErrorCase {
    const char* name;
    int slideType;
    const wchar_t* source;
    int jobKind;
    const wchar_t* textStart;
};

class JobErrorText : public testing::TestWithParam<SJobErrorCase> {};

// A failed job names what failed; a slide without a file of its own never gives "Error media file: !".
TEST_P(JobErrorText, NamesWhatFailedAndNeverAnEmptyPath)
{
    const SJobErrorCase& c = GetParam();
    SC_Slide_Item slide;
    slide.type = c.slideType;
    slide.sourcePath = c.source;
    RecordingSink sink; // outlives the dispatcher, whose threads may ask it
    CCreateVideoDispat dispatcher;
    dispatcher.Start({slide}, SCodecInfo(), {}, &sink);
    ASSERT_TRUE(dispatcher.WaitForEnd(10000));
    dispatcher.SetJobError(c.jobKind, 0);
    const std::wstring text = dispatcher.ErrorText();
    EXPECT_TRUE(dispatcher.IsAborted());
    EXPECT_EQ(text.rfind(c.textStart, 0), 0u) << std::string(text.begin(), text.end());
    EXPECT_EQ(text.find(L"file: !"), std::wstring::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Table, JobErrorText,
    testing::Values(
        SJobErrorCase{"PictureNamesItsFile", SlideTypePicture, L"C:\\p\\a.jpg", 0, L"Error media file: C:\\p\\a.jpg!"},
        SJobErrorCase{"TitleRemux", SlideTypeTitle, L"", 2, L"Error Title file: "},
        SJobErrorCase{"TitleTransition", SlideTypeTitle, L"", 1, L"Error Transition file: Index 0!"},
        SJobErrorCase{"PictureWithoutPath", SlideTypePicture, L"", 0, L"Error media file: Index 0!"},
        SJobErrorCase{"VideoNamesItsFileAndWhy", SlideTypeVideo, L"C:\\v\\Seilbahn.mp4", 2,
                      L"Error media file: C:\\v\\Seilbahn.mp4! \nPlease delete the error media file and then "
                      L"start to create your video again.\n\u2022 Seilbahn.mp4: the video cannot be read: it is "
                      L"damaged or in a format the encoder does not know"}),
    [](const testing::TestParamInfo<SJobErrorCase>& info) { return std::string(info.param.name); });

} // namespace
