// "BtnDownProfile": the online template page over the main window; when a template was
// installed there, the template group lists read the store again so the new group shows.
#include "shell/uimain/UIMainModule.h"

#include "shell/uimain/ModuleCommandWindows.h"
#include "shell/views/MainAppDlg.h"
#include "shell/views/storyboard/ProfileListCtrl.h"
#include "shell/views/titlenav/OnlineProfileManager.h"

HRESULT CMorviAppModuleUIMain::OnBtnDownProfile(const wchar_t*, int, SCommandParam*)
{
    COnlineProfileManager* manager = COnlineProfileManager::GetInstance();
    manager->SetProductInfo(m_product);
    const HWND owner = m_mainDialog && m_mainDialog->m_hWnd ? m_mainDialog->m_hWnd : nullptr;
    if (manager->ShowOnlineTemplates(owner) != 1 || !m_commandWindows)
        return S_OK;
    for (IMorviAppModuleView* view : m_commandWindows->FindViews(L"TemplateList"))
        if (auto* list = dynamic_cast<nsStoryboard::CProfileListCtrl*>(view); list && list->m_hWnd)
            list->Refresh();
    return S_OK;
}
