// The skin contact sheet: dialogs built by the skin engine, pages placed from APPVIEWS, the
// program's views drawn from their skin values, copied from the screen into one picture.
#include "tools/skingen/SkinSheet.h"

#include "classlib/DialogTemplate.h"
#include "common/Helpers.h"
#include "common/Gdi.h"
#include "common/GdiplusEncoders.h"
#include "interfaces/SkinScrollBar.h"
#include "skin/SkinComboBox.h"
#include "skin/SkinDialog.h"
#include "skin/SkinListBox.h"
#include "skin/SkinIniFile.h"
#include "skin/SkinValues.h"

#include <shlwapi.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace skingen {

namespace {

using Gdiplus::Color;
using Gdiplus::RectF;
using nsSkin::CSkinListBox;

// Photographs a skin's dialogs and arranges the shots on one captioned sheet. SaveSkinContactSheet
// lists the sections with a window type and opens those that no other section places as a
// CSheetDialog, whose view entries become nested dialogs or CViewStandIn windows. Views that would
// overlap an earlier one are left out and noted, and the dialogs among them get a shot of their
// own in a second pass. Pixels are copied from the screen, so windows must be visible, uncovered
// and fully painted: they are made topmost, redrawn and given time through Pump before each copy.
void Pump()
{
    // Six rounds with pauses, about 90 milliseconds at least, rather than one: handling a message
    // may post others or start timers, and a single pass would return before those are served.
    for (int round = 0; round < 6; ++round) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(15);
    }
}

Color Argb(COLORREF c, BYTE alpha = 255)
{
    // The channels go through the getters because COLORREF keeps red in its lowest byte while a
    // GDI+ colour keeps blue there: RGB(28, 30, 34) is 0x00221E1C and becomes 0xFF1C1E22.
    return Color(alpha, GetRValue(c), GetGValue(c), GetBValue(c));
}

// One view of a dialog as its APPVIEWS section lists it.
struct SViewEntry {
    std::wstring name;
    // In client coordinates of the dialog that lists the view, as the child window is created with
    // it.
    RECT rect{};
    // What is left of the entry after name and rectangle; its meaning depends on the view, and
    // Draw and Open take it apart.
    std::wstring params;
};

std::vector<SViewEntry> ReadAppViews(const CSkinIniFile& file, const std::wstring& section)
{
    std::vector<SViewEntry> views;
    std::vector<std::wstring> lines;
    file.ReadSection(section + L"/APPVIEWS", lines);
    nsSkin::WalkSkinEntriesUntilGap(lines, [&](int, std::wstring value) {
        SViewEntry view;
        // The readers take their part off the front of the text, so name, rectangle and remainder
        // must be read in exactly this order.
        view.name = ReadSkinToken(value);
        view.rect = nsSkin::ReadSkinRect(value);
        view.params = value;
        views.push_back(std::move(view));
    });
    return views;
}

bool IsDialogSection(const CSkinIniFile& file, const std::wstring& section)
{
    // A window type is what tells a dialog from one of the program's own views; ReadAppViews names
    // both kinds without a distinction.
    return !file.GetString(section, L"Windowtype", L"").empty();
}

// Draws what one of the program's own views would show, from the values its skin entry gives.
class CViewStandIn : public CWnd {
public:
    CViewStandIn(std::wstring skinFile, SViewEntry entry) : m_skinFile(std::move(skinFile)), m_entry(std::move(entry))
    {
    }

protected:
    void OnPaint() override
    {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(m_hWnd, &paint);
        const RECT client = GetClientRect();
        // Painted into a bitmap first and shown in one copy, so that a screen shot cannot catch a
        // half-drawn view. The inner block ends the Graphics before the bitmap is used as a
        // source.
        Gdiplus::Bitmap canvas(client.right, client.bottom, PixelFormat32bppARGB);
        {
            Gdiplus::Graphics g(&canvas);
            g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
            g.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
            Draw(g, static_cast<float>(client.right), static_cast<float>(client.bottom));
        }
        Gdiplus::Graphics out(dc);
        out.DrawImage(&canvas, 0, 0);
        EndPaint(m_hWnd, &paint);
    }
    // Reports the background as erased, so nothing is filled in before OnPaint copies its canvas.
    BOOL OnEraseBkgnd(HDC) override { return TRUE; }

private:
    // File names are appended to the result without a separator, so it has to end with a
    // backslash.
    std::wstring Folder() const { return nsSkin::GetSkinFolder(m_skinFile); }

    void Text(Gdiplus::Graphics& g, const std::wstring& text, RectF box, Color colour, float points, bool centred,
              bool bold = false)
    {
        Gdiplus::FontFamily family(L"DejaVu Sans");
        // Points to pixels at 96 per inch, so 9 points give 12 pixels; the sheet looks the same on
        // screens with other settings.
        Gdiplus::Font font(&family, points * 96 / 72, bold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular,
                           Gdiplus::UnitPixel);
        Gdiplus::StringFormat format;
        format.SetAlignment(centred ? Gdiplus::StringAlignmentCenter : Gdiplus::StringAlignmentNear);
        format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
        format.SetTrimming(Gdiplus::StringTrimmingEllipsisCharacter);
        // One line only; with the trimming above, a text too long for its box ends in an ellipsis.
        format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap);
        Gdiplus::SolidBrush brush(colour);
        g.DrawString(text.c_str(), -1, &font, box, &format, &brush);
    }

    void Picture(Gdiplus::Graphics& g, const std::wstring& file, RectF box)
    {
        Gdiplus::Bitmap picture((Folder() + file).c_str());
        // A picture that cannot be loaded is left out and the area keeps what was drawn before, so
        // a skin without the sample files still gives a sheet.
        if (picture.GetLastStatus() == Gdiplus::Ok)
            g.DrawImage(&picture, box);
    }

    static Color ArgbTokens(std::wstring& value)
    {
        // Four separate statements because each read shortens the caller's text, and C++ does not
        // fix the order in which the arguments of one call are evaluated. The order in the text is
        // alpha, red, green, blue.
        const int a = nsSkin::ReadSkinNumber(ReadSkinToken(value));
        const int r = nsSkin::ReadSkinNumber(ReadSkinToken(value));
        const int gr = nsSkin::ReadSkinNumber(ReadSkinToken(value));
        const int b = nsSkin::ReadSkinNumber(ReadSkinToken(value));
        return Color(static_cast<BYTE>(a), static_cast<BYTE>(r), static_cast<BYTE>(gr), static_cast<BYTE>(b));
    }

    void Draw(Gdiplus::Graphics& g, float w, float h)
    {
        const std::wstring& name = m_entry.name;
        // A copy, because reading the values uses up the text and the window may be painted more
        // than once.
        std::wstring params = m_entry.params;
        const CSkinIniFile file(m_skinFile);
        if (name == L"SlideList") {
            // This view takes its values from a section of its own and not from the parameters of
            // its entry.
            std::wstring back = file.GetString(L"SlideList", L"BackColor", L"");
            std::wstring first = file.GetString(L"SlideList", L"FirstItem", L"");
            std::wstring second = file.GetString(L"SlideList", L"SecondItem", L"");
            std::wstring prompt = file.GetString(L"SlideList", L"DefautItem", L"");
            g.Clear(ArgbTokens(back));
            const RECT slide = nsSkin::ReadSkinRect(first);
            const RECT transition = nsSkin::ReadSkinRect(second);
            const Color promptColour = ArgbTokens(prompt);
            // The distance from one slide to the next: both boxes with the gap between them, plus
            // that gap once more. A slide from 10 to 110 and a transition from 120 to 150 give 140
            // + 10 = 150, so the next slide starts at 160, again 10 after the transition.
            const int pitch = (transition.right - slide.left) + (transition.left - slide.right);
            Gdiplus::Pen frame(Color(0xFF111214), 3);
            Gdiplus::Pen lit(Color(0xFF18C0FF), 3);
            // The test for a positive pitch ends the loop at once when the rectangles are empty;
            // with a pitch of zero, i * pitch would never reach the width.
            for (int i = 0; pitch > 0 && i * pitch < w; ++i) {
                const float dx = static_cast<float>(i * pitch);
                const RectF box(slide.left + dx, static_cast<float>(slide.top),
                                static_cast<float>(slide.right - slide.left),
                                static_cast<float>(slide.bottom - slide.top));
                if (i == 0) {
                    Picture(g, L"A.png", box);
                } else if (i == 1) {
                    Picture(g, L"B.png", box);
                } else {
                    // ArgbTokens has taken the four colour numbers off this value, so what remains
                    // is the text to show.
                    Text(g, prompt, box, promptColour, 8, true);
                }
                // The second slide and its transition get the bright frame, to show how a
                // selection looks.
                g.DrawRectangle(i == 1 ? &lit : &frame, box);
                const RectF tbox(transition.left + dx, static_cast<float>(transition.top),
                                 static_cast<float>(transition.right - transition.left),
                                 static_cast<float>(transition.bottom - transition.top));
                g.DrawRectangle(i == 1 ? &lit : &frame, tbox);
            }
        } else if (name == L"MusicList") {
            const RECT block = nsSkin::ReadSkinRect(params);
            const COLORREF back = nsSkin::ReadSkinColor(params);
            g.Clear(Argb(back));
            const RectF box(static_cast<float>(block.left), static_cast<float>(block.top),
                            static_cast<float>(block.right - block.left), static_cast<float>(block.bottom - block.top));
            // With the rectangle and the colour read, the remaining parameter text is the
            // picture's file name.
            Picture(g, params, box);
            // Moved on by the right edge and not by the width, so the left margin repeats as the
            // gap: a block from 10 to 110 is followed by one at 120, and the text starts at 230.
            Picture(g, params, RectF(box.X + block.right, box.Y, box.Width, box.Height));
            Text(g, L"Drag Audio here", RectF(box.X + 2 * block.right, 0, 300, h), Color(0xFFF0F0FF), 9, false);
        } else if (name == L"TitleWnd") {
            const std::wstring frame = ReadSkinToken(params);
            const RECT box = nsSkin::ReadSkinRect(params);
            Picture(g, frame, RectF(0, 0, w, h));
            Text(g, L"Drag Title",
                 RectF(static_cast<float>(box.left) + 4, static_cast<float>(box.top),
                       static_cast<float>(box.right - box.left), static_cast<float>(box.bottom - box.top)),
                 Color(0xFFEEF6FF), 9, false);
        } else if (name == L"ProfileCombo") {
            const std::wstring picture = ReadSkinToken(params);
            const COLORREF caption = nsSkin::ReadSkinColor(params);
            Gdiplus::Bitmap bands((Folder() + picture).c_str());
            if (bands.GetLastStatus() == Gdiplus::Ok) {
                // The picture holds four states one above the other, and only the top quarter is
                // shown: of an 80-pixel picture, rows 0 to 19 are stretched over the whole view.
                const int band = static_cast<int>(bands.GetHeight()) / 4;
                g.DrawImage(&bands, RectF(0, 0, w, h), 0, 0, static_cast<float>(bands.GetWidth()),
                            static_cast<float>(band), Gdiplus::UnitPixel);
            }
            Picture(g, L"Icons\\mp4_small.png", RectF(1, (h - 16) / 2, 16, 16));
            // Starts after the 16-pixel icon and ends 21 pixels before the right edge, which keeps
            // the text off that end of the box.
            Text(g, L"MP4 Video (H.264)", RectF(19, 0, w - 40, h), Argb(caption), 8, false);
        } else if (name == L"FolderList" || name == L"TemplateList") {
            // TemplateList gives background, selection and text colour in this order, and each
            // read moves on to the next, so these three lines must not change places. FolderList
            // uses fixed colours and leaves its parameters unread.
            const COLORREF back = name == L"TemplateList" ? nsSkin::ReadSkinColor(params) : RGB(28, 30, 34);
            const COLORREF selected = name == L"TemplateList" ? nsSkin::ReadSkinColor(params) : RGB(20, 70, 95);
            const COLORREF text = name == L"TemplateList" ? nsSkin::ReadSkinColor(params) : RGB(220, 224, 230);
            g.Clear(Argb(back));
            const wchar_t* const rows[] = {L"Sample Pictures", L"Holiday 2026", L"Birthday", L"Garden"};
            for (int i = 0; i < 4; ++i) {
                if (i == 0) {
                    Gdiplus::SolidBrush brush(Argb(selected));
                    g.FillRectangle(&brush, RectF(0, 2, w, 24));
                }
                // Rows are 24 pixels high from y 2, so row 2 starts at 50. Its 16-pixel icon goes
                // at 54, which centres it in the row.
                Text(g, rows[i], RectF(28, 2 + i * 24.0f, w - 30, 24), Argb(text), 8, false);
                Picture(g, L"Icons\\web_small.png", RectF(6, 6 + i * 24.0f, 16, 16));
            }
        } else if (name == L"ThumblistCtrl") {
            // The parameters are read strictly from front to back: background, selection, cell,
            // the two spans, caption colour.
            const Color back = ArgbTokens(params);
            const Color selection = ArgbTokens(params);
            const RECT cell = nsSkin::ReadSkinRect(params);
            const int spanH = nsSkin::ReadSkinNumber(ReadSkinToken(params));
            const int spanV = nsSkin::ReadSkinNumber(ReadSkinToken(params));
            const Color caption = ArgbTokens(params);
            g.Clear(back);
            const int cw = static_cast<int>(cell.right - cell.left), ch = static_cast<int>(cell.bottom - cell.top);
            // As many whole cells as fit to the right of the first one's left edge: width 400,
            // left 10, cell 100 and span 20 give 390 / 120 = 3. The inner limit prevents a
            // division by zero, the outer one keeps at least one column for the remainder and
            // division below.
            const int columns =
                std::max(1, (static_cast<int>(w) - static_cast<int>(cell.left)) / std::max(1, cw + spanH));
            // Three rows are filled from left to right; with three columns, cell 4 lands in column
            // 1 of row 1.
            for (int i = 0; i < columns * 3; ++i) {
                const RectF box(static_cast<float>(cell.left + (i % columns) * (cw + spanH)),
                                static_cast<float>(cell.top + (i / columns) * (ch + spanV)), static_cast<float>(cw),
                                static_cast<float>(ch));
                Picture(g, i % 2 ? L"B.png" : L"A.png", box);
                Text(g, L"Template " + std::to_wstring(i + 1), RectF(box.X, box.GetBottom(), box.Width, 30), caption, 8,
                     true);
                // The second cell is framed in the selection colour, so that this value of the
                // skin can be seen too.
                if (i == 1) {
                    Gdiplus::Pen pen(selection, 2);
                    g.DrawRectangle(&pen, box);
                }
            }
        } else if (name == L"ImageThumblist") {
            // These parameters are put together as text in CSheetDialog::Open, background first
            // and then the text colour.
            const COLORREF back = nsSkin::ReadSkinColor(params);
            const COLORREF text = nsSkin::ReadSkinColor(params);
            g.Clear(Argb(back));
            Picture(g, L"A.png", RectF(20, 20, 96, 54));
            Text(g, L"evening.jpg", RectF(20, 76, 96, 20), Argb(text), 8, true);
            Picture(g, L"ImportMedia.PNG", RectF(140, 20, 96, 54));
        } else if (name == L"Picture") {
            g.Clear(Color(255, 0, 0, 0));
            // The largest 16:9 picture that fits, centred on black: in a 320 x 200 view the unit
            // is 20, giving 320 x 180 with bars of 10 above and below.
            const float side = std::min(w / 16, h / 9);
            Picture(g, L"B.png", RectF((w - side * 16) / 2, (h - side * 9) / 2, side * 16, side * 9));
        } else {
            // A view without a drawing of its own shows its name on dark red, so it stands out on
            // the sheet instead of leaving a hole.
            g.Clear(Color(255, 60, 20, 20));
            Text(g, name, RectF(0, 0, w, h), Color(255, 255, 255, 255), 9, true);
        }
    }

    std::wstring m_skinFile;
    SViewEntry m_entry;
};

// A skin dialog as the program builds it, with its pages and stand-ins for the other views.
class CSheetDialog : public nsSkin::CSkinDialog {
public:
    CSheetDialog(std::wstring skinFile, std::wstring section)
        : m_skinFile(std::move(skinFile)), m_section(std::move(section))
    {
    }

    // Without a parent the dialog is a popup at the screen's origin in the section's InitSize;
    // with one it is a child filling the given rectangle. False means that the window was not
    // created; a view that fails is merely left out.
    bool Open(HWND parent, const RECT* rect)
    {
        // The 40 x 30 size is only a start. The skin gives its size in pixels, and SetWindowPos
        // applies that once the window exists.
        CDialogTemplate dialog(L"", parent ? WS_CHILD : WS_POPUP, 0, 0, 40, 30, L"DejaVu Sans", 8);
        // Creation runs OnInitDialog, so the skin is already loaded when the size is set and the
        // views are added.
        if (!CreateIndirect(dialog.Get(), parent ? CWnd::FromHandle(parent) : nullptr))
            return false;
        const CSkinIniFile file(m_skinFile);
        std::wstring size = file.GetString(m_section, L"InitSize", L"");
        RECT design = nsSkin::ReadSkinRect(size);
        if (rect)
            design = *rect;
        SetWindowPos(parent ? nullptr : HWND_TOPMOST, rect ? design.left : 0, rect ? design.top : 0,
                     design.right - design.left, design.bottom - design.top, SWP_NOACTIVATE);
        for (const SViewEntry& view : ReadAppViews(file, m_section)) {
            // Pages that share a place with an earlier one are shown on their own instead.
            bool hidden = false;
            for (const RECT& shown : m_placed) {
                RECT overlap{};
                // Tested against every view placed so far, so the first entry in the section wins
                // a shared place. Views that merely touch do not count: 0 to 100 and 100 to 200
                // share no pixel.
                hidden = hidden || IntersectRect(&overlap, &shown, &view.rect);
            }
            if (hidden) {
                // Names of views that are not dialogs can land here as well; SaveSkinContactSheet
                // only looks up dialog names in the list, so they have no effect.
                m_hiddenPages.push_back(view.name);
                continue;
            }
            m_placed.push_back(view.rect);
            if (IsDialogSection(file, view.name)) {
                // A page is a dialog of the same class and opens its own views in turn, so nesting
                // follows the skin file to any depth.
                auto page = std::make_unique<CSheetDialog>(m_skinFile, view.name);
                if (page->Open(m_hWnd, &view.rect))
                    m_pages.push_back(std::move(page));
            } else {
                auto standIn = std::make_unique<CViewStandIn>(m_skinFile, view);
                if (standIn->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, view.rect, this, 0))
                    m_standIns.push_back(std::move(standIn));
            }
            // This page has an inner view that its own section does not supply here: the entry's
            // parameters describe it as a rectangle, one skipped value and a background colour.
            if (view.name == L"ListWnd") {
                std::wstring params = view.params;
                RECT viewer = nsSkin::ReadSkinRect(params);
                ReadSkinToken(params);
                const COLORREF back = nsSkin::ReadSkinColor(params);
                if (!m_pages.empty()) {
                    // Written as the text that Draw will read back: a background of RGB(10, 20,
                    // 30) becomes "10,20,30,200,205,212".
                    SViewEntry grid{L"ImageThumblist", viewer,
                                    std::to_wstring(GetRValue(back)) + L"," + std::to_wstring(GetGValue(back)) + L"," +
                                        std::to_wstring(GetBValue(back)) + L",200,205,212"};
                    auto standIn = std::make_unique<CViewStandIn>(m_skinFile, grid);
                    // The parent is the page opened last, so the rectangle counts from that page's
                    // corner and not from this dialog's.
                    if (standIn->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, viewer, m_pages.back().get(), 0))
                        m_standIns.push_back(std::move(standIn));
                }
            }
            // The same for the preview, whose parameters start with the picture area within the
            // page.
            if (view.name == L"PreViewWnd" && !m_pages.empty()) {
                std::wstring params = view.params;
                const RECT area = nsSkin::ReadSkinRect(params);
                auto standIn = std::make_unique<CViewStandIn>(m_skinFile, SViewEntry{L"Picture", area, L""});
                if (standIn->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, area, m_pages.back().get(), 0))
                    m_standIns.push_back(std::move(standIn));
            }
        }
        // Shown only when all children exist, and without taking the focus.
        ShowWindow(SW_SHOWNOACTIVATE);
        return true;
    }

    const std::vector<std::wstring>& HiddenPages() const { return m_hiddenPages; }
    // Adds the names from this dialog and from all pages below it. A name may appear twice, which
    // does no harm because the list is only searched.
    void CollectHidden(std::vector<std::wstring>& names) const
    {
        names.insert(names.end(), m_hiddenPages.begin(), m_hiddenPages.end());
        for (const auto& page : m_pages)
            page->CollectHidden(names);
    }

    BOOL OnInitDialog() override
    {
        // File and section have to be set before LoadSkin, and both come before the base class
        // starts the dialog with them.
        SetSkin(m_skinFile, m_section);
        LoadSkin();
        return CSkinDialog::OnInitDialog();
    }

private:
    std::wstring m_skinFile;
    std::wstring m_section;
    // Places taken by this dialog's own views, in its client coordinates; pages keep their own
    // list.
    std::vector<RECT> m_placed;
    std::vector<std::wstring> m_hiddenPages;
    std::vector<std::unique_ptr<CSheetDialog>> m_pages;
    std::vector<std::unique_ptr<CViewStandIn>> m_standIns;
};

// Copies a shown window from the screen.
std::unique_ptr<Gdiplus::Bitmap> CaptureWindow(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    // Reads the whole screen and not the window, so child windows appear as the user sees them;
    // anything lying over the window would be copied as well.
    const nsWin::CWindowDC screen(nullptr);
    const nsWin::CMemoryDC memory(screen);
    const nsWin::CBitmapHandle bitmap(CreateCompatibleBitmap(screen, w, h));
    {
        const nsWin::CScopedSelect select(memory, bitmap.Get());
        BitBlt(memory, 0, 0, w, h, screen, rect.left, rect.top, SRCCOPY);
    }
    auto picture = std::make_unique<Gdiplus::Bitmap>(bitmap.Get(), nullptr);
    // The clone has 32 bits per pixel whatever the depth of the screen, and it is what outlives
    // the handles released here.
    return std::unique_ptr<Gdiplus::Bitmap>(picture->Clone(0, 0, w, h, PixelFormat32bppARGB));
}

// A picture with its caption on the sheet. The layout uses the picture without a test, so only
// shots that succeeded may be added.
struct SShot {
    std::wstring caption;
    std::unique_ptr<Gdiplus::Bitmap> picture;
};

std::unique_ptr<Gdiplus::Bitmap> Shoot(const std::wstring& skinFile, const std::wstring& section,
                                       std::vector<std::wstring>* hidden)
{
    CSheetDialog dialog(skinFile, section);
    if (!dialog.Open(nullptr, nullptr))
        return nullptr;
    dialog.SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Painted and pumped twice: the first round lets the controls finish what painting sets off,
    // and the second draws the state they have reached.
    RedrawWindow(dialog.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    RedrawWindow(dialog.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    auto picture = CaptureWindow(dialog.m_hWnd);
    // The second pass of SaveSkinContactSheet hands in null, as it does not follow hidden pages
    // any further.
    if (hidden)
        dialog.CollectHidden(*hidden);
    dialog.DestroyWindow();
    // Lets the closing of the windows take effect on the screen before the next shot is taken
    // there.
    Pump();
    return picture;
}

// The four state pictures of a dialog cut at one strip, one above the other.
std::unique_ptr<Gdiplus::Bitmap> StateStrip(const std::wstring& folder, const std::wstring& dialog, const RECT& strip)
{
    // The order matches the labels below and the file names that the drawing of a dialog picture
    // writes.
    const wchar_t* const names[4] = {L"Main.png", L"Over.png", L"Down.png", L"Disabled.png"};
    const int w = strip.right - strip.left, h = strip.bottom - strip.top;
    // 90 pixels on the left for the labels and 6 between the rows: a strip of 1100 x 44 gives a
    // picture of 1190 x 200.
    auto out = std::make_unique<Gdiplus::Bitmap>(w + 90, (h + 6) * 4, PixelFormat32bppARGB);
    Gdiplus::Graphics g(out.get());
    g.Clear(Color(255, 12, 13, 15));
    const wchar_t* const labels[4] = {L"Normal", L"Over", L"Down", L"Disabled"};
    Gdiplus::FontFamily family(L"DejaVu Sans");
    Gdiplus::Font font(&family, 11, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    Gdiplus::SolidBrush ink(Color(255, 150, 156, 166));
    for (int i = 0; i < 4; ++i) {
        Gdiplus::Bitmap picture((folder + dialog + L"\\" + names[i]).c_str());
        // A state whose file does not load leaves its row empty, without a label, and the other
        // rows keep their places.
        if (picture.GetLastStatus() != Gdiplus::Ok)
            continue;
        g.DrawImage(&picture, RectF(90, static_cast<float>(i * (h + 6)), static_cast<float>(w), static_cast<float>(h)),
                    static_cast<float>(strip.left), static_cast<float>(strip.top), static_cast<float>(w),
                    static_cast<float>(h), Gdiplus::UnitPixel);
        // Centres the 11-pixel label roughly on its row: with a height of 44 the labels start at
        // 15, 65, 115 and 165.
        g.DrawString(labels[i], -1, &font, Gdiplus::PointF(8, static_cast<float>(i * (h + 6) + h / 2 - 7)), &ink);
    }
    return out;
}

// The device page with its quality list dropped down, and a skinned list with a scroll bar: the
// controls as the user meets them.
std::unique_ptr<Gdiplus::Bitmap> ShootOpenControls(const std::wstring& skinFile)
{
    const std::string narrow(skinFile.begin(), skinFile.end());
    // The scroll-bar library lies in the program folder, two levels above Skins\Default.
    std::wstring program = nsSkin::GetSkinFolder(skinFile) + L"..\\..\\";
    // Comes before the first call into the scroll-bar library. That library is then started and
    // given its skin, and only afterwards is a scroll bar attached to the list.
    SetDllDirectoryW(program.c_str());
    SkinSB_InitializeApp();
    SkinSB_LoadSkin(narrow.c_str(), "SCROLLBAR");
    CSheetDialog page(skinFile, L"DeviceWnd");
    if (!page.Open(nullptr, nullptr))
        return nullptr;
    page.SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    nsSkin::CSkinComboBox* combo = nullptr;
    // The last combo box of the page is kept. It stays null if there is none or if it is of
    // another class, and the drop-down is then left out of the shot.
    for (const auto& entry : page.GetComboBoxes())
        combo = dynamic_cast<nsSkin::CSkinComboBox*>(entry->window.get());
    std::vector<std::wstring> names;
    if (combo) {
        for (const wchar_t* item : {L"Quick Mode", L"Standard Mode", L"Advanced Mode"})
            combo->AddString(item);
        combo->SetCurSelNoNotify(0);
    }
    // A list box in the page's colours, with more rows than it shows.
    CSkinListBox list;
    const RECT listRect{16, 20, 144, 170};
    // The style keeps the list exactly 150 pixels high; otherwise Windows would shorten it to
    // whole rows.
    list.Create(WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, listRect, &page, 0);
    CBitmap main;
    // The page's picture is only borrowed: Detach takes the handle back out, so that the CBitmap
    // does not delete it at the end of the function.
    main.Attach(page.GetMainImage());
    list.SetBackground(listRect, &main);
    main.Detach();
    list.SetTextColor(RGB(220, 224, 230));
    list.SetFont(page.GetFont(), FALSE);
    for (int i = 1; i <= 20; ++i)
        list.AddString(L"Holiday clip " + std::to_wstring(i));
    list.SetCurSel(2);
    // Attached once the list has its 20 rows, more than fit, so there is something to scroll.
    SkinSB_InitializeScrollBar(list.m_hWnd);
    Pump();
    if (combo) {
        combo->ShowDropDown();
        Pump();
        // Imitates the pointer 4 pixels into the second row, so that the open list shows its
        // highlight: with rows of 20 pixels the point is 10, 24.
        if (auto* popup = nsSkin::FindListPopup(combo->GetOpenPopup()))
            popup->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, popup->GetRowHeight() + 4));
    }
    // RDW_FRAME is needed because the scroll bar lies in the frame of the list and not in its
    // client area.
    RedrawWindow(list.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW);
    Pump();
    RECT area = page.GetWindowRect();
    area.bottom += 90; // the dropped list hangs below the page
    const int w = area.right - area.left, h = area.bottom - area.top;
    std::unique_ptr<Gdiplus::Bitmap> copy;
    {
        // Copied here and not with CaptureWindow, which takes just the rectangle of one window:
        // the dropped list is a window of its own and reaches below the page.
        const nsWin::CWindowDC screen(nullptr);
        const nsWin::CMemoryDC memory(screen);
        const nsWin::CBitmapHandle bitmap(CreateCompatibleBitmap(screen, w, h));
        {
            const nsWin::CScopedSelect selected(memory, bitmap);
            BitBlt(memory, 0, 0, w, h, screen, area.left, area.top, SRCCOPY);
        }
        Gdiplus::Bitmap picture(bitmap, nullptr);
        copy.reset(picture.Clone(0, 0, w, h, PixelFormat32bppARGB));
    }
    // The list is a child of the page, so it goes first, while its parent still exists.
    list.DestroyWindow();
    page.DestroyWindow();
    Pump();
    return copy;
}

} // namespace

bool SaveSkinContactSheet(const std::wstring& skinFile, const std::wstring& pngPath)
{
    wchar_t full[MAX_PATH] = {};
    // The profile functions look for a bare file name in the Windows folder, so the path is made
    // complete before anything is read.
    GetFullPathNameW(skinFile.c_str(), MAX_PATH, full, nullptr);
    const std::wstring path = full;
    const CSkinIniFile file(path);
    // Dialog sections, and which of them are pages of another one.
    std::vector<wchar_t> names(65536);
    GetPrivateProfileSectionNamesW(names.data(), static_cast<DWORD>(names.size()), path.c_str());
    std::vector<std::wstring> dialogs;
    std::vector<std::wstring> pages;
    // The names stand one after another, each ended by a null, with an empty one at the end: for
    // "AB" and "CD" the pointer goes from 0 to 3 to 6, where the loop stops.
    for (const wchar_t* name = names.data(); *name; name += wcslen(name) + 1) {
        if (!IsDialogSection(file, name))
            continue;
        dialogs.push_back(name);
        // Collects every placed name, views included; only names that are also dialogs matter in
        // the searches below.
        for (const SViewEntry& view : ReadAppViews(file, name))
            pages.push_back(view.name);
    }
    std::vector<SShot> shots;
    std::vector<std::wstring> hidden;
    // First pass: dialogs that no section places are opened whole, and the pages left out of them
    // are gathered in hidden.
    for (const std::wstring& dialog : dialogs) {
        if (std::find(pages.begin(), pages.end(), dialog) != pages.end())
            continue;
        auto picture = Shoot(path, dialog, &hidden);
        if (picture)
            shots.push_back({dialog, std::move(picture)});
    }
    // Second pass: pages that were left out somewhere are opened alone. It needs the complete
    // list, so it cannot be merged with the first pass; dialogs placed nowhere are skipped because
    // they already have their shot.
    for (const std::wstring& dialog : dialogs) {
        const bool placedNowhere = std::find(pages.begin(), pages.end(), dialog) == pages.end();
        const bool hiddenPage = std::find(hidden.begin(), hidden.end(), dialog) != hidden.end();
        if (!hiddenPage || placedNowhere)
            continue;
        auto picture = Shoot(path, dialog, nullptr);
        if (picture)
            shots.push_back({dialog + L" (page)", std::move(picture)});
    }
    const std::wstring folder = nsSkin::GetSkinFolder(path);
    if (auto controls = ShootOpenControls(path))
        shots.push_back({L"DeviceWnd with the quality list open, a skinned list", std::move(controls)});
    // Both strips are 1100 pixels wide and 44 high. StateStrip returns a picture even when files
    // are missing, so the sheet has at least these two shots.
    shots.push_back({L"MainDlg title bar, four states", StateStrip(folder, L"MainDlg", RECT{0, 0, 1100, 44})});
    shots.push_back({L"MainDlg toolbar, four states", StateStrip(folder, L"MainDlg", RECT{0, 456, 1100, 500})});

    // Lay the shots out in rows no wider than 2300 pixels.
    const int margin = 24, captionHeight = 26, maxWidth = 2300;
    int x = margin, y = margin, rowHeight = 0, width = 0;
    std::vector<POINT> places;
    for (const SShot& shot : shots) {
        const int w = static_cast<int>(shot.picture->GetWidth()), h = static_cast<int>(shot.picture->GetHeight());
        // A shot that is first in its row stays there even if it is too wide, or it would leave an
        // empty row behind. After a shot 1176 wide x is 1224, and one of 1100 would reach 2348
        // with its margin, so it starts a new row.
        if (x > margin && x + w + margin > maxWidth) {
            x = margin;
            // Below the tallest shot of the row plus caption and margin: from y 24 with a height
            // of 600, the next row starts at 674.
            y += rowHeight + captionHeight + margin;
            rowHeight = 0;
        }
        places.push_back(POINT{x, y});
        x += w + margin;
        // x already includes the margin after the shot, so the widest row gives the full sheet
        // width; a single shot of 1190 gives 1238.
        width = std::max(width, x);
        rowHeight = std::max(rowHeight, h);
    }
    const int height = y + rowHeight + captionHeight + margin;
    Gdiplus::Bitmap sheet(width, height, PixelFormat24bppRGB);
    {
        Gdiplus::Graphics g(&sheet);
        g.Clear(Color(255, 64, 68, 76));
        g.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
        Gdiplus::FontFamily family(L"DejaVu Sans");
        Gdiplus::Font font(&family, 15, Gdiplus::FontStyleBold, Gdiplus::UnitPixel);
        Gdiplus::SolidBrush ink(Color(255, 240, 240, 240));
        for (size_t i = 0; i < shots.size(); ++i) {
            g.DrawString(shots[i].caption.c_str(), -1, &font,
                         Gdiplus::PointF(static_cast<float>(places[i].x), static_cast<float>(places[i].y)), &ink);
            // The caption takes the top 26 pixels of each place and the picture goes below it,
            // which is why the row height counts pictures only and the caption is added
            // separately.
            g.DrawImage(shots[i].picture.get(), static_cast<INT>(places[i].x),
                        static_cast<INT>(places[i].y + captionHeight));
        }
    }
    if (!SaveImageWithEncoder(sheet, pngPath, L"image/png")) {
        fwprintf(stderr, L"skingen: cannot write %ls\n", pngPath.c_str());
        return false;
    }
    return true;
}

} // namespace skingen
