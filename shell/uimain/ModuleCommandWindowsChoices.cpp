// The system's file dialogs, folder picker and menus for the command handlers.
#include "shell/uimain/ModuleCommandWindowsParts.h"

#include "classlib/FileDialog.h"
#include "classlib/Menu.h"
#include "media/FolderPicker.h"

// Turns each request for files, a folder or a menu choice into one call to the system's own window
// and keeps no results between calls. Only the folder picker reads the shared link block, taking
// the language it holds at that moment.
std::vector<std::wstring> ChooseFilesWithDialog(const SFileChoice& choice)
{
    CFileDialog dialog(choice.open, choice.defaultExtension, choice.defaultName, choice.flags, choice.filter,
                       choice.owner);
    if (!choice.title.empty())
        dialog.SetTitle(choice.title);
    dialog.SetInitialFolder(choice.initialFolder);
    dialog.SetLanguage(choice.language);
    // Any result other than IDOK gives an empty list, so callers need only test for emptiness.
    if (dialog.DoModal() != IDOK)
        return {};
    return dialog.GetPathNames();
}

std::vector<std::wstring> CModuleUserChoices::ChooseFiles(const SFileChoice& choice)
{
    return ChooseFilesWithDialog(choice);
}

bool CModuleUserChoices::ChooseFolder(HWND owner, std::wstring& folder)
{
    // The start path is copied because folder also goes in as the place for the result; an empty
    // one becomes null.
    const std::wstring start = folder;
    return BrowseForFolder(start.empty() ? nullptr : start.c_str(), owner, folder, m_block.language) != FALSE;
}

UINT CModuleUserChoices::TrackMenu(HMENU menu, HWND owner, POINT screenPoint)
{
    return CMenu::Track(menu, owner, screenPoint);
}
