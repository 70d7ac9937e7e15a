// The base of every skinned window: a dialog whose look, shape and controls come from its
// section of the skin file. Controls report to it by index or skin name; the name-based
// operations do nothing here and are overridden by the shell.
#pragma once

#include "classlib/CommonControls.h"
#include "classlib/Dialog.h"
#include "common/Gdi.h"
#include "skin/SkinDialogControls.h"
#include "skin/SkinDialogFrame.h"
#include "skin/LabelScrollClock.h"

#include <memory>
#include <string>
#include <vector>

class CSkinIniFile;

namespace nsSkin {

class CSkinDialog : public CDialog {
public:
    using CDialog::CDialog;
    ~CSkinDialog() override;

    // Reloads the skin managers when the path differs from the current skin file, then takes the
    // path as current and the section as this dialog's.
    void SetSkin(const std::wstring& skinFilePath, const std::wstring& sectionName);
    const std::wstring& GetSectionName() const { return m_sectionName; }

    virtual void LoadSkin();
    virtual void ReloadSkin(const std::wstring& sectionName);
    virtual std::wstring GetTooltipSuffix(const std::wstring& controlName);
    virtual void TranslateText(std::wstring& text, int mode);
    void DeleteSkinControls();

    // Notifications from the controls (the name forms do nothing here).
    virtual void OnProgressChanged(const std::wstring& name, int position);
    virtual void OnButtonClicked(const std::wstring& name);
    virtual void OnButtonClickedIndex(int index);
    virtual void OnSliderChanged(const std::wstring& name, int code, int position);
    virtual void OnSliderChangedIndex(int index, int code, int position);
    virtual void OnLabelClicked(const std::wstring& name);
    virtual void OnLabelClickedIndex(int index);
    virtual void OnComboSelChanged(const std::wstring& name, int selection, const std::wstring& text);
    virtual void OnComboSelChangedIndex(int index);
    virtual void OnControlHover(const std::wstring& name, int x, int y);
    virtual void OnTextChanged(const std::wstring& name, const std::wstring& text);
    virtual void OnEditSetFocus();
    virtual void OnEditKillFocus();
    virtual void SetRegion(HBITMAP mask, POINT offset);
    // Shapes the window by the region, moved by the offset; the window takes it over.
    void SetWindowRegion(nsWin::CRegionHandle& region, POINT offset);
    void NotifyProgress(int index, int position);

    // Lookup and change by name.
    void EnableButton(const std::wstring& name, BOOL enable);
    void EnableSlider(const std::wstring& name, BOOL enable);
    void SetButtonImages(const std::wstring& name, const std::wstring& normal, const std::wstring& disabled,
                         const std::wstring& over, const std::wstring& down);
    SSkinComboBoxEntry* GetComboBoxByName(const wchar_t* name);

    HBITMAP GetMainImage() const { return m_main.Get(); }
    HBITMAP GetOverImage() const { return m_over.IsValid() ? m_over.Get() : m_main.Get(); }
    HBITMAP GetDownImage() const { return m_down.IsValid() ? m_down.Get() : m_main.Get(); }
    HBITMAP GetDisabledImage() const { return m_disabled.IsValid() ? m_disabled.Get() : m_main.Get(); }
    HBITMAP GetNoAdvancedPanelImage() const { return m_noAdvancedPanel.Get(); }
    int GetWndMoveType() const { return m_wndMoveType; }
    int GetWindowType() const { return m_windowType; }
    COLORREF GetOtherColor() const { return m_otherColor; }
    COLORREF GetBKColor() const { return m_bkColor; }
    HCURSOR GetSkinCursor() const { return m_cursor; }
    const CSkinFrame& GetFrame() const { return m_frame; }
    CToolTipCtrl* GetToolTip() { return m_toolTip.get(); }
    // The one timer that moves every scrolling label of this window.
    CLabelScrollClock& GetLabelScrollClock() { return m_labelClock; }

    const std::vector<std::unique_ptr<SSkinButtonEntry>>& GetButtons() const { return m_buttons; }
    const std::vector<std::unique_ptr<SSkinSliderEntry>>& GetSliders() const { return m_sliders; }
    const std::vector<std::unique_ptr<SSkinLabelEntry>>& GetLabels() const { return m_labels; }
    const std::vector<std::unique_ptr<SSkinProgressEntry>>& GetProgressBars() const { return m_progressBars; }
    const std::vector<std::unique_ptr<SSkinEditEntry>>& GetEdits() const { return m_edits; }
    const std::vector<std::unique_ptr<SSkinListBoxEntry>>& GetListBoxes() const { return m_listBoxes; }
    const std::vector<std::unique_ptr<SSkinComboBoxEntry>>& GetComboBoxes() const { return m_comboBoxes; }
    const std::vector<std::unique_ptr<_STRING_INFO>>& GetStrings() const { return m_strings; }

    void GetSkinClientRect(RECT* rect) const;
    void DrawFrame(HDC dc);
    void RepositionControls();
    RECT CalcAnchoredRect(const RECT& skinRect) const;
    bool StretchRegion(HRGN region, int width, int height);
    int HitTestFrame(POINT screenPoint) const;
    bool ApplyMask(const std::wstring& key);

    // The process-wide skin cursor of the buttons and sliders (the last one a dialog loaded).
    static HCURSOR GetProcessSkinCursor();

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    // Creation seams, one per control kind: make the control's window from the parsed entry (a
    // visible child with id 0 at the entry's rectangle). A seam that makes none leaves the entry
    // without a window.
    virtual std::unique_ptr<CWnd> CreateSkinButton(SSkinButtonEntry& entry);
    virtual std::unique_ptr<CWnd> CreateSkinLabel(SSkinLabelEntry& entry);
    virtual std::unique_ptr<CWnd> CreateSkinSlider(SSkinSliderEntry& entry);
    virtual std::unique_ptr<CWnd> CreateSkinProgress(SSkinProgressEntry& entry);
    virtual std::unique_ptr<CWnd> CreateSkinEdit(SSkinEditEntry& entry);
    virtual std::unique_ptr<CWnd> CreateSkinListBox(SSkinListBoxEntry& entry);
    virtual std::unique_ptr<CWnd> CreateSkinComboBox(SSkinComboBoxEntry& entry);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(HDC dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    LRESULT OnNcHitTest(POINT screenPoint) override;
    BOOL OnSetCursor(HWND window, UINT hitTest, UINT message) override;
    void OnMouseMove(UINT flags, POINT point) override;
    void OnLButtonDown(UINT flags, POINT point) override;
    void OnLButtonUp(UINT flags, POINT point) override;
    void OnDestroy() override;
    // The control's tip shows the entry's tooltip text now.
    void RetipTool(SSkinControlEntry& entry);

private:
    void LoadCursor(const CSkinIniFile& file);
    void LoadDialogSection(const CSkinIniFile& file);
    void LoadResizingMask(const CSkinIniFile& file);
    void LoadButtons(const CSkinIniFile& file);
    void LoadLabels(const CSkinIniFile& file);
    void LoadSliders(const CSkinIniFile& file);
    void LoadProgressBars(const CSkinIniFile& file);
    void LoadEdits(const CSkinIniFile& file);
    void LoadListBoxes(const CSkinIniFile& file);
    void LoadComboBoxes(const CSkinIniFile& file);
    void LoadStrings(const CSkinIniFile& file);
    void AddTool(SSkinControlEntry& entry);
    SSkinStatePictures DialogPictures(const RECT& rect, bool mainDownOver) const;
    HFONT DialogFont() const;
    void PaintStrings(HDC dc, bool framed);
    bool BeginFrameResize(UINT hitTest);
    void StepFrameResize();
    void EndFrameResize();

    std::wstring m_sectionName;
    int m_windowType = 0;
    int m_wndMoveType = 0;
    COLORREF m_otherColor = CLR_INVALID;
    COLORREF m_bkColor = 0;
    HCURSOR m_cursor = nullptr; // shared or system cursor: never destroyed
    CBitmap m_main;
    CBitmap m_over;
    CBitmap m_down;
    CBitmap m_disabled;
    CBitmap m_noAdvancedPanel;
    CSkinFrame m_frame;
    std::unique_ptr<CToolTipCtrl> m_toolTip;
    CLabelScrollClock m_labelClock; // before the labels: it outlives them

    std::vector<std::unique_ptr<SSkinButtonEntry>> m_buttons;
    std::vector<std::unique_ptr<SSkinSliderEntry>> m_sliders;
    std::vector<std::unique_ptr<SSkinLabelEntry>> m_labels;
    std::vector<std::unique_ptr<SSkinProgressEntry>> m_progressBars;
    std::vector<std::unique_ptr<SSkinEditEntry>> m_edits;
    std::vector<std::unique_ptr<SSkinListBoxEntry>> m_listBoxes;
    std::vector<std::unique_ptr<SSkinComboBoxEntry>> m_comboBoxes;
    std::vector<std::unique_ptr<_STRING_INFO>> m_strings;

    bool m_resizingRegion = false;
    int m_frameHitCode = 0;
    POINT m_lastCursor{kNoCursor, kNoCursor};
    static constexpr LONG kNoCursor = 0xFFFFFF;
};

} // namespace nsSkin
