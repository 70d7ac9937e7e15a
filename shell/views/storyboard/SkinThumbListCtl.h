// The template grid of the template pages: one cell per transition or title template with its
// picture and caption. A press selects a cell, asks for its preview ("ProViewProfile") and drags
// the template as the text "Profile::Type:%d,ID:%d" to the slide strip or the title card.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "classlib/Wnd.h"
#include "interfaces/ModuleView.h"
#include "shell/views/storyboard/StoryboardViewHelpers.h"

struct ICommandExecutive;
class IDropSource;

struct ILanguageManager;

namespace nsStoryboard {

struct SThumbListItem {
    std::unique_ptr<Gdiplus::Bitmap> picture;
    std::wstring caption;
    RECT rect{};
    int selected = 0;
    int type = 0; // 1 transition, 2 title
    std::wstring picturePath;
    int id = 0;
};

// The drag text of a template.
std::wstring TemplateDragText(int type, int id);

class CSkinThumbListCtl : public CWnd, public IMorviAppModuleView {
public:
    CSkinThumbListCtl();
    ~CSkinThumbListCtl() override;

    void SetName(const std::wstring& name) { m_name = name; }
    void SetExecutive(ICommandExecutive* executive) { m_executive = executive; }
    // The captions are shown in the interface language, looked up when they are drawn.
    void SetLanguage(ILanguageManager* language) { m_language = language; }
    void SetPageMode(int mode) { m_pageMode = mode; }
    // View parameters: background A,R,G,B; selection A,R,G,B; first cell x,y,w,h; SpanH; SpanV;
    // caption colour A,R,G,B.
    BOOL Create(const RECT& rect, CWnd* parent, const std::wstring& params);

    // 1 transitions, 2 titles of the template store.
    void FillProfiles(int type);
    // The titles of one group of the store (the template page's group list chooses it).
    void FillTitleGroup(int groupId);
    int PageMode() const { return m_pageMode; }
    int AddItem(const std::wstring& picturePath, const std::wstring& caption, int type = 0, int id = 0);
    void RemoveAll();
    RECT GetCellRect(int index) const;
    int Columns() const { return m_columns; }
    int ScrollPos() const { return m_scrollPos; }
    int ScrollLimit() const;
    const std::vector<std::unique_ptr<SThumbListItem>>& Cells() const { return m_cells; }
    // Tests drive the drag loop themselves.
    void SetDropSource(IDropSource* source) { m_dropSource = source; }

    // IMorviAppModuleView
    LRESULT OnHostMessage(HWND, UINT, WPARAM, LPARAM) override { return 0; }
    void OnNotify(IMorviAppModuleView*, LPARAM) override {}
    HWND GetHwnd() override { return m_hWnd; }
    HRESULT GetName(wchar_t* buffer, int size) override;
    HRESULT Destroy() override;

protected:
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void OnPaint() override;
    void OnLButtonDown(UINT flags, POINT point) override;
    void OnVScroll(UINT code, UINT position, HWND scrollBar) override;
    BOOL OnMouseWheel(UINT flags, short delta, POINT screenPoint) override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    void ComputeColumns();
    void FinishFill();
    int Extent() const;
    void UpdateScrollBar();
    void ScrollTo(int position);

    std::wstring m_name;
    ICommandExecutive* m_executive = nullptr;
    ILanguageManager* m_language = nullptr;
    IDropSource* m_dropSource = nullptr;
    int m_pageMode = 1;
    Gdiplus::ARGB m_background = 0xFF000000;
    Gdiplus::ARGB m_selection = 0xFF18C0FF;
    Gdiplus::ARGB m_captionColour = 0xFFFFFFFF;
    RECT m_control{};
    RECT m_first{};
    int m_spanH = 0;
    int m_spanV = 0;
    int m_columns = 1;
    int m_scrollPos = 0;
    std::vector<std::unique_ptr<SThumbListItem>> m_cells;
};

} // namespace nsStoryboard
