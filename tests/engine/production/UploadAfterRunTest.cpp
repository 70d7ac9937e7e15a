// The upload after a production: one end report in every case, texts cut to the library's buffers,
// and a cancel that stops the library before the run reports its end.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "common/StringConv.h"
#include "engine/production/CreateVideoDispat.h"
#include "tests/engine/production/ProductionFixture.h"
#include "tests/support/HostTools.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Waits.h"

using namespace production_test;

namespace {

// Stands in for the upload library: answers, fails, or keeps reporting progress until cancelled.
class FakeUpload : public ISocialPost {
public:
    // Succeed answers "OK" and returns 0. The other two leave the answer empty and return E_FAIL,
    // so a cancelled upload looks to the run like a failed one.
    enum class Mode { Succeed, Fail, RunUntilCancelled };
    explicit FakeUpload(Mode mode) : m_mode(mode) {}

    int UploadVideo(const char* title, const char* description, const char* filePath, char* result, int* resultSize,
                    void* context, SocialPostProgressCallback progress) override
    {
        // The texts are copied because the test reads them after the run, when the caller's
        // buffers may be gone. They are stored before calls goes up, as that count is what sets
        // off the cancel in CancelDuringUploadSink.
        title_ = title;
        description_ = description;
        file_ = filePath;
        ++calls;
        if (m_mode == Mode::RunUntilCancelled) {
            int step = 0;
            testsupport::WaitUntil(
                [&] {
                    // Goes from 1 to 90 of 100 and round again, so progress never claims to be
                    // complete while the upload waits for its cancel. The wait is bounded, so a
                    // run that never cancels fails the test instead of hanging it.
                    progress(context, 100.0, 1.0 + (step++ % 90));
                    return cancelled.load();
                },
                testsupport::kPatientWaitMs, 5);
        }
        const char* answer = m_mode == Mode::Succeed ? "OK" : "";
        // The caller's size must be set beforehand: lstrcpynA writes at most that many characters,
        // the closing null included.
        lstrcpynA(result, answer, *resultSize);
        return m_mode == Mode::Succeed ? 0 : E_FAIL;
    }
    int Cancel() override
    {
        cancelled = true;
        return 1;
    }
    int GetLastFailure(wchar_t* text, int capacity) override
    {
        // With no capacity there is no room even for the closing null.
        if (capacity > 0)
            text[0] = L'\0';
        return 0;
    }

    std::string title_, description_, file_;
    // Atomic because both are read or set while UploadVideo may still be looping; the strings
    // above are read only once the run is over.
    std::atomic<int> calls{0};
    std::atomic<bool> cancelled{false};

private:
    Mode m_mode;
};

// Cancels as soon as an upload has begun; records whether anything arrived after the end.
class CancelDuringUploadSink : public RecordingSink {
public:
    explicit CancelDuringUploadSink(FakeUpload& upload) : m_upload(upload) {}
    // Stays true from the first UploadVideo call on, so the encode before it runs to its end and
    // the cancel falls within the upload.
    bool IsCancelled() override { return m_upload.calls > 0; }
    void OnProgress(int percent) override
    {
        // Counts progress that comes after the end report. A closing 100 is let through, anything
        // else means the library was still reporting.
        if (Finishes() > 0 && percent != 100)
            ++afterEnd;
        RecordingSink::OnProgress(percent);
    }
    std::atomic<int> afterEnd{0};

private:
    // Held by reference, so the upload has to be declared before the sink and outlive it.
    FakeUpload& m_upload;
};

class UploadAfterRun : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::ProgramFilePresent(L"encoder\\ffmpeg.exe"));
        ASSERT_TRUE(MakeMedia(L"-f lavfi -i color=c=blue:s=320x240 -frames:v 1", m_picture));
    }

    SCodecInfo UploadCodec()
    {
        // Asks for an avi on purpose, so that the mp4 name the upload receives can be told from
        // the one requested.
        SCodecInfo codec = Codec(L"mpeg4", L"mp3", L"avi", 320, 180, m_folder.File(L"upload.avi"));
        codec.uploadFlag = 1;
        // Both texts are longer than the upload takes: 600 characters come out as 511 and 5000 as
        // 4095, each leaving one place for the closing null in a buffer of 512 or 4096.
        codec.uploadTitle = std::wstring(600, L't');
        codec.uploadDescription = std::wstring(5000, L'd');
        return codec;
    }

    // Must stay above m_picture, whose initialiser asks this folder for its path.
    testsupport::ScratchFolder m_folder{L"upload"};
    std::wstring m_picture = m_folder.File(L"blue.jpg");
};

TEST_F(UploadAfterRun, SuccessReportsOnceAndTheTextsAreCut)
{
    FakeUpload upload(FakeUpload::Mode::Succeed);
    RecordingSink sink;
    const RunOutcome outcome =
        Produce({Slide(SlideTypePicture, m_picture, 2000, 0)}, UploadCodec(), {}, sink, 180000, &upload);
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.finishes, 1);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_TRUE(outcome.text.empty());
    EXPECT_EQ(outcome.shown.back(), 100);
    EXPECT_EQ(upload.calls, 1);
    EXPECT_EQ(upload.title_, std::string(511, 't'));
    EXPECT_EQ(upload.description_, std::string(4095, 'd'));
    // An upload always sends an mp4: the built-in final encode is used and the name follows it.
    EXPECT_EQ(upload.file_, nsWin::WideToAnsi(m_folder.File(L"upload.mp4")));
    EXPECT_TRUE(testsupport::FileExists(m_folder.File(L"upload.mp4")));
}

TEST_F(UploadAfterRun, AnEmptyAnswerIsAFailure)
{
    // Sends both signs of failure at once, an empty answer and E_FAIL. GetLastFailure gives no
    // text either, so the general message is expected.
    FakeUpload upload(FakeUpload::Mode::Fail);
    RecordingSink sink;
    const RunOutcome outcome =
        Produce({Slide(SlideTypePicture, m_picture, 2000, 0)}, UploadCodec(), {}, sink, 180000, &upload);
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.finishes, 1);
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.text, L"Upload File Failed!");
}

TEST_F(UploadAfterRun, CancelStopsTheLibraryAndReportsOnce)
{
    FakeUpload upload(FakeUpload::Mode::RunUntilCancelled);
    CancelDuringUploadSink sink(upload);
    const RunOutcome outcome =
        Produce({Slide(SlideTypePicture, m_picture, 2000, 0)}, UploadCodec(), {}, sink, 180000, &upload);
    ASSERT_TRUE(outcome.ended);
    // Only Cancel sets this flag, so it proves that the run passed the cancel on to the library.
    EXPECT_TRUE(upload.cancelled);
    EXPECT_EQ(outcome.finishes, 1);
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.text, L"Upload File Failed!");
    EXPECT_EQ(sink.afterEnd, 0);
}

} // namespace
