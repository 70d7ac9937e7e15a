// Building the dialog from its skin section: cursor, pictures, frame, window type, controls and
// the resizing mask. Nothing here reports a skin problem: what cannot be read keeps its value.
#include "skin/SkinDialog.h"

#include "classlib/DC.h"
#include "common/Gdi.h"
#include "common/Helpers.h"
#include "skin/SkinBitmaps.h"
#include "skin/SkinIniFile.h"
#include "skin/SkinPreparedPictures.h"
#include "skin/SkinState.h"
#include "skin/SkinValues.h"

namespace nsSkin {

namespace {

HCURSOR& ProcessSkinCursor()
{
    static HCURSOR cursor = nullptr;
    return cursor;
}

// Cursor files by path: loaded once, kept for the process, since buttons of any dialog may hold one.
HCURSOR LoadSkinCursorFile(const std::wstring& path)
{
    static std::vector<std::pair<std::wstring, HCURSOR>> loaded;
    for (const auto& [known, cursor] : loaded)
        if (known == path)
            return cursor;
    HCURSOR cursor = LoadCursorFromFileW(path.c_str());
    if (cursor)
        loaded.emplace_back(path, cursor);
    return cursor;
}

void LoadPicture(const std::wstring& folder, const std::wstring& value, CBitmap& bitmap)
{
    if (!value.empty() && !CopyPreparedPicture(folder + value, bitmap, nullptr))
        LoadSkinImage(folder + value, bitmap, nullptr);
}

std::array<int, 6> ReadSixNumbers(std::wstring value)
{
    std::array<int, 6> numbers{};
    for (int& number : numbers)
        number = ReadSkinNumber(ReadSkinToken(value));
    return numbers;
}

} // namespace

HCURSOR CSkinDialog::GetProcessSkinCursor()
{
    return ProcessSkinCursor();
}

CSkinDialog::~CSkinDialog()
{
    DeleteSkinControls();
}

void CSkinDialog::SetSkin(const std::wstring& skinFilePath, const std::wstring& sectionName)
{
    SetSkinFile(skinFilePath);
    m_sectionName = sectionName;
}

void CSkinDialog::DeleteSkinControls()
{
    m_buttons.clear();
    m_sliders.clear();
    m_labels.clear();
    m_progressBars.clear();
    m_edits.clear();
    m_listBoxes.clear();
    m_comboBoxes.clear();
    m_strings.clear();
}

void CSkinDialog::LoadSkin()
{
    const bool wasVisible = m_hWnd && IsWindowVisible();
    if (wasVisible)
        ShowWindow(SW_HIDE);
    DeleteSkinControls();
    const CSkinIniFile file(GetSkinFilePath());
    LoadCursor(file);
    LoadDialogSection(file);
    LoadButtons(file);
    LoadLabels(file);
    LoadSliders(file);
    LoadProgressBars(file);
    LoadEdits(file);
    LoadListBoxes(file);
    LoadComboBoxes(file);
    LoadStrings(file);
    if (m_windowType == 1)
        ApplyMask(L"MaskNoAdvancedPanel");
    LoadResizingMask(file);
    if (wasVisible)
        ShowWindow(SW_SHOW);
}

void CSkinDialog::LoadCursor(const CSkinIniFile& file)
{
    const std::wstring name = file.GetString(L"SKININFO", L"CursorFileName", L"");
    HCURSOR cursor = name.empty() ? nullptr : LoadSkinCursorFile(GetSkinFolder(file.GetPath()) + name);
    if (!cursor)
        cursor = ::LoadCursorW(nullptr, IDC_HAND);
    if (!cursor)
        cursor = ::LoadCursorW(nullptr, IDC_ARROW);
    m_cursor = cursor;
    ProcessSkinCursor() = cursor;
}

void CSkinDialog::LoadDialogSection(const CSkinIniFile& file)
{
    std::vector<std::wstring> lines;
    file.ReadSection(m_sectionName, lines);
    const auto value = [&](const wchar_t* key) { return CSkinIniFile::GetSectionValue(lines, key, L""); };

    m_wndMoveType = ReadSkinNumber(value(L"WndMoveType"));
    std::wstring other = value(L"OtherColor");
    if (!other.empty())
        m_otherColor = ReadSkinColor(other);
    std::wstring background = value(L"BKColor");
    if (!background.empty())
        m_bkColor = ReadSkinColor(background);
    m_windowType = ReadSkinNumber(value(L"Windowtype"));

    const std::wstring folder = GetSkinFolder(file.GetPath());
    LoadPicture(folder, value(L"Main"), m_main);
    LoadPicture(folder, value(L"Over"), m_over);
    LoadPicture(folder, value(L"Down"), m_down);
    LoadPicture(folder, value(L"Disabled"), m_disabled);
    LoadPicture(folder, value(L"NormalNoAdvancedPanel"), m_noAdvancedPanel);

    CClientDC dc(m_hWnd);
    const struct {
        const wchar_t* key;
        ESkinEdge edge;
    } edges[] = {{L"TopParam", ESkinEdge::Top},
                 {L"LeftParam", ESkinEdge::Left},
                 {L"BottomParam", ESkinEdge::Bottom},
                 {L"RightParam", ESkinEdge::Right}};
    for (const auto& edge : edges) {
        const std::wstring numbers = value(edge.key);
        if (!numbers.empty())
            m_frame.LoadEdge(edge.edge, ReadSixNumbers(numbers), dc, m_main);
    }
}

void CSkinDialog::LoadResizingMask(const CSkinIniFile& file)
{
    const std::wstring name = file.GetString(m_sectionName, L"ResizingMask", L"");
    if (name.empty() || !m_hWnd)
        return;
    CBitmap mask;
    if (!LoadSkinImage(GetSkinFolder(file.GetPath()) + name, mask, nullptr))
        return;
    nsWin::CRegionHandle region(CreateMaskRegion(mask));
    if (!region.IsValid())
        return;
    RECT box{};
    GetRgnBox(region, &box);
    SetWindowPos(nullptr, 0, 0, box.right - box.left, box.bottom - box.top, SWP_NOMOVE | SWP_NOREDRAW);
    if (::SetWindowRgn(m_hWnd, region, FALSE)) {
        region.Detach(); // the window owns it now
        m_resizingRegion = true;
    }
}

bool CSkinDialog::ApplyMask(const std::wstring& key)
{
    const CSkinIniFile file(GetSkinFilePath());
    const std::wstring name = file.GetString(m_sectionName, key, L"");
    if (name.empty())
        return false;
    const std::wstring path = GetSkinFolder(file.GetPath()) + name;
    SIZE size{};
    nsWin::CRegionHandle prepared(CopyPreparedRegion(path, &size));
    CBitmap mask;
    if (!prepared.IsValid() && !LoadSkinImage(path, mask, &size))
        return false; // a mask that cannot be read leaves shape and size as they were
    POINT offset{};
    std::wstring offsets = file.GetString(m_sectionName, L"MaskOffsetSize", L"");
    if (!offsets.empty()) {
        offset.x = ReadSkinNumber(ReadSkinToken(offsets));
        offset.y = ReadSkinNumber(ReadSkinToken(offsets));
    }
    if (prepared.IsValid())
        SetWindowRegion(prepared, offset);
    else
        SetRegion(mask, offset);
    if (m_hWnd) {
        RECT window = GetWindowRect();
        if (HWND parent = ::GetParent(m_hWnd); parent && (GetStyle() & WS_CHILD))
            MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&window), 2);
        MoveWindow(RECT{window.left, window.top, window.left + size.cx + offset.x, window.top + size.cy + offset.y});
        std::wstring invalid = file.GetString(m_sectionName, L"InvalidteRect", L"");
        if (!invalid.empty()) {
            const RECT first = ReadSkinRect(invalid);
            ::InvalidateRect(m_hWnd, &first, TRUE);
            if (!invalid.empty()) {
                const RECT second = ReadSkinRect(invalid);
                ::InvalidateRect(m_hWnd, &second, TRUE);
            }
        }
    }
    return true;
}

void CSkinDialog::SetRegion(HBITMAP mask, POINT offset)
{
    if (!m_hWnd)
        return;
    nsWin::CRegionHandle region(CreateMaskRegion(mask));
    if (region.IsValid())
        SetWindowRegion(region, offset);
}

void CSkinDialog::SetWindowRegion(nsWin::CRegionHandle& region, POINT offset)
{
    if (!m_hWnd)
        return;
    OffsetRgn(region, offset.x, offset.y);
    if (::SetWindowRgn(m_hWnd, region, TRUE))
        region.Detach(); // the window owns it now
}

} // namespace nsSkin
