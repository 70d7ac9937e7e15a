// The folder history: reading and writing "MediaFileInfo.ini", rows and their records, the
// current folder, selection by the user, and the context menu.
#include "media/FolderHistoryList.h"

#include "media/FolderHistoryFile.h"
#include "media/PathParts.h"
#include "media/SampleFolder.h"

#include "common/Gdi.h"
#include "common/Helpers.h"
#include "interfaces/SkinScrollBar.h"

#include <shlobj.h>
#include <shlwapi.h>

#include <cwchar>
#include <memory>

namespace {

constexpr wchar_t kSection[] = L"ImageList";

bool SamePath(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// The profile functions write a file in UTF-16 only when it already starts with the byte-order
// mark; a file they create themselves is ANSI, and every folder name outside the code page is lost.
void EnsureUnicodeProfile(const std::wstring& iniPath)
{
    HANDLE file = CreateFileW(iniPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    const BYTE mark[2] = {0xFF, 0xFE};
    DWORD written = 0;
    WriteFile(file, mark, 2, &written, nullptr);
    CloseHandle(file);
}

// Turns a window's redrawing off for its lifetime, then on again with one repaint.
class CRedrawPause {
public:
    explicit CRedrawPause(HWND window) : m_window(window) { ::SendMessageW(m_window, WM_SETREDRAW, FALSE, 0); }
    ~CRedrawPause()
    {
        ::SendMessageW(m_window, WM_SETREDRAW, TRUE, 0);
        ::RedrawWindow(m_window, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
    CRedrawPause(const CRedrawPause&) = delete;
    CRedrawPause& operator=(const CRedrawPause&) = delete;

private:
    HWND m_window;
};

} // namespace

CListBoxST::CListBoxST(IAppSettings* settings, ICommandExecutive* executive, std::wstring viewName)
    : m_settings(settings), m_executive(executive), m_viewName(std::move(viewName))
{
}

CListBoxST::~CListBoxST()
{
    if (m_icons)
        ImageList_Destroy(m_icons);
}

std::wstring CListBoxST::ReadSetting(const wchar_t* name) const
{
    wchar_t buffer[MAX_PATH] = {};
    if (m_settings)
        m_settings->GetString(name, buffer, MAX_PATH, 0);
    return buffer;
}

void CListBoxST::SetColors(COLORREF background, COLORREF selectedBackground, COLORREF text, COLORREF selectedText)
{
    m_colors[0] = background;
    m_colors[1] = selectedBackground;
    m_colors[2] = text;
    m_colors[3] = selectedText;
}

BOOL CListBoxST::Create(const RECT& rect, CWnd* parent, const wchar_t* params)
{
    if (!CreateRowList(rect, parent, params,
                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWVARIABLE |
                           LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT))
        return FALSE;
    m_iniPath = ReadSetting(L"AppDataPath") + L"\\MediaFileInfo.ini";
    LoadFolders(m_iniPath);
    // Skinned after the rows are in: the skinned bar looks at every message the list gets.
    SkinSB_InitializeScrollBar(m_hWnd); // without the library the system's scroll bar stays
    return TRUE;
}

BOOL CListBoxST::CreateRowList(const RECT& rect, CWnd* parent, const wchar_t* params, DWORD style)
{
    if (!CListBox::Create(style, rect, parent, kControlId))
        return FALSE;
    MakeIcons();
    std::wstring colors = params ? params : L"";
    if (!colors.empty()) {
        COLORREF parsed[4];
        for (auto& color : parsed) {
            std::wstring part;
            for (int k = 0; k < 3; ++k)
                part += (k ? L"," : L"") + PopCommaToken(colors);
            color = ParseColorRGB(part);
        }
        SetColors(parsed[0], parsed[1], parsed[2], parsed[3]);
    }
    const int height = -MulDiv(8, GetDeviceCaps(nsWin::CWindowDC(nullptr), LOGPIXELSY), 72);
    m_font.Attach(CreateFontW(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Sans Serif"));
    SetFont(m_font, FALSE);
    return TRUE;
}

// The system's sample pictures when it has any, else the few the program ships in its own folder;
// none when neither holds a picture, so the list never starts on an empty folder.
std::wstring CListBoxST::SampleFolder()
{
    return nsMedia::SampleFolder();
}

void CListBoxST::SelectRow(int row)
{
    if (row < 0)
        return;
    SendMessage(LB_SETSEL, TRUE, row);
    SetCurSel(row);
}

int CListBoxST::LoadFolders(const std::wstring& iniPath)
{
    auto showSample = [this] {
        const std::wstring sample = SampleFolder();
        if (sample.empty())
            return;
        SelectRow(AddFolder(sample));
        SetLastFolder(sample);
    };
    if (!PathFileExistsW(iniPath.c_str())) {
        showSample();
        return E_POINTER;
    }
    m_currentFolder = ReadSetting(L"LastFolder");
    if (!PathIsDirectoryW(m_currentFolder.c_str()))
        m_currentFolder.clear();
    bool countGiven = false;
    const std::vector<std::wstring> folders = ReadFolderHistory(iniPath, nullptr, &countGiven);
    if (folders.empty() && !countGiven)
        showSample();
    // The rows go in without a redraw each; the list is drawn once when they are all there.
    CRedrawPause pause(m_hWnd);
    SendMessage(LB_INITSTORAGE, folders.size(), folders.size() * 32 * sizeof(wchar_t));
    const nsWin::CWindowDC measure(m_hWnd);
    for (const std::wstring& path : folders) {
        if (!PathIsDirectoryW(path.c_str()))
            continue;
        if (m_currentFolder.empty())
            SetLastFolder(path);
        const int row = AddFolderRow(path, measure.Get());
        if (row < 0)
            return 0;
        if (SamePath(path, m_currentFolder))
            SelectRow(row);
    }
    return 1;
}

int CListBoxST::AddFolder(const std::wstring& path)
{
    const nsWin::CWindowDC dc(m_hWnd);
    return AddFolderRow(path, dc.Get());
}

// A row costs the list box three messages: many rows are loaded at once.
int CListBoxST::AddFolderRow(const std::wstring& path, HDC measure)
{
    const std::wstring key = FolderKey(path);
    if (m_listedKeys.count(key))
        return -1;
    const std::wstring text = RowText(path);
    const int row = AddString(text);
    if (row < 0)
        return row;
    auto item = std::make_unique<SListBoxSTItem>();
    item->path = path;
    if (SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(item.get())) == LB_ERR) {
        DeleteString(row);
        return -1;
    }
    item.release();
    m_listedKeys.insert(key);
    SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(row), RowHeight(measure, text));
    return row;
}

std::wstring CListBoxST::RowText(const std::wstring& path)
{
    std::wstring text = PathFindFileNameW(path.c_str());
    if (text.empty())
        return path;
    // Only the sample folder is the program's to name; a folder of the user's keeps its name.
    if (m_language && nsMedia::HasSampleName(path) && nsMedia::IsSameFolder(path, SampleFolder()))
        text = nsMedia::SampleFolderTitle(m_language, m_viewName.c_str());
    return text;
}

void CListBoxST::RenameSampleRow()
{
    if (!m_hWnd || !m_language)
        return;
    for (int row = 0; row < GetCount(); ++row) {
        const std::wstring path = GetRowPath(row);
        const std::wstring text = RowText(path);
        if (path.empty() || text == GetText(row))
            continue;
        // A list box cannot change a row's text: the row goes in again at its place, with its record.
        const LRESULT record = SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(row));
        const bool selected = GetCurSel() == row;
        SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(row), 0);
        DeleteString(row);
        SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.c_str()));
        SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(row), record);
        const nsWin::CWindowDC measure(m_hWnd);
        SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(row), RowHeight(measure.Get(), text));
        if (selected)
            SelectRow(row);
    }
    Invalidate();
}

void CListBoxST::OnNotify(IMorviAppModuleView*, LPARAM argument)
{
    if (argument == WM_RESKIN_NOTICE)
        RenameSampleRow();
}

void CListBoxST::SaveFolders(const std::wstring& iniPath)
{
    EnsureUnicodeProfile(iniPath);
    const int count = GetCount();
    WritePrivateProfileStringW(kSection, L"Count", std::to_wstring(count).c_str(), iniPath.c_str());
    for (int k = 1; k <= count; ++k)
        WritePrivateProfileStringW(kSection, std::to_wstring(k).c_str(), GetRowPath(k - 1).c_str(), iniPath.c_str());
}

void CListBoxST::ShowFolder(const std::wstring& folder)
{
    if (!m_executive)
        return;
    SCommandParam param;
    param.words[4] = reinterpret_cast<INT_PTR>(folder.c_str());
    param.words[5] = -1;
    m_executive->Execute(L"ShowThumbnail", 0, &param);
}

void CListBoxST::ClearFolders()
{
    DeleteAllItemData();
    ResetContent();
    SaveFolders(m_iniPath);
    m_currentFolder = L"0";
    SetLastFolder(m_currentFolder);
    ShowFolder(m_currentFolder);
    Invalidate();
}

void CListBoxST::SetLastFolder(const std::wstring& path)
{
    m_currentFolder = path;
    if (m_settings)
        m_settings->SetString(L"LastFolder", path.c_str(), 0);
}

SListBoxSTItem* CListBoxST::ItemOf(int row) const
{
    const LRESULT data = SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(row));
    return data == LB_ERR ? nullptr : reinterpret_cast<SListBoxSTItem*>(data);
}

std::wstring CListBoxST::GetRowPath(int row) const
{
    const SListBoxSTItem* item = ItemOf(row);
    return item ? item->path : std::wstring();
}

int CListBoxST::AddItem(const std::wstring& text)
{
    const int row = AddString(text);
    if (row < 0)
        return row;
    if (!ItemOf(row))
        SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(new SListBoxSTItem));
    return row;
}

int CListBoxST::SetItemPath(int row, const std::wstring& path)
{
    SListBoxSTItem* item = ItemOf(row);
    if (!item) {
        item = new SListBoxSTItem;
        if (SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(item)) == LB_ERR) {
            delete item;
            return -1;
        }
    }
    item->path = path;
    return 0;
}

void CListBoxST::DeleteAllItemData()
{
    m_listedKeys.clear();
    for (int row = GetCount() - 1; row >= 0; --row) {
        delete ItemOf(row);
        SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(row), 0);
    }
}

void CListBoxST::DeleteFolderRow(int row)
{
    if (row < 0 || row >= GetCount())
        return;
    m_listedKeys.erase(FolderKey(GetRowPath(row)));
    delete ItemOf(row);
    SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(row), 0);
    DeleteString(row);
    // A deleted folder must not come back at the next start.
    SaveFolders(m_iniPath);
    m_currentFolder = L"0";
    SetLastFolder(m_currentFolder);
    ShowFolder(m_currentFolder);
    Invalidate();
}

void CListBoxST::OnSelChange()
{
    // The selected row, whichever way it was chosen: the row under the mouse is not it when the
    // keyboard moved the selection.
    const int row = GetCurSel();
    if (row < 0)
        return;
    const std::wstring path = GetRowPath(row);
    if (path.empty() || SamePath(path, m_currentFolder))
        return;
    SetLastFolder(path);
    ShowFolder(path);
}

bool CListBoxST::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE) {
        OnSelChange();
        result = 0;
        return true;
    }
    return CListBox::OnChildNotify(message, wParam, lParam, result);
}

UINT CListBoxST::ChooseFromMenu(POINT client, bool onRow)
{
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING | (onRow ? 0u : MF_GRAYED), kDeleteCommand, L"Delete");
    AppendMenuW(menu, MF_STRING, kClearCommand, L"Clear");
    POINT screen = client;
    ClientToScreen(m_hWnd, &screen);
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y, 0, m_hWnd, nullptr));
    DestroyMenu(menu);
    return chosen;
}

void CListBoxST::OnRButtonDown(UINT flags, POINT point)
{
    const LRESULT hit = SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
    const int row = LOWORD(hit);
    const bool onRow = HIWORD(hit) == 0 && row < GetCount();
    const UINT chosen = ChooseFromMenu(point, onRow);
    if (chosen == kClearCommand)
        ClearFolders();
    else if (chosen == kDeleteCommand && onRow)
        DeleteFolderRow(row);
    CListBox::OnRButtonDown(flags, point);
}

void CListBoxST::OnDestroy()
{
    DeleteAllItemData();
    CListBox::OnDestroy();
}

HRESULT CListBoxST::GetName(wchar_t* buffer, int size)
{
    if (!buffer)
        return E_POINTER;
    if (size > 0)
        lstrcpynW(buffer, m_viewName.c_str(), size);
    return S_OK;
}

HRESULT CListBoxST::Destroy()
{
    if (m_hWnd)
        DestroyWindow();
    delete this;
    return S_OK;
}
