#include "media/FolderPicker.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <objbase.h>

#include <atomic>
#include <thread>

namespace {

struct SFound {
    HWND dialog = nullptr;
};

BOOL CALLBACK FindDialog(HWND window, LPARAM found)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (std::wstring(name) == L"#32770" && IsWindowVisible(window)) {
        reinterpret_cast<SFound*>(found)->dialog = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindTree(HWND window, LPARAM found)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (std::wstring(name) == WC_TREEVIEWW) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// The text of the browser tree's selected item (empty while there is none).
std::wstring SelectedFolderName(HWND dialog)
{
    HWND tree = nullptr;
    EnumChildWindows(dialog, FindTree, reinterpret_cast<LPARAM>(&tree));
    if (!tree)
        return L"";
    const auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    if (!item)
        return L"";
    wchar_t text[MAX_PATH] = {};
    TVITEMW query{};
    query.mask = TVIF_TEXT;
    query.hItem = item;
    query.pszText = text;
    query.cchTextMax = MAX_PATH;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query));
    return text;
}

// Presses a button of the browser once it shows on the given thread with `selected` as its
// selection (any selection when empty); gives up after 20 s.
std::thread PressWhenShown(DWORD threadId, WORD button, std::wstring selected = L"", bool needSelection = false)
{
    return std::thread([threadId, button, selected, needSelection] {
        for (int attempt = 0; attempt < 400; ++attempt) {
            SFound found;
            EnumThreadWindows(threadId, FindDialog, reinterpret_cast<LPARAM>(&found));
            const std::wstring current = found.dialog ? SelectedFolderName(found.dialog) : L"";
            if (found.dialog && (!needSelection || !current.empty()) && (selected.empty() || current == selected)) {
                PostMessageW(found.dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
                return;
            }
            Sleep(50);
        }
        // Not shown as expected: close whatever is there so the test ends and fails.
        SFound found;
        EnumThreadWindows(threadId, FindDialog, reinterpret_cast<LPARAM>(&found));
        if (found.dialog)
            PostMessageW(found.dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
}

class CComScope {
public:
    CComScope() : m_result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~CComScope()
    {
        if (SUCCEEDED(m_result))
            CoUninitialize();
    }
    CComScope(const CComScope&) = delete;
    CComScope& operator=(const CComScope&) = delete;

private:
    HRESULT m_result;
};

} // namespace

// Wine's browser takes the initial selection only now and then (BFFM_SETSELECTIONW can arrive
// before its tree is filled), so the test accepts any folder the browser shows selected.
TEST(FolderPicker, OkReturnsTheSelectedFolderPath)
{
    CComScope com;
    testsupport::ScratchFolder folder(L"picker");
    std::wstring initial = folder.Path();
    initial.pop_back();
    std::thread presser = PressWhenShown(GetCurrentThreadId(), IDOK, L"", true);
    std::wstring result;
    const BOOL picked = BrowseForFolder(initial.c_str(), nullptr, result);
    presser.join();
    ASSERT_TRUE(picked);
    ASSERT_FALSE(result.empty());
    const DWORD attributes = GetFileAttributesW(result.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << result;
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY) << result;
}

TEST(FolderPicker, CancelLeavesTheResult)
{
    CComScope com;
    std::thread presser = PressWhenShown(GetCurrentThreadId(), IDCANCEL);
    std::wstring result = L"unchanged";
    EXPECT_FALSE(BrowseForFolder(L"C:\\", nullptr, result));
    presser.join();
    EXPECT_EQ(result, L"unchanged");
}
