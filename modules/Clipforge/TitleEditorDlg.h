// The title editor: a skinned window (section "TitleEditDlg") with a playing, scrubbable preview
// of the title and the controls that add, change and remove its text elements. DoModal returns
// IDOK when the user accepted the changes; Edited() is then the changed title.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "modules/Clipforge/EditorServices.h"
#include "modules/Clipforge/TitleEditModel.h"
#include "modules/Clipforge/TitlePreview.h"
#include "skin/SkinDialog.h"

class CTitleEditorDlg : public nsSkin::CSkinDialog {
public:
    static constexpr wchar_t kSection[] = L"TitleEditDlg";
    static constexpr int kSliderSteps = 1000;

    CTitleEditorDlg(const SC_Title_Profile& title, const SEditorServices& services, HWND owner);

    const SC_Title_Profile& Edited() const { return m_model.Title(); }
    int PreviewTime() const { return m_timeMs; }
    bool IsPlaying() const { return m_playing; }

    BOOL OnInitDialog() override;
    void TranslateText(std::wstring& text, int mode) override;
    void OnButtonClicked(const std::wstring& name) override;
    void OnSliderChanged(const std::wstring& name, int code, int position) override;
    void OnComboSelChanged(const std::wstring& name, int selection, const std::wstring& text) override;
    void OnTextChanged(const std::wstring& name, const std::wstring& text) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;

private:
    CWnd* Control(const std::wstring& name) const;
    CWnd* TextList() const;
    void FillFonts();
    void FillList();
    void ShowSelected();
    void SetEditText(const wchar_t* name, const std::wstring& text);
    void SetPlaying(bool playing);
    void SetTime(int timeMs);
    void ShowTime();
    void RedrawPreview();
    void PickColour();
    void Changed();

    CTitleEditModel m_model;
    SEditorServices m_services;
    SIZE m_frame{};
    std::unique_ptr<CTitlePreviewPainter> m_preview; // made at the first paint, GDI+ running
    RECT m_previewBox{};
    RECT m_swatchBox{};
    int m_timeMs = 0;
    bool m_playing = false;
    bool m_filling = false;
    std::vector<COLORREF> m_colours;
    COLORREF m_customColours[16] = {};
};
