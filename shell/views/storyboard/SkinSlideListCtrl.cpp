// The slide strip's window: skin settings, adding and loading slides, drops, painting,
// selection, editing and the Delete key. The slot arithmetic is the model's.
#include "shell/views/storyboard/SkinSlideListCtrl.h"

#include <shlwapi.h>

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <thread>

#include "classlib/DroppedFiles.h"
#include "engine/canvas/FrameCanvasFit.h"
#include "engine/titles/TemplateStore.h"
#include "interfaces/CommandExecutive.h"
#include "interfaces/FrameCapture.h"
#include "interfaces/SkinScrollBar.h"
#include "interfaces/MediaEditor.h"
#include "interfaces/MediaVault.h"
#include "media/DIB.h"
#include "shell/views/ImportRefusal.h"
#include "skin/SkinIniFile.h"
#include "skin/SkinValues.h"

namespace nsStoryboard {

namespace {

constexpr Gdiplus::ARGB kLitFrame = 0xFF18C0FF;
constexpr Gdiplus::ARGB kUnlitFrame = 0xFF111214;
constexpr int kPictureKind = 0;
constexpr int kVideoKind = 1;
constexpr int kTransitionTemplate = 1;
constexpr int kThumbnailBytes = 61880;
constexpr wchar_t kDragMarker[] = L"Profile::Type:";

Gdiplus::Rect ToRect(const RECT& box)
{
    return {box.left, box.top, box.right - box.left, box.bottom - box.top};
}

} // namespace

bool ReadTemplateDragText(const std::wstring& name, int& type, int& id)
{
    const size_t at = name.find(kDragMarker);
    return at != std::wstring::npos && swscanf(name.c_str() + at, L"Profile::Type:%d,ID:%d", &type, &id) == 2;
}

namespace {

// Decode lanes for slide pictures: one core is left to the user-interface thread.
int SlidePictureLanes()
{
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, 3);
}

} // namespace

CSkinSlideListCtrl::CSkinSlideListCtrl(CStoryboard* storyboard) : m_shown(storyboard), m_loader(SlidePictureLanes())
{
    m_model.SetFollower([this](const SStoryboardChange& change) { FollowStoryboard(change); });
    m_judge.SetProgress([this] { ShowJudgeProgress(); });
    m_loader.SetVideoDecoder(
        [this](const std::wstring& path, int longestSide) { return VideoFrame(path, longestSide); });
}
CSkinSlideListCtrl::~CSkinSlideListCtrl() = default;

void CSkinSlideListCtrl::SetInterfaces(ICommandExecutive* executive, IAppSettings* settings, ILanguageManager* language,
                                       IMediaEditor* editor, IThumbnailCache* thumbnails)
{
    m_executive = executive;
    m_settings = settings;
    m_language = language;
    m_editor = editor;
    m_thumbnails = thumbnails;
}

BOOL CSkinSlideListCtrl::Create(const RECT& rect, CWnd* parent)
{
    if (!CWnd::Create(nullptr, L"", WS_CHILD | WS_VISIBLE, rect, parent, 0))
        return FALSE;
    SkinSB_InitializeScrollBar(m_hWnd);
    m_loader.SetReadyNotice([this] { TakeReadyPictures(); });
    m_skinFolder = CurrentSkinFolder(m_settings);
    LoadSkinSettings(m_skinFolder + L"\\skin.ini");
    DragAcceptFiles(TRUE);
    return TRUE;
}

void CSkinSlideListCtrl::LoadSkinSettings(const std::wstring& skinFile)
{
    const CSkinIniFile ini(skinFile);
    std::wstring value = ini.GetString(L"SlideList", L"BackColor", L"");
    if (!value.empty())
        m_background = PopARGB(value);
    value = ini.GetString(L"SlideList", L"FirstItem", L"");
    const RECT slideTemplate = nsSkin::ReadSkinRect(value);
    value = ini.GetString(L"SlideList", L"SecondItem", L"");
    const RECT transitionTemplate = nsSkin::ReadSkinRect(value);
    value = ini.GetString(L"SlideList", L"DefautItem", L"");
    if (!value.empty()) {
        m_promptColour = PopARGB(value);
        m_promptUntranslated = value;
        m_prompt = Translate(m_language, value, L"SlideList");
    }
    RECT client{};
    if (m_hWnd)
        ::GetClientRect(m_hWnd, &client);
    for (unsigned ticket : m_model.TakeDroppedTickets())
        m_loader.Cancel(ticket);
    m_model.Layout(slideTemplate, transitionTemplate, client.right);
    // The bar appears with the first slot appended; at first the range is empty.
    if (m_hWnd)
        ShowScrollBar(m_hWnd, SB_HORZ, FALSE);
    if (m_model.SlideCount() > 0) {
        for (size_t i = 0; i < m_model.SlideCount(); ++i)
            LoadSlotPictures(i);
        UpdateScrollBar();
    }
    Repaint();
}

HRESULT CSkinSlideListCtrl::GetName(wchar_t* buffer, int size)
{
    if (!buffer)
        return E_POINTER;
    if (size > 0)
        lstrcpynW(buffer, m_name.c_str(), size);
    return S_OK;
}

HRESULT CSkinSlideListCtrl::Destroy()
{
    if (m_hWnd)
        DestroyWindow();
    delete this;
    return S_OK;
}

std::wstring CSkinSlideListCtrl::TransitionPicturePath(int id) const
{
    SC_Profile_ShortInfo* info = SC_Profile_Templates::GetInstance()->FindProfile(kTransitionTemplate, id);
    return info ? info->GetThumbPath() : std::wstring();
}

void CSkinSlideListCtrl::FitPicture(SSlideListItem& slot) const
{
    slot.pictureBox = slot.slideBox;
    if (!slot.slidePicture)
        return;
    const RECT picture{0, 0, static_cast<LONG>(slot.slidePicture->GetWidth()),
                       static_cast<LONG>(slot.slidePicture->GetHeight())};
    slot.pictureBox = FitPictureToFrame(slot.slideBox, picture);
}

// A clip's slide shows its first frame, however it came to the strip: the media pane's snapshot
// when it has made one, else a frame captured now (on a loader lane, never on this thread); the
// camera picture only when no frame can be had.
std::unique_ptr<Gdiplus::Bitmap> CSkinSlideListCtrl::VideoFrame(const std::wstring& path, int longestSide) const
{
    if (m_thumbnails) {
        std::vector<BYTE> buffer(kThumbnailBytes);
        int size = kThumbnailBytes;
        int info[2] = {};
        if (m_thumbnails->Lookup(path.c_str(), buffer.data(), &size, info) && size > 0) {
            nsDIBFilter::CDIB dib;
            if (dib.CopyFrom(reinterpret_cast<const BITMAPINFOHEADER*>(buffer.data()), static_cast<SIZE_T>(size)))
                if (auto frame = BitmapFromDIB(dib))
                    return frame;
        }
    }
    if (m_executive) {
        static std::atomic<unsigned> number{0};
        wchar_t temp[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, temp);
        const std::wstring jpeg = std::wstring(temp) + L"VostrelSlideFrame-" +
                                  std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++number) + L".jpg";
        SThumbnailInfo info{};
        info.words[0] = longestSide;
        info.words[1] = longestSide;
        SCommandParam param;
        param.words[1] = reinterpret_cast<INT_PTR>(&info);
        param.words[3] = 0;
        param.words[4] = reinterpret_cast<INT_PTR>(path.c_str());
        param.words[5] = reinterpret_cast<INT_PTR>(jpeg.c_str());
        std::unique_ptr<Gdiplus::Bitmap> frame;
        if (SUCCEEDED(m_executive->Execute(L"Framegrab", kCommandClick, &param)))
            frame = DecodeSlidePicture(jpeg, longestSide);
        ::DeleteFileW(jpeg.c_str());
        if (frame)
            return frame;
    }
    return LoadPicture(m_skinFolder + L"\\VideoNormal.PNG");
}

// Twice the slide box: sharp enough when drawn, small enough for hundreds of photos. The picture
// is made by the loader; until it comes the slot shows its empty frame.
void CSkinSlideListCtrl::RequestSlidePicture(size_t index)
{
    const SSlideItemInfo* slide = m_model.SlideIn(index);
    if (!slide || index >= m_model.Count())
        return;
    SSlideListItem& slot = m_model.Slots()[index];
    m_loader.Cancel(slot.pictureTicket);
    slot.slidePicture.reset();
    const RECT box = m_model.SlideTemplate();
    slot.pictureTicket = m_loader.Request(slide->path, 2 * std::max<int>(box.right - box.left, box.bottom - box.top),
                                          slide->type == SlotVideo);
    FitPicture(slot);
}

void CSkinSlideListCtrl::TakeReadyPictures()
{
    for (CSlidePictureLoader::SReady& ready : m_loader.Take()) {
        if (TakeTransitionPicture(ready))
            continue;
        for (SSlideListItem& slot : m_model.Slots()) {
            if (slot.pictureTicket != ready.ticket)
                continue;
            slot.pictureTicket = 0;
            slot.slidePicture = std::move(ready.picture);
            FitPicture(slot);
            if (m_hWnd)
                ::InvalidateRect(m_hWnd, &slot.slideBox, FALSE);
            break;
        }
    }
}

LRESULT CSkinSlideListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The pointer says that work goes on beside the window, which still takes every click.
    if (message == WM_SETCURSOR && LOWORD(lParam) == HTCLIENT && (!m_ownChecking.empty() || !m_outerChecking.empty())) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_APPSTARTING));
        return TRUE;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// Transition pictures are small and shared by many slots: each is read once, off this thread, and
// copied into every slot that shows it. Null until it has come (reading twenty of them at once held
// the window for 80 ms).
std::unique_ptr<Gdiplus::Bitmap> CSkinSlideListCtrl::TransitionPicture(int id)
{
    const auto found = m_transitionPictures.find(id);
    if (found != m_transitionPictures.end()) {
        const Gdiplus::Rect whole(0, 0, static_cast<INT>(found->second->GetWidth()),
                                  static_cast<INT>(found->second->GetHeight()));
        std::unique_ptr<Gdiplus::Bitmap> copy(found->second->Clone(whole, PixelFormat32bppARGB));
        return copy && copy->GetLastStatus() == Gdiplus::Ok ? std::move(copy) : nullptr;
    }
    if (m_transitionTickets.count(id) == 0) {
        const std::wstring path = TransitionPicturePath(id);
        if (!path.empty())
            m_transitionTickets[id] = m_loader.Request(path, 0);
    }
    return nullptr;
}

// A transition picture that came: kept (unless it could not be read, so that a later use asks
// again) and given to every slide of that transition still without one.
bool CSkinSlideListCtrl::TakeTransitionPicture(CSlidePictureLoader::SReady& ready)
{
    const auto asked = std::find_if(m_transitionTickets.begin(), m_transitionTickets.end(),
                                    [&](const auto& entry) { return entry.second == ready.ticket; });
    if (asked == m_transitionTickets.end())
        return false;
    const int id = asked->first;
    m_transitionTickets.erase(asked);
    if (!ready.picture)
        return true;
    m_transitionPictures[id] = std::move(ready.picture);
    for (size_t i = 0; i < m_model.SlideCount() && i < m_model.Count(); ++i) {
        SSlideListItem& slot = m_model.Slots()[i];
        if (m_model.SlideIn(i)->transitionId != id || slot.transitionPicture)
            continue;
        slot.transitionPicture = TransitionPicture(id);
        if (m_hWnd)
            ::InvalidateRect(m_hWnd, &slot.transitionBox, FALSE);
    }
    return true;
}

void CSkinSlideListCtrl::LoadSlotPictures(size_t index)
{
    const SSlideItemInfo* slide = m_model.SlideIn(index);
    if (!slide || index >= m_model.Count())
        return;
    RequestSlidePicture(index);
    m_model.Slots()[index].transitionPicture = TransitionPicture(slide->transitionId);
}

void CSkinSlideListCtrl::FollowStoryboard(const SStoryboardChange& change)
{
    for (unsigned ticket : m_model.TakeDroppedTickets())
        m_loader.Cancel(ticket);
    switch (change.kind) {
    case EStoryboardChange::Inserted:
        for (size_t i = change.index; i < change.index + change.count; ++i)
            LoadSlotPictures(i);
        break;
    case EStoryboardChange::Path:
        // The slide shows the edited file: a turned picture, the first frame of a trimmed clip.
        RequestSlidePicture(change.index);
        break;
    case EStoryboardChange::Transition:
        if (const SSlideItemInfo* slide = m_model.SlideIn(change.index))
            m_model.Slots()[change.index].transitionPicture = TransitionPicture(slide->transitionId);
        break;
    case EStoryboardChange::Reset:
        if (m_hWnd)
            SetScrollPos(m_hWnd, SB_HORZ, 0, FALSE);
        break;
    case EStoryboardChange::Removed:
        break;
    }
    // A batch of added files sets the bar and repaints once, at its end.
    if (m_adding)
        return;
    if (change.kind != EStoryboardChange::Path && change.kind != EStoryboardChange::Transition)
        UpdateScrollBar();
    Repaint();
}

void CSkinSlideListCtrl::AddFile(const std::wstring& path)
{
    AddFiles({path});
}

// The scroll bar is set once for the whole batch: setting the skinned bar takes milliseconds, and
// a hundred photos added at once held the window for a third of a second.
void CSkinSlideListCtrl::AddFiles(const std::vector<std::wstring>& paths)
{
    CStoryboard& storyboard = Storyboard();
    m_adding = true;
    for (const std::wstring& path : paths) {
        const int kind = MediaKindOf(path);
        if (kind == kPictureKind)
            storyboard.AddSlide({SlotPicture, path, storyboard.NextPictureTransition()});
        else if (kind == kVideoKind)
            storyboard.AddSlide({SlotVideo, path, storyboard.NextVideoTransition()});
    }
    m_adding = false;
    UpdateScrollBar();
    Repaint();
    RaiseAddItemRet();
}

void CSkinSlideListCtrl::RaiseAddItemRet()
{
    if (!m_executive)
        return;
    SCommandParam param;
    param.words[4] = static_cast<INT_PTR>(m_model.Count());
    m_executive->Execute(L"OnCmdAddItemRet", kCommandClick, &param);
}

void CSkinSlideListCtrl::InsertFiles(size_t target, const std::vector<std::wstring>& paths)
{
    const int id = Storyboard().DropTransition(m_model.Count());
    std::vector<SSlideItemInfo> infos;
    for (const std::wstring& path : paths) {
        const int kind = MediaKindOf(path);
        infos.push_back({kind == kPictureKind ? SlotPicture : kind == kVideoKind ? SlotVideo : SlotEmpty, path, id});
    }
    Storyboard().InsertSlides(target, infos);
}

void CSkinSlideListCtrl::SetTransitionForAll(int id)
{
    Storyboard().SetTransitionForAll(id, !TransitionPicturePath(id).empty());
}

void CSkinSlideListCtrl::DropProfile(const std::wstring& text, size_t slot)
{
    int type = 0;
    int id = 0;
    if (!ReadTemplateDragText(text, type, id) || !SC_Profile_Templates::GetInstance()->FindProfile(type, id))
        return;
    if (type == kTransitionTemplate) {
        if (Storyboard().OneTransition())
            SetTransitionForAll(id);
        else
            Storyboard().SetTransition(slot, id);
    }
    Repaint();
}

void CSkinSlideListCtrl::OnDropFiles(HDROP drop)
{
    // In the order the drag carries them: a selection lands on the strip as the user sees it.
    const SDroppedFiles dropped = ReadDroppedFiles(drop);
    DragFinish(drop);
    const std::vector<std::wstring>& names = dropped.names;
    const POINT point = dropped.point;
    std::vector<std::wstring> files;
    std::vector<std::wstring> templates;
    for (const std::wstring& name : names)
        (name.find(kDragMarker) != std::wstring::npos ? templates : files).push_back(name);
    const std::optional<size_t> target = m_model.SlideAt(point);
    if (files.empty()) {
        if (templates.size() == 1 && target)
            DropProfile(templates.front(), *target);
        return;
    }
    // Only pictures and videos that can be used: anything else would leave an empty slot. They
    // are read beside the window; the drop lands when they are judged.
    m_judge.Judge(std::move(files), EImportTarget::Slides,
                  [this, target](SVerdict verdict) { LandJudgedDrop(target, std::move(verdict)); });
}

void CSkinSlideListCtrl::LandJudgedDrop(std::optional<size_t> target, SVerdict verdict)
{
    // The slot dropped on may have gone meanwhile: then the files go to the end.
    if (target && m_model.HoldsSlide(*target) && !verdict.usable.empty())
        InsertFiles(*target, verdict.usable);
    else if (!verdict.usable.empty())
        AddFiles(verdict.usable);
    ShowRefusal(verdict.refused, m_hWnd, m_language, m_settings);
}

void CSkinSlideListCtrl::ShowJudgeProgress()
{
    m_ownChecking = CheckingText(m_judge, m_language);
    Repaint();
}

void CSkinSlideListCtrl::SetCheckingText(const std::wstring& text)
{
    if (text == m_outerChecking)
        return;
    m_outerChecking = text;
    Repaint();
}

void CSkinSlideListCtrl::ResetAll()
{
    Storyboard().ClearSlides();
}

void CSkinSlideListCtrl::RemoveItem(size_t index)
{
    Storyboard().RemoveSlide(index);
}

void CSkinSlideListCtrl::ApplyTransitionToAll()
{
    const SSlideItemInfo* first = m_model.SlideIn(0);
    if (!first)
        return;
    SetTransitionForAll(first->transitionId);
    Repaint();
}

bool CSkinSlideListCtrl::GetSelectedInfo(std::wstring& path, std::wstring& nextPicture, int& transitionId) const
{
    const std::optional<size_t> selected = m_model.Selected();
    if (!selected)
        return false;
    const SSlideItemInfo* slide = m_model.SlideIn(*selected);
    path = slide ? slide->path : std::wstring();
    transitionId = slide ? slide->transitionId : 0;
    if (transitionId != 0)
        nextPicture = m_nextPicture;
    return true;
}

void CSkinSlideListCtrl::ClearSelection()
{
    if (!m_model.Selected())
        return;
    m_model.ClearSelection();
    Repaint();
}

void CSkinSlideListCtrl::ReloadDefaultText()
{
    m_prompt = Translate(m_language, m_promptUntranslated, L"SlideList");
    Repaint();
}

void CSkinSlideListCtrl::EditSelected(SIZE frameSize)
{
    const std::optional<size_t> selected = m_model.Selected();
    if (!selected || !m_editor || !m_model.HoldsSlide(*selected))
        return;
    const SSlideItemInfo slide = *m_model.SlideIn(*selected);
    wchar_t path[MAX_PATH] = {};
    lstrcpynW(path, slide.path.c_str(), MAX_PATH);
    const HRESULT result =
        slide.type == SlotPicture ? m_editor->EditPicture(path) : m_editor->EditVideo(path, frameSize);
    if (result != S_OK || lstrcmpiW(path, slide.path.c_str()) == 0)
        return;
    Storyboard().SetSlidePath(*selected, path);
    RaiseSelectionChanged(*selected);
}

void CSkinSlideListCtrl::RaiseSelectionChanged(size_t index)
{
    // The preview shows the slide as it is now: after an edit as after a click.
    const SSlideItemInfo* slide = m_model.SlideIn(index);
    if (!slide || slide->path.empty())
        return;
    m_nextPicture = m_model.NextPicture(index, m_skinFolder);
    if (!m_executive)
        return;
    SCommandParam param;
    param.words[4] = reinterpret_cast<INT_PTR>(static_cast<IMorviAppModuleView*>(this));
    param.words[5] = reinterpret_cast<INT_PTR>(slide->path.c_str());
    m_executive->Execute(L"ChangeSelectItem", kCommandClick, &param);
}

BOOL CSkinSlideListCtrl::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYUP && msg->wParam == VK_DELETE && msg->hwnd == m_hWnd && m_model.Selected()) {
        RemoveItem(*m_model.Selected());
        ClearSelection();
        // Nothing is selected now: an empty path tells the preview to let the slide go.
        if (m_executive) {
            SCommandParam param;
            param.words[4] = reinterpret_cast<INT_PTR>(static_cast<IMorviAppModuleView*>(this));
            param.words[5] = reinterpret_cast<INT_PTR>(L"");
            m_executive->Execute(L"ChangeSelectItem", kCommandClick, &param);
        }
        return TRUE;
    }
    return CWnd::PreTranslateMessage(msg);
}

void CSkinSlideListCtrl::UpdateScrollBar()
{
    if (!m_hWnd)
        return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    m_model.SetClientWidth(client.right);
    SetHorizontalScroll(m_hWnd, m_model.NeedsScrollBar(), m_model.TotalWidth(), m_model.PageWidth(),
                        m_model.ScrollPos());
}

void CSkinSlideListCtrl::Repaint()
{
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CSkinSlideListCtrl::OnPaint()
{
    PaintBuffered(m_hWnd, [this](Gdiplus::Graphics& graphics, const RECT& client) {
        graphics.Clear(Gdiplus::Color(m_background));
        const auto font = MakePromptFont();
        Gdiplus::SolidBrush promptBrush{Gdiplus::Color(m_promptColour)};
        Gdiplus::StringFormat centred;
        centred.SetAlignment(Gdiplus::StringAlignmentCenter);
        centred.SetLineAlignment(Gdiplus::StringAlignmentCenter);
        Gdiplus::Pen lit(Gdiplus::Color(kLitFrame), 3.0f);
        Gdiplus::Pen unlit(Gdiplus::Color(kUnlitFrame), 3.0f);
        // While files are judged the first empty slot says how far it is: the next ones land there.
        const std::wstring& checking = !m_ownChecking.empty() ? m_ownChecking : m_outerChecking;
        bool checkingShown = checking.empty();
        for (size_t i = 0; i < m_model.Count(); ++i) {
            const SSlideListItem& slot = m_model.Slots()[i];
            const bool holdsSlide = m_model.HoldsSlide(i);
            const std::wstring& prompt = holdsSlide || checkingShown ? m_prompt : checking;
            if (!holdsSlide)
                checkingShown = true;
            // Only the slots in view are drawn: a strip of a hundred slides drew every picture
            // on each paint, scrolled out or not, and held the window for a twentieth of a second.
            const RECT whole{slot.slideBox.left - 2, std::min(slot.slideBox.top, slot.transitionBox.top) - 2,
                             slot.transitionBox.right + 2,
                             std::max(slot.slideBox.bottom, slot.transitionBox.bottom) + 2};
            RECT shown{};
            if (!::IntersectRect(&shown, &whole, &client))
                continue;
            if (holdsSlide) {
                if (slot.slidePicture)
                    graphics.DrawImage(slot.slidePicture.get(), ToRect(slot.pictureBox));
            } else if (!prompt.empty() && font) {
                const Gdiplus::Rect box = ToRect(slot.slideBox);
                const Gdiplus::RectF area(static_cast<Gdiplus::REAL>(box.X), static_cast<Gdiplus::REAL>(box.Y),
                                          static_cast<Gdiplus::REAL>(box.Width),
                                          static_cast<Gdiplus::REAL>(box.Height));
                graphics.DrawString(prompt.c_str(), -1, font.get(), area, &centred, &promptBrush);
            }
            graphics.DrawRectangle(slot.slideLit ? &lit : &unlit, ToRect(slot.slideBox));
            if (slot.transitionPicture)
                graphics.DrawImage(slot.transitionPicture.get(), ToRect(slot.transitionBox));
            graphics.DrawRectangle(slot.transitionLit ? &lit : &unlit, ToRect(slot.transitionBox));
        }
    });
}

void CSkinSlideListCtrl::OnHScroll(UINT code, UINT position, HWND)
{
    if (!m_model.OnHScroll(static_cast<int>(code), static_cast<int>(static_cast<short>(position))))
        return;
    SetScrollPos(m_hWnd, SB_HORZ, m_model.ScrollPos(), TRUE);
    Repaint();
}

void CSkinSlideListCtrl::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED || cx <= 0)
        return;
    // The slots were laid out for the first width: a wider strip (a maximised window) shows
    // empty slots to its end.
    m_model.FitWidth(cx);
    UpdateScrollBar();
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CSkinSlideListCtrl::OnLButtonDown(UINT, POINT)
{
    ::SetFocus(m_hWnd);
}

void CSkinSlideListCtrl::OnLButtonUp(UINT, POINT point)
{
    if (const std::optional<size_t> selected = m_model.SelectAt(point))
        RaiseSelectionChanged(*selected);
    Repaint();
}

void CSkinSlideListCtrl::OnLButtonDblClk(UINT, POINT point)
{
    const std::optional<size_t> selected = m_model.Selected();
    if (!selected || !m_editor)
        return;
    const int hit = m_model.HitTest(*selected, point);
    if (hit == HitPicture) {
        const std::wstring old = m_model.SlideIn(*selected)->path;
        wchar_t path[MAX_PATH] = {};
        lstrcpynW(path, old.c_str(), MAX_PATH);
        if (m_editor->EditPicture(path) == S_OK && lstrcmpiW(path, old.c_str()) != 0) {
            Storyboard().SetSlidePath(*selected, path);
            RaiseSelectionChanged(*selected);
        }
    } else if (hit == HitVideo && m_executive) {
        SCommandParam param;
        param.words[4] = reinterpret_cast<INT_PTR>(static_cast<IMorviAppModuleView*>(this));
        m_executive->Execute(L"BtnEdit", kCommandClick, &param);
    }
}

} // namespace nsStoryboard
