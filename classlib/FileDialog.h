// The system's file open and save dialogs. Multi-selection gives every chosen path; the name
// buffer grows while the user selects, whenever the dialog says the selection needs more room.
// The dialog opens centred over its owner.
#pragma once

#include <windows.h>

#include <commdlg.h>

#include <string>
#include <vector>

struct ILanguageManager;

class CFileDialog {
public:
    static constexpr DWORD kInitialBufferCharacters = 4096;

    // filter: pairs of "description|patterns|" as one text, e.g. L"Pictures|*.jpg;*.png|All files|*.*|".
    // defaultExtension (without the dot): a save dialog's name that does not end in it gets it,
    // exactly as written here, and with OFN_OVERWRITEPROMPT the user is asked before a file of
    // that full name is replaced.
    CFileDialog(bool open, const std::wstring& defaultExtension = L"", const std::wstring& fileName = L"",
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const std::wstring& filter = L"",
                HWND owner = nullptr);
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    void SetInitialFolder(const std::wstring& folder) { m_initialFolder = folder; }
    void SetTitle(const std::wstring& title) { m_title = title; }
    // The descriptions of the file types are shown in the user's language (the title is the
    // caller's, in the words it chose).
    void SetLanguage(ILanguageManager* language) { m_language = language; }

    // IDOK or IDCANCEL. A failure of the dialog itself gives IDCANCEL and GetError's code.
    INT_PTR DoModal();
    DWORD GetError() const { return m_error; }

    // Every chosen file as a full path, in the dialog's order.
    std::vector<std::wstring> GetPathNames() const { return m_paths; }
    std::wstring GetPathName() const { return m_paths.empty() ? std::wstring() : m_paths.front(); }
    // 1-based index of the chosen filter.
    DWORD GetFilterIndex() const { return m_filterIndex; }
    size_t BufferCharacters() const { return m_buffer.size(); }

    // The paths of a multi-selection buffer: "folder\0name\0name\0\0", or one full path.
    static std::vector<std::wstring> SplitSelection(const wchar_t* buffer, size_t characters);

private:
    static UINT_PTR CALLBACK Hook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void GrowFor(HWND dialog, OPENFILENAMEW* state);
    std::wstring Shown(const std::wstring& text) const;
    // The save dialog's name with the default extension when it lacks it.
    std::wstring WithDefaultExtension(const std::wstring& path) const;
    // CDN_FILEOK of a save dialog: false keeps the dialog open (the user would not replace).
    bool AcceptSaveName(HWND dialog);
    // The filter as the dialog takes it: descriptions translated, every '|' a terminator.
    std::wstring ShownFilter() const;

    bool m_open;
    std::wstring m_defaultExtension;
    std::wstring m_filter; // "description|patterns|..." as given
    std::wstring m_initialFolder;
    std::wstring m_title;
    DWORD m_flags;
    HWND m_owner;
    ILanguageManager* m_language = nullptr;
    std::vector<wchar_t> m_buffer;
    std::vector<std::wstring> m_paths;
    DWORD m_filterIndex = 1;
    DWORD m_error = 0;
};
