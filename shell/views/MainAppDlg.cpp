// The main window: start-up, messages, removable volumes.
#include "shell/views/MainAppDlg.h"

#include <dbt.h>

#include "classlib/App.h"
#include "common/CaseFold.h"
#include "media/FolderMediaScan.h"
#include "shell/views/MultipleMonitor.h"

// The main window records where its five workspace views stand when it opens, and works out their
// places from that record each time its size changes. OnInitDialog takes the record after the base
// class has built the skin; OnSize applies it through LayOutViews. Closing and minimising are
// redirected to the program's own commands. Device messages keep the drive letter of the last
// volume that arrived, from which ImportFromDevice later reads.
CMainAppDlg::CMainAppDlg() : CSkinDialogInfoEx(kTemplate)
{
    m_icon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconResource));
}

CMainAppDlg::~CMainAppDlg()
{
    // The icon is a shared resource icon: never destroyed.
    m_icon = nullptr;
}

BOOL CMainAppDlg::OnInitDialog()
{
    // The name has to be set before the base class starts, which uses it to build the window from
    // that skin section.
    SetSkinName(L"MainDlg");
    CSkinDialogInfoEx::OnInitDialog();
    if (m_icon) {
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_icon));
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_icon));
    }
    // Comes after the base call, because the views to be recorded are made there.
    RecordChildLayout();
    if (IAppSettings* settings = GetViewBlock().settings) {
        wchar_t name[260] = {};
        settings->GetString(L"AppName", name, 260, 0);
        SetWindowText(name);
    }
    // Stays empty when the skin has no such label; OnSetCursor then leaves the cursor to the base
    // class.
    m_captionRect = RECT{};
    for (const auto& label : GetLabels()) {
        if (label->window && nsWin::EqualsNoCase(label->name, L"MainDlgTitle")) {
            // Converted from screen to client coordinates, the ones OnSetCursor compares with. The
            // 2 makes the call treat the rectangle as its two corner points.
            RECT rect = label->window->GetWindowRect();
            ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
            m_captionRect = rect;
            break;
        }
    }
    UpdateUI(L"");
    return TRUE;
}

void CMainAppDlg::RecordChildLayout()
{
    // The position in this list is the index into m_records, and LayOutViews switches on the same
    // numbers. The order must stay in step with the index constants used there.
    static const wchar_t* const kNames[kRecordCount] = {L"SlideList", L"BrowseFileWnd", L"PreViewWnd", L"TitleWnd",
                                                        L"MusicList"};
    const RECT design = GetDesignRect();
    const RECT window = GetWindowRect();
    // The design size is preferred because the skin's positions refer to it. The real window size
    // stands in when the design has no width.
    m_referenceSize = design.right > design.left ? SIZE{design.right - design.left, design.bottom - design.top}
                                                 : SIZE{window.right - window.left, window.bottom - window.top};
    for (IMorviAppModuleView* view : GetAppViews()) {
        wchar_t name[32] = {};
        view->GetName(name, 32);
        const HWND child = view->GetHwnd();
        if (!child)
            continue;
        // Only the five workspace views are laid out; anything else the skin names stays put.
        int index = -1;
        for (int i = 0; i < kRecordCount; ++i)
            if (nsWin::EqualsNoCase(name, kNames[i]))
                index = i;
        if (index < 0)
            continue;
        // Kept in client coordinates, since MoveWindow expects those for a child window.
        RECT rect{};
        ::GetWindowRect(child, &rect);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        m_records[static_cast<size_t>(index)].Fill(child, rect, 0);
    }
}

// Works from the recorded rectangles and not from the current ones, so rounding does not add up
// over many size changes and the original size restores the original layout.
void CMainAppDlg::LayOutViews()
{
    const RECT window = GetWindowRect();
    const int dW = (window.right - window.left) - m_referenceSize.cx;
    const int dH = (window.bottom - window.top) - m_referenceSize.cy;
    // The extra width is shared by the browse and preview panes. With 101 more pixels, the browse
    // pane's right edge and the preview's left edge both move by 50 and the preview's right edge
    // by 101, so the gap between them is unchanged and the preview takes the odd pixel.
    const int half = dW / 2;
    for (int index = 0; index < kRecordCount; ++index) {
        CWndMoveType& record = m_records[static_cast<size_t>(index)];
        // A view the skin does not name has no window in its record, and a recorded one may have
        // been destroyed since. This also covers a size message that arrives before the record is
        // taken.
        if (!record.Window() || !::IsWindow(record.Window()))
            continue;
        RECT r = record.Initial();
        switch (index) {
        // Both lists keep their height, move with the bottom edge and grow in width.
        case kSlideList:
        case kMusicList:
            r.top += dH;
            r.right += dW;
            r.bottom += dH;
            break;
        case kBrowseFileWnd:
            r.right += half;
            r.bottom += dH;
            break;
        case kPreViewWnd:
            r.left += half;
            r.right += dW;
            r.bottom += dH;
            break;
        // Moves with the bottom edge and keeps its size.
        case kTitleWnd:
            r.top += dH;
            r.bottom += dH;
            break;
        default:
            break;
        }
        // Sent before the move, and SendMessage waits for it to be handled, so these two panes
        // know their new size before they are moved.
        if (index == kBrowseFileWnd || index == kPreViewWnd)
            ::SendMessageW(record.Window(), WM_SIZE_NOTICE, static_cast<WPARAM>(r.right - r.left),
                           static_cast<LPARAM>(r.bottom - r.top));
        ::MoveWindow(record.Window(), r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
        // Repainted immediately, with its background erased, instead of waiting for the next paint
        // message.
        if (index == kTitleWnd)
            ::RedrawWindow(record.Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

void CMainAppDlg::OnSize(UINT type, int cx, int cy)
{
    // A minimised window reports a tiny size: laying the views out for it would wreck the split
    // of the browse pane, and restoring brings the old size back anyway.
    if (type == SIZE_MINIMIZED)
        return;
    CSkinDialogInfoEx::OnSize(type, cx, cy);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    LayOutViews();
}

void CMainAppDlg::OnGetMinMaxInfo(MINMAXINFO* info)
{
    if (info) {
        CMultipleMonitor monitor;
        monitor.GetMonitorRects(m_hWnd);
        const RECT& work = monitor.m_workArea;
        // Limits the window to the work area, the size OnBtnMaximize gives it. If no monitor size
        // is known, the system's own limit remains.
        if (work.right > work.left)
            info->ptMaxTrackSize = POINT{work.right - work.left, work.bottom - work.top};
    }
    CSkinDialogInfoEx::OnGetMinMaxInfo(info);
}

BOOL CMainAppDlg::OnSetCursor(HWND window, UINT hitTest, UINT message)
{
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(m_hWnd, &cursor);
    // TRUE ends the handling of the message; otherwise a later handler could replace the skin's
    // cursor.
    if (!::IsRectEmpty(&m_captionRect) && ::PtInRect(&m_captionRect, cursor) && GetSkinCursor()) {
        ::SetCursor(GetSkinCursor());
        return TRUE;
    }
    return CSkinDialogInfoEx::OnSetCursor(window, hitTest, message);
}

void CMainAppDlg::OnPaint()
{
    if (!::IsIconic(m_hWnd)) {
        CSkinDialogInfoEx::OnPaint();
        return;
    }
    PAINTSTRUCT paint{};
    // Begin and end must be called even if there is no icon to draw: they mark the area as
    // painted, and without that Windows would go on sending paint messages.
    const HDC dc = ::BeginPaint(m_hWnd, &paint);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    const RECT client = GetClientRect();
    // Centres the icon, rounding up: a client width of 36 and an icon of 32 give x = (36 - 32 + 1)
    // / 2 = 2.
    const int x = (client.right - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
    if (m_icon)
        ::DrawIcon(dc, x, y, m_icon);
    ::EndPaint(m_hWnd, &paint);
}

BOOL CMainAppDlg::ProcessCommand(const std::wstring& name)
{
    if (!nsWin::EqualsNoCase(name, L"Minimize"))
        return CSkinDialogInfoEx::ProcessCommand(name);
    // The application's main window is preferred, which Init has registered. The same command
    // restores the window if it is already minimised.
    HWND main = CWinApp::GetMainWindow();
    if (!main)
        main = m_hWnd;
    ::ShowWindow(main, ::IsIconic(main) ? SW_RESTORE : SW_MINIMIZE);
    return TRUE;
}

void CMainAppDlg::OnDeviceChange(WPARAM event, LPARAM data)
{
    if (event == DBT_DEVICEARRIVAL) {
        const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(data);
        // Cleared before the type is known, so the arrival of something other than a volume also
        // forgets the earlier drive.
        m_lastVolumeDrive.clear();
        if (header && header->dbch_devicetype == DBT_DEVTYP_VOLUME) {
            // Bit 0 stands for A, bit 1 for B and so on. A mask of 0x10 has bit 4 set and gives
            // "E:"; with several bits the lowest letter is taken.
            const DWORD mask = reinterpret_cast<const DEV_BROADCAST_VOLUME*>(header)->dbcv_unitmask;
            // A mask without a bit names no drive: nothing is remembered.
            for (int bit = 0; bit < 26; ++bit)
                if (mask & (1u << bit)) {
                    m_lastVolumeDrive = std::wstring(1, static_cast<wchar_t>(L'A' + bit)) + L":";
                    break;
                }
        }
    } else if (event == DBT_DEVICEREMOVECOMPLETE) {
        // The removed device is not compared with the remembered one: a completed removal clears
        // the drive whichever device it was.
        m_lastVolumeDrive.clear();
    }
}

IMediaFileList* CMainAppDlg::ImportFromDevice() const
{
    if (m_lastVolumeDrive.empty())
        return nullptr;
    // The backslash matters: "E:" alone means the current folder of that drive, "E:\" its root.
    return ImportFromFolderRoot(m_lastVolumeDrive + L"\\");
}

LRESULT CMainAppDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN: {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        ::ScreenToClient(m_hWnd, &cursor);
        // Outside the strip the click skips the base class and gets the system's default handling.
        // Inside it, the base class receives the message.
        if (!::PtInRect(&kDragStrip, cursor))
            return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
        break;
    }
    case WM_SYSCOMMAND:
        // The system uses the low four bits of the command for itself, so they are masked off
        // before the comparison.
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            // Closing runs the Power_Off command, which can still be declined. Returning 0 keeps
            // the system from closing the window itself, so without an executive the request has
            // no effect.
            if (ICommandExecutive* executive = GetViewBlock().executive) {
                SCommandParam param;
                executive->Execute(L"Power_Off", kCommandClick, &param);
            }
            return 0;
        }
        break;
    case WM_QUERYDRAGICON:
        return reinterpret_cast<LRESULT>(m_icon);
    case WM_NCHITTEST:
        // The whole window is client area: the skin frame's edge sizing does not apply here.
        return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
    case WM_DEVICECHANGE:
        OnDeviceChange(wParam, lParam);
        return 0;
    default:
        break;
    }
    return CSkinDialogInfoEx::WindowProc(message, wParam, lParam);
}
