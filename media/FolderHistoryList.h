// The list of picture folders in the media browser: an owner-drawn list box whose rows show a
// folder's last part beside a small icon. The rows come from "MediaFileInfo.ini" in the data
// folder; the row the user picks becomes the current folder ("LastFolder") and is shown through
// the command "ShowThumbnail". The row drawing is shared with the template group list.
#pragma once

#include "interfaces/AppSettings.h"
#include "interfaces/CommandExecutive.h"
#include "interfaces/LanguageManager.h"
#include "interfaces/ModuleView.h"

#include "classlib/TextControls.h"

#include "common/Gdi.h"

#include <commctrl.h>

#include <set>
#include <string>

// The record every row owns.
struct SListBoxSTItem {
    std::wstring path;
    int icon = 0;
    UINT extraFlags = 0;
    bool disabled = false;
};

class CListBoxST : public CListBox, public IMorviAppModuleView {
public:
    static constexpr UINT kControlId = 2004;
    static constexpr UINT kDeleteCommand = 32779;
    static constexpr UINT kClearCommand = 32772;

    CListBoxST(IAppSettings* settings, ICommandExecutive* executive, std::wstring viewName = L"FolderList");
    ~CListBoxST() override;

    // The row of the sample folder reads "Sample Pictures" in this language, also after a switch.
    void SetLanguage(ILanguageManager* language) { m_language = language; }
    // Creates the list box, reads the colours "r,g,b" x 4 from `params` and loads the folders.
    virtual BOOL Create(const RECT& rect, CWnd* parent, const wchar_t* params);
    // 1, 0 (stopped at a folder listed twice) or E_POINTER (no file: the sample folder is shown).
    int LoadFolders(const std::wstring& iniPath);
    // The new row, or -1 when the folder is listed already.
    int AddFolder(const std::wstring& path);
    void SaveFolders(const std::wstring& iniPath);
    void ClearFolders();
    void SetLastFolder(const std::wstring& path);
    int AddItem(const std::wstring& text);
    int SetItemPath(int row, const std::wstring& path);
    void DeleteAllItemData();
    // Deletes a row as the context menu's "Delete" does; the file is written again.
    void DeleteFolderRow(int row);

    const std::wstring& GetCurrentFolder() const { return m_currentFolder; }
    const std::wstring& GetIniPath() const { return m_iniPath; }
    std::wstring GetRowPath(int row) const;
    void SetColors(COLORREF background, COLORREF selectedBackground, COLORREF text, COLORREF selectedText);

    // Owner drawing, shared with the template group list.
    virtual int MeasureItem(int row);
    // The height of a row showing `text`, measured on `dc` in the list's font.
    int RowHeight(HDC dc, const std::wstring& text);
    void DrawItem(DRAWITEMSTRUCT* item) override;
    virtual void DrawTextBackground(HDC dc, const RECT& rect, COLORREF color);
    virtual void DrawIconBackground(HDC dc, const RECT& rect, COLORREF color);
    virtual void DrawIcon(HDC dc, const RECT& cell, int icon, bool disabled);

    LRESULT OnHostMessage(HWND, UINT, WPARAM, LPARAM) override { return 0; }
    // A re-skin notice (the language may have changed) names the sample row again.
    void OnNotify(IMorviAppModuleView*, LPARAM argument) override;
    HWND GetHwnd() override { return m_hWnd; }
    HRESULT GetName(wchar_t* buffer, int size) override;
    HRESULT Destroy() override;

protected:
    // The list box with the row drawing's icons, colours ("r,g,b" x 4) and font, and no rows:
    // the part of creation the template group list shares.
    BOOL CreateRowList(const RECT& rect, CWnd* parent, const wchar_t* params, DWORD style);
    // The context menu at a client point; the chosen command or 0. Tests answer for the user.
    virtual UINT ChooseFromMenu(POINT client, bool onRow);
    // The folder shown when there is no history; empty: no row.
    virtual std::wstring SampleFolder();

    BOOL OnEraseBkgnd(HDC dc) override;
    void OnRButtonDown(UINT flags, POINT point) override;
    void OnDestroy() override;
    bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    int AddFolderRow(const std::wstring& path, HDC measure);
    // What a folder's row reads: the folder's last part, the sample folder's name translated.
    std::wstring RowText(const std::wstring& path);
    void RenameSampleRow();
    SListBoxSTItem* ItemOf(int row) const;
    void SelectRow(int row);
    void ShowFolder(const std::wstring& folder);
    void OnSelChange();
    void MakeIcons();
    std::wstring ReadSetting(const wchar_t* name) const;

    // Without colours in the parameter text: the default skin's dark look.
    COLORREF m_colors[4] = {RGB(28, 30, 34), RGB(20, 70, 95), RGB(220, 224, 230), RGB(255, 255, 255)};
    BYTE m_rowStyle = 0;
    HIMAGELIST m_icons = nullptr;
    int m_iconWidth = 0;
    int m_iconHeight = 0;
    IAppSettings* m_settings;
    ICommandExecutive* m_executive;
    ILanguageManager* m_language = nullptr;
    std::wstring m_viewName;
    std::wstring m_currentFolder;
    std::wstring m_iniPath;
    std::set<std::wstring> m_listedKeys; // FolderKey of every row's folder
    nsWin::CFontHandle m_font;
};
