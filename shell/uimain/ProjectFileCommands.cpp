// Handlers that save, open and start projects through the file dialogs and the navigation dialogs.
#include "shell/uimain/UIMainCommands.h"

#include "shell/uimain/ProjectCommands.h"

namespace {

constexpr wchar_t kProjectFilter[] = L"Project file(*.KVZ)|*.KVZ||";
constexpr DWORD kSaveFlags = 0x80804;
constexpr DWORD kOpenFlags = 0x81806;

} // namespace

HRESULT CUIMainCommands::OnBtnSaveProject(const wchar_t*, int, SCommandParam*)
{
    ICommandWindows* windows = m_context.windows;
    nsProject::IProjectStoryboard* storyboard = windows->Storyboard();
    if (!storyboard)
        return S_OK;
    SFileChoice choice;
    choice.open = false;
    choice.filter = kProjectFilter;
    choice.title = TranslateIn(L"Save Project", L"EditingDialog", 260);
    choice.defaultName = L"Project1";
    choice.flags = kSaveFlags;
    choice.owner = windows->MainWindow();
    const std::vector<std::wstring> paths = windows->ChooseFiles(choice);
    if (paths.empty())
        return S_OK;
    const nsProject::SProjectOutcome outcome =
        nsProject::SaveProject(nsProject::WithProjectExtension(paths.front()), *storyboard);
    if (!outcome.message.empty())
        windows->ShowMessage(outcome.message.c_str(), MB_OK | (outcome.done ? MB_ICONINFORMATION : MB_ICONERROR));
    return S_OK;
}

HRESULT CUIMainCommands::OnBtnOpenProject(const wchar_t*, int, SCommandParam*)
{
    ICommandWindows* windows = m_context.windows;
    nsProject::IProjectStoryboard* storyboard = windows->Storyboard();
    if (!storyboard)
        return S_OK;
    SFileChoice choice;
    choice.filter = kProjectFilter;
    choice.title = L"Open Project file";
    choice.flags = kOpenFlags;
    choice.owner = windows->MainWindow();
    const std::vector<std::wstring> paths = windows->ChooseFiles(choice);
    if (paths.empty())
        return S_OK;
    const nsProject::SProjectOutcome outcome =
        nsProject::OpenProject(paths.front(), *storyboard, m_context.executive, m_context.ui);
    if (!outcome.message.empty())
        windows->ShowMessage(outcome.message.c_str(), MB_OK | (outcome.done ? MB_ICONWARNING : MB_ICONERROR));
    return S_OK;
}

HRESULT CUIMainCommands::OnBtnNewProject(const wchar_t*, int, SCommandParam*)
{
    ICommandWindows* windows = m_context.windows;
    windows->ClearTitleCard();
    windows->ResetSlides();
    windows->RemoveAllMusic();
    if (windows->RunTitleNavigation() == 2)
        return S_FALSE;
    if (windows->RunMediaNavigation() == 1)
        m_context.executive->Execute(L"BtnStart", kCommandClick, nullptr);
    return S_OK;
}
