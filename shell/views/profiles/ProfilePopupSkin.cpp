// The profile popup's look: the skin section [ProfilePopup], its fonts, the row measure and the
// window's size and place.
#include "shell/views/profiles/ProfilePopup.h"

#include <algorithm>
#include <cwchar>

#include "classlib/DC.h"
#include "common/Gdi.h"
#include "common/Helpers.h"
#include "common/Path.h"
#include "interfaces/AppSettings.h"
#include "skin/SkinIniFile.h"

namespace {

constexpr wchar_t kSection[] = L"ProfilePopup";

int ReadDecimal(const std::wstring& token)
{
    // An empty or non-numeric token gives 0, which the font code below reads as "not given" for
    // the weight.
    return static_cast<int>(std::wcstol(token.c_str(), nullptr, 10));
}

} // namespace

HFONT CProfilePopup::CreateFontFromSpec(const std::wstring& spec)
{
    // The stock font supplies the values the list leaves out: a zero weight or an empty face keeps
    // the stock one, while size, underline and italic are overwritten in any case.
    LOGFONTW font{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    std::wstring rest = spec;
    // Each read takes the next token off the front of rest, so these calls must stay in the order
    // of the list.
    const int size = ReadDecimal(ReadSkinToken(rest));
    const int weight = ReadDecimal(ReadSkinToken(rest));
    const std::wstring face = ReadSkinToken(rest);
    const int underline = ReadDecimal(ReadSkinToken(rest));
    const int italic = ReadDecimal(ReadSkinToken(rest));

    // A negative height asks for character height rather than cell height. At 96 DPI, 9 points
    // give -(9 * 96 / 72) = -12. A size of 0 leaves the choice of height to Windows.
    font.lfHeight = -MulDiv(size, CClientDC(GetDesktopWindow()).GetDeviceCaps(LOGPIXELSY), 72);
    if (weight != 0)
        font.lfWeight = weight;
    if (!face.empty())
        lstrcpynW(font.lfFaceName, face.c_str(), LF_FACESIZE);
    font.lfUnderline = static_cast<BYTE>(underline & 0xFF);
    font.lfItalic = static_cast<BYTE>(italic & 0xFF);
    // The caller owns the new font; LoadSkin hands it to its CFont members.
    return CreateFontIndirectW(&font);
}

void CProfilePopup::LoadSkin()
{
    wchar_t folder[MAX_PATH] = {};
    if (m_settings)
        m_settings->GetString(L"CurrentSkinPath", folder, MAX_PATH, 0);
    const CSkinIniFile skin(nsWin::JoinPath(folder, L"skin.ini"));

    const auto colour = [&](const wchar_t* key) {
        std::wstring text = skin.GetString(kSection, key, L"");
        return ParseColorRGB(text);
    };
    // A missing key reads as 0, so code that divides by or depends on these values needs its own
    // lower limit.
    const auto number = [&](const wchar_t* key) { return skin.GetInt(kSection, key, 0); };

    m_look.text = colour(L"TextClr");
    m_look.background = colour(L"BkClr");
    m_look.highlightText = colour(L"HiTextClr");
    m_look.highlightBackground = colour(L"HiBkClr");
    m_look.border = colour(L"BorderClr");
    m_look.width = number(L"Width");
    m_look.height = number(L"Height");
    m_look.splitLine = number(L"SplitLine");
    m_look.maxColumn = number(L"MaxColumn");
    m_look.itemLeft = number(L"LItemLeft");
    m_look.itemTop = number(L"LItemTop");
    m_look.itemWidth = number(L"LItemWidth");
    m_look.itemHeight = number(L"LItemHeight");
    m_look.spanH = number(L"SpanH");
    m_look.spanV = number(L"SpanV");
    m_look.iconHeight = number(L"IconHeight");
    m_look.groupFont = skin.GetString(kSection, L"GroupFont", L"");
    m_look.listFont = skin.GetString(kSection, L"ListFont", L"");

    // Working copies: MeasureRows may raise the height and FitWidth may lower the width, while
    // m_look keeps the skin's own figures for both.
    m_width = m_look.width;
    m_height = m_look.height;
    // The skin counts the item's left from the split line, not from the window's edge.
    m_gridLeft = m_look.itemLeft + m_look.splitLine;
    m_groupFont.Attach(CreateFontFromSpec(m_look.groupFont));
    m_listFont.Attach(CreateFontFromSpec(m_look.listFont));
}

int CProfilePopup::GetTextHeight()
{
    CClientDC dc(m_hWnd);
    dc.SelectObject(m_groupFont ? static_cast<HGDIOBJ>(m_groupFont) : GetStockObject(DEFAULT_GUI_FONT));
    // The sample mixes ascenders, descenders and two Chinese characters, and just its height is
    // used. If measuring fails the result is 0, and the minimum in MeasureRows takes over.
    const std::wstring sample = L"ABCabcdefghijklopqxyz\u4E2D\u56FD";
    SIZE size{};
    GetTextExtentPoint32W(dc, sample.c_str(), static_cast<int>(sample.size()), &size);
    return size.cy;
}

void CProfilePopup::MeasureRows()
{
    // Run this after LoadSkin, which sets the font and the starting height. Text 13 high gives 19,
    // raised to 24; text 20 high gives 26.
    m_groupRowHeight = std::max(GetTextHeight() + 6, 24);
    const int needed = m_groupRowHeight * static_cast<int>(m_groups.size()) + 10;
    // The height grows but never shrinks: 12 groups of 24 need 298, so a skin height of 260
    // becomes 298 and one of 400 stays.
    if (needed >= m_height)
        m_height = needed;
}

void CProfilePopup::FitWidth(int width)
{
    if (width <= 0 || m_width <= width || m_look.itemWidth <= 0)
        return;
    constexpr int kNarrowestGap = 4;
    const int columns = std::max(m_look.maxColumn, 1);
    // What lies right of the last column (the scroll bar and a margin) stays as the skin has it.
    const int rightRoom =
        std::max(0, m_look.width - (m_gridLeft + columns * m_look.itemWidth + (columns - 1) * m_look.spanH));
    // Tries the full column count first, then fewer. Say the split line is 120, the right room 20,
    // cells are 80 wide and the limit is 440: 4 columns give (440 - 120 - 20 - 320) / 4 = -5, too
    // narrow; 3 give 60 / 3 = 20 and are taken.
    for (int n = columns; n >= 1; --n) {
        // Dividing by n rather than n - 1 counts the margin before the first column as a gap too,
        // which is why itemLeft becomes the same value below.
        const int gap = (width - m_look.splitLine - rightRoom - n * m_look.itemWidth) / n;
        // One column is accepted whatever its gap, so the loop cannot end without a layout; a
        // negative gap is then raised to 0.
        if (gap >= kNarrowestGap || n == 1) {
            m_look.maxColumn = n;
            m_look.spanH = std::max(gap, 0);
            m_look.itemLeft = m_look.spanH;
            m_gridLeft = m_look.itemLeft + m_look.splitLine;
            m_width = width;
            return;
        }
    }
}

void CProfilePopup::FitWindow()
{
    nsWin::CRegionHandle region(CreateRectRgn(0, 0, m_width, m_height));
    // The size is settled here; the moves further down keep width and height, so the region goes
    // on matching the window.
    SetWindowPos(nullptr, 0, 0, m_width, m_height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (SetWindowRgn(m_hWnd, region, TRUE)) {
        region.Detach(); // the window owns the region now
        m_hasRegion = true;
    }
    // An anchored popup gets its size and region here but none of the screen corrections below.
    if (IsAnchored())
        return;

    RECT window = GetWindowRect();
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    // Below the owner there is no room: open above it instead, and never above the screen.
    if (window.bottom > GetSystemMetrics(SM_CYFULLSCREEN) && m_ownerWindow) {
        RECT owner{};
        ::GetWindowRect(m_ownerWindow, &owner);
        // An owner at 700 with a popup 300 high gives a top of 400; an owner at 200 would give
        // -100, which becomes 0.
        const int top = std::max(0L, owner.top - height);
        window = RECT{window.left, top, window.right, top + height};
        MoveWindow(window, TRUE);
    }
    if (window.left < 0) {
        window = RECT{0, window.top, width, window.bottom};
        MoveWindow(window, TRUE);
    }
    const int right = GetSystemMetrics(SM_CXFULLSCREEN);
    // Shifts the popup left without resizing it: 500 wide at 1600 on a 1920-wide screen, it moves
    // to 1420.
    if (window.right > right) {
        window = RECT{right - width, window.top, right, window.bottom};
        MoveWindow(window, TRUE);
    }
}
