// Handlers that work on the storyboard: selection across the strips, editing, deleting, clearing,
// one transition for all, and the start, delete and clear buttons following the storyboard.
#include "shell/uimain/UIMainCommands.h"

#include <cstdio>

#include "interfaces/ModuleView.h"
#include "shell/storyboard/ProjectCommands.h"

namespace {

// Keeps selection, preview and button states in step with the storyboard. The handlers read their
// arguments from the words of the command parameter, mostly words 4 and 5, and act through the
// window interfaces in the context. Selecting in one place clears the selection in the other two
// and then changes the preview. After deleting or adding, the item list is built afresh from the
// storyboard and handed to FollowSlides, so the button states follow the stored data and not a
// count kept here.
constexpr SIZE kDefaultFrame{1280, 720};

// The sender's view name; empty when it is no view.
std::wstring SenderName(INT_PTR word)
{
    auto* view = reinterpret_cast<IMorviAppModuleView*>(word);
    wchar_t name[128] = {};
    // A missing view and a failed name query both give an empty name, which matches none of the
    // senders the selection handler knows.
    if (!view || FAILED(view->GetName(name, 128)))
        return std::wstring();
    return name;
}

} // namespace

HRESULT CUIMainCommands::OnChangeSelectItem(const wchar_t*, int, SCommandParam* param)
{
    if (!param)
        return S_OK;
    const SCommandWindows& windows = m_context.windows;
    // The sender must be known first, because it decides what word 5 points to: a title profile
    // for the title card, a path for the strips.
    const std::wstring sender = SenderName(param->words[4]);
    if (lstrcmpiW(sender.c_str(), L"TitleWnd") == 0) {
        windows.music->ClearMusicSelection();
        windows.slides->ClearSlideSelection();
        // Without a title the selections are still cleared, but the preview keeps what it shows.
        if (const auto* title = reinterpret_cast<const SC_Title_Profile*>(param->words[5]))
            windows.preview->PreviewTitle(*title);
        return S_OK;
    }
    const auto* path = reinterpret_cast<const wchar_t*>(param->words[5]);
    if (lstrcmpiW(sender.c_str(), L"MusicList") == 0) {
        windows.titleCard->DeselectTitleCard();
        windows.slides->ClearSlideSelection();
        // An empty path leaves the preview alone here, whereas the slide list clears it in that
        // case.
        if (path && *path)
            windows.preview->PreviewMedia(path, 2);
        return S_OK;
    }
    if (lstrcmpiW(sender.c_str(), L"SlideList") == 0) {
        windows.titleCard->DeselectTitleCard();
        windows.music->ClearMusicSelection();
        // The selected slide went away: the preview shows it no longer.
        if (!path || !*path) {
            windows.preview->PreviewMedia(std::wstring(), 0);
            return S_OK;
        }
        const int kind = m_context.mediaKind ? m_context.mediaKind(path) : -1;
        // A negative kind means a file that cannot be classed, as does a missing mediaKind
        // function. The preview then stays as it is.
        if (kind < 0)
            return S_OK;
        if (kind != 0) {
            windows.preview->PreviewMedia(path, 2);
            return S_OK;
        }
        std::wstring picture;
        std::wstring next;
        int transition = 0;
        // A picture is previewed with its transition into the next picture when the selected slot
        // has one. With transition 0 or no selected slot it is shown as a still.
        if (windows.slides->GetSelectedSlide(picture, next, transition) && transition != 0)
            windows.preview->PreviewTransition(transition, picture, next);
        else
            windows.preview->PreviewMedia(path, 0);
    }
    return S_OK;
}

HRESULT CUIMainCommands::OnBtnEdit(const wchar_t*, int, SCommandParam*)
{
    SIZE frame = kDefaultFrame;
    const std::wstring resolution = StringSetting(L"CurrResolu");
    int width = 0;
    int height = 0;
    // Both numbers must be read and be positive, or the default frame stays: "1920x1080" gives
    // 1920 by 1080, while "1920", "0x720" or an empty setting gives 1280 by 720.
    if (swscanf(resolution.c_str(), L"%dx%d", &width, &height) == 2 && width > 0 && height > 0)
        frame = SIZE{width, height};
    m_context.windows.titleCard->EditTitleCard();
    m_context.windows.slides->EditSelectedSlide(frame);
    return S_OK;
}

HRESULT CUIMainCommands::OnBtnClear(const wchar_t*, int, SCommandParam*)
{
    const SCommandWindows& windows = m_context.windows;
    windows.titleCard->ClearTitleCard();
    windows.slides->ResetSlides();
    windows.music->RemoveAllMusic();
    windows.preview->PreviewMedia(std::wstring(), 0);
    // Nothing is left to make, delete, clear, edit or give one transition.
    nsProject::EnableStoryboardCommands(0, m_context.executive, m_context.ui);
    // An empty list is passed without asking the storyboard, as the card and both strips have just
    // been emptied.
    nsProject::FollowSlides({}, m_context.executive, m_context.ui);
    return S_OK;
}

HRESULT CUIMainCommands::OnBtnDelete(const wchar_t*, int, SCommandParam*)
{
    const SCommandWindows& windows = m_context.windows;
    windows.music->RemoveSelectedMusic();
    windows.slides->RemoveSelectedSlide();
    // The title card has no call that removes only a selected title, so the selection is asked for
    // before clearing.
    if (windows.titleCard->IsTitleCardSelected())
        windows.titleCard->ClearTitleCard();
    // What was deleted was what the preview showed.
    windows.preview->PreviewMedia(std::wstring(), 0);
    // Built only after the deletions, so it holds what is left. Without a main window there is no
    // storyboard, and the list stays empty.
    std::vector<SC_Slide_Item> items;
    if (nsStoryboard::CStoryboard* storyboard = windows.storyboard->Storyboard())
        storyboard->FillProjectItems(items);
    // Music is not among the items, so a storyboard with only music left counts as empty here. If
    // items remain, the commands keep their present state.
    if (items.empty())
        nsProject::EnableStoryboardCommands(0, m_context.executive, m_context.ui);
    nsProject::FollowSlides(items, m_context.executive, m_context.ui);
    return S_OK;
}

HRESULT CUIMainCommands::OnBtnUnifiedTransition(const wchar_t* name, int, SCommandParam*)
{
    ICommandExecutive* executive = m_context.executive;
    const wchar_t* row = name ? name : L"BtnUnfiedTransi";
    // The button is a toggle whose state is the row's value. Turning it on also gives the existing
    // slides the common transition; turning it off only changes the mode for the strip.
    if (executive->GetValue(row, 0) == 1) {
        executive->SetValue(row, 0, TRUE);
        m_context.windows.slides->SetOneTransition(false);
    } else {
        executive->SetValue(row, 1, TRUE);
        m_context.windows.slides->SetOneTransition(true);
        m_context.windows.slides->ApplyTransitionToAll();
    }
    m_context.ui->UpdateUI(row);
    return S_OK;
}

HRESULT CUIMainCommands::OnCmdAddItemRet(const wchar_t*, int, SCommandParam* param)
{
    if (!param)
        return S_OK;
    // Word 4 has two uses: -100 asks only to show or hide the start button according to word 5,
    // and other values say whether anything is on the storyboard.
    if (param->words[4] == -100) {
        m_context.windows.main->ShowMainControl(L"BtnStart", param->words[5] != 0);
        m_context.ui->UpdateUI(L"BtnStart,BtnSaveVideo,BtnDelete,BtnClear,BtnEdit");
        return S_OK;
    }
    // Reduced to 0 or 1, so a word 4 of 7 enables the commands just as 1 does.
    nsProject::EnableStoryboardCommands(param->words[4] == 0 ? 0 : 1, m_context.executive, m_context.ui);
    // The card's title is no slide: Same Transition follows the slides themselves.
    std::vector<SC_Slide_Item> items;
    if (nsStoryboard::CStoryboard* storyboard = m_context.windows.storyboard->Storyboard())
        storyboard->FillProjectItems(items);
    nsProject::FollowSlides(items, m_context.executive, m_context.ui);
    return S_OK;
}
