// The preview pane: what it shows, play and stop, and its layout.
#include "shell/views/preview/PlayPreView.h"

#include <vector>

#include "common/CaseFold.h"
#include "engine/canvas/FrameCanvasPicture.h"
#include "media/DIB.h"
#include "skin/SkinValues.h"

namespace {

// The frame of a video the thumbnail cache holds, as a bitmap; null without one.
std::unique_ptr<Gdiplus::Bitmap> CachedThumbnail(IThumbnailCache* cache, const std::wstring& path)
{
    if (!cache)
        return nullptr;
    std::vector<BYTE> buffer(CPlayPreView::kThumbnailBytes);
    // Goes in as the room in the buffer and comes back as the bytes of the entry; zero or less
    // counts as no thumbnail.
    int size = CPlayPreView::kThumbnailBytes;
    int info[2] = {};
    if (!cache->Lookup(path.c_str(), buffer.data(), &size, info) || size <= 0)
        return nullptr;
    nsDIBFilter::CDIB dib;
    if (!dib.CopyFrom(reinterpret_cast<const BITMAPINFOHEADER*>(buffer.data()), static_cast<SIZE_T>(size)))
        return nullptr;
    std::unique_ptr<Gdiplus::Bitmap> frame(
        Gdiplus::Bitmap::FromBITMAPINFO(reinterpret_cast<BITMAPINFO*>(dib.Header()), dib.Pixels()));
    if (!frame || frame->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    // The bitmap reads the DIB's pixels in place: a copy outlives it.
    std::unique_ptr<Gdiplus::Bitmap> copy(frame->Clone(0, 0, static_cast<INT>(frame->GetWidth()),
                                                       static_cast<INT>(frame->GetHeight()), PixelFormat32bppARGB));
    if (!copy || copy->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    return copy;
}

} // namespace

// The player exists from here until the destructor, so the other methods use m_player without
// testing it.
CPlayPreView::CPlayPreView() : CSkinDialogChildT(kChildTemplate), m_player(std::make_unique<CMPlayer>()) {}

CPlayPreView::~CPlayPreView()
{
    // Ends the player while the other members still exist. Left to the automatic order,
    // m_mediaPath and m_error, declared after it, would be gone before it.
    m_player.reset();
}

// Creates the video host and the image window on the same rectangle; the pane shows one and hides
// the other, starting with the image. The pane's size at this moment is kept as the design size
// from which OnSize measures growth.
BOOL CPlayPreView::CreateChildWindows(const std::wstring& params)
{
    std::wstring value = params;
    m_childRect = nsSkin::ReadSkinRect(value);
    if (!m_videoHost.CreateEx(0, L"", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, m_childRect, m_hWnd, 0))
        return FALSE;
    m_videoHost.ShowWindow(SW_HIDE);
    if (!m_image.Create(m_childRect, this, 0))
        return FALSE;
    m_image.ShowWindow(SW_SHOW);
    m_image.SetSink(this);
    ::GetWindowRect(m_hWnd, &m_paneDesignRect);
    return TRUE;
}

BOOL CPlayPreView::OnInitDialog()
{
    SetSkinName(L"PreViewWnd");
    const BOOL result = CSkinDialogChildT::OnInitDialog();
    m_player->SetSink(this);
    m_player->SetErrorHandler([this](const std::wstring& text) { OnPlayerError(text); });
    m_image.SetSink(this);
    // Nothing is selected yet. ShowMedia enables play for a video, and the transition and title
    // previews enable it for theirs.
    EnableNamed(L"BntPlay", 0);
    EnableNamed(L"BntStop", 0);
    EnableNamed(L"PlayProgressMM", 0);
    return result;
}

void CPlayPreView::OnDestroy()
{
    // The player's window is a child of the host: the player ends before the windows go.
    m_player->SetSink(nullptr);
    // Sink and error handler are both cleared before Stop, so that nothing reported while the
    // player ends reaches a pane that is being taken down.
    m_player->SetErrorHandler(nullptr);
    m_player->Stop();
    m_image.SetSink(nullptr);
    CSkinDialogChildT::OnDestroy();
}

void CPlayPreView::EnableNamed(const wchar_t* name, int state)
{
    EnableControl(name, state);
}

void CPlayPreView::SetNamedValue(const wchar_t* name, int value)
{
    if (ICommandExecutive* executive = GetViewBlock().executive) {
        executive->SetValue(name, value, FALSE);
        UpdateUI(name);
    }
}

void CPlayPreView::SetNamedText(const wchar_t* name, const std::wstring& text)
{
    if (ICommandExecutive* executive = GetViewBlock().executive) {
        executive->SetText(name, text.c_str(), FALSE);
        UpdateUI(name);
    }
}

// The result keeps its last slash so that a file name can be appended: "a\b\main.xml" gives
// "a\b\". A path without a slash gives an empty string, and the appended name is then relative.
std::wstring CPlayPreView::SkinFolder() const
{
    std::wstring file = const_cast<CPlayPreView*>(this)->GetSkinFilePath();
    const size_t slash = file.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : file.substr(0, slash + 1);
}

void CPlayPreView::ShowImageWindow()
{
    m_image.ShowWindow(SW_SHOW);
    m_videoHost.ShowWindow(SW_HIDE);
}

void CPlayPreView::ShowVideoThumbnail(const std::wstring& path)
{
    if (auto thumbnail = CachedThumbnail(m_thumbnails, path)) {
        // SetBitmap makes its own clone, so the thumbnail may be freed when this block ends.
        m_image.SetBitmap(*thumbnail);
        return;
    }
    m_image.LoadImage(SkinFolder() + L"VideoNormal.PNG");
}

// Ends what the player was doing before anything new is shown. Loading a picture also resets the
// image window's animation and message, through its BeginLoad.
void CPlayPreView::ShowMedia(int mode, const std::wstring& path)
{
    m_mode = mode;
    m_player->Stop();
    ShowImageWindow();
    if (mode == kModeStill) {
        EnableNamed(L"BntPlay", 0);
        EnableNamed(L"BntStop", 0);
        m_image.LoadImage(path);
        return;
    }
    // A mode that is neither still nor video stops here: the image window is in front with the
    // content it already had.
    if (mode != kModeVideo)
        return;
    m_mediaPath = path;
    ShowVideoThumbnail(path);
    EnableNamed(L"BntPlay", 1);
    if (ICommandExecutive* executive = GetViewBlock().executive) {
        executive->SetValue(L"PlayProgressMM", 0, FALSE);
        executive->SetText(L"labPlayTime", L"00:00:00/00:00:00", FALSE);
        UpdateUI(L"PlayProgressMM,labPlayTime");
    }
}

void CPlayPreView::PreviewTransition(const std::wstring& firstPicture, const std::wstring& secondPicture, int kind)
{
    // The kind becomes the image window's mode. One outside 1 to 9999 leaves the present preview
    // as it is, still playing if it was.
    if (kind < 1 || kind > 9999)
        return;
    m_player->Stop();
    m_mediaPath.clear();
    ShowImageWindow();
    m_mode = kModeTransition;
    // A clip after the picture is entered on its first frame, as in the video.
    const std::wstring fallback = SkinFolder() + L"VideoNormal.PNG";
    m_image.SetTransition(firstPicture, m_clipFrame.FirstFrameOf(GetViewBlock().executive, secondPicture, fallback),
                          kind);
    // Only after SetTransition, which has by then released the pictures of the previous transition
    // that may have come from those files.
    m_clipFrame.DeleteEarlierFiles();
    EnableNamed(L"BntPlay", 1);
    // In seconds; the image window computes its percent against it. With 40 ms a frame, 25 frames
    // make one second, or 50 percent.
    m_previewDuration = 2;
}

void CPlayPreView::PreviewTitle(const SC_Title_Profile* title)
{
    if (!title)
        return;
    const SC_Title_Profile copy = *title; // the caller's title may go away with its card
    m_player->Stop();
    m_mediaPath.clear();
    ShowImageWindow();
    m_image.SetTitleAsItIs(copy);
    EnableNamed(L"BntPlay", 1);
    m_mode = kModeTitle;
    // Whole seconds, cut off: 2500 ms gives 2 and 900 ms gives 0. ReportPosition in the image
    // window copes with both.
    m_previewDuration = copy.totalTimeMs / 1000;
}

BOOL CPlayPreView::ProcessCommand(const std::wstring& name)
{
    if (nsWin::EqualsNoCase(name, L"BntPlay")) {
        Play();
        return TRUE;
    }
    if (nsWin::EqualsNoCase(name, L"BntStop")) {
        Stop();
        return TRUE;
    }
    return CSkinDialogChildT::ProcessCommand(name);
}

// A video goes to the player in the host window; the other modes run the image window's frame
// clock. The buttons switch to playing only once the start has worked.
void CPlayPreView::Play()
{
    m_image.SetMessage(L"");
    if (m_mode == kModeVideo) {
        m_image.ShowWindow(SW_HIDE);
        m_videoHost.ShowWindow(SW_SHOW);
        const RECT client = m_videoHost.GetClientRect();
        if (!m_player->Play(m_mediaPath, m_videoHost.m_hWnd, client)) {
            // The reason is shown first and OnStop then resets the buttons and the label. The
            // message survives that, because OnStop loads no picture.
            OnPlayerError(L"The video cannot be played: " + m_mediaPath);
            OnStop();
            return;
        }
        m_player->MoveVideoWindow(client);
    } else {
        m_image.SetLengthSeconds(m_previewDuration);
        m_image.StartAnimation();
        // Called here directly, since the image window reports positions and stops but no length.
        // It sets the second half of the time label.
        OnLength(m_previewDuration);
    }
    EnableNamed(L"BntPlay", 0);
    EnableNamed(L"BntStop", 1);
    EnableNamed(L"PlayProgressMM", 0);
}

// For a video the buttons are set here. The image window instead calls OnStop through its sink,
// which resets the buttons, slider and label, and does nothing when no animation runs.
void CPlayPreView::Stop()
{
    if (m_mode == kModeVideo) {
        ShowImageWindow();
        EnableNamed(L"BntStop", 0);
        EnableNamed(L"BntPlay", 1);
        EnableNamed(L"PlayProgressMM", 0);
        m_player->Stop();
        return;
    }
    m_image.StopAnimation();
}

void CPlayPreView::OnPlayerError(const std::wstring& text)
{
    // The user sees why nothing plays: the thumbnail again with the reason over it.
    m_error = text;
    ShowImageWindow();
    m_image.SetMessage(text);
}

void CPlayPreView::OnSize(UINT type, int cx, int cy)
{
    CSkinDialogChildT::OnSize(type, cx, cy);
    // The first sizes can arrive before CreateChildWindows has made the windows.
    if (type == SIZE_MINIMIZED || !m_image.m_hWnd)
        return;
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    // The left and top edges stay and the right and bottom ones take the whole growth. A pane
    // designed 400 wide and now 500 moves a child from 10..390 to 10..490. Measuring from the
    // design size rather than the last size keeps rounding or repeated calls from adding up.
    const int grownWidth = (window.right - window.left) - (m_paneDesignRect.right - m_paneDesignRect.left);
    const int grownHeight = (window.bottom - window.top) - (m_paneDesignRect.bottom - m_paneDesignRect.top);
    // Below the design size in either direction the children keep their last place.
    if (grownWidth < 0 || grownHeight < 0)
        return;
    const RECT child{m_childRect.left, m_childRect.top, m_childRect.right + grownWidth,
                     m_childRect.bottom + grownHeight};
    m_videoHost.MoveWindow(child);
    m_image.MoveWindow(child);
    // The player's window lies inside the host, so its rectangle starts at 0,0 and only the size
    // is passed on.
    m_player->MoveVideoWindow(RECT{0, 0, child.right - child.left, child.bottom - child.top});
}
