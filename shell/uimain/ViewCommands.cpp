// Handlers for the main window itself: maximising and restoring it, and the export dialog's
// buttons that reach the table.
#include "shell/uimain/UIMainCommands.h"

#include "shell/views/MultipleMonitor.h"

namespace {

// The main window is maximised and restored by moving it, not through the system's own maximised
// state. Whether it counts as maximised is therefore judged by comparing its size with the work
// area, and the rectangle to go back to is kept in a member. A second handler passes the export
// window's buttons on to its dialog.
bool SameSize(const RECT& a, const RECT& b)
{
    return a.right - a.left == b.right - b.left && a.bottom - a.top == b.bottom - b.top;
}

} // namespace

HRESULT CUIMainCommands::OnBtnMaximize(const wchar_t* name, int, SCommandParam*)
{
    HWND main = m_context.windows.main->MainWindow();
    if (!main)
        return S_OK;
    RECT window{};
    ::GetWindowRect(main, &window);
    CMultipleMonitor monitor;
    // Measured again at each click, since the window may have been moved to another monitor.
    monitor.GetMonitorRects(main);
    const RECT& work = monitor.m_workArea;
    int value = 0;
    if (SameSize(window, work)) {
        if (::IsRectEmpty(&m_normalRect)) {
            // First restore after starting maximised: the design size, centred in the work area.
            const RECT design = m_context.windows.main->MainDesignRect();
            const int width = design.right - design.left;
            const int height = design.bottom - design.top;
            // With a work area of 1920 by 1040 at the origin and a design of 1000 by 700, left is
            // 460 and top is 170.
            const int left = window.left + ((work.right - work.left) - width) / 2;
            const int top = window.top + ((work.bottom - work.top) - height) / 2;
            m_normalRect = RECT{left, top, left + width, top + height};
        }
        ::MoveWindow(main, m_normalRect.left, m_normalRect.top, m_normalRect.right - m_normalRect.left,
                     m_normalRect.bottom - m_normalRect.top, TRUE);
    } else {
        // Stored before the move; afterwards the old position would be lost.
        m_normalRect = window;
        ::MoveWindow(main, work.left, work.top, work.right - work.left, work.bottom - work.top, TRUE);
        value = 1;
    }
    const wchar_t* row = name ? name : L"BtnMaximize";
    // The value has to be set before UpdateUI, which redraws the button from it.
    m_context.executive->SetValue(row, value, FALSE);
    m_context.ui->UpdateUI(row);
    return S_OK;
}

HRESULT CUIMainCommands::OnExportWindowButton(const wchar_t* name, int, SCommandParam*)
{
    // Needs an existing export dialog. A null name is ignored and still counts as success.
    if (name)
        m_context.windows.exportDialog->ExportWindowCommand(name);
    return S_OK;
}
