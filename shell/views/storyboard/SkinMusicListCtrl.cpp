// The music strip's window: painting, drops, the context menu, selection and the tooltip.
#include "shell/views/storyboard/SkinMusicListCtrl.h"

#include <commdlg.h>
#include <shlwapi.h>

#include <algorithm>

#include "classlib/DroppedFiles.h"
#include "classlib/FileDialog.h"
#include "interfaces/CommandExecutive.h"
#include "interfaces/SkinScrollBar.h"
#include "media/MediaExtensionTable.h"
#include "shell/views/ImportRefusal.h"
#include "skin/SkinValues.h"

namespace nsStoryboard {

namespace {

// Both are ARGB with full alpha: the first frames selected blocks, the second draws the prompt and
// the checking text.
constexpr Gdiplus::ARGB kSelectionColour = 0xFF18C0FF;
constexpr Gdiplus::ARGB kPromptColour = 0xFFF0F0FF;

} // namespace

CSkinMusicListCtrl::CSkinMusicListCtrl(CStoryboard* storyboard) : m_shown(storyboard)
{
    // The model has already changed its blocks when this runs, so the bar and the paint use the
    // new layout.
    m_model.SetFollower([this](const SStoryboardChange& change) { FollowStoryboard(change); });
    m_judge.SetProgress([this] {
        // The judge reports once more when a batch is done; the text is empty when it is idle,
        // which also gives the normal pointer back.
        m_ownChecking = CheckingText(m_judge, m_language);
        Repaint();
    });
}

LRESULT CSkinMusicListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The pointer says that work goes on beside the window, which still takes every click.
    if (message == WM_SETCURSOR && LOWORD(lParam) == HTCLIENT && (!m_ownChecking.empty() || !m_outerChecking.empty())) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_APPSTARTING));
        // TRUE ends the handling of the message; the default would put the window's usual pointer
        // back.
        return TRUE;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CSkinMusicListCtrl::SetCheckingText(const std::wstring& text)
{
    if (text == m_outerChecking)
        return;
    m_outerChecking = text;
    Repaint();
}

void CSkinMusicListCtrl::JudgeAndAdd(std::vector<std::wstring> paths)
{
    if (paths.empty())
        return;
    // Returns at once; the verdict comes later on this thread. Capturing `this` relies on m_judge
    // being the last member: it is destroyed first, and a judge that has ended no longer calls
    // back.
    m_judge.Judge(std::move(paths), EImportTarget::Music, [this](SVerdict verdict) {
        AddFiles(verdict.usable);
        ShowRefusal(verdict.refused, m_hWnd, m_language, m_settings);
    });
}
CSkinMusicListCtrl::~CSkinMusicListCtrl() = default;

// To be called before Create, which reads the skin folder through the settings and translates the
// prompt with the language.
void CSkinMusicListCtrl::SetInterfaces(ICommandExecutive* executive, IAppSettings* settings, ILanguageManager* language)
{
    m_executive = executive;
    m_settings = settings;
    m_language = language;
}

BOOL CSkinMusicListCtrl::Create(CWnd* parent, const std::wstring& params, const RECT& rect)
{
    if (!CWnd::Create(nullptr, L"", WS_CHILD | WS_VISIBLE, rect, parent, 0))
        return FALSE;
    SkinSB_InitializeScrollBar(m_hWnd);
    m_model.SetPageWidth(rect.right - rect.left);
    // A copy, because each reader takes its values off the front: rectangle, then colour, and what
    // is left is the picture's name. The order of the calls is the order of the parameters.
    std::wstring value = params;
    m_model.SetTemplate(nsSkin::ReadSkinRect(value));
    const COLORREF colour = nsSkin::ReadSkinColor(value);
    // COLORREF keeps red in the lowest byte, ARGB keeps blue there, so the channels are placed one
    // by one: R 16, G 32, B 48 (0x00302010) becomes 0xFF102030.
    m_background = 0xFF000000 | static_cast<Gdiplus::ARGB>(GetRValue(colour)) << 16 |
                   static_cast<Gdiplus::ARGB>(GetGValue(colour)) << 8 | GetBValue(colour);
    while (!value.empty() && value.front() == L' ')
        value.erase(0, 1);
    wchar_t picture[MAX_PATH] = {};
    lstrcpynW(picture, CurrentSkinFolder(m_settings).c_str(), MAX_PATH);
    // PathAppendW fails when the joined path exceeds MAX_PATH; the picture then stays null and
    // OnPaint draws the blocks without it.
    if (!value.empty() && PathAppendW(picture, value.c_str()))
        m_blockPicture = LoadPicture(picture);
    m_prompt = Translate(m_language, L"Drag Audio here", L"TitleWnd");
    DragAcceptFiles(TRUE);
    if (m_tooltip.Create(this))
        m_tooltip.AddTool(m_hWnd, L"");
    // The tool covers the whole window, gaps included, so the tip stays off until the mouse is
    // over a block.
    m_tooltip.Activate(FALSE);
    // The storyboard may have held music before the window existed, when UpdateScrollBar had
    // nothing to work on.
    UpdateScrollBar();
    return TRUE;
}

void CSkinMusicListCtrl::AddFile(const std::wstring& path)
{
    AddFiles({path});
}

// Nothing is judged here: the paths go straight to the storyboard, and the blocks appear through
// its notice. JudgeAndAdd is the way in for files that must be checked first.
void CSkinMusicListCtrl::AddFiles(const std::vector<std::wstring>& paths)
{
    Storyboard().AddMusic(paths);
}

void CSkinMusicListCtrl::RemoveAll()
{
    Storyboard().ClearMusic();
}

void CSkinMusicListCtrl::FollowStoryboard(const SStoryboardChange& change)
{
    // The blocks were laid out again: the tooltip's block is gone.
    if (change.kind != EStoryboardChange::Inserted && m_hWnd)
        m_tooltip.Activate(FALSE);
    UpdateScrollBar();
    Repaint();
}

void CSkinMusicListCtrl::OnNotify(IMorviAppModuleView*, LPARAM argument)
{
    if (argument != WM_APP + 2002)
        return;
    m_prompt = Translate(m_language, L"Drag Audio here", L"TitleWnd");
    Repaint();
}

void CSkinMusicListCtrl::ClearSelection()
{
    if (!m_model.Selected())
        return;
    m_model.ClearSelection();
    Repaint();
}

HRESULT CSkinMusicListCtrl::GetName(wchar_t* buffer, int size)
{
    if (!buffer)
        return E_POINTER;
    // The name is cut to fit with its terminator: a size of 6 turns "MusicList" into "Music". With
    // a size of 0 or less nothing is written, yet the result is still S_OK.
    if (size > 0)
        lstrcpynW(buffer, m_name.c_str(), size);
    return S_OK;
}

HRESULT CSkinMusicListCtrl::Destroy()
{
    if (m_hWnd)
        DestroyWindow();
    // The object must come from new, and nobody may touch it after this call. The window goes
    // first, while its handlers still have a whole object.
    delete this;
    return S_OK;
}

BOOL CSkinMusicListCtrl::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_MOUSEMOVE && m_tooltip.m_hWnd)
        m_tooltip.RelayEvent(msg);
    return CWnd::PreTranslateMessage(msg);
}

void CSkinMusicListCtrl::UpdateScrollBar()
{
    if (!m_hWnd)
        return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // Set before the next call, because NeedsScrollBar compares this width with the blocks' total.
    m_model.SetClientWidth(client.right);
    SetHorizontalScroll(m_hWnd, m_model.NeedsScrollBar(), m_model.TotalWidth(), m_model.PageWidthValue(),
                        m_model.ScrollPos());
}

void CSkinMusicListCtrl::Repaint()
{
    // No background erase: OnPaint fills the whole area itself, and erasing first would flicker.
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CSkinMusicListCtrl::OnPaint()
{
    PaintBuffered(m_hWnd, [this](Gdiplus::Graphics& graphics, const RECT& client) {
        graphics.Clear(Gdiplus::Color(m_background));
        Gdiplus::Pen selection(Gdiplus::Color(kSelectionColour), 2.0f);
        for (const SMusicBlock& block : m_model.Blocks()) {
            const Gdiplus::Rect box(block.rect.left, block.rect.top, block.rect.right - block.rect.left,
                                    block.rect.bottom - block.rect.top);
            if (m_blockPicture)
                graphics.DrawImage(m_blockPicture.get(), box);
            if (block.selected)
                graphics.DrawRectangle(&selection, box);
        }
        // The strip's own judging goes before the text set from outside; either one replaces the
        // prompt.
        const std::wstring& checking = !m_ownChecking.empty() ? m_ownChecking : m_outerChecking;
        if ((m_model.Count() == 0 && !m_prompt.empty()) || !checking.empty()) {
            const auto font = MakePromptFont();
            Gdiplus::SolidBrush brush{Gdiplus::Color(kPromptColour)};
            Gdiplus::StringFormat format;
            format.SetAlignment(Gdiplus::StringAlignmentCenter);
            format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
            // How far the judging is stands after the last block, where the next ones land.
            LONG left = 0;
            for (const SMusicBlock& block : m_model.Blocks())
                left = std::max(left, block.rect.right);
            // With no blocks the text is centred in the whole strip. With the last block ending at
            // 180 in a client 400 wide, it is centred in the remaining 220.
            const Gdiplus::RectF area(static_cast<Gdiplus::REAL>(left), 0,
                                      static_cast<Gdiplus::REAL>(client.right - left),
                                      static_cast<Gdiplus::REAL>(client.bottom));
            if (font)
                graphics.DrawString((checking.empty() ? m_prompt : checking).c_str(), -1, font.get(), area, &format,
                                    &brush);
        }
    });
}

void CSkinMusicListCtrl::OnDropFiles(HDROP drop)
{
    // The names are copied out first, since DragFinish frees the memory behind the drop.
    const std::vector<std::wstring> names = ReadDroppedFiles(drop).names;
    DragFinish(drop);
    JudgeAndAdd(names);
}

void CSkinMusicListCtrl::OnHScroll(UINT code, UINT position, HWND)
{
    if (!m_model.OnHScroll(static_cast<int>(code), static_cast<int>(static_cast<short>(position))))
        return;
    // Windows does not leave the thumb at a new place by itself; the position the model settled on
    // has to be set.
    SetScrollPos(m_hWnd, SB_HORZ, m_model.ScrollPos(), TRUE);
    Repaint();
}

void CSkinMusicListCtrl::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // A minimised window reports no usable width, so the strip keeps the layout it had.
    if (type == SIZE_MINIMIZED || cx <= 0)
        return;
    // The model goes first: the bar takes its page and position from it.
    m_model.Resize(cx);
    UpdateScrollBar();
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CSkinMusicListCtrl::OnLButtonDown(UINT, POINT)
{
    ::SetFocus(m_hWnd);
}

void CSkinMusicListCtrl::OnLButtonUp(UINT, POINT point)
{
    const std::optional<size_t> hit = m_model.SelectAt(point);
    if (hit && m_executive) {
        SCommandParam param;
        // The cast matters: with two base classes the interface pointer can differ from `this`,
        // and a receiver can only turn the exact interface pointer back.
        param.words[4] = reinterpret_cast<INT_PTR>(static_cast<IMorviAppModuleView*>(this));
        // Points into the storyboard's own string, so it holds only until the music list changes;
        // a command that needs the path later must copy it.
        param.words[5] = reinterpret_cast<INT_PTR>(m_model.PathOf(*hit).c_str());
        m_executive->Execute(L"ChangeSelectItem", kCommandClick, &param);
    }
    Repaint();
}

std::vector<std::wstring> CSkinMusicListCtrl::ChooseAudioFiles()
{
    // The dialog's name buffer grows with the selection: a long one is never cut.
    CFileDialog dialog(true, L"", L"",
                       OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_PATHMUSTEXIST |
                           OFN_FILEMUSTEXIST | OFN_EXPLORER,
                       L"Music Files|" + MusicFilePatterns() + L"|", m_hWnd);
    dialog.SetTitle(Translate(m_language, L"Select Files", L"TitleWnd"));
    dialog.SetLanguage(m_language);
    // Cancelling gives an empty list, which JudgeAndAdd ignores.
    if (dialog.DoModal() != IDOK)
        return {};
    return dialog.GetPathNames();
}

void CSkinMusicListCtrl::OnRButtonDown(UINT flags, POINT point)
{
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, kAddAudioCommand, Translate(m_language, L"Add Audio", L"TitleWnd").c_str());
    AppendMenuW(menu, MF_STRING, kClearCommand, Translate(m_language, L"Clear", L"TitleWnd").c_str());
    POINT screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    // TPM_RETURNCMD hands back the chosen command instead of posting WM_COMMAND. A menu closed
    // without a choice gives 0, which matches neither branch.
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y, 0, m_hWnd, nullptr));
    DestroyMenu(menu);
    if (chosen == kAddAudioCommand) {
        JudgeAndAdd(ChooseAudioFiles());
    } else if (chosen == kClearCommand) {
        RemoveAll();
    }
    CWnd::OnRButtonDown(flags, point);
}

void CSkinMusicListCtrl::OnMouseMove(UINT flags, POINT point)
{
    if (m_model.Count() > 0) {
        const std::optional<size_t> block = m_model.BlockAt(point);
        // True only when the pointer enters another block or leaves one, so the tip is not
        // rewritten on every mouse move.
        if (m_model.ShowTipFor(block)) {
            if (block) {
                // Only the name is shown, without its folder: "C:\Music\a.mp3" gives "a.mp3".
                m_tipText = PathFindFileNameW(m_model.PathOf(*block).c_str());
                m_tooltip.UpdateTipText(m_tipText, m_hWnd);
                m_tooltip.Activate(TRUE);
            } else {
                m_tooltip.Activate(FALSE);
            }
        }
    }
    CWnd::OnMouseMove(flags, point);
}

// Passes control notifications on unchanged; the host's notices arrive in the other overload, the
// one with a sender.
BOOL CSkinMusicListCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return CWnd::OnNotify(wParam, lParam, result);
}

} // namespace nsStoryboard
