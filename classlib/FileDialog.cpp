// The system's file dialogs with a growing name buffer.
#include "classlib/FileDialog.h"

#include <algorithm>

#include <cderr.h>

CFileDialog::CFileDialog(bool open, const std::wstring& defaultExtension, const std::wstring& fileName, DWORD flags,
                         const std::wstring& filter, HWND owner)
    : m_open(open), m_defaultExtension(defaultExtension), m_filter(filter), m_flags(flags), m_owner(owner),
      m_buffer(std::max<size_t>(kInitialBufferCharacters, fileName.size() + 1), L'\0')
{
    std::copy(fileName.begin(), fileName.end(), m_buffer.begin());
    std::replace(m_filter.begin(), m_filter.end(), L'|', L'\0');
}

std::vector<std::wstring> CFileDialog::SplitSelection(const wchar_t* buffer, size_t characters)
{
    std::vector<std::wstring> parts;
    size_t at = 0;
    while (at < characters && buffer[at]) {
        const wchar_t* start = buffer + at;
        const size_t length = wcsnlen(start, characters - at);
        parts.emplace_back(start, length);
        at += length + 1;
    }
    if (parts.size() <= 1)
        return parts;
    std::wstring folder = parts.front();
    if (!folder.empty() && folder.back() != L'\\')
        folder += L'\\';
    std::vector<std::wstring> paths;
    for (size_t i = 1; i < parts.size(); ++i)
        paths.push_back(folder + parts[i]);
    return paths;
}

// The dialog tells the room a selection needs (CDM_GETSPEC and CDM_GETFOLDERPATH answer the
// required size when given none); the buffer grows before the user presses OK.
void CFileDialog::GrowFor(HWND dialog, OPENFILENAMEW* state)
{
    const LRESULT spec = ::SendMessageW(dialog, CDM_GETSPEC, 0, 0);
    const LRESULT folder = ::SendMessageW(dialog, CDM_GETFOLDERPATH, 0, 0);
    if (spec < 0 || folder < 0)
        return;
    // Each quoted name becomes a terminated one: the spec's length bounds the names' room.
    const size_t needed = static_cast<size_t>(spec) + static_cast<size_t>(folder) + 2;
    if (needed <= m_buffer.size())
        return;
    m_buffer.assign(needed * 2, L'\0');
    state->lpstrFile = m_buffer.data();
    state->nMaxFile = static_cast<DWORD>(m_buffer.size());
}

UINT_PTR CALLBACK CFileDialog::Hook(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_NOTIFY)
        return 0;
    auto* notice = reinterpret_cast<OFNOTIFYW*>(lParam);
    if (!notice || notice->hdr.code != CDN_SELCHANGE || !notice->lpOFN)
        return 0;
    auto* self = reinterpret_cast<CFileDialog*>(notice->lpOFN->lCustData);
    if (self)
        self->GrowFor(::GetParent(dialog), notice->lpOFN);
    return 0;
}

INT_PTR CFileDialog::DoModal()
{
    m_paths.clear();
    m_error = 0;
    OPENFILENAMEW state{};
    state.lStructSize = sizeof(state);
    state.hwndOwner = m_owner;
    state.lpstrFilter = m_filter.empty() ? nullptr : m_filter.c_str();
    state.nFilterIndex = m_filterIndex;
    state.lpstrFile = m_buffer.data();
    state.nMaxFile = static_cast<DWORD>(m_buffer.size());
    state.lpstrInitialDir = m_initialFolder.empty() ? nullptr : m_initialFolder.c_str();
    state.lpstrTitle = m_title.empty() ? nullptr : m_title.c_str();
    state.lpstrDefExt = m_defaultExtension.empty() ? nullptr : m_defaultExtension.c_str();
    state.Flags = m_flags | OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLESIZING;
    state.lCustData = reinterpret_cast<LPARAM>(this);
    state.lpfnHook = Hook;

    BOOL chosen = m_open ? ::GetOpenFileNameW(&state) : ::GetSaveFileNameW(&state);
    if (!chosen && ::CommDlgExtendedError() == FNERR_BUFFERTOOSMALL) {
        // A selection the growing missed: the dialog wrote the room it needs in the first word;
        // the user is asked again with room for it rather than losing the choice silently.
        const size_t needed = *reinterpret_cast<const WORD*>(m_buffer.data());
        m_buffer.assign(std::max(needed + 1, m_buffer.size() * 2), L'\0');
        state.lpstrFile = m_buffer.data();
        state.nMaxFile = static_cast<DWORD>(m_buffer.size());
        chosen = m_open ? ::GetOpenFileNameW(&state) : ::GetSaveFileNameW(&state);
    }
    if (!chosen) {
        m_error = ::CommDlgExtendedError();
        return IDCANCEL;
    }
    m_filterIndex = state.nFilterIndex;
    m_paths = SplitSelection(state.lpstrFile, state.nMaxFile);
    return IDOK;
}
