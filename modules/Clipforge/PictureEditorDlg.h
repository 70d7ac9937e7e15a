// The picture editor: a skinned window (section "PictureEditDlg") showing the picture upright,
// with quarter turns and a crop chosen by dragging on the picture, free or in the output frame's
// shape. DoModal returns IDOK when the user accepted; Model() then says what to make.
#pragma once

#include <objidl.h>

#include <gdiplus.h>

#include <memory>
#include <string>

#include "modules/Clipforge/EditorServices.h"
#include "modules/Clipforge/PictureEditModel.h"
#include "skin/SkinDialog.h"

class CPictureEditorDlg : public nsSkin::CSkinDialog {
public:
    static constexpr wchar_t kSection[] = L"PictureEditDlg";

    // `upright`: the decoded picture turned upright; it must outlive the dialog.
    CPictureEditorDlg(Gdiplus::Bitmap& upright, const SEditorServices& services, HWND owner);

    const CPictureEditModel& Model() const { return m_model; }
    // Where the picture is shown inside the window, in window coordinates.
    RECT ShownRect() const { return m_shown; }

    BOOL OnInitDialog() override;
    void TranslateText(std::wstring& text, int mode) override;
    void OnButtonClicked(const std::wstring& name) override;

protected:
    void OnPaint() override;
    void OnLButtonDown(UINT flags, POINT point) override;
    void OnMouseMove(UINT flags, POINT point) override;
    void OnLButtonUp(UINT flags, POINT point) override;
    BOOL OnSetCursor(HWND window, UINT hitTest, UINT message) override;

private:
    CWnd* Control(const std::wstring& name) const;
    POINT ToPicture(POINT point) const;
    void Turned();
    void Cropped();
    void ShowShape();

    Gdiplus::Bitmap& m_upright;
    CPictureEditModel m_model;
    SEditorServices m_services;
    RECT m_previewBox{};
    RECT m_shown{};
    std::unique_ptr<Gdiplus::Bitmap> m_shownPicture; // the turned picture at the shown size
    bool m_dragging = false;
    POINT m_anchor{};
};
