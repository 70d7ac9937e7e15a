// The command executive over a fresh table: lookup, execution, setters and the changed-name list.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "classlib/UITask.h"
#include "shell/framework/CommandExecutiveBase.h"
#include "tests/classlib/WindowTestSupport.h"

namespace {

constexpr GUID kOtherInterface = {0x92EA0EEC, 0x099E, 0x4DB2, {0xA8, 0xF4, 0xF7, 0x9E, 0x76, 0x10, 0x39, 0xE8}};

// A user-interface module with two real handlers; the rest are the placeholders.
class CTestModule final : public CAppModuleCmdExecBaseT<CTestModule>, public CCommandHandlers {
public:
    explicit CTestModule(CCommandTable& table) : CAppModuleCmdExecBaseT<CTestModule>(table) {}

    HRESULT OnBtnStart(const wchar_t* name, int kind, SCommandParam* param) override
    {
        calls.push_back(std::wstring(L"OnBtnStart:") + name);
        lastKind = kind;
        lastParam = param;
        SetEnabled(L"BtnDelete", 0, TRUE); // handlers change other rows through the executive
        return S_OK;
    }
    HRESULT OnCmdAddItemRet(const wchar_t* name, int, SCommandParam*) override
    {
        calls.push_back(std::wstring(L"OnCmdAddItemRet:") + name);
        return S_FALSE;
    }
    HRESULT OnBtnClear(const wchar_t*, int, SCommandParam*) override { throw std::runtime_error("handler bug"); }

    std::vector<std::wstring> calls;
    int lastKind = -1;
    SCommandParam* lastParam = nullptr;
};

class CommandExecutiveTest : public testing::Test {
protected:
    CCommandTable table;
    CTestModule module{table};
    ICommandExecutive& executive = module;
};

struct SLookup {
    const wchar_t* name;
    int index;
};

class CommandLookupTest : public CommandExecutiveTest, public testing::WithParamInterface<SLookup> {};

TEST_P(CommandLookupTest, ComparesWholeNamesIgnoringLetterCase)
{
    EXPECT_EQ(GetParam().index, executive.FindIndex(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Names, CommandLookupTest,
                         testing::Values(SLookup{L"BtnStart", 22}, SLookup{L"btnstart", 22}, SLookup{L"BTNSTART", 22},
                                         SLookup{L"power_off", 9}, SLookup{L"SelectFlag", 0},
                                         SLookup{L"btnmedianavdlgclose", 75}, SLookup{L"BtnStar", -1},
                                         SLookup{L"BtnStartX", -1}, SLookup{L" BtnStart", -1}, SLookup{L"", -1},
                                         SLookup{nullptr, -1}, SLookup{L"AcceptFiles", -1},
                                         SLookup{L"DragMouseMove", -1}));

struct SExecution {
    const wchar_t* name;
    HRESULT result;
    const wchar_t* call; // the handler call that must be recorded, or null
};

class CommandExecutionTest : public CommandExecutiveTest, public testing::WithParamInterface<SExecution> {};

TEST_P(CommandExecutionTest, RunsTheRowsHandlerOrAnswersNotImplemented)
{
    EXPECT_EQ(GetParam().result, executive.Execute(GetParam().name, 0, nullptr));
    if (GetParam().call)
        EXPECT_EQ(std::vector<std::wstring>{GetParam().call}, module.calls);
    else
        EXPECT_TRUE(module.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CommandExecutionTest,
    testing::Values(SExecution{L"BntPlay", E_NOTIMPL, nullptr},            // a row without a handler
                    SExecution{L"btnstart", S_OK, L"OnBtnStart:btnstart"}, // the caller's spelling is passed on
                    SExecution{L"OnCmdAddItemRet", S_FALSE, L"OnCmdAddItemRet:OnCmdAddItemRet"}, // disabled row
                    SExecution{L"ProfileCombo", S_OK, nullptr},     // its handler does nothing
                    SExecution{L"BtnEdit", E_NOTIMPL, nullptr},     // a handler not built yet
                    SExecution{L"AcceptFiles", E_NOTIMPL, nullptr}, // no row at all
                    SExecution{L"BtnClear", E_UNEXPECTED, nullptr}, // a throwing handler
                    SExecution{nullptr, E_NOTIMPL, nullptr}));

TEST_F(CommandExecutiveTest, ExecutePassesKindAndParameterAndTheHandlersChangesShowThroughTheExecutive)
{
    SCommandParam param;
    param.words[1] = 120;
    ASSERT_EQ(S_OK, executive.Execute(L"BtnStart", kCommandContextMenu, &param));
    EXPECT_EQ(kCommandContextMenu, module.lastKind);
    EXPECT_EQ(&param, module.lastParam);
    EXPECT_EQ(0, executive.IsEnabled(L"BtnDelete"));
    EXPECT_TRUE(module.IsInChangedList(L"BtnDelete"));
}

TEST_F(CommandExecutiveTest, NamesNotInTheTableGiveTheNeutralAnswers)
{
    std::wstring text = L"unchanged";
    EXPECT_EQ(0, executive.IsEnabled(L"AcceptFiles"));
    EXPECT_EQ(-1, executive.GetValue(L"AcceptFiles", 0));
    EXPECT_EQ(-1, executive.GetValue(L"AcceptFiles", ICommandExecutive::kTextKind));
    EXPECT_EQ(FALSE, executive.SetValue(L"AcceptFiles", 3, TRUE));
    EXPECT_EQ(FALSE, executive.SetText(L"AcceptFiles", L"x", TRUE));
    executive.SetEnabled(L"AcceptFiles", 1, TRUE);
    EXPECT_EQ(L"unchanged", executive.GetText(text, L"AcceptFiles"));
    EXPECT_EQ(L"unchanged", executive.GetText(text, nullptr));
    EXPECT_EQ(L"", module.ChangedNames());
    EXPECT_EQ(E_NOTIMPL, executive.Reserved(L"BtnStart", 0, nullptr));
}

TEST_F(CommandExecutiveTest, GetValueOfKindTwoIsTheAddressOfTheRowsText)
{
    auto text = reinterpret_cast<const wchar_t*>(executive.GetValue(L"BtnStart", ICommandExecutive::kTextKind));
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ(L"", text);
    ASSERT_TRUE(executive.SetText(L"BtnStart", L"Go", FALSE));
    EXPECT_STREQ(L"Go", text);
    std::wstring copy;
    EXPECT_EQ(L"Go", executive.GetText(copy, L"btnSTART"));
}

TEST_F(CommandExecutiveTest, ATextThatDiffersOnlyInLetterCaseIsNotAChange)
{
    ASSERT_TRUE(executive.SetText(L"labTotalPos", L"Hello", FALSE));
    EXPECT_EQ(TRUE, executive.SetText(L"labTotalPos", L"HELLO", TRUE));
    std::wstring text;
    EXPECT_EQ(L"Hello", executive.GetText(text, L"labTotalPos"));
    EXPECT_FALSE(module.IsInChangedList(L"labTotalPos"));
}

// What the user types into an edit is kept as typed.
TEST_F(CommandExecutiveTest, AnEditTextThatDiffersOnlyInLetterCaseIsAChange)
{
    for (const wchar_t* edit : {L"editName", L"editFolder", L"editFolderF", L"editTiltelF", L"editDescriptionF"}) {
        ASSERT_TRUE(executive.SetText(edit, L"My Video", FALSE));
        EXPECT_EQ(TRUE, executive.SetText(edit, L"my video", TRUE));
        std::wstring text;
        EXPECT_EQ(L"my video", executive.GetText(text, edit));
        EXPECT_TRUE(module.IsInChangedList(edit));
    }
}

TEST_F(CommandExecutiveTest, NotifiedChangesListANameOnceAndOnlyRealChangesAreListed)
{
    EXPECT_TRUE(executive.SetValue(L"BtnStart", 1, TRUE));
    EXPECT_TRUE(executive.SetValue(L"BtnStart", 2, TRUE));
    EXPECT_TRUE(executive.SetValue(L"BntPlay", 0, TRUE)) << "unchanged: 0 already";
    EXPECT_TRUE(executive.SetValue(L"BntStop", 5, FALSE)) << "changed without notice";
    executive.SetEnabled(L"BtnClear", 0, TRUE);
    executive.SetEnabled(L"BtnClear", 1, TRUE);
    EXPECT_EQ(L"BtnStart,BtnClear,", module.ChangedNames());
    EXPECT_EQ(2, executive.GetValue(L"BtnStart", 0));
    EXPECT_EQ(5, executive.GetValue(L"BntStop", 0));
    EXPECT_EQ(1, executive.IsEnabled(L"BtnClear"));
}

TEST_F(CommandExecutiveTest, TheChangedListComparesNamesExactly)
{
    executive.SetValue(L"BtnStart", 1, TRUE);
    EXPECT_TRUE(module.IsInChangedList(L"BtnStart"));
    EXPECT_FALSE(module.IsInChangedList(L"btnstart"));
    EXPECT_FALSE(module.IsInChangedList(L"Btn"));
    EXPECT_TRUE(module.IsInChangedList(nullptr));
}

TEST_F(CommandExecutiveTest, TextsAreCutTo259CharactersAndANullTextIsRefused)
{
    const std::wstring longText(400, L'x');
    EXPECT_TRUE(executive.SetText(L"editName", longText.c_str(), FALSE));
    std::wstring text;
    EXPECT_EQ(std::wstring(259, L'x'), executive.GetText(text, L"editName"));
    EXPECT_EQ(FALSE, executive.SetText(L"editName", nullptr, TRUE));
}

TEST_F(CommandExecutiveTest, TheExecutiveBaseAnswersOnlyItsOwnIdentifier)
{
    void* out = nullptr;
    EXPECT_EQ(S_OK, executive.QueryInterface(IID_ICommandExecutive, &out));
    EXPECT_EQ(&executive, out);
    EXPECT_EQ(E_INVALIDARG, executive.QueryInterface(kOtherInterface, &out));
    EXPECT_EQ(E_POINTER, executive.QueryInterface(IID_ICommandExecutive, nullptr));
}

TEST_F(CommandExecutiveTest, EachExecutiveTableKeepsItsOwnState)
{
    CCommandTable other;
    CTestModule second(other);
    executive.SetValue(L"BtnStart", 7, FALSE);
    EXPECT_EQ(0, second.GetValue(L"BtnStart", 0));
}

struct SSplit {
    const wchar_t* list;
    std::vector<std::wstring> parts;
};

class SplitCommaListTest : public testing::TestWithParam<SSplit> {};

TEST_P(SplitCommaListTest, SkipsEmptyPartsAndTrimsNothing)
{
    EXPECT_EQ(GetParam().parts, SplitCommaList(GetParam().list));
}

INSTANTIATE_TEST_SUITE_P(Lists, SplitCommaListTest,
                         testing::Values(SSplit{L"", {}}, SSplit{L",,", {}}, SSplit{L"a", {L"a"}},
                                         SSplit{L"a,,b,", {L"a", L"b"}}, SSplit{L",a", {L"a"}},
                                         SSplit{L" a , b", {L" a ", L" b"}}));

} // namespace

namespace {

TEST(CommandExecutiveThreadTest, AWorkerThreadsChangesReachTheTableOnlyOnTheUserInterfaceThread)
{
    CUITaskQueue& queue = GetUITaskQueue();
    if (!queue.IsRunning()) {
        ASSERT_TRUE(queue.Start());
    }
    CCommandTable table;
    CTestModule module(table);
    BOOL known = FALSE;
    BOOL unknown = TRUE;
    std::thread worker([&] {
        known = module.SetText(L"labTotalPos", L"42 %", TRUE);
        module.SetValue(L"TotalProgress", 42, TRUE);
        module.SetEnabled(L"BtnProgressCancel", 0, TRUE);
        unknown = module.SetValue(L"NoSuchRow", 1, TRUE);
    });
    worker.join();
    EXPECT_TRUE(known);
    EXPECT_FALSE(unknown);
    std::wstring text;
    EXPECT_EQ(L"", module.GetText(text, L"labTotalPos")) << "written on the worker thread";
    EXPECT_EQ(0, module.GetValue(L"TotalProgress", 0));
    ASSERT_TRUE(testwin::PumpUntil([&] {
        return module.ChangedNames() == L"labTotalPos,TotalProgress,BtnProgressCancel,";
    })) << "the worker's changes did not reach the user-interface thread";
    EXPECT_EQ(L"42 %", module.GetText(text, L"labTotalPos"));
    EXPECT_EQ(42, module.GetValue(L"TotalProgress", 0));
    EXPECT_EQ(0, module.IsEnabled(L"BtnProgressCancel"));
    EXPECT_EQ(L"labTotalPos,TotalProgress,BtnProgressCancel,", module.ChangedNames());
}

} // namespace
