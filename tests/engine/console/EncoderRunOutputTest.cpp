// The encoder runs read all their child printed, its last line without a line end too, before they
// look at how it ended: that line is the failure text the run log gives.
#include "engine/production/CreateVideoDispat.h"

#include <gtest/gtest.h>

#include <string>

#include "common/StringConv.h"
#include "tests/engine/console/ConsoleTestHelpers.h"

namespace {

enum class ERunner { FFmpeg, Sox };

struct LastWordsCase {
    const char* name;
    ERunner runner;
    int fillerBytes; // printed before the last words, in the same write (a line is cut after 4096 bytes)
};

class EncoderRunOutput : public testing::TestWithParam<LastWordsCase> {
protected:
    void SetUp() override { consoletest::RequireProgramFile(L"testtools\\consolechild.exe"); }
};

TEST_P(EncoderRunOutput, TheLastLineWithoutAnEndIsInTheRunLog)
{
    const LastWordsCase& c = GetParam();
    testsupport::ScratchFolder folder(L"lastwords");
    const std::wstring output = folder.File(L"never-written.mp4");
    const std::wstring command = consoletest::Child(L"lastwords " + std::to_wstring(c.fillerBytes));
    CCreateVideoDispat dispatcher;
    HRESULT result = S_OK;
    if (c.runner == ERunner::FFmpeg) {
        SProgressRange range;
        result = dispatcher.RunFFmpeg(range, command, ProgressNone, output);
    } else {
        result = dispatcher.RunSox(command, output);
    }
    EXPECT_EQ(result, E_UNEXPECTED) << "the child exits with 1 and writes no output";
    const std::vector<std::wstring> log = dispatcher.RunLog();
    ASSERT_FALSE(log.empty());
    const std::wstring& last = log.back();
    const std::string shown = nsWin::WideToUtf8(last.substr(last.size() > 300 ? last.size() - 300 : 0));
    EXPECT_NE(last.find(L"the last words"), std::wstring::npos) << shown;
    if (c.fillerBytes == 0) {
        EXPECT_NE(last.find(L"starting"), std::wstring::npos) << shown;
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, EncoderRunOutput,
                         testing::Values(LastWordsCase{"FFmpegShortLine", ERunner::FFmpeg, 0},
                                         LastWordsCase{"FFmpegAfterAMegabyte", ERunner::FFmpeg, 1024 * 1024 + 8},
                                         LastWordsCase{"SoxShortLine", ERunner::Sox, 0},
                                         LastWordsCase{"SoxAfterAMegabyte", ERunner::Sox, 1024 * 1024 + 8}),
                         [](const testing::TestParamInfo<LastWordsCase>& info) { return info.param.name; });

} // namespace
