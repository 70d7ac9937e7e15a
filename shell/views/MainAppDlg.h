// The program's main window: the "MainDlg" skin section with the workspace views its skin
// places, laid out again at every size change; dragged by a strip along its top edge; closed
// through the command "Power_Off"; remembers the last removable volume that arrived.
#pragma once

#include <array>
#include <string>

#include "shell/dialogs/SkinDialogInfo.h"
#include "shell/views/WndMoveType.h"

class IMediaFileList;

class CMainAppDlg : public CSkinDialogInfoEx {
public:
    static constexpr UINT kTemplate = 102;
    static constexpr int kIconResource = 128;
    // Presses inside this strip of the client area drag the window.
    static constexpr RECT kDragStrip{0, 0, 1045, 44};

    enum ERecord { kSlideList = 0, kBrowseFileWnd = 1, kPreViewWnd = 2, kTitleWnd = 3, kMusicList = 4, kRecordCount };

    CMainAppDlg();
    ~CMainAppDlg() override;

    // "X:" of the last volume that arrived; empty after a removal or a non-volume arrival.
    const std::wstring& GetLastVolumeDrive() const { return m_lastVolumeDrive; }
    // The device import over the last volume; null without one. The caller owns the list.
    IMediaFileList* ImportFromDevice() const;

    const CWndMoveType& Record(int index) const { return m_records[static_cast<size_t>(index)]; }
    const RECT& GetCaptionRect() const { return m_captionRect; }

    BOOL ProcessCommand(const std::wstring& name) override;

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnGetMinMaxInfo(MINMAXINFO* info) override;
    BOOL OnSetCursor(HWND window, UINT hitTest, UINT message) override;

private:
    void RecordChildLayout();
    void LayOutViews();
    void OnDeviceChange(WPARAM event, LPARAM data);

    HICON m_icon = nullptr;
    std::array<CWndMoveType, kRecordCount> m_records;
    SIZE m_referenceSize{};
    RECT m_captionRect{};
    std::wstring m_lastVolumeDrive;
};
