// The system's file dialogs: multi-selections come back as full paths, and a selection larger
// than the first buffer makes the buffer grow instead of failing.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <dlgs.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "classlib/FileDialog.h"
#include "tests/classlib/FileDialogTestSupport.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/TestFiles.h"

namespace {

struct SSelection {
    const wchar_t* buffer; // with its embedded terminators
    size_t characters;
    std::vector<std::wstring> paths;
};

class SplitSelectionTest : public testing::TestWithParam<SSelection> {};

TEST_P(SplitSelectionTest, GivesFullPaths)
{
    EXPECT_EQ(GetParam().paths, CFileDialog::SplitSelection(GetParam().buffer, GetParam().characters));
}

INSTANTIATE_TEST_SUITE_P(
    Buffers, SplitSelectionTest,
    testing::Values(SSelection{L"C:\\a\\one.jpg\0", 13, {L"C:\\a\\one.jpg"}},
                    SSelection{L"C:\\a\0one.jpg\0two.png\0", 21, {L"C:\\a\\one.jpg", L"C:\\a\\two.png"}},
                    SSelection{L"C:\\\0x.jpg\0y.jpg\0", 16, {L"C:\\x.jpg", L"C:\\y.jpg"}}, SSelection{L"\0", 1, {}}));

constexpr DWORD kDialogWaitMs = testsupport::kPatientWaitMs; // a dialog of a busy machine is slow to show

class FileDialogTest : public testing::Test {
protected:
    void MakeFiles(int count, size_t nameLength)
    {
        for (int i = 0; i < count; ++i) {
            std::wstring name = std::to_wstring(1000 + i) + L"_";
            name += std::wstring(nameLength - name.size(), L'n') + L".txt";
            names.push_back(name);
            ASSERT_TRUE(testsupport::WriteBytes(folder.File(name), "x"));
        }
    }

    testsupport::ScratchFolder folder{L"file-dialog"};
    std::vector<std::wstring> names;
};

TEST_F(FileDialogTest, TypedNamesOfAMultiSelectionComeBackAsPaths)
{
    MakeFiles(2, 8);
    CFileDialog dialog(true, L"", L"", OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST, L"Text|*.txt|All|*.*|");
    dialog.SetInitialFolder(folder.Path());
    dialog.SetTitle(L"Pick files");
    bool leftOpen = false;
    const INT_PTR result = testsupport::RunScriptedModal<INT_PTR>(
        [&] { return dialog.DoModal(); },
        [&] {
            const HWND box = testwin::WaitForFileDialog(L"Pick files", kDialogWaitMs);
            if (!box)
                return;
            const std::wstring typed = L"\"" + names[0] + L"\" \"" + names[1] + L"\"";
            SetDlgItemTextW(box, cmb13, typed.c_str());
            SetDlgItemTextW(box, edt1, typed.c_str());
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        },
        leftOpen);
    ASSERT_FALSE(leftOpen) << "the file dialog was not answered";
    ASSERT_EQ(IDOK, result) << dialog.GetError();
    std::vector<std::wstring> expected = {folder.File(names[0]), folder.File(names[1])};
    EXPECT_EQ(expected, dialog.GetPathNames());
}

TEST_F(FileDialogTest, ASelectionLargerThanTheFirstBufferMakesItGrow)
{
    MakeFiles(60, 120); // about 7500 characters of names
    CFileDialog dialog(true, L"", L"", OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST, L"All|*.*|");
    dialog.SetInitialFolder(folder.Path());
    dialog.SetTitle(L"Pick many");
    const size_t first = dialog.BufferCharacters();
    bool leftOpen = false;
    const INT_PTR result = testsupport::RunScriptedModal<INT_PTR>(
        [&] { return dialog.DoModal(); }, [] { testwin::SelectAllAndAccept(L"Pick many", kDialogWaitMs); }, leftOpen);
    ASSERT_FALSE(leftOpen) << "the file dialog was not answered";
    ASSERT_EQ(IDOK, result) << "dialog error " << dialog.GetError();
    EXPECT_GT(dialog.BufferCharacters(), first);
    std::vector<std::wstring> paths = dialog.GetPathNames();
    std::sort(paths.begin(), paths.end());
    std::vector<std::wstring> expected;
    for (const std::wstring& name : names)
        expected.push_back(folder.File(name));
    EXPECT_EQ(expected, paths);
}

TEST_F(FileDialogTest, CancellingGivesNoPaths)
{
    CFileDialog dialog(false, L"vpj", L"story", OFN_OVERWRITEPROMPT, L"Projects|*.vpj|");
    dialog.SetInitialFolder(folder.Path());
    dialog.SetTitle(L"Save as");
    bool leftOpen = false;
    EXPECT_EQ(IDCANCEL, testsupport::RunScriptedModal<INT_PTR>([&] { return dialog.DoModal(); },
                                                               [] {
                                                                   if (const HWND box = testwin::WaitForFileDialog(
                                                                           L"Save as", kDialogWaitMs))
                                                                       PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
                                                               },
                                                               leftOpen));
    EXPECT_FALSE(leftOpen) << "the file dialog was not answered";
    EXPECT_EQ(0u, dialog.GetError());
    EXPECT_TRUE(dialog.GetPathNames().empty());
}

// The dialog opens centred over the window it belongs to, not at the screen's corner; so does the
// question it asks before it replaces a file, which comes for the name with its extension too.
TEST_F(FileDialogTest, OpensCentredOverItsOwnerAndAsksBeforeReplacingTheNameWithItsExtension)
{
    ASSERT_TRUE(testsupport::WriteBytes(folder.File(L"story.vpj"), "kept"));
    HWND owner = CreateWindowExW(0, L"STATIC", L"file dialog owner", WS_POPUP | WS_VISIBLE, 420, 300, 760, 560, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, owner);
    CFileDialog dialog(false, L"vpj", L"", OFN_OVERWRITEPROMPT, L"Projects|*.vpj|", owner);
    dialog.SetInitialFolder(folder.Path());
    dialog.SetTitle(L"Save centred");
    RECT box{}, question{};
    bool asked = false;
    bool leftOpen = false;
    const INT_PTR result = testsupport::RunScriptedModal<INT_PTR>(
        [&] { return dialog.DoModal(); },
        [&] {
            const HWND shown = testwin::WaitForFileDialog(L"Save centred", kDialogWaitMs);
            if (!shown)
                return;
            Sleep(200);
            GetWindowRect(shown, &box);
            SetDlgItemTextW(shown, cmb13, L"story");
            SetDlgItemTextW(shown, edt1, L"story");
            PostMessageW(shown, WM_COMMAND, IDOK, 0);
            HWND asking = nullptr;
            testsupport::WaitUntil(
                [&] {
                    for (HWND w = FindWindowW(L"#32770", nullptr); w; w = FindWindowExW(nullptr, w, L"#32770", nullptr))
                        if (w != shown && IsWindowVisible(w) && GetWindow(w, GW_OWNER) == shown)
                            asking = w;
                    return asking != nullptr;
                },
                kDialogWaitMs, 20);
            if (asking) {
                asked = true;
                GetWindowRect(asking, &question);
                PostMessageW(asking, WM_COMMAND, IDNO, 0);
                testsupport::WaitUntil([&] { return !IsWindow(asking); }, kDialogWaitMs, 20);
            }
            PostMessageW(shown, WM_COMMAND, IDCANCEL, 0);
        },
        leftOpen);
    DestroyWindow(owner);
    ASSERT_FALSE(leftOpen) << "the file dialog was not answered";
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_NEAR(420 + 760 / 2, (box.left + box.right) / 2, 2) << "the dialog is centred over its owner";
    EXPECT_NEAR(300 + 560 / 2, (box.top + box.bottom) / 2, 2);
    EXPECT_TRUE(asked) << "no question before \"story.vpj\" was replaced";
    EXPECT_NEAR((box.left + box.right) / 2, (question.left + question.right) / 2, 2) << "the question over the dialog";
    EXPECT_NEAR((box.top + box.bottom) / 2, (question.top + question.bottom) / 2, 2);
    EXPECT_EQ("kept", testsupport::ReadBytes(folder.File(L"story.vpj")));
}

} // namespace
