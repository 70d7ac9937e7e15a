// The video editor: a skinned window (section "VideoEditDlg") with a strip of frames across the
// clip, a preview of the chosen frame, and the start and end of the part to keep. Frames come
// from the frame capture module. DoModal returns IDOK when the user accepted; Model() then says
// what to keep.
#pragma once

#include <objidl.h>

#include <gdiplus.h>

#include <memory>
#include <string>
#include <vector>

#include "interfaces/FrameCapture.h"
#include "modules/Clipforge/EditorServices.h"
#include "modules/Clipforge/VideoTrimJob.h"
#include "modules/Clipforge/VideoTrimModel.h"
#include "skin/SkinDialog.h"

class CVideoEditorDlg : public nsSkin::CSkinDialog {
public:
    static constexpr wchar_t kSection[] = L"VideoEditDlg";
    static constexpr int kStripFrames = 8;
    static constexpr int kSliderSteps = 1000;

    // `capture` may be null: the strip and the preview then stay black.
    CVideoEditorDlg(const std::wstring& clip, const SClipFacts& facts, IFrameCapture* capture,
                    const SEditorServices& services, HWND owner);
    ~CVideoEditorDlg() override;

    const CVideoTrimModel& Model() const { return m_model; }
    // How many frames the strip and the preview hold.
    int CapturedFrames() const;

    BOOL OnInitDialog() override;
    void TranslateText(std::wstring& text, int mode) override;
    void OnButtonClicked(const std::wstring& name) override;
    void OnSliderChanged(const std::wstring& name, int code, int position) override;

protected:
    void OnPaint() override;
    void OnLButtonDown(UINT flags, POINT point) override;

private:
    CWnd* Control(const std::wstring& name) const;
    std::unique_ptr<Gdiplus::Bitmap> Capture(int timeMs, const RECT& box, const wchar_t* name);
    void Choose(int timeMs, bool capture);
    void ShowTimes();

    std::wstring m_clip;
    SClipFacts m_facts;
    IFrameCapture* m_capture;
    SEditorServices m_services;
    CVideoTrimModel m_model;
    std::wstring m_frameFolder; // the captured JPEGs, removed with the window
    RECT m_previewBox{};
    RECT m_stripBox{};
    std::vector<std::unique_ptr<Gdiplus::Bitmap>> m_strip;
    std::unique_ptr<Gdiplus::Bitmap> m_preview;
};
