// The title navigation at start-up.
#include "shell/views/titlenav/TitleNavStartup.h"

#include <objbase.h>

#include <memory>

#include "shell/dialogs/SkinDialogEx.h"
#include "shell/views/progress/TotalProcessPosWnd.h"
#include "shell/views/storyboard/TitleWnd.h"
#include "shell/views/titlenav/OnlineProfileManager.h"
#include "shell/views/titlenav/TitleNavigationDlg.h"

namespace nsTitleNav {
namespace {

nsStoryboard::CTitleWnd* FindTitleCard(CSkinDialogEx* dialog, int depth = 0)
{
    if (!dialog || depth > 4)
        return nullptr;
    for (IMorviAppModuleView* view : dialog->GetAppViews()) {
        if (auto* card = dynamic_cast<nsStoryboard::CTitleWnd*>(view))
            return card;
        if (auto* page = dynamic_cast<CSkinDialogEx*>(view))
            if (auto* card = FindTitleCard(page, depth + 1))
                return card;
    }
    return nullptr;
}

std::wstring TargetAddress(IProductInfo* product)
{
    std::wstring address;
    wchar_t* text = nullptr;
    if (product && SUCCEEDED(product->GetInfoString(L"OnlineTemplateUrl", &text, 0)) && text)
        address = text;
    if (text)
        ::CoTaskMemFree(text);
    return address;
}

} // namespace

void CreateDownloadProgress(const SViewLinks& block)
{
    static std::unique_ptr<CTotalProcessPosWnd> window;
    if (window)
        return;
    window = std::make_unique<CTotalProcessPosWnd>();
    window->SetViewBlock(block);
    COnlineProfileManager::GetInstance()->SetProgressWindow(window.get());
    COnlineProfileManager::GetInstance()->SetViewBlock(block);
}

INT_PTR RunTitleNavigation(const SViewLinks& block, CSkinDialogEx* mainDialog, IMediaEditor* editor,
                           IProductInfo* product)
{
    CTitleNavigationDlg dialog;
    dialog.SetViewBlock(block);
    dialog.SetTitleEditor(editor);
    dialog.SetTitleWindow(FindTitleCard(mainDialog));
    dialog.SetTargetAddress(TargetAddress(product));
    return dialog.DoModal();
}

} // namespace nsTitleNav
