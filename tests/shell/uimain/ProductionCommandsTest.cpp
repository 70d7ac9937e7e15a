// The production handlers of the user-interface module read their parameter words with care:
// none, a null settings word, and settings with nothing on the storyboard.
#include <gtest/gtest.h>

#include "shell/uimain/UIMainModule.h"
#include "tests/support/TestFiles.h"

namespace {

// The module before its start-up: no window, so nothing is produced and no message waits.
class CBareModule final : public CMorviAppModuleUIMain {
public:
    CBareModule() : CMorviAppModuleUIMain(testsupport::ProgramFolder()) {}
    ~CBareModule() override = default;
};

struct SSaveVideoCase {
    const char* what;
    bool withParam;
    bool withCodec;
    HRESULT expected;
};

class SaveVideoWords : public testing::TestWithParam<SSaveVideoCase> {};

TEST_P(SaveVideoWords, AreCheckedBeforeUse)
{
    const SSaveVideoCase c = GetParam();
    auto* module = new CBareModule();
    SCodecInfo codec;
    SCommandParam param;
    param.words[4] = c.withCodec ? reinterpret_cast<INT_PTR>(&codec) : 0;
    // Through the table, as a caller raises it.
    EXPECT_EQ(c.expected, module->Execute(L"BtnSaveVideo", 0, c.withParam ? &param : nullptr)) << c.what;
    module->Release();
}

INSTANTIATE_TEST_SUITE_P(Words, SaveVideoWords,
                         testing::Values(SSaveVideoCase{"no parameter", false, false, S_FALSE},
                                         SSaveVideoCase{"no settings in word 4", true, false, E_INVALIDARG},
                                         SSaveVideoCase{"settings, empty storyboard", true, true, S_OK}));

TEST(ProductionCommands, TheResolutionHandlerWantsItsExactNameAndADialog)
{
    auto* module = new CBareModule();
    EXPECT_EQ(S_OK, module->Execute(L"cbResolution", 0, nullptr));
    EXPECT_EQ(S_OK, module->Execute(L"CBRESOLUTION", 0, nullptr));
    EXPECT_EQ(nullptr, module->ExportDialog());
    module->Release();
}

} // namespace
