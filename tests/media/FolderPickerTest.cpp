#include "media/FolderPicker.h"

#include "tests/support/TestFiles.h"

#include <cstring>

#include <gtest/gtest.h>

#include <commctrl.h>
#include <objbase.h>

#include <atomic>
#include <thread>

#include "tests/support/ScriptedModal.h"
#include "tests/support/Waits.h"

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

// The browser of this process once it shows, or null.
HWND WaitForBrowser(DWORD threadId)
{
    SFound found;
    testsupport::WaitUntil(
        [&] {
            found = SFound{};
            EnumThreadWindows(threadId, FindDialog, reinterpret_cast<LPARAM>(&found));
            return found.dialog != nullptr;
        },
        testsupport::kPatientWaitMs, 20);
    return found.dialog;
}

HWND TreeOf(HWND dialog)
{
    HWND tree = nullptr;
    EnumChildWindows(dialog, FindTree, reinterpret_cast<LPARAM>(&tree));
    return tree;
}

std::wstring EditText(HWND dialog)
{
    wchar_t text[MAX_PATH] = {};
    if (HWND edit = FindWindowExW(dialog, nullptr, L"Edit", nullptr))
        GetWindowTextW(edit, text, MAX_PATH);
    return text;
}

void ClickScreen(POINT at)
{
    INPUT inputs[3] = {};
    const int width = GetSystemMetrics(SM_CXSCREEN) - 1, height = GetSystemMetrics(SM_CYSCREEN) - 1;
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
        input.mi.dx = at.x * 65535 / width;
        input.mi.dy = at.y * 65535 / height;
        input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    }
    inputs[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
    inputs[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
    SendInput(3, inputs, sizeof(INPUT));
}

// A folder under the machine's own temporary folder (Z:\tmp), which other programs write into:
// its time moves, and the browser's own search for it by item lists fails there.
class CBusyFolder {
public:
    CBusyFolder()
    {
        m_root = L"Z:\\tmp\\vostrel-picker-" + std::to_wstring(GetCurrentProcessId());
        m_inner = m_root + L"\\Holiday Photos";
        m_other = m_root + L"\\Other";
        CreateDirectoryW(m_root.c_str(), nullptr);
        CreateDirectoryW(m_inner.c_str(), nullptr);
        CreateDirectoryW(m_other.c_str(), nullptr);
    }
    ~CBusyFolder()
    {
        RemoveDirectoryW(m_inner.c_str());
        RemoveDirectoryW(m_other.c_str());
        RemoveDirectoryW(m_root.c_str());
    }
    CBusyFolder(const CBusyFolder&) = delete;
    CBusyFolder& operator=(const CBusyFolder&) = delete;
    bool Ready() const { return GetFileAttributesW(m_inner.c_str()) != INVALID_FILE_ATTRIBUTES; }
    const std::wstring& Inner() const { return m_inner; }
    const std::wstring& Other() const { return m_other; }

private:
    std::wstring m_root, m_inner, m_other;
};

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

// The browser opens at the folder it is given, even one its own search cannot find, selected and
// in view, with the folder's path in its edit box; the box is centred over its owner.
TEST(FolderPicker, OpensCentredOverItsOwnerAtTheGivenFolderWithItsPathInTheEditBox)
{
    CComScope com;
    CBusyFolder folders;
    ASSERT_TRUE(folders.Ready());
    HWND owner = CreateWindowExW(0, L"STATIC", L"picker owner", WS_POPUP | WS_VISIBLE, 500, 380, 560, 420, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, owner);
    std::wstring selected, edit;
    RECT box{};
    const DWORD thread = GetCurrentThreadId();
    testsupport::CScriptedUser user([&] {
        HWND dialog = WaitForBrowser(thread);
        if (!dialog)
            return;
        selected = SelectedFolderName(dialog);
        edit = EditText(dialog);
        GetWindowRect(dialog, &box);
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    std::wstring result;
    const BOOL picked = BrowseForFolder(folders.Inner().c_str(), owner, result);
    EXPECT_FALSE(user.Join()) << "the browser was still open after the script";
    DestroyWindow(owner);
    EXPECT_EQ(L"Holiday Photos", selected);
    EXPECT_EQ(folders.Inner(), edit);
    ASSERT_TRUE(picked);
    EXPECT_EQ(folders.Inner(), result);
    const POINT centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    EXPECT_NEAR(500 + 560 / 2, centre.x, 2) << "centred over the owner";
    EXPECT_NEAR(380 + 420 / 2, centre.y, 2);
}

// A path typed into the edit box is the pick; a text that names no folder is refused with a
// message and the browser stays.
TEST(FolderPicker, ATypedPathIsThePickAndATypedNameOfNoFolderIsRefused)
{
    CComScope com;
    CBusyFolder folders;
    ASSERT_TRUE(folders.Ready());
    bool refused = false, stayed = false;
    const DWORD thread = GetCurrentThreadId();
    testsupport::CScriptedUser user([&] {
        HWND dialog = WaitForBrowser(thread);
        HWND edit = dialog ? FindWindowExW(dialog, nullptr, L"Edit", nullptr) : nullptr;
        if (!edit)
            return;
        SetWindowTextW(edit, (folders.Other() + L"\\missing").c_str());
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        HWND message = nullptr;
        testsupport::WaitUntil(
            [&] {
                for (HWND window = FindWindowW(L"#32770", nullptr); window;
                     window = FindWindowExW(nullptr, window, L"#32770", nullptr))
                    if (window != dialog && IsWindowVisible(window) && GetWindow(window, GW_OWNER) == dialog)
                        message = window;
                return message != nullptr;
            },
            testsupport::kPatientWaitMs, 20);
        refused = message != nullptr;
        if (message) {
            PostMessageW(message, WM_COMMAND, IDOK, 0);
            testsupport::WaitUntil([&] { return !IsWindow(message); }, testsupport::kPatientWaitMs, 20);
        }
        stayed = IsWindowVisible(dialog) != FALSE;
        SetWindowTextW(edit, folders.Other().c_str());
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    std::wstring result;
    const BOOL picked = BrowseForFolder(folders.Inner().c_str(), nullptr, result);
    EXPECT_FALSE(user.Join()) << "the browser was still open after the script";
    EXPECT_TRUE(refused) << "no message for a folder that does not exist";
    EXPECT_TRUE(stayed) << "the browser closed on a folder that does not exist";
    ASSERT_TRUE(picked);
    EXPECT_EQ(folders.Other(), result);
}

// A click on the folder that is selected already selects it; it does not start renaming it.
TEST(FolderPicker, AClickOnTheSelectedFolderDoesNotStartRenamingIt)
{
    CComScope com;
    CBusyFolder folders;
    ASSERT_TRUE(folders.Ready());
    bool editing = false, clicked = false;
    const DWORD thread = GetCurrentThreadId();
    testsupport::CScriptedUser user([&] {
        HWND dialog = WaitForBrowser(thread);
        HWND tree = dialog ? TreeOf(dialog) : nullptr;
        if (!tree)
            return;
        SetForegroundWindow(dialog);
        RECT item{};
        // TVM_GETITEMRECT takes the item in the rectangle's first bytes.
        const HTREEITEM caret = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
        std::memcpy(&item, &caret, sizeof(caret));
        if (SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&item))) {
            POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
            ClientToScreen(tree, &at);
            // Two single clicks, further apart than a double click: the second is the one that
            // would start the edit of a label.
            ClickScreen(at);
            Sleep(GetDoubleClickTime() + 200);
            ClickScreen(at);
            clicked = true;
            testsupport::WaitUntil([&] { return (editing = SendMessageW(tree, TVM_GETEDITCONTROL, 0, 0) != 0); },
                                   3 * GetDoubleClickTime() + 500, 20);
        }
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    std::wstring result;
    BrowseForFolder(folders.Inner().c_str(), nullptr, result);
    EXPECT_FALSE(user.Join()) << "the browser was still open after the script";
    EXPECT_TRUE(clicked) << "the selected folder was not found in the tree";
    EXPECT_FALSE(editing) << "the click started renaming the folder";
    EXPECT_EQ(GetFileAttributesW(folders.Inner().c_str()) & FILE_ATTRIBUTE_DIRECTORY,
              static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
}
