// The skin's combo box: a bitmap button with its own list of strings and a drop-down list popup.
// An editable one (style bit 0x10) has an edit child over the button: typing opens an
// autocomplete list of the entries that start with the text, Enter commits it, and the list is
// the input history of "config\HistroyRecord.bin", newest first.
#pragma once

#include "skin/BitmapButton.h"
#include "skin/SearchEdit.h"
#include "skin/SkinListPopup.h"

#include <memory>
#include <string>
#include <vector>

namespace nsSkin {

class CBitmapComboBox : public CBitmapBtn {
public:
    static constexpr DWORD kEditableStyle = 0x10;
    static constexpr int kFreeText = -10;
    static constexpr UINT_PTR kPositionTimer = 1;
    static constexpr UINT kPositionMilliseconds = 50;

    CBitmapComboBox();
    ~CBitmapComboBox() override;

    // The caption is ignored; the style bit 0x10 makes the combo box editable.
    BOOL Create(const std::wstring& caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int AddString(const std::wstring& text);
    void ResetContent();
    int GetCount() const { return static_cast<int>(m_items.size()); }
    int GetCurSel() const { return m_selection; }
    void GetLBText(int index, std::wstring& text) const;
    // 1 when the index is already selected, 0 when done, E_INVALIDARG for a bad index.
    virtual int SetCurSel(int index, int unused = 0);
    int SetCurSelNoNotify(int index);
    // -1 for no match and for a negative start.
    int FindStringExact(int start, const std::wstring& text) const;
    int SelectString(int start, const std::wstring& text);
    virtual void ShowDropDown();
    void SetColors(COLORREF text, COLORREF itemText, COLORREF background, COLORREF hotText, COLORREF hotBackground,
                   COLORREF border);
    void SetLayeredPopup(BOOL layered) { m_layeredPopup = layered; }
    void SetEditRect(int left, int top, int right, int bottom);
    void SetEditFont(HFONT font);
    void SetHistoryPath(const std::wstring& path) { m_historyPath = path; }
    const std::wstring& GetHistoryPath() const { return m_historyPath; }
    bool LoadHistory();
    bool SaveHistory() const;

    CSearchEdit* GetEdit() const { return m_edit.get(); }
    // The popup that is open for this combo box (drop-down or autocomplete), or none.
    HWND GetOpenPopup() const;
    const std::vector<std::wstring>& GetItems() const { return m_items; }
    const std::vector<std::wstring>& GetMatches() const { return m_matches; }
    const std::wstring& GetFreeText() const { return m_freeText; }
    const SListPopupColors& GetPopupColors() const { return m_popupColors; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnLButtonUp(UINT flags, POINT point) override;
    void OnTimer(UINT_PTR id) override;
    BOOL OnSetCursor(HWND window, UINT hitTest, UINT message) override;
    void OnDestroy() override;

    // A text was entered or picked (WM_USER+1001); the skin combo box reports it.
    virtual void OnTextEntered(int index, const std::wstring& text) {}

    void OnEditChange();
    void OnEditSetFocus();
    void OnEditKillFocus();
    LRESULT OnEnter();
    void CloseOwnPopup();
    void ShowSelectionText();

    std::unique_ptr<CSearchEdit> m_edit;
    RECT m_editRect{};
    std::vector<std::wstring> m_items;
    int m_selection = -1;
    SListPopupColors m_popupColors;
    BOOL m_layeredPopup = FALSE;
    std::vector<std::wstring> m_matches;
    std::wstring m_historyPath;
    BOOL m_showingMatches = FALSE;
    std::wstring m_lastTyped;
    std::wstring m_freeText;
    HWND m_dropDown = nullptr; // the drop-down popup's window while it is open
};

} // namespace nsSkin
