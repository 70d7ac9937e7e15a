// The template grid: cells laid out in rows, vertical scrolling, painting, and the press that
// previews and drags a template.
#include "shell/views/storyboard/SkinThumbListCtl.h"

#include <algorithm>

#include "classlib/OleDragDrop.h"
#include "common/CaptionLines.h"
#include "engine/titles/TemplateStore.h"
#include "interfaces/CommandExecutive.h"
#include "interfaces/SkinScrollBar.h"
#include "media/DropFile.h"
#include "shell/views/storyboard/StripScroll.h"
#include "skin/SkinValues.h"

namespace nsStoryboard {

namespace {

// The language section of the shipped templates' names.
constexpr wchar_t kTemplateSection[] = L"Templates";
// The band under a cell's picture that its caption may take.
constexpr float kCaptionHeight = 30.0f;

// Takes the text before the first comma off the front of value and returns it as a number, so
// repeated calls walk through the list. From "12,8,255" the result is 12 and value becomes
// "8,255". Without a comma the whole text is read and value ends up empty.
int PopNumber(std::wstring& value)
{
    const size_t comma = value.find(L',');
    const int number = nsSkin::ReadSkinNumber(value.substr(0, comma));
    value = comma == std::wstring::npos ? std::wstring() : value.substr(comma + 1);
    return number;
}

} // namespace

// Type 2 with id 15 gives "Profile::Type:2,ID:15". OnLButtonDown puts nothing else into the drag
// data, so a change of spelling here has to be matched wherever the text is read.
std::wstring TemplateDragText(int type, int id)
{
    return L"Profile::Type:" + std::to_wstring(type) + L",ID:" + std::to_wstring(id);
}

CSkinThumbListCtl::CSkinThumbListCtl() = default;
CSkinThumbListCtl::~CSkinThumbListCtl() = default;

// The parameters are read strictly from left to right and each step continues where the one before
// stopped, so the order of the reads is the order of the list. Returns FALSE, with no parameter
// read, when the window cannot be made.
BOOL CSkinThumbListCtl::Create(const RECT& rect, CWnd* parent, const std::wstring& params)
{
    if (!CWnd::Create(nullptr, L"", WS_CHILD | WS_VISIBLE, rect, parent, 0))
        return FALSE;
    SkinSB_InitializeScrollBar(m_hWnd);
    m_control = RECT{0, 0, rect.right - rect.left, rect.bottom - rect.top};
    std::wstring value = params;
    m_background = PopARGB(value);
    m_selection = PopARGB(value);
    m_first = nsSkin::ReadSkinRect(value);
    // ReadSkinRect took four tokens; the spans and the caption colour follow.
    m_spanH = PopNumber(value);
    m_spanV = PopNumber(value);
    m_captionColour = PopARGB(value);
    // Needs the control size, the first cell and the horizontal span, so it comes after all three
    // are read.
    ComputeColumns();
    ShowScrollBar(m_hWnd, SB_VERT, FALSE);
    return TRUE;
}

// Counts the whole steps of cell plus gap between the first cell's left edge and the right edge of
// the control. With a width of 400, a left edge of 10, cells of 100 and a gap of 20 this is 390 /
// 120, so 3 columns. The gap after the last cell is counted too: at a width of 360 the result is
// 2. The result is at least 1, because GetCellRect divides by it.
void CSkinThumbListCtl::ComputeColumns()
{
    const int step = (m_first.right - m_first.left) + m_spanH;
    // A skin whose cell and gap are not positive still gets one column.
    m_columns = step > 0 ? std::max(1, static_cast<int>(m_control.right - m_control.left - m_first.left) / step) : 1;
}

// Gives the place of a cell in the unscrolled grid; callers subtract m_scrollPos to get client
// coordinates. With 3 columns, a first cell of 10,10,110,90 and spans of 20 and 30, index 4 is
// column 1 of row 1, which gives 130,120,230,200.
RECT CSkinThumbListCtl::GetCellRect(int index) const
{
    const int w = m_first.right - m_first.left;
    const int h = m_first.bottom - m_first.top;
    const int column = index % m_columns;
    const int row = index / m_columns;
    const int left = m_first.left + column * (w + m_spanH);
    const int top = m_first.top + row * (h + m_spanV);
    return RECT{left, top, left + w, top + h};
}

// Returns the number of cells after the addition, not the index of the new one. The scroll bar and
// the window are left as they are; the fill methods call FinishFill once after their last cell.
int CSkinThumbListCtl::AddItem(const std::wstring& picturePath, const std::wstring& caption, int type, int id)
{
    auto cell = std::make_unique<SThumbListItem>();
    cell->picture = LoadPicture(picturePath);
    cell->caption = caption;
    // The count before the push is the index the new cell will have.
    cell->rect = GetCellRect(static_cast<int>(m_cells.size()));
    OffsetRect(&cell->rect, 0, -m_scrollPos);
    cell->type = type;
    cell->picturePath = picturePath;
    cell->id = id;
    m_cells.push_back(std::move(cell));
    return static_cast<int>(m_cells.size());
}

// Leaves the scroll position and the bar alone; the fill methods reset the position themselves and
// FinishFill brings the bar up to date.
void CSkinThumbListCtl::RemoveAll()
{
    m_cells.clear();
}

void CSkinThumbListCtl::FillProfiles(int type)
{
    RemoveAll();
    // Has to be zero before the first AddItem, which shifts each new cell by it.
    m_scrollPos = 0;
    SC_Profile_Templates* store = SC_Profile_Templates::GetInstance();
    // A type other than 1 or 2 adds no cells, so the grid ends up empty and its bar hidden.
    if (type == 1) {
        for (const SC_Profile_Transition_Info& transition : store->transitions.transitions)
            AddItem(transition.icon, transition.title, 1, transition.id);
    } else if (type == 2) {
        for (const SC_Title_Profile& title : store->titles.titles)
            AddItem(title.thumbPath, title.description, 2, title.id);
    }
    FinishFill();
}

void CSkinThumbListCtl::FillTitleGroup(int groupId)
{
    RemoveAll();
    m_scrollPos = 0;
    SC_Profile_Templates* store = SC_Profile_Templates::GetInstance();
    const std::vector<SC_Title_Group> groups = store->GetTitleGroups();
    // With groups 1 and 2 in the store, a title of group 7 fails this test and so appears under
    // both.
    auto listed = [&groups](int id) {
        return std::any_of(groups.begin(), groups.end(), [id](const SC_Title_Group& group) { return group.id == id; });
    };
    // A title whose group the store does not list would be in no group at all: every group shows it.
    for (const SC_Title_Profile& title : store->titles.titles)
        if (title.groupId == groupId || !listed(title.groupId))
            AddItem(title.thumbPath, title.description, 2, title.id);
    FinishFill();
}

// May run before the window exists. The handle is checked because InvalidateRect with a null
// window would repaint every window on the desktop.
void CSkinThumbListCtl::FinishFill()
{
    UpdateScrollBar();
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// The height of the unscrolled content, taken from the last cell because that one lies in the
// lowest row, plus one vertical span. It uses GetCellRect and not the stored rectangles, which
// move with scrolling.
int CSkinThumbListCtl::Extent() const
{
    if (m_cells.empty())
        return 0;
    return static_cast<int>(GetCellRect(static_cast<int>(m_cells.size()) - 1).bottom) + m_spanV;
}

int CSkinThumbListCtl::ScrollLimit() const
{
    const int page = static_cast<int>(m_control.bottom - m_control.top);
    return Extent() > page ? ScrollLimitOf(Extent(), page) : 0;
}

void CSkinThumbListCtl::UpdateScrollBar()
{
    if (!m_hWnd)
        return;
    const int page = static_cast<int>(m_control.bottom - m_control.top);
    const int extent = Extent();
    // Content that just fits needs no bar. The test matches the one in ScrollLimit, so a hidden
    // bar goes with a limit of 0.
    if (m_cells.empty() || extent <= page) {
        ShowScrollBar(m_hWnd, SB_VERT, FALSE);
        return;
    }
    ShowScrollBar(m_hWnd, SB_VERT, TRUE);
    SCROLLINFO info{sizeof(info)};
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMax = extent;
    info.nPage = static_cast<UINT>(page);
    info.nPos = std::min(m_scrollPos, extent);
    SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
}

// Keeps the stored rectangles in client coordinates, so painting and hit testing need no scroll
// arithmetic. Going from 40 to 100 moves every cell up by 60. The position is not checked here;
// callers bring it into range first.
void CSkinThumbListCtl::ScrollTo(int position)
{
    const int delta = position - m_scrollPos;
    if (delta == 0)
        return;
    for (auto& cell : m_cells)
        OffsetRect(&cell->rect, 0, -delta);
    m_scrollPos = position;
    SetScrollPos(m_hWnd, SB_VERT, m_scrollPos, TRUE);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CSkinThumbListCtl::OnVScroll(UINT code, UINT position, HWND)
{
    // The position is read as a signed 16-bit number, so 40000 becomes negative and is ignored
    // below. SB_ENDSCROLL lies above SB_BOTTOM and is dropped as well.
    const int thumb = static_cast<short>(position);
    if (code > SB_BOTTOM || thumb < 0)
        return;
    const int page = static_cast<int>(m_control.bottom - m_control.top);
    ScrollTo(NextScrollPosition(static_cast<int>(code), thumb, m_scrollPos, ScrollLimit(), page));
}

BOOL CSkinThumbListCtl::OnMouseWheel(UINT flags, short delta, POINT screenPoint)
{
    const int limit = ScrollLimit();
    // One wheel notch of 120 scrolls 120 pixels, and a positive delta goes up. At either end
    // nothing moves, but the message still goes on to the base class.
    const bool blocked = (m_scrollPos <= 0 && delta > 0) || (m_scrollPos >= limit && delta < 0);
    if (!blocked)
        ScrollTo(std::clamp(m_scrollPos - delta, 0, limit));
    return CWnd::OnMouseWheel(flags, delta, screenPoint);
}

void CSkinThumbListCtl::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (m_cells.empty())
        return;
    ::GetClientRect(m_hWnd, &m_control);
    // The columns come first because the scroll limit depends on the number of rows. Seven cells
    // take three rows in 3 columns but two in 4, so a wider window can lower the limit below the
    // old position.
    ComputeColumns();
    m_scrollPos = std::min(m_scrollPos, ScrollLimit());
    for (size_t i = 0; i < m_cells.size(); ++i) {
        // The cells are placed afresh and not shifted, since a new column count moves them to
        // other rows.
        m_cells[i]->rect = GetCellRect(static_cast<int>(i));
        OffsetRect(&m_cells[i]->rect, 0, -m_scrollPos);
    }
    UpdateScrollBar();
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

bool CSkinThumbListCtl::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // The second press of a double click and the release do nothing, not even by default.
    if (message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK) {
        result = 0;
        return true;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}

// Selects the cell under the point and clears the others, so at most one is selected. The window
// is repainted at once, because the preview and the drag that follow would otherwise hold up the
// new frame. A press between cells only clears the selection.
void CSkinThumbListCtl::OnLButtonDown(UINT, POINT point)
{
    ::SetFocus(m_hWnd);
    SThumbListItem* hit = nullptr;
    for (auto& cell : m_cells) {
        cell->selected = !hit && PtInRect(&cell->rect, point) ? 1 : 0;
        if (cell->selected)
            hit = cell.get();
    }
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    ::UpdateWindow(m_hWnd);
    if (!hit)
        return;
    // Without an executive the preview is skipped, but the template can still be dragged.
    if (m_executive) {
        SCommandParam param;
        param.words[3] = hit->type;
        param.words[4] = hit->id;
        m_executive->Execute(L"ProViewProfile", kCommandClick, &param);
    }
    // The template travels as a drop list whose one file name is the drag text, so targets receive
    // it in the CF_HDROP format.
    CDropFile list;
    if (!list.Create(point) || !list.AddFile(TemplateDragText(hit->type, hit->id).c_str()))
        return;
    auto* source = new COleDataSource();
    source->CacheGlobalData(CF_HDROP, list.Detach());
    COleDropSource defaultSource;
    // Returns only when the drag has ended, which is why the default drop source may live on the
    // stack and the data source is released afterwards.
    source->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_LINK, m_dropSource ? m_dropSource : &defaultSource);
    source->Release();
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CSkinThumbListCtl::OnPaint()
{
    PaintBuffered(m_hWnd, [this](Gdiplus::Graphics& graphics, const RECT&) {
        graphics.Clear(Gdiplus::Color(m_background));
        const auto font = MakePromptFont(10.0f);
        Gdiplus::SolidBrush brush{Gdiplus::Color(m_captionColour)};
        Gdiplus::StringFormat format;
        format.SetAlignment(Gdiplus::StringAlignmentCenter);
        // The caption is already broken into lines, so GDI+ must not wrap it again.
        format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap);
        const nsWin::TextMeasure measure = [&](const std::wstring& text) {
            Gdiplus::RectF bounds;
            graphics.MeasureString(text.c_str(), -1, font.get(), Gdiplus::PointF(0.0f, 0.0f), &bounds);
            return bounds.Width;
        };
        Gdiplus::Pen selection(Gdiplus::Color(m_selection), 2.0f);
        for (const auto& cell : m_cells) {
            const Gdiplus::Rect box(cell->rect.left, cell->rect.top, cell->rect.right - cell->rect.left,
                                    cell->rect.bottom - cell->rect.top);
            if (cell->picture)
                graphics.DrawImage(cell->picture.get(), box);
            if (font) {
                const float lineHeight = font->GetHeight(&graphics);
                // Rounds the number of lines that fit the caption band: a line height of 16 gives
                // 1.875 + 0.5, cut to 2. A font too tall for the band gives 0, which the call
                // below raises to 1.
                const size_t fitting = lineHeight > 0 ? static_cast<size_t>(kCaptionHeight / lineHeight + 0.5f) : 1;
                const std::wstring text = Translate(m_language, cell->caption, kTemplateSection);
                const auto lines =
                    nsWin::CaptionLines(text, static_cast<float>(box.Width), fitting > 0 ? fitting : 1, measure);
                for (size_t i = 0; i < lines.size(); ++i) {
                    // Captions start at the cell's bottom edge, outside its rectangle, so they
                    // take up the vertical span and a press on them does not hit the cell.
                    const Gdiplus::RectF caption(static_cast<Gdiplus::REAL>(box.X),
                                                 static_cast<Gdiplus::REAL>(box.GetBottom()) +
                                                     lineHeight * static_cast<float>(i),
                                                 static_cast<Gdiplus::REAL>(box.Width), lineHeight);
                    graphics.DrawString(lines[i].c_str(), -1, font.get(), caption, &format, &brush);
                }
            }
            if (cell->selected)
                graphics.DrawRectangle(&selection, box);
        }
    });
}

// A name longer than the buffer is cut and still terminated. A size of zero or less writes nothing
// and counts as success.
HRESULT CSkinThumbListCtl::GetName(wchar_t* buffer, int size)
{
    if (!buffer)
        return E_POINTER;
    if (size > 0)
        lstrcpynW(buffer, m_name.c_str(), size);
    return S_OK;
}

// The window goes first, while the object is still whole to receive its last messages. The object
// must come from new, and no pointer to it may be used after this call.
HRESULT CSkinThumbListCtl::Destroy()
{
    if (m_hWnd)
        DestroyWindow();
    delete this;
    return S_OK;
}

} // namespace nsStoryboard
