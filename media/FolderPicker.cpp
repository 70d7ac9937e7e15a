#include "media/FolderPicker.h"

#include "common/ChoiceBox.h"
#include "common/DialogPlacement.h"
#include "common/StringConv.h"
#include "interfaces/LanguageManager.h"

#include <commctrl.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>
#include <cwctype>
#include <vector>

namespace {

constexpr UINT kBrowseFlags = BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS | BIF_NEWDIALOGSTYLE | BIF_EDITBOX; // 0x59
constexpr UINT_PTR kBrowserSubclass = 0x5646;

// What the browser's callback and its window procedure share while it is open.
struct SPickerState {
    std::wstring initialFolder;
    std::wstring selected;    // the path of the browser's selection
    std::wstring typedFolder; // the folder the edit box named when OK was pressed
    HWND tree = nullptr;
    bool renameAsked = false; // F2 or "Make New Folder": the user asked for a label edit
    ILanguageManager* language = nullptr;
};

std::wstring Translated(ILanguageManager* language, const std::wstring& text)
{
    if (!language)
        return text;
    std::vector<wchar_t> buffer(std::max<size_t>(text.size() + 1, 520), L'\0');
    std::copy(text.begin(), text.end(), buffer.begin());
    language->TranslateText(buffer.data(), nullptr, static_cast<int>(buffer.size()));
    return buffer.data();
}

HWND FindDescendant(HWND parent, const wchar_t* className)
{
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[64] = {};
        ::GetClassNameW(child, name, 64);
        if (lstrcmpiW(name, className) == 0)
            return child;
        if (HWND found = FindDescendant(child, className))
            return found;
    }
    return nullptr;
}

std::wstring Trimmed(std::wstring text)
{
    while (!text.empty() && std::iswspace(text.back()))
        text.pop_back();
    size_t start = 0;
    while (start < text.size() && std::iswspace(text[start]))
        ++start;
    return text.substr(start);
}

std::wstring WithoutTrailingBackslash(std::wstring path)
{
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/'))
        path.pop_back();
    return path;
}

std::wstring ItemText(HWND tree, HTREEITEM item)
{
    wchar_t text[MAX_PATH] = {};
    TVITEMW query{};
    query.mask = TVIF_TEXT;
    query.hItem = item;
    query.pszText = text;
    query.cchTextMax = MAX_PATH;
    ::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query));
    return text;
}

// Whether the browser's selection is now that folder (its callback keeps the selected path).
bool Selects(HWND browser, SPickerState& state, const std::wstring& folder)
{
    state.selected.clear();
    ::SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(folder.c_str()));
    return lstrcmpiW(WithoutTrailingBackslash(state.selected).c_str(), folder.c_str()) == 0;
}

// The browser finds a folder by the item lists of its path, which hold the folders' times: a
// folder whose time moved since (a temporary folder others write into) is not found, and the
// browser stays at the drive. From the deepest folder it does select, the rest of the way is
// walked by the names the tree shows, which are the folders' names.
void SelectFolder(HWND browser, SPickerState& state)
{
    const std::wstring target = WithoutTrailingBackslash(state.initialFolder);
    std::wstring reached = target;
    while (!Selects(browser, state, reached)) {
        const size_t slash = reached.find_last_of(L'\\');
        if (slash == std::wstring::npos || reached.size() <= 3)
            return;
        reached = slash <= 2 ? reached.substr(0, 3) : reached.substr(0, slash); // "C:\" keeps its backslash
    }
    HWND tree = state.tree;
    auto item = tree ? reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)) : nullptr;
    std::wstring rest = target.substr(reached.size());
    while (item) {
        while (!rest.empty() && rest.front() == L'\\')
            rest.erase(0, 1);
        if (rest.empty())
            break;
        const size_t slash = rest.find(L'\\');
        const std::wstring name = rest.substr(0, slash);
        rest = slash == std::wstring::npos ? std::wstring() : rest.substr(slash);
        ::SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
        auto child = reinterpret_cast<HTREEITEM>(
            ::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
        while (child && lstrcmpiW(ItemText(tree, child).c_str(), name.c_str()) != 0)
            child = reinterpret_cast<HTREEITEM>(
                ::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(child)));
        if (!child)
            break;
        item = child;
        ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    }
    if (item)
        ::SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
}

// The folder the edit box names: a full path, or a name inside the selected folder. Empty when
// it names no folder.
std::wstring TypedFolder(const std::wstring& typed, const std::wstring& selected)
{
    const std::wstring text = Trimmed(typed);
    if (text.empty())
        return {};
    std::wstring path = text;
    if (::PathIsRelativeW(text.c_str())) {
        if (selected.empty())
            return {};
        path = WithoutTrailingBackslash(selected) + L"\\" + text;
    }
    wchar_t full[MAX_PATH] = {};
    if (!::GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr) || !::PathIsDirectoryW(full))
        return {};
    return WithoutTrailingBackslash(full);
}

LRESULT CALLBACK BrowserProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    auto* state = reinterpret_cast<SPickerState*>(data);
    switch (message) {
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (!header || header->hwndFrom != state->tree)
            break;
        if (header->code == TVN_BEGINLABELEDITW || header->code == TVN_BEGINLABELEDITA) {
            // A click on the selected folder is a click, not a request to rename it.
            if (!state->renameAsked)
                return TRUE;
            break;
        }
        if (header->code == TVN_KEYDOWN && reinterpret_cast<const NMTVKEYDOWN*>(lParam)->wVKey == VK_F2) {
            state->renameAsked = true;
            const LRESULT result = ::DefSubclassProc(window, message, wParam, lParam);
            state->renameAsked = false;
            return result;
        }
        break;
    }
    case WM_COMMAND:
        if (HIWORD(wParam) != BN_CLICKED)
            break;
        if (LOWORD(wParam) == IDOK) {
            // A path typed into the edit box is the pick; a text that names no folder is refused
            // and the browser stays open.
            HWND edit = ::FindWindowExW(window, nullptr, L"Edit", nullptr);
            wchar_t typed[MAX_PATH] = {};
            if (edit)
                ::GetWindowTextW(edit, typed, MAX_PATH);
            const std::wstring folder = TypedFolder(typed, state->selected);
            if (!Trimmed(typed).empty() && folder.empty()) {
                wchar_t caption[128] = {};
                ::GetWindowTextW(window, caption, 128);
                std::wstring text = Translated(state->language, L"There is no folder \"%s\".");
                if (const size_t at = text.find(L"%s"); at != std::wstring::npos)
                    text.replace(at, 2, Trimmed(typed));
                ShowChoiceBox(window, text, caption, MB_OK | MB_ICONWARNING);
                ::SetFocus(edit);
                return 0;
            }
            state->typedFolder = folder;
            break;
        }
        if (LOWORD(wParam) != IDCANCEL) {
            // "Make New Folder" names the new folder in place.
            state->renameAsked = true;
            const LRESULT result = ::DefSubclassProc(window, message, wParam, lParam);
            state->renameAsked = false;
            return result;
        }
        break;
    case WM_NCDESTROY:
        ::RemoveWindowSubclass(window, BrowserProc, kBrowserSubclass);
        break;
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
}

int CALLBACK OnBrowserEvent(HWND browser, UINT message, LPARAM item, LPARAM data)
{
    auto* state = reinterpret_cast<SPickerState*>(data);
    if (message == BFFM_INITIALIZED) {
        nsDialogs::CentreOverOwner(browser);
        state->tree = FindDescendant(browser, WC_TREEVIEWW);
        HWND treeParent = state->tree ? ::GetParent(state->tree) : nullptr;
        ::SetWindowSubclass(browser, BrowserProc, kBrowserSubclass, reinterpret_cast<DWORD_PTR>(state));
        if (treeParent && treeParent != browser)
            ::SetWindowSubclass(treeParent, BrowserProc, kBrowserSubclass, reinterpret_cast<DWORD_PTR>(state));
        if (!state->initialFolder.empty())
            SelectFolder(browser, *state);
    } else if (message == BFFM_SELCHANGED) {
        // The edit box shows the whole path of the selection, ready to be changed.
        wchar_t path[MAX_PATH] = {};
        if (item && ::SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(item), path) && path[0]) {
            if (HWND edit = ::FindWindowExW(browser, nullptr, L"Edit", nullptr))
                ::SetWindowTextW(edit, path);
            state->selected = path; // the folder a typed name is read in
        }
    }
    return 0;
}

} // namespace

BOOL BrowseForFolder(const wchar_t* initialFolder, HWND owner, std::wstring& result, ILanguageManager* language)
{
    IMalloc* allocator = nullptr;
    if (FAILED(SHGetMalloc(&allocator)) || !allocator)
        return FALSE;
    wchar_t displayName[MAX_PATH] = {};
    SPickerState state;
    state.language = language;
    const std::wstring title = Translated(language, L"Select a Folder:");
    if (initialFolder && *initialFolder) {
        state.initialFolder = initialFolder;
        nsWin::CopyBounded(displayName, MAX_PATH, initialFolder);
    }
    BROWSEINFOW browse{};
    browse.hwndOwner = owner ? ::GetAncestor(owner, GA_ROOT) : nullptr;
    browse.pszDisplayName = displayName;
    browse.lpszTitle = title.c_str();
    browse.ulFlags = kBrowseFlags;
    browse.lpfn = OnBrowserEvent;
    browse.lParam = reinterpret_cast<LPARAM>(&state);
    BOOL picked = FALSE;
    const CCentredBoxes centred; // the browser's own questions too
    if (PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&browse)) {
        wchar_t path[MAX_PATH] = {};
        if (!state.typedFolder.empty()) {
            result = state.typedFolder;
            picked = TRUE;
        } else if (SHGetPathFromIDListW(item, path) && path[0]) {
            result = path;
            picked = TRUE;
        }
        allocator->Free(item);
    }
    allocator->Release();
    return picked;
}
