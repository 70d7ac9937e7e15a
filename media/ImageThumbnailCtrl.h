// The picture list of the media navigation dialog: an icon-view list whose last item is an
// "import" picture. Clicking it opens a file dialog; chosen or dropped files are added with a
// 96 x 54 thumbnail and their name. The shell collects every path when the dialog finishes.
#pragma once

#include "interfaces/AppSettings.h"
#include "interfaces/LanguageManager.h"
#include "interfaces/ModuleView.h"

#include "classlib/CommonControls.h"

#include <functional>
#include <string>
#include <vector>

class CImageThumbnailCtrl : public CListCtrl, public IMorviAppModuleView {
public:
    static constexpr UINT kControlId = 1125;
    static constexpr int kThumbWidth = 96;
    static constexpr int kThumbHeight = 54;
    static const wchar_t kSupportedFilter[];

    // What the strip may take of the paths, in their order; the owner of any message it shows.
    using FileScreen = std::function<std::vector<std::wstring>(const std::vector<std::wstring>& paths, HWND owner)>;

    CImageThumbnailCtrl(IAppSettings* settings, std::wstring viewName = L"ImageThumblist");
    ~CImageThumbnailCtrl() override;

    // Creates the control, its two first pictures from the skin folder and the import item; the
    // parameter text holds the background and the text colour ("r,g,b,r,g,b").
    virtual BOOL Create(const RECT& rect, const wchar_t* params, CWnd* parent);
    int AddThumbnail(const std::wstring& path);
    int AddFile(const std::wstring& path);
    // The paths the screen keeps (all without one), before the import item.
    void AddFiles(const std::vector<std::wstring>& paths);
    // With a screen, every chosen or dropped file is judged by it; without one a drop keeps the
    // names the filter's extensions allow.
    void SetFileScreen(FileScreen screen) { m_screen = std::move(screen); }
    // The file dialog's title is translated when it opens, so it follows a language switch.
    void SetLanguage(ILanguageManager* language) { m_language = language; }
    void GetAllPaths(std::vector<std::wstring>& out) const;
    int GetImportItem() const;

    LRESULT OnHostMessage(HWND, UINT, WPARAM, LPARAM) override { return 0; }
    void OnNotify(IMorviAppModuleView*, LPARAM) override {}
    HWND GetHwnd() override { return m_hWnd; }
    HRESULT GetName(wchar_t* buffer, int size) override;
    HRESULT Destroy() override;

protected:
    // The file dialog; true with the chosen paths in dialog order. Tests answer for the user.
    virtual bool ChooseFiles(std::vector<std::wstring>& paths);
    bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDropFiles(HDROP drop) override;
    void OnDestroy() override;

private:
    const std::wstring* PathOf(int item) const;
    void InsertImportItem(int index);
    void FreeItemData();

    CImageList m_images;
    IAppSettings* m_settings;
    ILanguageManager* m_language = nullptr;
    std::wstring m_viewName;
    FileScreen m_screen;
};
