// What the editors' windows share.
#include "modules/Clipforge/EditorWindow.h"

#include "common/CaseFold.h"
#include "interfaces/LanguageManager.h"

CWnd* FindEditorControl(const nsSkin::CSkinDialog& dialog, const std::wstring& name)
{
    auto find = [&](const auto& entries) -> CWnd* {
        for (const auto& entry : entries)
            if (nsWin::EqualsNoCase(entry->name, name) && entry->window && entry->window->m_hWnd)
                return entry->window.get();
        return nullptr;
    };
    if (CWnd* found = find(dialog.GetButtons()))
        return found;
    if (CWnd* found = find(dialog.GetEdits()))
        return found;
    if (CWnd* found = find(dialog.GetComboBoxes()))
        return found;
    if (CWnd* found = find(dialog.GetSliders()))
        return found;
    if (CWnd* found = find(dialog.GetProgressBars()))
        return found;
    return find(dialog.GetLabels());
}

bool IsControlName(const std::wstring& name, const wchar_t* expected)
{
    return nsWin::EqualsNoCase(name, expected);
}

std::wstring StartEditorSkin(nsSkin::CSkinDialog& dialog, const SEditorServices& services, const wchar_t* section)
{
    const std::wstring skinFile = EditorSkinFile(services);
    dialog.SetSkin(skinFile, section);
    dialog.LoadSkin();
    dialog.nsSkin::CSkinDialog::OnInitDialog();
    if (services.language)
        services.language->TranslateWindow(dialog.m_hWnd, section);
    return skinFile;
}
