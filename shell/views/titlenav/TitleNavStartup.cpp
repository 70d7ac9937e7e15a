// The title navigation at start-up.
#include "shell/views/titlenav/TitleNavStartup.h"

#include <objbase.h>

#include <memory>

#include "shell/views/titlenav/OnlineProfileManager.h"
#include "shell/views/titlenav/TitleNavigationDlg.h"

namespace nsTitleNav {
namespace {

// Builds the single download progress window and hands it to the shared profile manager. It also
// runs the title dialog modally, after giving it its links, editor, card and page address. That
// address is read from the product info, and a null product or a failed read leaves it empty.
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

void CreateDownloadProgress(const SViewLinks& block, const ProgressWindowMaker& make)
{
    static std::unique_ptr<IProgressWindow> window;
    if (window)
        return;
    window = make(block);
    // The manager gets a bare pointer, which stays valid because the static owns the window.
    COnlineProfileManager::GetInstance()->SetProgressWindow(window.get());
    COnlineProfileManager::GetInstance()->SetViewBlock(block);
}

INT_PTR RunTitleNavigation(const SViewLinks& block, ITitleCard* card, IMediaEditor* editor, IProductInfo* product)
{
    CTitleNavigationDlg dialog;
    dialog.SetViewBlock(block);
    dialog.SetTitleEditor(editor);
    dialog.SetTitleWindow(card);
    dialog.SetTargetAddress(TargetAddress(product));
    return dialog.DoModal();
}

} // namespace nsTitleNav
