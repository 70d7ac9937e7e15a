// The profile button of the main window: the chosen output profile as a small picture and its
// name; a press opens the profile popup over every group of the store, and the pick is shown and
// executed as the button's named command.
#pragma once

#include <array>
#include <string>

#include "classlib/GdiObjects.h"
#include "interfaces/ModuleView.h"
#include "skin/BitmapButton.h"

struct IAppSettings;
struct ICommandExecutive;
struct ILanguageManager;
class CConvertProfileStore;

class CProfileCombo : public nsSkin::CBitmapBtn, public IMorviAppModuleView {
public:
    CProfileCombo();
    ~CProfileCombo() override;

    void SetInterfaces(ICommandExecutive* executive, IAppSettings* settings, ILanguageManager* language)
    {
        m_executive = executive;
        m_settings = settings;
        m_language = language;
    }
    void SetName(const std::wstring& name) { m_name = name; }
    const std::wstring& GetViewName() const { return m_name; }

    // The window: empty caption, visible, owner-drawn, id 0.
    BOOL CreateCombo(CWnd* parent, const RECT& rect);
    // A comma list: a picture path relative to the skin folder, then the Normal, Over, Down and
    // Disabled caption colours, three numbers each.
    void LoadSkin(const std::wstring& parameters);
    // Cuts the picture into four bands from the top, one state each, and takes their size.
    void LoadSkinImage(const std::wstring& path);

    BOOL SelectProfile(int group, int item);
    BOOL SelectProfileById(int id);
    int GetSelectedProfileId() const;
    int GetGroupIndex() const { return m_groupIndex; }
    int GetItemIndex() const { return m_itemIndex; }
    const std::wstring& GetIconName() const { return m_iconName; }
    HBITMAP GetStateBitmap(int state) const { return m_stateBitmaps[static_cast<size_t>(state)]; }

    virtual void ShowPopup();

    void DrawItem(DRAWITEMSTRUCT* item) override;

    // The view interface.
    LRESULT OnHostMessage(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnNotify(IMorviAppModuleView* sender, LPARAM argument) override;
    HWND GetHwnd() override { return m_hWnd; }
    HRESULT GetName(wchar_t* buffer, int size) override;
    HRESULT Destroy() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnLButtonDown(UINT flags, POINT point) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    LRESULT OnProfileSelected(int group, int item);

private:
    std::wstring Translate(const std::wstring& text) const;
    CConvertProfileStore* Store() const;

    ICommandExecutive* m_executive = nullptr;
    IAppSettings* m_settings = nullptr;
    ILanguageManager* m_language = nullptr;
    std::wstring m_name;
    std::wstring m_iconName;
    int m_groupIndex = -1;
    int m_itemIndex = -1;
    std::array<CBitmap, 4> m_stateBitmaps; // owned: cut from the combo's picture
};
