// The video editor window.
#include "modules/Clipforge/VideoEditorDlg.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <utility>

#include "classlib/DialogTemplate.h"
#include "common/CaseFold.h"
#include "common/DialogPlacement.h"
#include "common/FileSystem.h"
#include "common/Gdi.h"
#include "engine/canvas/FrameCanvasFit.h"
#include "modules/Clipforge/EditorWindow.h"
#include "skin/AnimatedLabel.h"
#include "skin/BitmapSlider.h"
#include "skin/SkinIniFile.h"
#include "skin/SkinValues.h"

namespace {

// Shows a clip as a strip of frames with a larger chosen frame, and lets the user mark the part to
// keep. User input changes m_model and queues capture requests. One thread, started by the first
// request, has m_capture write each frame as a JPEG into m_frameFolder and posts the slot through
// m_ui; the window's thread then loads the file, deletes it and repaints. m_captureLock guards
// what the two threads share: the queue, the file names, the running count and the stop flag. The
// thread must be joined before the folder is removed.
const CDialogTemplate& VideoEditorTemplate()
{
    static const CDialogTemplate dialog(L"Edit Video", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 600, 380);
    return dialog;
}

std::wstring SecondsText(int ms)
{
    wchar_t text[32] = {};
    swprintf(text, 32, L"%.2f s", ms / 1000.0);
    return text;
}

// A decoded copy that holds no lock on its file.
std::unique_ptr<Gdiplus::Bitmap> LoadCopy(const std::wstring& path)
{
    Gdiplus::Bitmap file(path.c_str());
    // A missing or undecodable file gives null, and its box is then painted black.
    if (file.GetLastStatus() != Gdiplus::Ok || file.GetWidth() == 0)
        return nullptr;
    // GDI+ keeps a file open while the bitmap made from it lives. Drawing into a second bitmap
    // lets TakeCapture delete the JPEG straight away.
    auto copy = std::make_unique<Gdiplus::Bitmap>(file.GetWidth(), file.GetHeight(), PixelFormat32bppARGB);
    Gdiplus::Graphics graphics(copy.get());
    // The explicit size copies pixel for pixel; without it GDI+ would scale by the resolution
    // stored in the file.
    graphics.DrawImage(&file, 0, 0, file.GetWidth(), file.GetHeight());
    return copy;
}

// One folder per editor window: the process and the window object name it.
std::wstring NewFrameFolder(const void* editor)
{
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    // GetTempPathW ends its path with a backslash, so the folder name follows directly.
    const std::wstring folder = std::wstring(temp) + L"VostrelFrames-" + std::to_wstring(::GetCurrentProcessId()) +
                                L"-" + std::to_wstring(reinterpret_cast<uintptr_t>(editor)) + L"\\";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

void DrawFitted(Gdiplus::Graphics& graphics, Gdiplus::Bitmap* picture, const RECT& box)
{
    // The whole box is blacked first, which gives the bars beside a fitted picture and the look of
    // a box without one.
    Gdiplus::SolidBrush black(Gdiplus::Color(255, 0, 0, 0));
    graphics.FillRectangle(&black, static_cast<INT>(box.left), static_cast<INT>(box.top),
                           static_cast<INT>(box.right - box.left), static_cast<INT>(box.bottom - box.top));
    if (!picture)
        return;
    const RECT placed = FitPictureToFrame(
        box, RECT{0, 0, static_cast<LONG>(picture->GetWidth()), static_cast<LONG>(picture->GetHeight())});
    graphics.DrawImage(picture,
                       Gdiplus::Rect(placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top));
}

} // namespace

CVideoEditorDlg::CVideoEditorDlg(const std::wstring& clip, const SClipFacts& facts, IFrameCapture* capture,
                                 const SEditorServices& services, HWND owner)
    : nsSkin::CSkinDialog(VideoEditorTemplate().Get(), VideoEditorTemplate().Size(),
                          owner ? CWnd::FromHandle(owner) : nullptr),
      m_clip(clip), m_facts(facts), m_capture(capture), m_services(services), m_model(facts.durationMs),
      m_frameFolder(NewFrameFolder(this))
{
}

// The capture thread may still be writing a file, so it is joined first. The contents go before
// the folder because RemoveDirectoryW takes only an empty one.
CVideoEditorDlg::~CVideoEditorDlg()
{
    StopCapturing();
    nsWin::DeleteFolderContents(m_frameFolder);
    ::RemoveDirectoryW(m_frameFolder.c_str());
}

void CVideoEditorDlg::TranslateText(std::wstring& text, int)
{
    text = TranslateEditorText(m_services, text, kSection);
}

int CVideoEditorDlg::CapturedFrames() const
{
    return static_cast<int>(std::count_if(m_strip.begin(), m_strip.end(), [](const auto& frame) { return !!frame; })) +
           (m_preview ? 1 : 0);
}

BOOL CVideoEditorDlg::OnInitDialog()
{
    // The queue runs before the first request, because the capture thread posts its results to it.
    if (!m_ui.IsRunning())
        m_ui.Start();
    const std::wstring skinFile = StartEditorSkin(*this, m_services, kSection);
    const CSkinIniFile file(skinFile);
    std::wstring box = file.GetString(kSection, L"PreviewRect", L"24,64,620,349");
    m_previewBox = nsSkin::ReadSkinRect(box);
    box = file.GetString(kSection, L"StripRect", L"24,452,620,40");
    m_stripBox = nsSkin::ReadSkinRect(box);

    nsDialogs::CentreOverOwner(m_hWnd);

    // The strip: one frame from the middle of each of its cells, then the chosen one.
    m_strip.resize(kStripFrames);
    // Whole pixels only: a strip 620 wide gives cells of 77 and leaves 4 pixels over at the right.
    // OnPaint divides the same way, so the cells match.
    const int cellWidth = (m_stripBox.right - m_stripBox.left) / kStripFrames;
    for (int i = 0; i < kStripFrames; ++i) {
        // The middle of cell i is (2i + 1) sixteenths of the clip: with 8000 ms the cells show
        // 500, 1500 and so on up to 7500. The 2LL keeps the product in 64 bits.
        const int time = static_cast<int>((2LL * i + 1) * m_model.Duration() / (2 * kStripFrames));
        const RECT cell{m_stripBox.left + i * cellWidth, m_stripBox.top, m_stripBox.left + (i + 1) * cellWidth,
                        m_stripBox.bottom};
        RequestCapture(i, time, cell);
    }
    // Asked for last, yet queued ahead of the strip cells that still wait.
    Choose(0, true);
    return TRUE;
}

// A newer chosen frame replaces one still waiting: only the last place the user picked counts,
// and it is captured next.
void CVideoEditorDlg::RequestCapture(int slot, int timeMs, const RECT& box)
{
    if (!m_capture)
        return;
    {
        std::lock_guard<std::mutex> hold(m_captureLock);
        if (slot == kChosen)
            m_captures.erase(std::remove_if(m_captures.begin(), m_captures.end(),
                                            [](const SCaptureRequest& r) { return r.slot == kChosen; }),
                             m_captures.end());
        // The running number gives each request its own file, so a new capture of a slot does not
        // write over one that is still to be loaded.
        const std::wstring name = (slot == kChosen ? std::wstring(L"chosen") : L"strip" + std::to_wstring(slot)) +
                                  L"-" + std::to_wstring(++m_captureNumber) + L".jpg";
        // The frame the user picked comes before the strip's cells still waiting.
        if (slot == kChosen)
            m_captures.push_front({slot, timeMs, box, m_frameFolder + name});
        else
            m_captures.push_back({slot, timeMs, box, m_frameFolder + name});
        // Started on demand: without a capture module this line is not reached and no thread
        // exists.
        if (!m_capturer.joinable())
            m_capturer = std::thread([this] { CaptureLoop(); });
    }
    m_captureWake.notify_one();
}

// Body of the capture thread. It sleeps until there is a request or a stop, and gives up the lock
// for the capture itself, so the window can queue and replace requests meanwhile. The stop flag is
// looked at after each wait and again after each capture.
void CVideoEditorDlg::CaptureLoop()
{
    std::unique_lock<std::mutex> hold(m_captureLock);
    for (;;) {
        m_captureWake.wait(hold, [this] { return m_stopCapturing || !m_captures.empty(); });
        if (m_stopCapturing)
            return;
        // Copied out, because the queue may change as soon as the lock is released.
        const SCaptureRequest request = m_captures.front();
        m_captures.pop_front();
        // Counts the request that has left the queue but is not done, so that OnSetCursor still
        // sees the window as busy.
        ++m_capturesRunning;
        hold.unlock();
        const bool captured = Capture(request);
        hold.lock();
        --m_capturesRunning;
        if (m_stopCapturing)
            return;
        // Nine entries: the chosen frame's slot -1 goes to index 0, strip cells 0 to 7 to indexes
        // 1 to 8.
        if (m_capturedFiles.size() < static_cast<size_t>(kStripFrames + 1))
            m_capturedFiles.resize(kStripFrames + 1);
        m_capturedFiles[static_cast<size_t>(request.slot + 1)] = request.file;
        // The post carries the index only; TakeCaptured fetches the file name from m_capturedFiles
        // under the lock.
        m_ui.Post([this, index = static_cast<size_t>(request.slot + 1), captured] { TakeCaptured(index, captured); });
    }
}

// Drops the waiting requests and blocks until a capture in progress has returned. Both WM_DESTROY
// and the destructor call it; the second call finds the thread already joined and does nothing
// more.
void CVideoEditorDlg::StopCapturing()
{
    {
        // Setting the flag under the lock keeps the thread from missing it between testing its
        // condition and falling asleep.
        std::lock_guard<std::mutex> hold(m_captureLock);
        m_stopCapturing = true;
        m_captures.clear();
    }
    m_captureWake.notify_all();
    if (m_capturer.joinable())
        m_capturer.join();
}

// Runs on the window's thread. A failed capture stores null, which turns the slot black, and the
// file is deleted whether or not it could be loaded.
void CVideoEditorDlg::TakeCapture(int slot, bool captured, const std::wstring& file)
{
    std::unique_ptr<Gdiplus::Bitmap> frame = captured ? LoadCopy(file) : nullptr;
    ::DeleteFileW(file.c_str());
    if (slot == kChosen)
        m_preview = std::move(frame);
    else if (slot >= 0 && slot < static_cast<int>(m_strip.size()))
        m_strip[static_cast<size_t>(slot)] = std::move(frame);
    ShowTimes();
}

// On this thread, from the capture thread: the frame of slot index - 1, when the window still shows.
void CVideoEditorDlg::TakeCaptured(size_t index, bool captured)
{
    // A post can be handled after the window is gone.
    if (!m_hWnd)
        return;
    std::wstring file;
    {
        std::lock_guard<std::mutex> hold(m_captureLock);
        // The name is taken out as it is read, so a second post for the same index finds an empty
        // string and loads nothing. The lock is not held while the picture is decoded.
        if (index < m_capturedFiles.size())
            file = std::exchange(m_capturedFiles[index], std::wstring());
    }
    if (!file.empty())
        TakeCapture(static_cast<int>(index) - 1, captured, file);
}

LRESULT CVideoEditorDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Joined before the base class handles the message, so no capture runs on past the window.
    if (message == WM_DESTROY)
        StopCapturing();
    return nsSkin::CSkinDialog::WindowProc(message, wParam, lParam);
}

// While frames are still being captured the window says so: the arrow with the hourglass.
BOOL CVideoEditorDlg::OnSetCursor(HWND window, UINT hitTest, UINT message)
{
    bool busy = false;
    {
        std::lock_guard<std::mutex> hold(m_captureLock);
        busy = !m_captures.empty() || m_capturesRunning > 0;
    }
    // Borders and other non-client parts keep the base class's cursor.
    if (busy && hitTest == HTCLIENT) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_APPSTARTING));
        return TRUE;
    }
    return nsSkin::CSkinDialog::OnSetCursor(window, hitTest, message);
}

// Called on the capture thread with the lock released. The time is held 60 ms short of the end: in
// a 5000 ms clip a request for 5000 is captured at 4940, and a clip shorter than 60 ms at 0.
bool CVideoEditorDlg::Capture(const SCaptureRequest& request)
{
    SThumbnailInfo info{};
    if (m_facts.frame.cx > 0 && m_facts.frame.cy > 0) {
        // The picture is asked for at the size it will be shown. When the frame size is unknown,
        // info stays zeroed.
        const RECT fitted = FitPictureToFrame(request.box, RECT{0, 0, m_facts.frame.cx, m_facts.frame.cy});
        // Even sizes: the encoder's scaler refuses odd ones for most pixel formats.
        info.words[0] = std::max(2L, (fitted.right - fitted.left) & ~1L);
        // Clearing the lowest bit rounds down to even, 349 to 348; the floor of 2 keeps a very
        // flat picture from reaching 0.
        info.words[1] = std::max(2L, (fitted.bottom - fitted.top) & ~1L);
    }
    // The last frame lies just before the end: a capture at the very end finds none.
    const int time = std::min(request.timeMs, std::max(m_model.Duration() - 60, 0));
    return m_capture->CaptureFrame(m_clip.c_str(), request.file.c_str(), static_cast<float>(time), &info) >= 0;
}

CWnd* CVideoEditorDlg::Control(const std::wstring& name) const
{
    return FindEditorControl(*this, name);
}

void CVideoEditorDlg::Choose(int timeMs, bool capture)
{
    m_model.Choose(timeMs);
    // The time is read back from the model, so the capture, the slider and the labels agree on one
    // value.
    if (capture)
        RequestCapture(kChosen, m_model.Chosen(), m_previewBox);
    // Time to slider steps: 2500 ms of 10000 is step 250. The division needs a duration above
    // zero; ParseClipFacts calls a clip without one unreadable.
    if (auto* slider = dynamic_cast<nsSkin::CBitmapSlider*>(Control(L"TrimTimeSlider")))
        slider->SetPos(static_cast<int>(static_cast<long long>(m_model.Chosen()) * kSliderSteps / m_model.Duration()));
    ShowTimes();
}

// Brings the labels in line with the model and asks for a repaint of the two picture boxes only.
// Whatever changes the model or a frame has to end here to become visible.
void CVideoEditorDlg::ShowTimes()
{
    auto show = [&](const wchar_t* name, int ms) {
        if (auto* label = dynamic_cast<nsSkin::CAnimatedLabel*>(Control(name)))
            label->SetText(SecondsText(ms));
    };
    show(L"labChosenTime", m_model.Chosen());
    show(L"labTrimStart", m_model.Start());
    show(L"labTrimEnd", m_model.End());
    show(L"labTrimLength", m_model.End() - m_model.Start());
    if (m_hWnd) {
        ::InvalidateRect(m_hWnd, &m_previewBox, FALSE);
        RECT strip = m_stripBox;
        ::InflateRect(&strip, 2, 2);
        ::InvalidateRect(m_hWnd, &strip, FALSE);
    }
}

void CVideoEditorDlg::OnButtonClicked(const std::wstring& name)
{
    if (IsControlName(name, L"BtnVideoEditOK")) {
        EndDialog(IDOK);
    } else if (IsControlName(name, L"BtnVideoEditCancel") || IsControlName(name, L"BtnVideoEditClose")) {
        EndDialog(IDCANCEL);
    } else if (IsControlName(name, L"BtnTrimStart")) {
        m_model.StartAtChosen();
        ShowTimes();
    } else if (IsControlName(name, L"BtnTrimEnd")) {
        m_model.EndAtChosen();
        ShowTimes();
    } else if (IsControlName(name, L"BtnTrimWhole")) {
        m_model.SetStart(0);
        m_model.SetEnd(m_model.Duration());
        ShowTimes();
    }
}

// Sets the model directly instead of through Choose, which would move the slider again while the
// user is moving it.
void CVideoEditorDlg::OnSliderChanged(const std::wstring& name, int code, int position)
{
    if (!IsControlName(name, L"TrimTimeSlider"))
        return;
    // The reverse of the sum in Choose: step 250 of a 10000 ms clip is 2500 ms. In 32 bits the
    // product would overflow for clips longer than about 36 minutes.
    const int time = static_cast<int>(static_cast<long long>(std::clamp(position, 0, kSliderSteps)) *
                                      m_model.Duration() / kSliderSteps);
    // While the thumb is dragged only the time follows; the frame is fetched where it stops.
    m_model.Choose(time);
    if (code != TB_THUMBTRACK)
        RequestCapture(kChosen, m_model.Chosen(), m_previewBox);
    ShowTimes();
}

void CVideoEditorDlg::OnLButtonDown(UINT flags, POINT point)
{
    if (!::PtInRect(&m_stripBox, point)) {
        nsSkin::CSkinDialog::OnLButtonDown(flags, point);
        return;
    }
    const int width = std::max(m_stripBox.right - m_stripBox.left, 1L);
    // A click 155 pixels into a strip 620 wide picks a quarter of the clip, 2500 ms of 10000.
    Choose(static_cast<int>(static_cast<long long>(point.x - m_stripBox.left) * m_model.Duration() / width), true);
}

void CVideoEditorDlg::OnPaint()
{
    // The base class paints first; the pictures are then drawn over its result.
    nsSkin::CSkinDialog::OnPaint();
    const nsWin::CWindowDC dc(m_hWnd);
    if (!dc.Get())
        return;
    {
        Gdiplus::Graphics screen(dc);
        DrawFitted(screen, m_preview.get(), m_previewBox);

        const int width = m_stripBox.right - m_stripBox.left;
        const int height = m_stripBox.bottom - m_stripBox.top;
        if (width > 0 && height > 0) {
            // The strip is put together off screen and copied in one go, so its layers do not
            // flicker.
            Gdiplus::Bitmap canvas(width, height, PixelFormat32bppARGB);
            Gdiplus::Graphics graphics(&canvas);
            const int cellWidth = width / kStripFrames;
            // The second bound covers a paint before OnInitDialog has sized m_strip. Each picture
            // gives up a pixel on both sides, which leaves a gap of two between cells.
            for (int i = 0; i < kStripFrames && i < static_cast<int>(m_strip.size()); ++i)
                DrawFitted(graphics, m_strip[static_cast<size_t>(i)].get(),
                           RECT{i * cellWidth + 1, 0, (i + 1) * cellWidth - 1, height});
            // Time to strip pixels, the reverse of the click: 2500 ms of 10000 is x = 155 in a
            // strip 620 wide.
            auto x = [&](int ms) { return static_cast<INT>(static_cast<long long>(ms) * width / m_model.Duration()); };
            // What is cut away is dimmed; the ends of the kept part are accent bars.
            Gdiplus::SolidBrush shade(Gdiplus::Color(190, 0, 0, 0));
            graphics.FillRectangle(&shade, 0, 0, x(m_model.Start()), height);
            graphics.FillRectangle(&shade, x(m_model.End()), 0, width - x(m_model.End()), height);
            Gdiplus::SolidBrush accent(Gdiplus::Color(255, 24, 192, 255));
            // The start bar grows to the right of its time and the end bar to the left, each held
            // inside the strip. With the whole clip kept in a 620 pixel strip, they cover 0 to 2
            // and 617 to 619.
            graphics.FillRectangle(&accent, std::min(x(m_model.Start()), width - 3), 0, 3, height);
            graphics.FillRectangle(&accent, std::max(x(m_model.End()) - 3, 0), 0, 3, height);
            Gdiplus::Pen chosen(Gdiplus::Color(255, 255, 255, 255), 1);
            // Drawn last, so the chosen time stays visible over the shade and the bars.
            graphics.DrawLine(&chosen, x(m_model.Chosen()), 0, x(m_model.Chosen()), height);
            screen.DrawImage(&canvas, m_stripBox.left, m_stripBox.top, width, height);
        }
    }
}
