// Builds a dialog template in memory (DLGTEMPLATE with its items), for dialogs without resources.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class CDialogTemplate {
public:
    // Units are dialog units; DS_SETFONT is added for the font.
    CDialogTemplate(const std::wstring& caption, DWORD style, short x, short y, short cx, short cy,
                    const std::wstring& font = L"MS Shell Dlg", WORD pointSize = 8);

    // A control by class name ("BUTTON", "EDIT", ... or any registered class).
    void AddControl(const std::wstring& className, const std::wstring& text, DWORD style, short x, short y, short cx,
                    short cy, WORD id, DWORD exStyle = 0);

    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }
    size_t Size() const { return m_words.size() * sizeof(WORD); }

private:
    void AddDword(DWORD value);
    void AddString(const std::wstring& text);
    void AlignToDword();

    std::vector<WORD> m_words;
};
